// SPDX-License-Identifier: MIT
#pragma once
// The desktop's share kit: the screenshot goes into <gallery>/Pomwick/Shared, the text onto the
// clipboard (SDL's in a window, only remembered headless), and a notice over the game says both
// for a few seconds. The notice lives on the kit's own overlay, which the engine draws last.
// Given a FileSharer (the browser's), the picture goes to the device's share sheet instead, and
// the notice only says where the device has none and the picture was downloaded.

#include <memory>
#include <string>
#include <vector>

#include "platform/node/node.h"
#include "platform/services/share_kit.h"

namespace pw {

class Device;
class FrameClock;
class Gallery;
class FrameGrabber;
class RoutineRunner;

class DesktopShareKit final : public ShareKit {
public:
    static constexpr const char* kFolder = "Pomwick/Shared";
    static constexpr float kNoticeSeconds = 5.0f;

    DesktopShareKit(FrameGrabber& grabber, Gallery& gallery, Device& device, RoutineRunner& routines,
                    const FrameClock& clock, bool systemClipboard, FileSharer* sharer = nullptr);
    ~DesktopShareKit() override;

    int addScreenshotHandler(ScreenshotHandler handler) override;
    void removeScreenshotHandler(int id) override;
    void takeScreenshot() override;
    void shareScreenshot(const std::string& text, ShareType type) override;
    void setNoticeTexts(ShareNoticeTexts texts) override { m_texts = std::move(texts); }
    void setNoticeLook(ShareNoticeLook look) override;
    std::string clipboardText() const override;

    /// Drawn over everything; holds the notice while it shows.
    Node& overlay() { return *m_overlay; }
    /// Full path of the last shared picture; empty when saving it failed.
    const std::string& lastSavedPath() const { return m_lastPath; }
    const std::string& noticeText() const;

private:
    void showNotice(const std::string& text);
    bool startSharing(const std::string& text, std::string& why);
    void shared(ShareOutcome outcome, const std::string& name);

    FrameGrabber& m_grabber;
    Gallery& m_gallery;
    Device& m_device;
    RoutineRunner& m_routines;
    const FrameClock& m_clock;
    bool m_systemClipboard;
    FileSharer* m_sharer;
    ShareNoticeTexts m_texts;
    struct Handler {
        int id;
        ScreenshotHandler fn;
    };
    std::vector<Handler> m_handlers;
    int m_nextId = 1;
    Image m_screenshot;
    std::string m_clipboard;
    std::string m_lastPath;
    std::unique_ptr<Node> m_overlay;
    NodeRef m_notice;
    std::uint64_t m_noticeRoutine = 0;
};

} // namespace pw
