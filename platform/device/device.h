// SPDX-License-Identifier: MIT
#pragma once
// The device as the game sees it: data folder, screen, system language, clock, quitting and
// opening web addresses. Headless runs fix the clock and the language so runs repeat exactly.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pw {

struct LocalTime {
    int year = 2026, month = 1, day = 1, hour = 12, minute = 0, second = 0;
};

/// The system language as a language code and, for Chinese, its script ("Hans", "Hant" or "").
struct SystemLanguage {
    std::string language;   // "en", "ja", "zh", ...
    std::string script;     // "Hans", "Hant" or empty when the system names none
};

/// Parses a POSIX locale or BCP 47 tag: "zh_TW.UTF-8" -> zh/Hant, "zh-Hans-CN" -> zh/Hans, "zh" -> zh/"".
SystemLanguage parseLocale(std::string_view locale);

struct DeviceOptions {
    std::filesystem::path dataDir;
    int width = 720, height = 1280;
    float dpi = 160;
    std::string locale;                 // empty: from the environment
    std::optional<LocalTime> fixedTime; // set in headless runs
    bool headless = false;
    std::vector<std::string> allowedAddresses;   // exact http(s) addresses the game may open
};


class Device {
public:
    explicit Device(DeviceOptions options);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::filesystem::path& dataDir() const { return m_options.dataDir; }
    int screenWidth() const { return m_options.width; }
    int screenHeight() const { return m_options.height; }
    void setScreenSize(int w, int h) { m_options.width = w; m_options.height = h; }
    float dpi() const { return m_options.dpi; }
    void setDpi(float dpi) { m_options.dpi = dpi; }
    SystemLanguage systemLanguage() const;
    LocalTime now() const;

    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }
    /// For a restart in the same process (Engine::restart).
    void clearQuit() { m_quit = false; }
    void setLocale(std::string locale) { m_options.locale = std::move(locale); }
    /// Keeps the display awake (no screen saver, no blanking) while on. An editor turns it on
    /// when it is created and off when it is torn down; nowhere else holds it.
    void keepScreenOn(bool on) {
        m_keepOn = on;
        if (m_keepOnHook) m_keepOnHook(on);
    }
    bool screenKeptOn() const { return m_keepOn; }
    /// How the window backend does it (headless: nothing).
    void onKeepScreenOn(std::function<void(bool)> hook) { m_keepOnHook = std::move(hook); }
    /// Opens addresses the gate let through in place of the desktop's opener (a browser opens a tab).
    void onOpenAddress(std::function<void(const std::string&)> opener) { m_addressOpener = std::move(opener); }

    /// The only way out of the game. An http or https address listed in the build's settings is
    /// handed to the parental gate; after a grown-up's right answer it opens with the desktop's
    /// opener (run directly, never through a shell; headless runs only record it). False when
    /// refused: not listed, no gate, or the gate is already asking.
    bool openAddress(const std::string& address);
    /// Collects openers that have finished, without waiting (the frame loop calls it): none is
    /// left behind as a zombie, and one that ended in failure is told like one that never started.
    void reapOpeners();
    /// Openers started and not yet collected.
    std::size_t openersRunning() const { return m_openers.size(); }
    /// Told, on the main thread, when an address could not be opened: the opener is missing,
    /// could not be started, or ended in failure (e.g. no browser). Without a hook it is only logged.
    void onOpenFailed(std::function<void(const std::string& address)> hook) { m_openFailed = std::move(hook); }
    /// Another opener program (tests: one that is missing, fails or succeeds). Once set, headless
    /// runs start it too instead of only recording the address.
    void setOpener(std::string program) { m_opener = std::move(program); }
    /// Who asks before anything opens: shows the question and runs `pass` on a right answer
    /// only; false when it cannot ask now. Without one, nothing opens.
    using AddressGate = std::function<bool(std::function<void()> pass)>;
    void setAddressGate(AddressGate gate) { m_gate = std::move(gate); }
    const std::vector<std::string>& openedAddresses() const { return m_opened; }
    void allowAddress(std::string address) { m_options.allowedAddresses.push_back(std::move(address)); }

private:
    DeviceOptions m_options;
    bool m_quit = false;
    bool m_keepOn = false;
    std::function<void(bool)> m_keepOnHook;
    std::function<void(const std::string&)> m_addressOpener;   // the backend's own, when it has one
    std::vector<std::string> m_opened;
    AddressGate m_gate;
    std::string m_opener;   // empty: the desktop's own, and headless runs start nothing
    struct Opener {
        int pid;
        std::string address;
    };
    std::vector<Opener> m_openers;
    std::function<void(const std::string&)> m_openFailed;

    void launch(const std::string& address);
    void openFailed(const std::string& address, const std::string& why);
};

} // namespace pw
