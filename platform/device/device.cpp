// SPDX-License-Identifier: MIT
#include "platform/device/device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "platform/base/log.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace pw {
namespace {
// The program an address is handed to on this desktop (found on PATH).
constexpr const char* kDesktopOpener = "xdg-open";

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

// Encoding and modifier are cut off first, then the rest is split at dashes. Only Chinese gets a
// script, and the first part that settles it wins: "zh_Hans_HK" gives Hans, because the script
// stands before the region.
SystemLanguage parseLocale(std::string_view locale) {
    std::string s(locale.substr(0, locale.find_first_of(".@:")));
    std::replace(s.begin(), s.end(), '_', '-');
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t dash = s.find('-', start);
        parts.push_back(s.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    SystemLanguage out;
    out.language = lower(parts.empty() ? std::string() : parts[0]);
    // "C.UTF-8" arrives here as "c", which names no language.
    if (out.language == "c" || out.language == "posix") out.language = "en";
    if (out.language != "zh") return out;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string p = lower(parts[i]);
        if (p == "hans" || p == "cn" || p == "sg") { out.script = "Hans"; break; }
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") { out.script = "Hant"; break; }
    }
    return out;
}

Device::Device(DeviceOptions o) : m_options(std::move(o)) {}

SystemLanguage Device::systemLanguage() const {
    if (!m_options.locale.empty()) return parseLocale(m_options.locale);
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            // LANGUAGE may be a list such as "de:en": its first entry counts, and an empty one
            // passes the search on to the next variable.
            std::string first(v);
            first = first.substr(0, first.find(':'));
            if (!first.empty()) return parseLocale(first);
        }
    }
    return {"en", ""};
}

LocalTime Device::now() const {
    if (m_options.fixedTime) return *m_options.fixedTime;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 126 and 2 become 2026 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool Device::openAddress(const std::string& address) {
    bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    bool listed = std::find(m_options.allowedAddresses.begin(), m_options.allowedAddresses.end(), address) !=
                  m_options.allowedAddresses.end();
    if (!web || !listed) {
        logWarning("refused to open an address that is not one of the game's: " + address);
        return false;
    }
    if (!m_gate) {
        logWarning("no parental gate to ask before opening " + address);
        return false;
    }
    // The result is the gate's answer to being asked, not proof that anything opened. The callback
    // copies the address but holds a bare this, so the Device must outlive a pending question.
    return m_gate([this, address] { launch(address); });
}

void Device::launch(const std::string& address) {
    m_opened.push_back(address);
    if (m_options.headless && m_opener.empty()) return;
    if (m_addressOpener) {
        // The backend's own way out (a browser opens a tab).
        m_addressOpener(address);
        return;
    }
#ifdef __EMSCRIPTEN__
    // A browser starts no programs: without its backend's opener nothing can open.
    openFailed(address, "this browser build has no opener");
#else
    const std::string program = m_opener.empty() ? std::string(kDesktopOpener) : m_opener;
    const char* argv[] = {program.c_str(), address.c_str(), nullptr};
    pid_t pid = 0;
    if (int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, const_cast<char* const*>(argv), environ); err != 0) {
        openFailed(address, program + " could not be started: " + std::strerror(err));
        return;
    }
    // The opener hands over to the browser and exits; the frame loop collects it (reapOpeners).
    m_openers.push_back({int(pid), address});
    reapOpeners();
#endif
}

void Device::reapOpeners() {
#ifndef __EMSCRIPTEN__
    for (std::size_t i = 0; i < m_openers.size();) {
        int status = 0;
        pid_t done = waitpid(pid_t(m_openers[i].pid), &status, WNOHANG);
        if (done == 0) { ++i; continue; }   // still running
        Opener o = std::move(m_openers[i]);
        m_openers.erase(m_openers.begin() + std::ptrdiff_t(i));
        if (done < 0) continue;   // not ours any more: nothing left to collect
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        // A C library that finds the program missing only in the child reports it as status 127.
        openFailed(o.address, WIFEXITED(status) ? "the opener ended with status " + std::to_string(WEXITSTATUS(status))
                                                : "the opener was stopped by signal " + std::to_string(WTERMSIG(status)));
    }
#endif
}

void Device::openFailed(const std::string& address, const std::string& why) {
    logWarning("could not open " + address + ": " + why);
    if (m_openFailed) m_openFailed(address);
}

Device::~Device() {
#ifndef __EMSCRIPTEN__
    // The finished ones are collected here; one still running is left to finish (waiting would
    // hold the game's exit on a browser), and the system collects it once the game has ended.
    for (const Opener& o : m_openers) {
        int status = 0;
        waitpid(pid_t(o.pid), &status, WNOHANG);
    }
#endif
}

} // namespace pw
