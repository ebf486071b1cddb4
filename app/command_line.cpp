// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <getopt.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/backup_command.h"
#include "app/gif_command.h"
#include "app/nrbf_command.h"
#include "app/prefs_command.h"
#include "app/register_all.h"
#include "avatar/saved_avatars.h"
#include "catalogue/content_check.h"
#include "core/build_settings.h"
#include "core/language.h"
#include "core/message_table.h"
#include "platform/base/parse_number.h"
#include "platform/engine/engine.h"
#include "platform/engine/message_box.h"
#include "platform/image/png_codec.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/screen/resources.h"
#include "platform/script/script_runner.h"

namespace {

// Decides from the command line what the process does and returns its exit status. A first word
// that names a sub-command hands the remaining words to that command; otherwise parse() fills an
// Options, which pomwickMain turns into engine options. The data folder is locked before saved
// data is deleted or the engine is created. The engine then plays a script, the headless demo or
// the normal game, in that order of preference.
constexpr const char* kUsage = R"(usage:
  pomwick [--headless] [--data-dir DIR] [--size WxH] [--script FILE] [--lang LOCALE] [--fresh]
          [--screen NAME [--avatar-slot N]]
  pomwick prefs list|get KEY|set KEY int|float|string VALUE|delete KEY [--data-dir DIR]
  pomwick backup export FILE|import FILE [--data-dir DIR]
  pomwick content check [--res DIR]
  pomwick nrbf dump [--base64] FILE
  pomwick gif encode [--fps N] [--threads N] [--quality Q] [--loop N] --out FILE FRAME.png|FRAME.ppm...
  pomwick --version | --help
)";

// Printed with kUsage straight after it: "see usage below" and the blank line at the end count on
// that order.
constexpr const char* kHelp = R"(Pomwick: dress up a cartoon girl, build scenes with her and her friends, save them and
share them as pictures.

Play:
  pomwick                 opens the game in a window (F11: full screen; its size, place and
                          full-screen or maximised state are remembered for the next start);
                          without a display it says so and ends with status 1
  --size WxH              window size in pixels for this start (default: what was used last)
  --lang LOCALE           play in another language, e.g. ja_JP, th_TH, ru_RU (default: the
                          system's, until a language is chosen in the settings)
  --data-dir DIR          where the saved avatars, scenes and settings live
                          (default: $XDG_DATA_HOME/pomwick or ~/.local/share/pomwick)
                          One game at a time plays on a data folder: a second start says the
                          game is already open and ends with exit status 3; `prefs set` and
                          `prefs delete` wait until no game is open there.

Test and tools:
  --headless              no window and no sound; frames and the clock advance exactly; without
                          --script, a short demo that saves a picture of each screen
  --script FILE           play a test script (tests/scripts/*.pws) and report the first failed line
  --fresh                 with --data-dir: start from no saved data (it is deleted)
  --screen NAME           open a screen (04.Scene, 05.Avatar, ...) at once
  --avatar-slot N         with --screen 05.Avatar: the avatar slot to edit
  prefs ...               read and change the saved data (see usage below)
  backup export FILE      write every saved avatar, scene, title, thumbnail and setting into FILE
  backup import FILE      add a backup's avatars and scenes into free slots (none is written
                          over) and take its settings; a damaged file is refused, nothing changed
  content check           check the game's pictures and catalogues
  gif encode ...          make an animated GIF from frames
  --version               print the version
  --help                  print this help

Options take their value as "--opt VALUE" or "--opt=VALUE"; --help may stand anywhere.
Resources are read from $POMWICK_RES, else ../share/pomwick beside the program's folder.
Pictures go to the desktop's Pictures folder ($XDG_PICTURES_DIR), under Pomwick/.

)";

// A second start on a data folder a game already uses.
constexpr int kExitAlreadyOpen = 3;

// What parse() found. An empty path or string means the option was not given, and so does
// avatarSlot -1, since 0 is a real slot. sizeGiven tells a typed 720x1280 from the same numbers
// standing here as defaults.
struct Options {
    bool headless = false;
    bool fresh = false;
    bool sizeGiven = false;
    std::filesystem::path dataDir, script;
    int width = 720, height = 1280;
    std::string locale, screen;
    int avatarSlot = -1;
    bool help = false, version = false;
};

// Numbering from 1000 keeps these values clear of the character codes getopt_long also returns:
// 'h', ':' and '?'. --help has no value here because it shares 'h' with -h.
enum : int { kOptSize = 1000, kOptDataDir, kOptScript, kOptLang, kOptScreen, kOptAvatarSlot, kOptFresh, kOptHeadless,
             kOptVersion };

// getopt_long: "--opt value", "--opt=value", unique abbreviations, and "--" ends the options.
// argv is copied, since getopt may reorder it.
bool parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    // With a null flag pointer, getopt_long returns the last field of the matching row, which the
    // switch below tests. The all-zero row ends the table and must stay last.
    static const option kLong[] = {
        {"headless", no_argument, nullptr, kOptHeadless},    {"fresh", no_argument, nullptr, kOptFresh},
        {"data-dir", required_argument, nullptr, kOptDataDir}, {"script", required_argument, nullptr, kOptScript},
        {"lang", required_argument, nullptr, kOptLang},        {"screen", required_argument, nullptr, kOptScreen},
        {"avatar-slot", required_argument, nullptr, kOptAvatarSlot}, {"size", required_argument, nullptr, kOptSize},
        {"help", no_argument, nullptr, 'h'},                   {"version", no_argument, nullptr, kOptVersion},
        {nullptr, 0, nullptr, 0}};
    // The first entry stands for the program name, since getopt starts reading at index 1.
    std::vector<std::string> copy{"pomwick"};
    copy.insert(copy.end(), args.begin(), args.end());
    // These pointers lead into the strings of copy, so copy must not grow or be reassigned while
    // getopt runs. The closing null keeps the usual argv shape.
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    opterr = 0;   // our own messages, in our words
    optind = 0;   // 0, not 1: getopt starts afresh (it may have parsed before in this process)
    for (;;) {
        int index = -1;
        // The leading "+" stops at the first word that is not an option, so "foo --headless" ends
        // the loop at foo. The ":" makes a missing value come back as ':' instead of '?', which
        // gives it its own message.
        int c = getopt_long(int(copy.size()), argv.data(), "+:h", kLong, &index);
        if (c == -1) break;
        // optarg is null for options that take no value, and a std::string must not be built from
        // null.
        std::string value = optarg ? optarg : "";
        // After a long option optind is already one past the last word used, so the word before it
        // is the one to name in an error. The bounds test keeps the index inside copy.
        std::string name = optind - 1 < int(copy.size()) && optind >= 1 ? copy[std::size_t(optind - 1)] : "";
        switch (c) {
        case 'h': o.help = true; break;
        case kOptVersion: o.version = true; break;
        case kOptHeadless: o.headless = true; break;
        case kOptFresh: o.fresh = true; break;
        case kOptDataDir: o.dataDir = value; break;
        case kOptScript: o.script = value; break;
        case kOptLang: o.locale = value; break;
        case kOptScreen: o.screen = value; break;
        case kOptAvatarSlot: {
            // Never a silent slot 0: saving would then overwrite the first avatar.
            auto slot = pw::parseInt(value);
            if (!slot || *slot < 0 || *slot >= kAvatarSlotCount) {
                error = "--avatar-slot wants a slot number from 0 to " + std::to_string(kAvatarSlotCount - 1) + ", not \"" + value + "\"";
                return false;
            }
            o.avatarSlot = *slot;
            break;
        }
        case kOptSize: {
            // For "720x1280" x is 3, giving "720" and "1280". Without an "x" both halves stay
            // empty and the check below refuses the value. Each side must be from 64 to 16384.
            std::size_t x = value.find('x');
            auto w = x == std::string::npos ? std::nullopt : pw::parseInt(value.substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : pw::parseInt(value.substr(x + 1));
            if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) {
                error = "--size wants WxH, e.g. 720x1280, not \"" + value + "\"";
                return false;
            }
            o.width = *w;
            o.height = *h;
            o.sizeGiven = true;
            break;
        }
        case ':': error = name.substr(0, name.find('=')) + " needs a value"; return false;
        default: error = "unknown option " + name; return false;
        }
    }
    // Whatever getopt left over is refused, including words after "--", because the game itself
    // takes no plain arguments.
    if (optind < int(copy.size())) {
        error = "unexpected argument " + copy[std::size_t(optind)];
        return false;
    }
    // Help and version return before the --fresh rule, so "--fresh --help" prints the help instead
    // of an error. They do not excuse a bad option, which has already returned false above.
    if (o.help || o.version) return true;
    // Deleting needs a folder named by the user; the default folder is never wiped just because
    // --data-dir was forgotten.
    if (o.fresh && o.dataDir.empty()) {
        error = "--fresh needs --data-dir (it deletes the saved data there)";
        return false;
    }
    return true;
}

// A variable that is set but empty counts as no display. Used both to refuse a windowed start and
// to decide whether an error box can be shown.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Plays short groups of script lines and returns the first nonzero result. Later groups are
// skipped once one has failed, but the folder of pictures is still printed, so those taken up to
// then can be found.
int runDemo(pw::Engine& e) {
    // Headless without a script: intro, menu (entering an age at a first start), Play, scene editor,
    // with a picture of each.
    std::filesystem::path out = std::filesystem::temp_directory_path() / "pomwick-demo";
    std::filesystem::create_directories(out);
    // Builds a script line such as "screenshot DIR/1-intro.png", so pictures are taken by the same
    // runner as the taps.
    auto shot = [&](const char* name) { return "screenshot " + (out / name).string(); };
    pw::ScriptRunner run(e, std::cout);
    int rc = run.runLines({"expect screen 01.Intro", shot("1-intro.png"), "expect screen 02.Main within 15", "wait 1",
                           shot("2-menu.png")}, "demo");
    // Looked up only after the first group has reached the menu. The window may be missing, or
    // present but hidden; in both cases the age steps are skipped and the demo goes straight to
    // Play.
    pw::Node* age = e.screens().root() ? e.screens().root()->find("GO_WindowAge") : nullptr;
    if (rc == 0 && age && age->activeInHierarchy())
        rc = run.runLines({"tap OnClickRight", "tap OnClickRight", "tap OnClickRight", "tap OnClickRight", "tap OnClickRight",
                           "tap OnClickRight", "tap OnClickRight", shot("2-age.png"), "tap OnClickAccept", "wait 1"}, "demo");
    if (rc == 0)
        rc = run.runLines({"tap OnClickPlay", "expect screen 03.Loading within 5", "wait 0.2", shot("3-loading.png"),
                           "expect screen 04.Scene within 15", "wait 1", shot("4-scene.png")}, "demo");
    std::cout << "This was a headless run; its pictures are in " << out.string() << "\n";
    return rc;
}

// `content check [--res DIR]`: 0 when every catalogue rule holds, 1 with the faults listed.
int runContentCommand(const std::vector<std::string>& args) {
    std::filesystem::path root = pw::defaultResourceRoot(POMWICK_RES_DIR);
    // Just two forms pass: "check" alone, or exactly three words with --res in the middle. "check
    // --res=DIR" is two words and gets the usage text with status 2.
    bool withRes = args.size() == 3 && args[1] == "--res";
    if (args.empty() || args[0] != "check" || (args.size() != 1 && !withRes)) { std::cerr << kUsage; return 2; }
    if (withRes) root = args[2];
    pw::Resources res(root);
    ContentReport report = CheckContent(res);
    // Report lines go to standard output and faults to standard error, so a caller can separate
    // them.
    for (auto& l : report.lines) std::cout << l << "\n";
    for (auto& f : report.faults) std::cerr << "fault: " << f << "\n";
    return report.ok() ? 0 : 1;
}

// A second game on the same data folder starts nothing: it says so and ends.
int tellAlreadyOpen(const pw::EngineOptions& eo, const pw::DataDirLock& lock, const std::string& locale) {
    std::cerr << "pomwick: the game is already open on " << eo.dataDir.string();
    // A holder of 0 leaves the process number out of the message.
    if (lock.holder()) std::cerr << " (process " << lock.holder() << ")";
    std::cerr << "; only one game at a time can use the same saved data, so this one does not start\n";
    // The text on standard error comes first, so a headless or display-less start still says why
    // it ended. The box below is extra and needs a display.
    if (eo.headless || !hasDisplay()) return kExitAlreadyOpen;
    // In the player's language: the one she chose, read without writing, else the system's.
    pw::DeviceOptions device;
    device.locale = locale;
    int language = LanguageIndexFor(pw::Device(device).systemLanguage());
    pw::PrefStoreOptions readOnly;
    readOnly.readOnly = true;
    // The store is opened read-only because another game holds this folder. If it cannot be
    // opened, or has no "Language" entry, the language worked out from the locale stays.
    if (auto store = pw::PrefStore::open(eo.dataDir / pw::kPrefsFileName, readOnly))
        language = store->getInt("Language", language);
    pw::Resources res(eo.resourceRoot);
    pw::showErrorBox("Pomwick", MessageTable::Text(res, "InfoGameAlreadyOpen", language),
                     MessageTable::Text(res, "InfoGameAlreadyOpen", English));
    return kExitAlreadyOpen;
}

} // namespace

int pomwickMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Sub-commands count only as the very first word. "--headless prefs list" goes to parse()
    // instead, which refuses "prefs" as an unexpected argument.
    if (!args.empty() && args[0] == "prefs")
        return runPrefsCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    if (!args.empty() && args[0] == "backup")
        return runBackupCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    if (!args.empty() && args[0] == "nrbf")
        return runNrbfCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    if (!args.empty() && args[0] == "gif")
        return runGifCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
    if (!args.empty() && args[0] == "content")
        return runContentCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    Options o;
    std::string error;
    if (!parse(args, o, error)) {
        std::cerr << "pomwick: " << error << "\n" << kUsage;
        return 2;
    }
    if (o.help) {
        std::cout << kHelp << kUsage;
        return 0;
    }
    if (o.version) {
        std::cout << "pomwick " << POMWICK_VERSION << "\n";
        return 0;
    }
    // Checked before the lock and before --fresh deletes anything, so a start that cannot show a
    // window leaves the data folder alone.
    if (!o.headless && !hasDisplay()) {
        // Never a game running where nobody can see it, until killed.
        std::cerr << "pomwick: there is no display to open the game's window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set).\nStart it from a desktop session, or add --headless to run it "
                     "without a window (pictures of each screen are saved).\n";
        return 1;
    }
    bool demo = o.headless && o.script.empty();
    if (o.headless) {
        // SDL reads these variables when it starts, so they must be set before the engine is
        // created. The last argument 1 replaces values already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    pw::EngineOptions eo;
    eo.headless = o.headless;
    eo.width = o.width;
    eo.height = o.height;
    eo.sizeGiven = o.sizeGiven;
    eo.dataDir = o.dataDir.empty() ? pw::defaultDataDir() : o.dataDir;
    eo.resourceRoot = pw::defaultResourceRoot(POMWICK_RES_DIR);
    eo.locale = o.locale;
    eo.allowedAddresses = BuildSettings::AllAddresses();
    // One game per data folder, before anything there is touched (--fresh deletes).
    pw::DataDirLock lock = pw::DataDirLock::acquire(eo.dataDir);
    if (lock.state() == pw::DataDirLock::State::Taken) return tellAlreadyOpen(eo, lock, o.locale);
    // Only a lock held by someone else stops the start. Where locking is not possible the game
    // still runs, with this warning.
    if (lock.state() == pw::DataDirLock::State::NotLocked)
        std::cerr << "pomwick: no lock on the data folder (" << lock.reason() << "); a second game there would not be stopped\n";
    // Runs only after the Taken case has returned, so files in use by another game are not
    // removed. The suffixes are those SQLite gives its side files: a -wal or -journal left behind
    // belongs to the deleted database and must go with it. Errors land in ec and are ignored, as
    // the files may not exist.
    if (o.fresh) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(eo.dataDir / (std::string(pw::kPrefsFileName) + suffix), ec);
    }

    // Declared before engine, so it is destroyed after it.
    pw::ControllerRegistry registry;
    RegisterAllControllers(registry);
    auto engine = pw::Engine::create(eo, registry);
    if (!engine) {
        std::cerr << "pomwick: " << engine.error() << "\n";
        return 1;
    }
    // The first star opens the result, the second follows the pointer inside it; valid only after
    // the check above.
    pw::Engine& e = **engine;
    // Done before the script starts, so a script given with --screen begins on that screen. The
    // slot is -1 when none was given.
    if (!o.screen.empty()) OpenScreenDirectly(e, o.screen, o.avatarSlot);
    if (!o.script.empty()) {
        pw::ScriptRunner run(e, std::cout);
        int rc = run.runFile(o.script);
        // Called whether the script passed or failed, while the engine still exists; rc is kept
        // from before it.
        e.background();
        return rc;
    }
    if (demo) return runDemo(e);
    return e.run();
}
