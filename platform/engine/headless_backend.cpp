// SPDX-License-Identifier: MIT
// The headless backend, made as a dummy video and audio driver is: it opens nothing, draws into
// memory and lets every frame last exactly 1/60 s, so a run repeats to the pixel.

#include <SDL.h>

#include "platform/audio/recording_audio.h"
#include "platform/engine/backend.h"

namespace pw {
namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr float kDpi = 320;   // a phone's screen
constexpr std::uint64_t kSeed = 1;

class HeadlessBackend final : public EngineBackend {
public:
    explicit HeadlessBackend(BackendOptions o) : m_options(std::move(o)) {}
    ~HeadlessBackend() override { SDL_Quit(); }

    Result<std::unique_ptr<Renderer>> createRenderer() override { return Renderer::headless(m_options.width, m_options.height); }
    std::unique_ptr<AudioSystem> openAudio() override { return std::make_unique<RecordingAudioSystem>(); }
    float dpi() const override { return m_options.dpi > 0 ? m_options.dpi : kDpi; }
    std::optional<LocalTime> fixedLocalTime() const override { return LocalTime{2026, 6, 1, 10, 0, 0}; }
    std::uint64_t defaultSeed() const override { return kSeed; }
    std::string defaultLocale() const override { return "en_US.UTF-8"; }
    bool shown() const override { return false; }
    bool fixedClock() const override { return true; }

    void pollEvents(Input&, BackendEvents&) override {}
    float frameDelta() override { return kFrame; }
    // Into memory: the frame and what lies over it, where readPixels finds them.
    void present(Renderer& renderer) override { renderer.present(); }
    void pace() override {}
    void keepScreenOn(bool) override {}

private:
    BackendOptions m_options;
};
} // namespace

Result<std::unique_ptr<EngineBackend>> createHeadlessBackend(const BackendOptions& options) {
    // Events only: timers and the event queue, no video or audio device.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return fail("cannot start SDL: ", SDL_GetError());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    return std::unique_ptr<EngineBackend>(new HeadlessBackend(options));
}

} // namespace pw
