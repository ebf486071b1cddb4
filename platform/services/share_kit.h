// SPDX-License-Identifier: MIT
#pragma once
// The screenshot-and-share kit as the game sees it: a screenshot of the screen as drawn, and the
// platform's way of sharing it with a text. The desktop kit saves the picture into the gallery,
// puts the text on the clipboard and says both in a short notice.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/base/color.h"
#include "platform/image/image.h"
#include "platform/node/sprite.h"

namespace pw {

enum class ShareType { Native };

/// The notice the desktop kit shows after sharing, in the player's language. `saved` holds "{0}"
/// where the folder goes.
struct ShareNoticeTexts {
    std::string saved = "The picture is saved in {0} and the text is copied.\n\nPaste it where you share the picture.";
    std::string failed = "The picture could not be saved. The text is copied.";
    /// Where the device has no share sheet for files: the picture went to the downloads.
    std::string downloaded = "The picture is downloaded and the text is copied.\n\nPaste it where you share the picture.";
};

/// How handing a file to the device ended.
enum class ShareOutcome {
    Shared,       // the share sheet took it
    Cancelled,    // the player closed the share sheet: no failure
    Downloaded,   // no share sheet for files here: downloaded, the text copied
    Failed,
};

/// A device's own share sheet for a file with a text (the browser's Web Share). Sharing ends
/// later than it starts: the kit asks for the outcome each frame.
class FileSharer {
public:
    virtual ~FileSharer() = default;
    /// Starts sharing; returns an id for outcome(), or 0 when it could not start.
    virtual int start(std::span<const std::uint8_t> bytes, const std::string& fileName, const std::string& mediaType,
                      const std::string& text) = 0;
    /// The outcome once known (asked again after that, nullopt).
    virtual std::optional<ShareOutcome> outcome(int id) = 0;
};

/// How the desktop kit's notice looks: the game's card behind it and the colour of its text, so it
/// matches the windows around it. Without a card it is a plain dark panel with white text.
struct ShareNoticeLook {
    SpriteRef card;
    Color text = Color::white();
};

class ShareKit {
public:
    using ScreenshotHandler = std::function<void(const Image& screenshot)>;
    virtual ~ShareKit() = default;

    /// Returns an id for removeScreenshotHandler.
    virtual int addScreenshotHandler(ScreenshotHandler handler) = 0;
    virtual void removeScreenshotHandler(int id) = 0;
    /// Captures the screen once this frame is drawn and keeps it as the current screenshot; the
    /// handlers are called then (between frames, never inside this call).
    virtual void takeScreenshot() = 0;
    /// Shares the current screenshot with the text.
    virtual void shareScreenshot(const std::string& text, ShareType type) = 0;

    virtual void setNoticeTexts(ShareNoticeTexts texts) = 0;
    /// The notice's card and text colour; kits that show no notice of their own ignore it.
    virtual void setNoticeLook(ShareNoticeLook) {}
    /// What the last share put on the clipboard (the system clipboard in a window).
    virtual std::string clipboardText() const = 0;
};

} // namespace pw
