// SPDX-License-Identifier: MIT
#include "platform/services/desktop_share_kit.h"

#include <SDL.h>

#include "platform/base/log.h"
#include "platform/device/timestamp.h"
#include "platform/image/png_codec.h"
#include "platform/services/frame_grabber.h"
#include "platform/services/gallery.h"
#include "platform/time/frame_time.h"
#include "platform/time/routine.h"

namespace pw {
namespace {

// The notice's backdrop: one white pixel, tinted. Its id lies far outside the resource loader's.
SpriteRef whitePixel() {
    auto tex = std::make_shared<Texture>();
    tex->id = (std::uint64_t(1) << 62) + 1;
    tex->path = "share-kit/white";
    tex->image = Image(1, 1);
    for (auto& b : tex->image.rgba) b = 255;
    auto s = std::make_shared<Sprite>();
    s->name = "ShareNotice";
    s->texture = tex;
    s->w = s->h = 1;
    return s;
}

// The reference is taken by value, so the routine holds its own copy through the wait. It is
// tested only afterwards, because the node may be gone by then.
Routine hideAfter(NodeRef notice, float seconds) {
    co_await WaitRealSeconds{seconds};
    if (notice) notice->setActive(false);
}

// Polls the sharer until it has an outcome for `id`, then passes it to `done` once. The lambda may
// hold `outcome` by reference because locals live in the routine's frame across the wait; `sharer`
// is itself a reference and must outlast the routine.
Routine awaitShare(FileSharer& sharer, int id, std::function<void(ShareOutcome)> done) {
    std::optional<ShareOutcome> outcome;
    co_await WaitUntil{[&] { return (outcome = sharer.outcome(id)).has_value(); }};
    done(*outcome);
}

} // namespace

DesktopShareKit::DesktopShareKit(FrameGrabber& grabber, Gallery& gallery, Device& device, RoutineRunner& routines,
                                 const FrameClock& clock, bool systemClipboard, FileSharer* sharer)
    : m_grabber(grabber), m_gallery(gallery), m_device(device), m_routines(routines), m_clock(clock),
      m_systemClipboard(systemClipboard), m_sharer(sharer), m_overlay(std::make_unique<Node>("ShareKitOverlay")) {
    m_overlay->setSize({720, 1280});
    auto notice = std::make_unique<Node>("ShareNotice");
    notice->setLocalPosition({0, -480, 0});
    notice->setSize({660, 220});
    Picture& back = notice->addPicture();
    back.setSprite(whitePixel());
    back.tint = {0.16f, 0.12f, 0.22f, 0.88f};
    back.raycastTarget = false;
    auto text = std::make_unique<Node>("Txt_ShareNotice");
    text->setSize({620, 200});
    Label& l = text->addLabel();
    l.fontSize = 26;
    l.color = Color::white();
    // The text must stay the notice's first child: setNoticeLook, showNotice and noticeText reach
    // the label through child(0).
    notice->addChild(std::move(text));
    notice->setActive(false);
    // The overlay owns the notice; m_notice only refers to it.
    m_notice = m_overlay->addChild(std::move(notice));
}

// The hide timer and the share poll are started with `this` as their owner, and the poll's
// callback uses the kit, so both must end before its members go.
DesktopShareKit::~DesktopShareKit() { m_routines.cancel(this); }

// Without a card the whole look is ignored, its text colour included. With one, the tint returns
// to white so that the dark backdrop tint does not colour the card.
void DesktopShareKit::setNoticeLook(ShareNoticeLook look) {
    if (!look.card) return;
    Picture* back = m_notice->picture();
    back->setSprite(std::move(look.card));
    back->tint = Color::white();
    m_notice->child(0)->label()->color = look.text;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer handler.
int DesktopShareKit::addScreenshotHandler(ScreenshotHandler handler) {
    m_handlers.push_back({m_nextId, std::move(handler)});
    return m_nextId++;
}

void DesktopShareKit::removeScreenshotHandler(int id) {
    std::erase_if(m_handlers, [id](const Handler& h) { return h.id == id; });
}

// Only asks for the picture: m_screenshot changes when the grabber reports the frame as drawn, so
// sharing before then uses the previous picture, or none. The kit must still exist at that point.
void DesktopShareKit::takeScreenshot() {
    m_grabber.grab([this](const Image& screen) {
        m_screenshot = screen;
        // A handler may remove itself (or others) while it runs.
        std::vector<Handler> handlers = m_handlers;
        // Walking the copy means a handler removed during this pass is still called, and one added
        // waits for the next picture.
        for (const Handler& h : handlers)
            if (h.fn) h.fn(m_screenshot);
    });
}

// True means only that sharing has begun; the result comes later through shared(). On false, `why`
// holds the reason for the log.
bool DesktopShareKit::startSharing(const std::string& text, std::string& why) {
    auto png = encodePng(m_screenshot, PngCompression::Fast);
    if (!png) {
        why = png.error();
        return false;
    }
    std::string name = timestampName(m_device.now()) + ".png";
    int id = m_sharer->start(*png, name, "image/png", text);
    if (!id) {
        why = "the page could not start sharing " + name;
        return false;
    }
    // `name` is captured by value because the outcome arrives after this function has returned.
    m_routines.start(this, awaitShare(*m_sharer, id, [this, name](ShareOutcome o) { shared(o, name); }), m_clock.now().frame);
    return true;
}

// On this route m_lastPath gets the bare file name, not a full path. shareScreenshot cleared it
// beforehand, so it stays empty after a cancel or a failure.
void DesktopShareKit::shared(ShareOutcome outcome, const std::string& name) {
    switch (outcome) {
    case ShareOutcome::Shared: m_lastPath = name; break;
    case ShareOutcome::Cancelled: break;   // the player changed her mind: nothing to say
    case ShareOutcome::Downloaded:
        m_lastPath = name;
        showNotice(m_texts.downloaded);
        break;
    case ShareOutcome::Failed:
        logWarning("share: the device could not share or download " + name);
        showNotice(m_texts.failed);
        break;
    }
}

void DesktopShareKit::shareScreenshot(const std::string& text, ShareType) {
    // Remembered even when the system clipboard is used, since clipboardText falls back on it.
    m_clipboard = text;
    m_lastPath.clear();
    if (m_sharer) {
        // The page copies the text itself where it downloads instead of sharing.
        std::string why = "no screenshot was taken";
        if (!m_screenshot.empty() && startSharing(text, why)) return;
        logWarning("share: " + why);
        showNotice(m_texts.failed);
        return;
    }
    // A refused clipboard is only logged; the picture is still saved.
    if (m_systemClipboard && SDL_SetClipboardText(text.c_str()) != 0)
        logWarning(std::string("share: the clipboard refused the text: ") + SDL_GetError());
    std::string why = "no screenshot was taken";
    if (!m_screenshot.empty()) {
        auto png = encodePng(m_screenshot, PngCompression::Fast);
        if (!png) why = png.error();
        else if (auto saved = m_gallery.saveBytes(*png, kFolder, timestampName(m_device.now()), ".png", true)) m_lastPath = *saved;
        else why = saved.error();
    }
    // Cleared at the start, the path is still empty here if there was no picture, or if encoding
    // or saving failed; `why` tells which.
    if (m_lastPath.empty()) {
        logWarning("share: " + why);
        showNotice(m_texts.failed);
        return;
    }
    std::string notice = m_texts.saved;
    // Only the first mark is replaced: "Saved in {0}" becomes "Saved in Pomwick/Shared". A text
    // without the mark is shown unchanged.
    if (auto at = notice.find("{0}"); at != std::string::npos) notice.replace(at, 3, kFolder);
    showNotice(notice);
}

std::string DesktopShareKit::clipboardText() const {
    if (m_systemClipboard && SDL_HasClipboardText()) {
        char* s = SDL_GetClipboardText();
        // SDL hands over a buffer that the caller must release with SDL_free, so the text is
        // copied first.
        std::string out = s ? s : "";
        SDL_free(s);
        return out;
    }
    return m_clipboard;
}

const std::string& DesktopShareKit::noticeText() const { return m_notice->child(0)->label()->text; }

void DesktopShareKit::showNotice(const std::string& text) {
    m_notice->child(0)->label()->setText(text);
    m_notice->setActive(true);
    // A timer left from an earlier notice would hide this one too soon: with notices at 0 s and 3
    // s, the second would vanish at 5 s instead of 8 s.
    if (m_noticeRoutine) m_routines.stop(m_noticeRoutine);
    m_noticeRoutine = m_routines.start(this, hideAfter(m_notice, kNoticeSeconds), m_clock.now().frame);
}

} // namespace pw
