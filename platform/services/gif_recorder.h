#pragma once
// The GIF recorder as the game sees it: it records what the main camera draws and encodes the
// frames into an animated GIF. Every callback arrives on the main thread between frames.

namespace pw {

/// What the next recording uses; applied once when the scene editor opens.
struct GifRecordSettings {
    bool autoAspect = true;
    int width = 0, height = 0;      // pixels of the recorded picture
    float durationSeconds = 4.0f;   // the duration callback comes once this much is recorded
    int framesPerSecond = 10;
    int loop = 1;                   // "NETSCAPE2.0" loop count
    int quality = 15;               // 1..100, limited by the recorder
};

class GifRecorder {
public:
    virtual ~GifRecorder() = default;
    virtual void setRecordSettings(const GifRecordSettings& settings) = 0;
    virtual const GifRecordSettings& recordSettings() const = 0;
};

} // namespace pw
