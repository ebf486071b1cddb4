// SPDX-License-Identifier: MIT
// GIFs from the full-screen view with a recorder the test drives, the simulated Android and
// store rules, and sharing.
#include <fstream>

#include <chrono>
#include <thread>

#include "core/message_table.h"
#include "platform/gifrec/frame_gif_recorder.h"
#include "platform/image/file_bytes.h"
#include "platform/screen/services.h"
#include "tests/capture/capture_fixture.h"

namespace capturetest {
namespace {

// Same form as the picture messages: the text has to name the folder in which the stored file is
// then looked for.
const char* kMovieDone = "The video file is saved in the following folder.\n\nGallery/Pomwick/Movies";
const char* kMovieFailed = "Failed to make a video file.\n\nPlease try again later.";

class MovieTest : public CaptureTest {
public:
    // The base SetUp opens the screen with the engine's own recorder. The screen is opened a
    // second time after the swap so that the controller sets up the hand-driven one.
    void SetUp() override {
        CaptureTest::SetUp();
        if (HasFatalFailure()) return;
        // Reopened with the recorder in place, as the game starts with one.
        engine->services().gifRecorder = &recorder;
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
        Frames(2);
        // The pointers found by the base SetUp belong to the screen that was just replaced, so
        // they are looked up again before use.
        scene = Find<SceneController>();
        info = Find<SInfoController>();
        fs = Find<FullScreenController>();
        ASSERT_TRUE(scene && info && fs);
        fs->OnClickFullScreen();
        Seconds(0.5f);
    }
    void TearDown() override {
        // The recorder is a member of this test, so the engine lets go of it before it is ended.
        // The engine can be missing if SetUp failed early.
        if (engine) engine->services().gifRecorder = nullptr;
        CaptureTest::TearDown();
    }
    std::string Progress() { return fs->Txt_Progress->label()->text; }
    // Stands for the file a recorder leaves behind. It lies outside the gallery, so storing has to
    // carry it over, and a second call overwrites the first file.
    std::string RecorderFile(const std::string& bytes) {
        std::filesystem::path p = data.path() / "recorder.gif";
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // The state that success and each kind of failure must end in. bMovie comes first because it
    // blocks leaving and starting another capture.
    void ExpectViewBack() {
        EXPECT_FALSE(fs->bMovie);
        EXPECT_FALSE(Shown(fs->GO_Recording));
        EXPECT_FALSE(Shown(fs->GO_RecordingBackground));
        EXPECT_TRUE(Shown(fs->GO_ButtonMovie));
        EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    }
    HandRecorder recorder;
};

TEST_F(MovieTest, RecorderGetsTheScreensSettings) {
    // No movie has been started yet: the settings are handed over while the screen opens. Four
    // seconds at ten frames a second make 40 frames.
    EXPECT_EQ(recorder.settings.width, engine->renderer().width());
    EXPECT_EQ(recorder.settings.height, engine->renderer().height());
    EXPECT_FLOAT_EQ(recorder.settings.durationSeconds, 4);
    EXPECT_EQ(recorder.settings.framesPerSecond, 10);
    EXPECT_EQ(recorder.settings.loop, 1);
    EXPECT_EQ(recorder.settings.quality, 15);
}

TEST_F(MovieTest, RecordsShowsProgressAndStoresWhereTheMessageSays) {
    fs->OnClickMovie();
    EXPECT_TRUE(fs->bMovie);
    EXPECT_EQ(recorder.starts, 1);
    EXPECT_TRUE(Shown(fs->GO_Recording));
    EXPECT_TRUE(Shown(fs->GO_RecordingBackground));
    EXPECT_EQ(fs->Txt_Recording->label()->text, "Making a Gif file...\n\nPlease wait a minute.");
    EXPECT_EQ(Progress(), "0 %");
    EXPECT_FALSE(Shown(fs->GO_ButtonPicture));
    // Neither Back nor cancel leaves while it runs; no second capture starts.
    Back();
    fs->OnClickFullScreenCancel();
    fs->OnClickMovie();
    fs->OnClickPicture();
    EXPECT_TRUE(scene->GetFullScreen());
    EXPECT_EQ(recorder.starts, 1);
    EXPECT_FALSE(fs->bPicture);

    // One figure over the whole wait: the four seconds recorded take it to 80 %, encoding on to
    // 100 %. A report that would take it back (a late frame, encoding starting at 0) changes nothing.
    ASSERT_TRUE(recorder.onRecordProgress);
    // The four seconds fill 80 %, so each second is worth 20: 0.1 s gives 2 and 2 s gives 40. The
    // report of 1 s would give 20 and is held at 40, and 4 s gives 80.
    for (auto [s, text] : {std::pair{0.1f, "2 %"}, {2.f, "40 %"}, {1.f, "40 %"}, {4.f, "80 %"}}) {
        recorder.onRecordProgress(7, s);
        EXPECT_EQ(Progress(), text) << s << " s recorded";
    }
    // Reaching the duration makes the view call stopAndSave, which is what fills recorder.save.
    // The save callbacks cannot be fired before this.
    recorder.onDuration(7);
    EXPECT_EQ(recorder.stops, 1);
    // Encoding fills the last 20 %: 0.001 gives 80.02, rounded up to 81, and 0.5 gives 90. The
    // step back to 0.3 would be 86 and is held at 90.
    for (auto [p, text] : {std::pair{0.f, "80 %"}, {0.001f, "81 %"}, {0.5f, "90 %"}, {0.3f, "90 %"}, {1.f, "100 %"}}) {
        recorder.save.onSaveProgress(7, p);
        EXPECT_EQ(Progress(), text) << p;
    }
    // Four seconds recorded means 80 %, so a recording report that comes in after encoding must
    // not pull the figure down.
    recorder.onRecordProgress(7, 4.f);
    EXPECT_EQ(Progress(), "100 %");
    // These bytes are no real GIF. They are stored unchanged, which shows that the file is copied
    // and not decoded on the way.
    std::string path = RecorderFile("GIF89a-the-frames");
    recorder.save.onFileSaved(7, path);
    auto stored = pw::readFileBytes(gallery / "Pomwick/Movies/20260601100000.gif");
    ASSERT_TRUE(stored) << stored.error();
    EXPECT_EQ(std::string(stored->begin(), stored->end()), "GIF89a-the-frames");
    EXPECT_FALSE(std::filesystem::exists(path));   // the recorder's copy does not pile up
    // At least one clear is asked for; the exact number is left open.
    EXPECT_GE(recorder.clears, 1);
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieDone);
    CloseInfo();
    // Leaves the view this time, since bMovie no longer holds it.
    Back();
    EXPECT_FALSE(scene->GetFullScreen());
}

TEST_F(MovieTest, EncodingFailureShowsMovieFailAndNeverSuccess) {
    fs->OnClickMovie();
    recorder.onDuration(7);
    // The recorder's own reason does not reach the player, who sees the general message.
    recorder.save.onFailed(7, "No space left on device");
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieFailed);
    // An encoding failure comes before anything is stored, so not even the folder may be created.
    EXPECT_FALSE(std::filesystem::exists(gallery / "Pomwick/Movies"));
}

TEST_F(MovieTest, AFileThatCannotBeReadOrStoredShowsMovieFail) {
    fs->OnClickMovie();
    recorder.onDuration(7);
    // This file was not created, so the recorder reports success but reading the result fails. The
    // player must see a failure all the same.
    recorder.save.onFileSaved(7, (data.path() / "gone.gif").string());
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieFailed);
    CloseInfo();

    // The gallery folder blocked by a file.
    std::ofstream(gallery) << "not a folder";
    fs->OnClickMovie();
    recorder.onDuration(7);
    recorder.save.onFileSaved(7, RecorderFile("GIF89a"));
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieFailed);
}

TEST_F(MovieTest, ABusyOrMissingRecorderShowsMovieFail) {
    // A busy recorder answers the start with 0, so no callback will come. The view has to undo the
    // waiting overlay by itself, and likewise with no recorder at all.
    recorder.busy = true;
    fs->OnClickMovie();
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieFailed);
    CloseInfo();
    engine->services().gifRecorder = nullptr;
    fs->OnClickMovie();
    ExpectViewBack();
    EXPECT_EQ(InfoText(), kMovieFailed);
}

// Counts permission checks and answers as told.
class AskingGallery final : public pw::Gallery {
public:
    // Answers each check until a test changes it; a request does not turn it into Granted.
    pw::GalleryPermission answer = pw::GalleryPermission::Denied;
    int checks = 0, requests = 0;
    pw::GalleryPermission checkPermission(bool) override { ++checks; return answer; }
    // Counts and nothing more: no answer comes back, so a capture cannot start later because of a
    // request.
    void requestPermission(bool) override { ++requests; }
    // Storing through this gallery fails, so a test that uses it and still ends with a picture
    // shows that the picture went another way.
    pw::Result<std::string> saveBytes(std::span<const std::uint8_t>, const std::string&, const std::string&,
                                      const std::string&, bool) override { return pw::fail("not here"); }
};

// A simulated Android device with the plug-in.
class AndroidTest : public CaptureTest {
public:
    // Sets up the device but opens nothing, so StartView has to follow for a screen to use it. The
    // external root becomes the ext folder inside the test's data.
    void Simulate(int sdk, int market) {
        CaptureEnv env{DevicePlatform::Android, market, sdk, false, (data.path() / "ext/Android/data/app/files").string()};
        // Notes each class name asked for and hands out a class that writes to the shared call
        // log. The lambda holds this test, which outlives the engine it is given to.
        engine->game().set(CaptureOptions{.SimulatedEnv = env, .PluginFinder = [this](const std::string& name) -> std::unique_ptr<pw::NativeClass> {
            classes.push_back(name);
            return std::make_unique<RecordingClass>(calls);
        }});
        // The store is kept in two places, the simulated device and the core options, and both
        // must agree.
        engine->game().get<CoreOptions>().iMarket = market;
    }
    // Needs Simulate first with the same SDK level. The opened screen must have found the plug-in,
    // or the Android tests would have nothing to look at.
    void StartView(int sdk) {
        // Set ahead of opening, because opening the editor already decides by SDK level whether to
        // ask for the permission.
        Singleton::instance->SetAndroidSDK(sdk);
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
        Frames(2);
        scene = Find<SceneController>();
        info = Find<SInfoController>();
        fs = Find<FullScreenController>();
        ASSERT_TRUE(fs && fs->PC_Android && fs->PC_Android->AndroidCall);
        fs->OnClickFullScreen();
        Seconds(0.5f);
    }
    /// A gallery that counts its permission checks, on a device of that SDK level and store.
    void StartAsking(int sdk, int market) {
        // In place before the screen opens, so that requests made while opening are counted as
        // well.
        engine->services().gallery = &asking;
        Simulate(sdk, market);
        StartView(sdk);
    }
    int Calls(const std::string& method) { return int(std::count(calls.methods.begin(), calls.methods.end(), method)); }
    NativeCalls calls;
    std::vector<std::string> classes;
    AskingGallery asking;   // outlives the engine, which TearDown ends
};

TEST_F(AndroidTest, Sdk29HandsThePictureToThePluginByName) {
    Simulate(29, 0);
    StartView(29);
    EXPECT_EQ(classes.front(), PermissionCheck::kClassName);
    fs->OnClickPicture();
    Seconds(1.5f);
    ASSERT_EQ(Calls("SaveImageAndroid"), 1);
    // The position of the name in the method list gives the position of its arguments. The count
    // above ensures that there is one.
    auto& args = calls.args[std::size_t(std::find(calls.methods.begin(), calls.methods.end(), "SaveImageAndroid") - calls.methods.begin())];
    EXPECT_EQ(std::get<std::string>(args[0]), "20260601100000.png");
    auto& bytes = std::get<std::vector<std::uint8_t>>(args[1]);
    // More than 8 bytes means more than the PNG signature, whose second byte is the letter P. The
    // plug-in therefore gets an encoded file, not raw pixels.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(Calls("sendBroadcast"), 0);
    // With the plug-in storing the picture, no folder may appear under the external root and no
    // scan is sent.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "ext/Pomwick"));
    EXPECT_EQ(InfoText(), "The captured image is saved in the following folder.\n\nPictures");
}

TEST_F(AndroidTest, Sdk28WritesUnderTheExternalRootAndTellsTheScanner) {
    Simulate(28, 0);
    StartView(28);
    fs->OnClickPicture();
    Seconds(1.5f);
    // The data path ends in ext/Android/data/app/files. Cut before /Android it leaves ext, and the
    // picture goes below that.
    std::filesystem::path file = data.path() / "ext/Pomwick/Pictures/20260601100000.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Calls("SaveImageAndroid"), 0);
    ASSERT_EQ(Calls("sendBroadcast"), 1);
    // The scan is the last native call, so its arguments are at the back. It has to follow the
    // writing, or there would be no file to scan.
    auto& args = calls.args.back();
    EXPECT_EQ(std::get<std::string>(args[0]), "android.intent.action.MEDIA_SCANNER_SCAN_FILE");
    EXPECT_EQ(std::get<std::string>(args[1]), "file://" + file.string());
    EXPECT_EQ(InfoText(), "The captured image is saved in the following folder.\n\nPomwick/Pictures");
}

TEST_F(AndroidTest, Sdk33GooglePlayTakesThePictureWithoutAnyCheck) {
    StartAsking(33, 0);
    AskingGallery& g = asking;
    // Opening the screen may have used both counters, so they start again from 0 and show the
    // click alone.
    g.checks = g.requests = 0;
    fs->OnClickPicture();
    EXPECT_TRUE(fs->bPicture);
    EXPECT_EQ(g.checks, 0);
    Seconds(1.5f);
    // The gallery here refuses to store, so the picture must have gone to the plug-in.
    EXPECT_EQ(Calls("SaveImageAndroid"), 1);
}

TEST_F(AndroidTest, Sdk33OneStoreWithoutPermissionAsksAndCapturesNothing) {
    StartAsking(33, 1);
    AskingGallery& g = asking;
    g.checks = g.requests = 0;
    // Two clicks, each with a check and a request of its own, hence the 2 in both counts. A
    // refusal is not remembered for the next button.
    fs->OnClickPicture();
    fs->OnClickMovie();
    EXPECT_FALSE(fs->bPicture);
    EXPECT_FALSE(fs->bMovie);
    EXPECT_EQ(g.checks, 2);
    EXPECT_EQ(g.requests, 2);
    EXPECT_EQ(InfoText(), "Failed to create the image.\n\nPlease check permissions of the app and try again.");
    // Long enough for a picture to be finished, so a capture that had started in spite of the
    // refusal would show up in the calls.
    Seconds(1.5f);
    EXPECT_EQ(Calls("SaveImageAndroid"), 0);
}

TEST_F(AndroidTest, OpeningTheEditorAsksForThePermissionUpToSdk32) {
    StartAsking(32, 0);
    AskingGallery& g = asking;
    // One request from opening alone, before any button. 32 is the last level that asks; the same
    // device is then opened again at 33, where none may come.
    EXPECT_EQ(g.requests, 1);
    g.requests = 0;
    Simulate(33, 0);
    StartView(33);
    EXPECT_EQ(g.requests, 0);
}

using ShareTest = CaptureTest;

TEST_F(ShareTest, SharesTheSceneAloneWithTheTextOnTheClipboard) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickShare();
    // Hidden at the click so that the shared picture shows the scene without buttons.
    EXPECT_FALSE(Shown(fs->GO_ButtonShare));
    Seconds(0.3f);
    EXPECT_EQ(Kit().clipboardText(), "#Pomwick\n" + BuildSettings::ShareLinkPlay());
    // Shared pictures get a folder of their own, apart from the saved ones in Pomwick/Pictures.
    EXPECT_EQ(Kit().lastSavedPath(), (gallery / "Pomwick/Shared/20260601100000.png").string());
    EXPECT_TRUE(std::filesystem::exists(Kit().lastSavedPath()));
    EXPECT_NE(Kit().noticeText().find("Pomwick/Shared"), std::string::npos);
    // The view comes back whole once the share is done, as after a picture; sharing blocks nothing.
    EXPECT_TRUE(Shown(pwtest::findNode(*engine, "GO_ButtonFullScreenCancel")));
    for (const pw::NodeRef& b : {fs->GO_ButtonPicture, fs->GO_ButtonMovie, fs->GO_ButtonShare}) EXPECT_TRUE(Shown(b));
    Back();
    EXPECT_FALSE(scene->GetFullScreen());
    // The notice goes by itself.
    Seconds(pw::DesktopShareKit::kNoticeSeconds + 0.5f);
    EXPECT_FALSE(Kit().overlay().find("ShareNotice")->activeSelf());
}

TEST_F(ShareTest, JapaneseOnOneStoreSharesTheJapaneseHashtagAndItsStorefront) {
    // Language and store change after the screen has opened, and the share must follow them, so
    // both are read when sharing and not kept from the opening.
    Singleton::instance->SetLanguage(1);
    engine->game().get<CoreOptions>().iMarket = 1;
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickShare();
    Seconds(0.3f);
    const MessageTable& m = MessageTable::Shared(engine->resources());
    EXPECT_EQ(Kit().clipboardText(), m.Hashtag(1) + "\n" + BuildSettings::ShareLinkAppStore("jp"));
    EXPECT_EQ(Kit().noticeText(), "写真を Pomwick/Shared に保存して、文をコピーしたよ。\n\n写真をシェアするところに はりつけてね。");
}

class ShareUnwritableTest : public CaptureTest {
public:
    // Put in place before the screen opens, so the folder for shared pictures cannot be created
    // below it.
    void Prepare() override { std::ofstream(gallery) << "not a folder"; }
};

TEST_F(ShareUnwritableTest, APictureThatCannotBeSavedIsSaidSoButTheTextIsCopied) {
    fs->OnClickFullScreen();
    Seconds(0.5f);
    fs->OnClickShare();
    Seconds(0.3f);
    // An empty path means that no picture was stored. The text is copied regardless, so a failed
    // picture does not cost the player the text.
    EXPECT_TRUE(Kit().lastSavedPath().empty());
    EXPECT_EQ(Kit().noticeText(), "The picture could not be saved. The text is copied.");
    EXPECT_EQ(Kit().clipboardText(), "#Pomwick\n" + BuildSettings::ShareLinkPlay());
}

} // namespace
} // namespace capturetest

namespace capturetest {
namespace {

using RealRecorderTest = CaptureTest;

// The engine's own recorder: the GIF holds the scene, and the waiting overlay is not in it.
TEST_F(RealRecorderTest, TheGifIsTheSceneWithoutTheOverlay) {
    auto* rec = dynamic_cast<pw::FrameGifRecorder*>(engine->services().gifRecorder);
    ASSERT_TRUE(rec);
    // Has to be switched on before recording starts, since the frames are looked at below.
    rec->keepRecordedFrames(true);
    // Puts an item into the scene before the reference picture is taken.
    scene->OnClickCategory(SceneCategory::Pet);
    scene->OnClickItem(2);
    fs->OnClickFullScreen();
    Seconds(0.5f);
    // The reference: taken after the layers have arrived and before the overlay appears, so it
    // shows what each recorded frame should hold.
    pw::Image before = engine->renderer().readPixels();
    fs->OnClickMovie();
    // Half a second short of the four seconds, so recording still runs. At ten frames a second
    // about 35 frames exist by now; the check below asks for 30 and leaves some slack.
    Seconds(3.5f);
    // Recording, with the overlay shown.
    EXPECT_TRUE(Shown(fs->GO_Recording));
    // A frame taken while the overlay is shown (the last so far, 3.5 s in), not the first, which
    // may come before the overlay and would match the scene whatever the recorder takes.
    ASSERT_GE(rec->recordedFrames().size(), 30u);
    // Copied, because the recording goes on and the recorder's own list may change while the file
    // is finished.
    const pw::Image frame = rec->recordedFrames().back();
    // Up to 600 rounds, ending as soon as the movie is done. Each gives a game frame and 5 ms of
    // real time, for encoding work that game time alone does not move forward.
    for (int i = 0; i < 600 && fs->bMovie; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(fs->bMovie);
    EXPECT_EQ(InfoText(), kMovieDone);
    EXPECT_TRUE(std::filesystem::exists(gallery / "Pomwick/Movies/20260601100000.gif"));
    ASSERT_EQ(frame.width, before.width);
    // Where the waiting panel and the dimmed backdrop are drawn, the recorded frame is the scene.
    for (auto [x, y] : {std::pair{100, 1240}, {360, 300}, {40, 40}}) {
        const std::uint8_t* a = frame.pixel(x, y);
        const std::uint8_t* b = before.pixel(x, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2) << x << "," << y;
    }
}

} // namespace
} // namespace capturetest
