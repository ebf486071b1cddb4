// SPDX-License-Identifier: MIT
#pragma once
// The scene editor with its full-screen view, headless, on a fresh data folder and a gallery
// folder of its own; a GIF recorder and a native plug-in the test drives by hand.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "capture/full_screen_controller.h"
#include "capture/permission_check.h"
#include "capture/capture_options.h"
#include "core/build_settings.h"
#include "core/core_options.h"
#include "core/singleton.h"
#include "platform/services/desktop_gallery.h"
#include "platform/services/desktop_share_kit.h"
#include "platform/services/gif_recorder.h"
#include "platform/services/native_plugin.h"
#include "tests/scene/scene_fixture.h"

namespace capturetest {

/// Records like the real one is asked to; the test says when the duration is reached and how
/// saving goes.
class HandRecorder final : public pw::GifRecorder {
public:
    pw::GifRecordSettings settings;
    std::filesystem::path folder;
    // These callbacks are kept as handed over, so a test can fire them in the order and with the
    // values it wants. They are empty until startRecording or stopAndSave has run, and calling an
    // empty one throws.
    std::function<void(int, float)> onRecordProgress;
    std::function<void(int)> onDuration;
    pw::GifSaveCallbacks save;
    // starts counts accepted recordings alone; a start refused through busy leaves it unchanged.
    int starts = 0, stops = 0, clears = 0;
    bool busy = false;

    void setRecordSettings(const pw::GifRecordSettings& s) override { settings = s; }
    const pw::GifRecordSettings& recordSettings() const override { return settings; }
    void setOutputFolder(const std::filesystem::path& f) override { folder = f; }
    const std::filesystem::path& outputFolder() const override { return folder; }
    // 0 is the refusal and is returned before anything is stored. Otherwise the id is 7, which the
    // tests pass back in each callback.
    int startRecording(std::function<void(int, float)> progress, std::function<void(int)> duration, bool) override {
        if (busy) return 0;
        ++starts;
        onRecordProgress = std::move(progress);
        onDuration = std::move(duration);
        return 7;
    }
    // Writes no file and reports nothing. The test decides the outcome by calling onSaveProgress,
    // onFileSaved or onFailed on save.
    void stopAndSave(pw::GifSaveCallbacks callbacks, const std::string&) override {
        ++stops;
        save = std::move(callbacks);
    }
    void clear() override { ++clears; }
    // No frames are taken; the bytes of the finished file come from the test.
    void setFrameSource(std::function<pw::Image()>) override {}
    // The stored callback doubles as the flag, so this is false until a start has been accepted.
    bool recording() const override { return bool(onDuration); }
    bool saving() const override { return bool(save.onFileSaved); }
};

/// What the game asked of the native side.
struct NativeCalls {
    // Parallel lists: args[i] belongs to methods[i]. Both grow together in RecordingObject::call,
    // and tests rely on that to find a call's arguments.
    std::vector<std::string> methods;
    std::vector<std::vector<pw::NativeArg>> args;
};

// Writes into a log owned by the test, held by reference, so that NativeCalls must outlive every
// object made from it.
class RecordingObject final : public pw::NativeObject {
public:
    explicit RecordingObject(NativeCalls& c) : m_calls(c) {}
    void call(std::string_view method, std::vector<pw::NativeArg> a) override {
        // Stored as a string, since the view may point at text that is gone after the call.
        m_calls.methods.emplace_back(method);
        m_calls.args.push_back(std::move(a));
    }
private:
    NativeCalls& m_calls;
};

class RecordingClass final : public pw::NativeClass {
public:
    explicit RecordingClass(NativeCalls& c) : m_calls(c) {}
    // The requested method name is ignored. Each call gives a new object, but they share one log,
    // so calls from several objects end up in one sequence.
    std::unique_ptr<pw::NativeObject> callStaticObject(std::string_view) override {
        return std::make_unique<RecordingObject>(m_calls);
    }
private:
    NativeCalls& m_calls;
};

class CaptureTest : public scenetest::SceneTest {
public:
    // The order matters: the pictures folder is set first, Prepare can then put something in its
    // place, and the base SetUp opens the screen last.
    void SetUp() override {
        gallery = data.path() / "Gallery";
        setenv("XDG_PICTURES_DIR", gallery.c_str(), 1);
        Prepare();
        scenetest::SceneTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked before the screen is used.
        if (HasFatalFailure()) return;
        fs = Find<FullScreenController>();
        ASSERT_TRUE(fs);
        // The first visit's tutorial out of the way.
        if (Singleton::instance->GetShowTutorialPopup()) {
            // An open tutorial would take the Back key that later tests mean for the full-screen
            // view.
            engine->input().backKey();
            Seconds(1);
        }
        ASSERT_FALSE(Singleton::instance->GetShowTutorialPopup());
    }
    void TearDown() override {
        // Ends the engine while the members of the derived test are still alive, so a recorder,
        // gallery or call log owned by the test outlives whatever points to it.
        engine.reset();
    }
    /// Before the screen opens (simulated devices, a plug-in).
    virtual void Prepare() {}

    // Valid with the desktop share kit in place; with another kit the cast gives null and this
    // dereferences it.
    pw::DesktopShareKit& Kit() { return *dynamic_cast<pw::DesktopShareKit*>(engine->services().shareKit); }
    void Back() {
        engine->input().backKey();
        // One frame lets the key press be handled before the test looks at the result.
        Frames(1);
    }
    std::string InfoText() { return info->Txt_Info->label()->text; }
    bool InfoShown() { return Singleton::instance->GetShowInfoPopup(); }
    void CloseInfo() {
        info->OnClickClose();
        Seconds(0.6f);
    }
    // Two heights packed in one vector: x is the avatar layer's y and y is the object layer's y.
    // Neither is a horizontal position.
    pw::Vec3 LayerY() { return {pwtest::findNode(*engine, "GO_AvatarLayer")->localPosition().y, pwtest::findNode(*engine, "GO_ObjectLayer")->localPosition().y, 0}; }
    // A null node counts as not shown, and so does an active node under a hidden parent.
    bool Shown(const pw::Node* n) { return n && n->activeInHierarchy(); }
    bool Shown(const pw::NodeRef& n) { return Shown(n.get()); }

    std::filesystem::path gallery;
    FullScreenController* fs = nullptr;
};

} // namespace capturetest
