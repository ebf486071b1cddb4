// SPDX-License-Identifier: MIT
#pragma once
// The global state of a run: settings, values screens hand to each other, window-shown flags,
// build settings, the music player and the advert state. Lives on a node of the first screen
// that survives every screen change; a later duplicate destroys itself.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/base/result.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/services/adverts.h"
#include "platform/services/online_services.h"

class Singleton final : public pw::Controller {
public:
    /// Reads as a `Singleton*`: the global state of the engine working on this thread (see
    /// pw::GameContext::current), null before its first screen made one. Each engine has its own.
    struct Instance {
        Singleton* get() const;
        operator Singleton*() const { return get(); }
        Singleton* operator->() const { return get(); }
    };
    static constexpr Instance instance{};
    /// The global state of the engine these services belong to; null before it is made.
    static Singleton* Of(const pw::Services& services);

    // Persisted settings and values (read once at start by fInit).
    int iLanguage = 0;
    float fMusicVolume = 1;
    float fSoundVolume = 1;
    int iCurrentData = 0;
    int iCurrentSceneData = 0;
    std::string sAge = "00";
    std::string sAgeCheckYear = "0000";
    bool bSTutorial = true;
    bool bATutorial = true;
    bool bEyeColorBugFix = false;
    int TovarinAds = 0;

    // Values of this run only.
    int iLoadState = 0;
    int iAvatarEditData = -1;
    int iAndroidSDK = 0;
    bool bShowSettingPopup = false;
    bool bShowInfoPopup = false;
    bool bShowTutorialPopup = false;
    bool bShowMoreAppsPopup = false;
    bool bShowReviewPopup = false;
    bool bStoreNoticeShown = false;   // the main menu told about the saved data once in this run
    bool bSettingsNotSavedDue = false;    // a settings write failed; the player is told at the next quiet moment
    bool bSettingsNotSavedTold = false;   // ... once in a run
    bool bOpenFailedDue = false;          // an address could not be opened; told at the next quiet moment
    bool bInfoPopup = false;

    // Advert state.
    std::unique_ptr<pw::BannerView> bannerView;
    std::optional<pw::AdRequest> requestBanner;
    std::unique_ptr<pw::InterstitialAd> interstitial;
    std::optional<pw::AdRequest> requestInterstitial;
    std::string adUnitIdBanner, adUnitIdInterstitial;
    bool bADInit = false;          // the advert start was requested in this run
    int iAdFullTime = 240;         // counted game seconds between full-screen adverts
    int iAdFullCurrent = 0;        // seconds counted so far
    int iShowAdFull = -1;          // -1 idle, 0 counting, 1 due

    std::shared_ptr<pw::AudioPlayer> AS_Music;

    void awake() override;
    void start() override;
    void onBackground() override;
    void onFrame(const pw::FrameTime& t) override;
    /// Flushes the store. A failure is logged and the settings stay pending (and in effect), so
    /// the next flush (the next setting, the background, the quit) tries them again; it is never
    /// shown as done: the first failure of a run is told to the player in a message window.
    pw::Status Save();
    void teardown() override;
    /// Adverts go before the service that made them: they may still call into it.
    ~Singleton() override;

    void fInit();

    int GetLanguage() const { return iLanguage; }
    void SetLanguage(int i);
    float GetMusicVolume() const { return fMusicVolume; }
    void SetMusicVolume(float f);
    float GetSoundVolume() const { return fSoundVolume; }
    void SetSoundVolume(float f);
    int GetCurrentData() const { return iCurrentData; }
    void SetCurrentData(int i);
    int GetCurrentSceneData() const { return iCurrentSceneData; }
    /// Stores "CurrentSceneData" without flushing: the scene save that sets it flushes both together.
    void SetCurrentSceneData(int i);
    bool GetSTutorial() const { return bSTutorial; }
    void SetSTutorial(bool b);
    bool GetATutorial() const { return bATutorial; }
    void SetATutorial(bool b);
    bool GetEyeColorBugFix() const { return bEyeColorBugFix; }
    void SetEyeColorBugFix(bool b);
    int GetTovarinAds() const { return TovarinAds; }
    void SetTovarinAds(int i);
    const std::string& GetAge() const { return sAge; }
    void SetAge(const std::string& s);
    const std::string& GetAgeCheckYear() const { return sAgeCheckYear; }
    void SetAgeCheckYear(const std::string& s);
    int GetLoadState() const { return iLoadState; }
    void SetLoadState(int i) { iLoadState = i; }
    int GetAvatarEdit() const { return iAvatarEditData; }
    void SetAvatarEdit(int i) { iAvatarEditData = i; }
    int GetAndroidSDK() const { return iAndroidSDK; }
    void SetAndroidSDK(int i) { iAndroidSDK = i; }
    /// The store flavour this run follows (CoreOptions::iMarket of its engine).
    int GetMarket() const;
    /// Plays the rest of the engine's run, restarts included, by another flavour's rules.
    void SetMarket(int i);
    bool GetDebug() const;
    bool GetShowSettingPopup() const { return bShowSettingPopup; }
    void SetShowSettingPopup(bool b) { bShowSettingPopup = b; }
    bool GetShowInfoPopup() const { return bShowInfoPopup; }
    void SetShowInfoPopup(bool b) { bShowInfoPopup = b; }
    bool GetShowTutorialPopup() const { return bShowTutorialPopup; }
    void SetShowTutorialPopup(bool b) { bShowTutorialPopup = b; }
    bool GetShowMoreAppsPopup() const { return bShowMoreAppsPopup; }
    void SetShowMoreAppsPopup(bool b) { bShowMoreAppsPopup = b; }
    bool GetShowReviewPopup() const { return bShowReviewPopup; }
    void SetShowReviewPopup(bool b) { bShowReviewPopup = b; }
    bool GetInfoPopup() const { return bInfoPopup; }
    void SetInfoPopup(bool b) { bInfoPopup = b; }

    void PlayMusic();
    void PauseMusic();
    void StopMusic();
    bool IsPlayMusic() const;

    // Adverts: started once per run after the age is known (consent first, then the SDK).
    void AdInit();
    void ShowBannerAD();
    void HideBannerAD();
    void ShowInterstitialAD();
    /// While a full-screen advert covers the screen, Back closes it and nothing else sees the key.
    void AdvertBackKey();
    bool AdCovering() const { return bAdCovering; }
    /// Loads the next interstitial; does nothing before the SDK has started in this run.
    void RefreshInterAd();
    void StartCountAdFullTime();
    void StopCountAdFullTime();
    int GetShowAdFull() const { return iShowAdFull; }
    bool GetADInit() const { return bADInit; }
    void SetADInit(bool b) { bADInit = b; }
    /// The counting routine: 1-second steps of game time until iAdFullTime are counted.
    pw::Routine CountAdFullTime();
    /// The advertising SDK of this run (made by AdInit), or null before.
    pw::AdvertService* Adverts() const { return m_ads.get(); }
    bool IsAdSdkReady() const { return bAdSdkReady; }

    static void Bind(pw::Binder<Singleton>&) {}

private:
    pw::Routine StartUp();
    pw::Routine DispatchAdEvents();
    void SetBool(const char* key, bool value);
    /// Shows the settings-not-saved message once no window is open on a screen the player plays on.
    /// Shows a notice with this message once no window is open, the screen stays and the gate is
    /// not asking; false when it has to wait.
    bool TellNotice(const char* sMessage);
    std::unique_ptr<pw::AdvertService> MakeHouseAdverts();
    void OnConsentInfoUpdated(pw::Status status);
    void OnConsentFormDismissed(pw::Status status);
    void OnAdsInitialized();

    std::unique_ptr<pw::OnlineServices> m_online;
    std::unique_ptr<pw::AdvertService> m_ads;
    // Interstitials taken out of use while one of their own events runs; freed between frames.
    std::vector<std::unique_ptr<pw::InterstitialAd>> m_retiredAds;
    bool bAdSdkReady = false;
    bool bAdCovering = false;   // a full-screen advert is on the screen: Back is its own
    int iAdRequestSerial = 0;
    std::uint64_t m_countRoutine = 0;
};
