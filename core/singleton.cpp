// SPDX-License-Identifier: MIT
#include "core/singleton.h"

#include "core/build_settings.h"
#include "core/core_options.h"
#include "core/gate_texts.h"
#include "core/language.h"
#include "core/message_table.h"
#include "core/store_notice_controller.h"
#include "platform/base/log.h"
#include "platform/gate/parental_gate.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/screen/game_context.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"

namespace {
// Where an engine keeps the address of its global state (in its pw::GameContext).
struct InstanceSlot {
    Singleton* p = nullptr;
};

Singleton** SlotOf(const pw::Services& s) { return s.game ? &s.game->get<InstanceSlot>().p : nullptr; }

constexpr const char* kLanguage = "Language";
constexpr const char* kMusicVolume = "MusicVolume";
constexpr const char* kSoundVolume = "SoundVolume";
constexpr const char* kCurrentData = "CurrentData";
constexpr const char* kCurrentSceneData = "CurrentSceneData";
constexpr const char* kAge = "Age";
constexpr const char* kAgeCheckYear = "AgeCheckYear";
constexpr const char* kSTutorial = "STutorial";
constexpr const char* kATutorial = "ATutorial";
constexpr const char* kEyeColorBugFix = "EyeColorBugFix";
constexpr const char* kTovarinAds = "TovarinAds";
} // namespace

Singleton* Singleton::Instance::get() const {
    pw::GameContext* c = pw::GameContext::current();
    const InstanceSlot* slot = c ? c->find<InstanceSlot>() : nullptr;
    return slot ? slot->p : nullptr;
}

Singleton* Singleton::Of(const pw::Services& services) {
    Singleton** slot = SlotOf(services);
    return slot ? *slot : nullptr;
}

void Singleton::awake() {
    Singleton** slot = SlotOf(services());
    if (slot && *slot && *slot != this) {
        // A later copy (the first screen loaded again): the first one keeps everything.
        node()->destroy();
        return;
    }
    if (slot) *slot = this;
    screens().dontDestroyOnLoad(*node());
}

void Singleton::start() {
    if (Of(services()) != this) return;
    startRoutine(StartUp());
    startRoutine(DispatchAdEvents());
}

pw::Routine Singleton::StartUp() {
    fInit();
    // The online-services layer: nothing waits for it and a failure changes nothing.
    m_online = std::make_unique<pw::DesktopOnlineServices>();
    m_online->initialize("production");
    // This wait is the last step, so a service that never finishes holds up nothing but this
    // routine.
    co_await pw::WaitUntil{[this] { return m_online->finished(); }};
}

// The explicit order matters: members are destroyed in reverse order of declaration, which would
// free m_ads before bannerView and interstitial. After teardown these are already empty and the
// resets do nothing.
Singleton::~Singleton() {
    interstitial.reset();
    bannerView.reset();
    m_retiredAds.clear();
    m_ads.reset();
}

void Singleton::teardown() {
    if (Of(services()) != this) return;
    // Adverts before their SDK: their nodes and callbacks refer to it.
    bannerView.reset();
    interstitial.reset();
    m_retiredAds.clear();
    m_ads.reset();
    device().onOpenFailed(nullptr);
    if (Singleton** slot = SlotOf(services())) *slot = nullptr;
}

void Singleton::fInit() {
    // The frame loop runs at 60 frames per second on every platform of this build.
    pw::PrefStore& p = prefs();
    TovarinAds = p.getInt(kTovarinAds, 0);
    fMusicVolume = p.getFloat(kMusicVolume, 1.0f);
    fSoundVolume = p.getFloat(kSoundVolume, 1.0f);
    // The system language is only the default of the read; it is not written back.
    iLanguage = KnownLanguage(p.getInt(kLanguage, LanguageIndexFor(device().systemLanguage())));
    iCurrentData = p.getInt(kCurrentData, 0);
    iCurrentSceneData = p.getInt(kCurrentSceneData, 0);
    sAgeCheckYear = p.getString(kAgeCheckYear, "0000");
    sAge = p.getString(kAge, "00");
    bSTutorial = p.getInt(kSTutorial, 1) != 0;
    bATutorial = p.getInt(kATutorial, 1) != 0;
    bEyeColorBugFix = p.getInt(kEyeColorBugFix, 0) != 0;
    if (!bEyeColorBugFix && !p.has(kEyeColorBugFix) && p.keys().empty()) {
        // A store this game has just made: it holds the flag from its creation, so no later
        // start (another window of the game opened at the same first start among them) ever
        // takes it for a store of an older release whose scenes are to be cleared.
        bEyeColorBugFix = true;
        SetBool(kEyeColorBugFix, true);
        (void)Save();
    }
    if (services().renderer) services().renderer->setTextLanguage(iLanguage);

    bShowSettingPopup = bShowInfoPopup = bShowTutorialPopup = bShowMoreAppsPopup = bShowReviewPopup = false;

    if (!node()->audio().empty()) AS_Music = node()->audio()[0].player;
    if (AS_Music) {
        (void)AS_Music->setIgnoreMasterVolume(true);
        AS_Music->setLoop(true);
    }
    audio().setMasterVolume(fSoundVolume);
    if (AS_Music) AS_Music->setVolume(fMusicVolume);

    // An address that could not be opened after a grown-up's answer is told, not passed over.
    device().onOpenFailed([s = &services()](const std::string&) {
        if (Singleton* self = Of(*s)) self->bOpenFailedDue = true;
    });

    // The parental gate speaks the player's current language.
    if (pw::ParentalGate* gate = services().parentalGate)
        gate->setTexts([res = &resources(), s = &services()] {
            Singleton* self = Of(*s);
            return GateTextsFor(MessageTable::Shared(*res), self ? self->GetLanguage() : 0);
        });
}

void Singleton::onBackground() {
    if (Of(services()) != this) return;
    (void)Save();
}

pw::Status Singleton::Save() {
    pw::Status s = prefs().flush();
    if (!s) {
        pw::logError("settings not saved yet: " + s.error());
        // A store that keeps nothing (read only, or none at all) was told about at the start.
        if (!bSettingsNotSavedTold && prefs().writable()) bSettingsNotSavedDue = true;
    }
    return s;
}

void Singleton::onFrame(const pw::FrameTime&) {
    if (Of(services()) != this) return;
    AdvertBackKey();
    if (bSettingsNotSavedDue && TellNotice("InfoSettingsNotSaved")) {
        bSettingsNotSavedDue = false;
        bSettingsNotSavedTold = true;
    }
    if (bOpenFailedDue && TellNotice("InfoOpenFailed")) bOpenFailedDue = false;
}

bool Singleton::TellNotice(const char* sMessage) {
    // Windows share their flags with the message window: wait until none is open, the screen
    // stays, and the parental gate is not asking.
    if (bShowSettingPopup || bShowInfoPopup || bShowTutorialPopup || bShowMoreAppsPopup || bShowReviewPopup) return false;
    const std::string& screen = screens().activeName();
    if ((screen != "02.Main" && screen != "04.Scene" && screen != "05.Avatar") || screens().switchPending()) return false;
    if (services().parentalGate && services().parentalGate->shown()) return false;
    pw::Node* window = screens().instantiate("Prefab/StoreNotice", *screens().root());
    if (auto* notice = window ? window->behaviour<StoreNoticeController>() : nullptr) notice->Show(sMessage);
    return true;
}

void Singleton::SetBool(const char* key, bool value) { prefs().setInt(key, value ? 1 : 0); }

void Singleton::SetLanguage(int i) {
    i = KnownLanguage(i);
    iLanguage = i;
    if (services().renderer) services().renderer->setTextLanguage(i);
    prefs().setInt(kLanguage, i);
}

// Not flushed here, since a moving slider can call this many times in a row.
void Singleton::SetMusicVolume(float f) {
    fMusicVolume = f;
    if (AS_Music) AS_Music->setVolume(f);
    prefs().setFloat(kMusicVolume, f);
}

void Singleton::SetSoundVolume(float f) {
    fSoundVolume = f;
    audio().setMasterVolume(f);
    prefs().setFloat(kSoundVolume, f);
}

// Flushed at once, and the flush covers the whole store, so unflushed volume or language changes
// are saved with it.
void Singleton::SetCurrentData(int i) {
    iCurrentData = i;
    prefs().setInt(kCurrentData, i);
    (void)Save();
}

void Singleton::SetCurrentSceneData(int i) {
    iCurrentSceneData = i;
    prefs().setInt(kCurrentSceneData, i);
}

void Singleton::SetSTutorial(bool b) {
    bSTutorial = b;
    SetBool(kSTutorial, b);
    (void)Save();
}

void Singleton::SetATutorial(bool b) {
    bATutorial = b;
    SetBool(kATutorial, b);
    (void)Save();
}

void Singleton::SetEyeColorBugFix(bool b) {
    bEyeColorBugFix = b;
    SetBool(kEyeColorBugFix, b);
    (void)Save();
}

void Singleton::SetTovarinAds(int i) {
    TovarinAds = i;
    prefs().setInt(kTovarinAds, i);
    (void)Save();
}

void Singleton::SetAge(const std::string& s) {
    sAge = s;
    prefs().setString(kAge, s);
    (void)Save();
}

void Singleton::SetAgeCheckYear(const std::string& s) {
    sAgeCheckYear = s;
    prefs().setString(kAgeCheckYear, s);
    (void)Save();
}

int Singleton::GetMarket() const { return StoreFlavour(services()); }

void Singleton::SetMarket(int i) {
    if (services().game) services().game->get<CoreOptions>().iMarket = i;
}
bool Singleton::GetDebug() const { return BuildSettings::bDebug; }

void Singleton::PlayMusic() {
    if (!AS_Music) return;
    const std::string& screen = screens().activeName();
    std::string clip;
    // Intro and main menu share one clip. On any other screen not named here the name stays empty
    // and the player goes on with the clip it has.
    if (screen == "01.Intro" || screen == "02.Main") clip = "Music/Main";
    else if (screen == "04.Scene") clip = "Music/Scene";
    else if (screen == "05.Avatar") clip = "Music/Avatar";
    if (!clip.empty()) {
        auto file = resources().soundFile(clip);
        // A missing file becomes a failed result, so it takes the same path as a failed load: the
        // current clip is kept and play still runs.
        if (auto c = file.empty() ? pw::Result<pw::ClipRef>(pw::fail("no music ", clip)) : audio().loadClip(file, clip)) {
            AS_Music->setClip(*c);
        }
    }
    AS_Music->play();
}

// The music player exists only if the node carries an audio source, so these calls do nothing
// without one and IsPlayMusic answers false.
void Singleton::PauseMusic() { if (AS_Music) AS_Music->pause(); }
void Singleton::StopMusic() { if (AS_Music) AS_Music->stop(); }
bool Singleton::IsPlayMusic() const { return AS_Music && AS_Music->isPlaying(); }

