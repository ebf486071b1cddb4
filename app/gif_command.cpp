// SPDX-License-Identifier: MIT
#include "app/gif_command.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/image/file_bytes.h"
#include "platform/image/gif_encoder.h"
#include "platform/image/png_codec.h"

namespace {

// Encodes a list of picture files into one animated GIF. The options are checked in full before
// any file is read. Frames are then loaded one by one, as PPM or PNG by their first bytes, and
// passed to a streaming encoder that takes its size from the first frame. The output file is
// written only after the encoder has finished, so a bad frame leaves an existing output untouched.
constexpr const char* kUsage =
    "usage: pomwick gif encode [--fps N] [--threads N] [--quality Q] [--loop N] --out FILE FRAME.png|FRAME.ppm...\n";

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Accepts only a whole word that is a number within lo..hi. from_chars stops at the first odd
// character, so "12x" fails the end test, and a number too large for int fails through ec.
std::optional<int> parseInt(std::string_view s, int lo, int hi) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Binary PPM: "P6", width, height, maxval 255 (whitespace and # comments between), then RGB.
pw::Result<pw::Image> decodePpm(const std::vector<std::uint8_t>& bytes) {
    // Starts behind the "P6" mark. The two lambdas run only after the length and mark have been
    // checked below.
    std::size_t pos = 2;
    auto skipSpace = [&] {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else if (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\n' || bytes[pos] == '\r') {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto number = [&]() -> std::optional<int> {
        skipSpace();
        std::size_t start = pos;
        while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') ++pos;
        // At most nine digits: 999999999 still fits an int, so the conversion below cannot
        // overflow. No digits at all is a damaged header.
        if (pos == start || pos - start > 9) return std::nullopt;
        int v = 0;
        std::from_chars(reinterpret_cast<const char*>(bytes.data() + start), reinterpret_cast<const char*>(bytes.data() + pos), v);
        return v;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') return pw::fail("not a binary PPM (P6)");
    // The declarators are evaluated left to right, which matters because each call moves pos on to
    // the next header field.
    auto w = number(), h = number(), maxval = number();
    if (!w || !h || !maxval) return pw::fail("damaged PPM header");
    if (*maxval != 255) return pw::fail("only 8-bit PPM is read (maxval 255)");
    // Multiplied in 64 bits, since 65535 x 65535 is 4294836225 and overflows an int. The limit is
    // 67108864 pixels: 8192x8192 just passes.
    if (*w < 1 || *h < 1 || *w > 65535 || *h > 65535 || std::int64_t(*w) * *h > (std::int64_t(1) << 26))
        return pw::fail("unsupported PPM size");
    ++pos;   // the single whitespace byte after maxval
    const std::size_t pixels = std::size_t(*w) * std::size_t(*h);
    // The first half must come first: if pos were beyond the end, the unsigned subtraction would
    // wrap to a huge number and hide the shortage.
    if (bytes.size() < pos || bytes.size() - pos < pixels * 3) return pw::fail("truncated PPM");
    pw::Image img(*w, *h);
    // Three bytes per pixel become four, with alpha set to opaque. Pixel 2 is read from pos + 6
    // and written at rgba[8].
    for (std::size_t i = 0; i < pixels; ++i) {
        img.rgba[i * 4 + 0] = bytes[pos + i * 3 + 0];
        img.rgba[i * 4 + 1] = bytes[pos + i * 3 + 1];
        img.rgba[i * 4 + 2] = bytes[pos + i * 3 + 2];
        img.rgba[i * 4 + 3] = 255;
    }
    return img;
}

// The file name's extension plays no part: bytes that start with "P6" are read as PPM and anything
// else is tried as PNG. Decoder errors get the path put in front, as the decoders see only bytes.
pw::Result<pw::Image> loadFrame(const std::filesystem::path& path) {
    auto bytes = pw::readFileBytes(path);
    if (!bytes) return pw::fail(bytes.error());
    if (bytes->size() >= 2 && (*bytes)[0] == 'P' && (*bytes)[1] == '6') {
        auto img = decodePpm(*bytes);
        if (!img) return pw::fail(path.string(), ": ", img.error());
        return img;
    }
    auto img = pw::decodePng(*bytes);
    if (!img) return pw::fail(path.string(), ": ", img.error());
    return img;
}

} // namespace

int runGifCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto usage = [&](std::string_view problem) {
        err << "pomwick gif: " << problem << "\n" << kUsage;
        return kUsageError;
    };
    if (args.empty() || args[0] != "encode") return usage("the only command is encode");
    int fps = 10, threads = 2, quality = 15, loop = 1;
    std::filesystem::path output;
    std::vector<std::filesystem::path> frames;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the value and moves i onto it, so the loop does not read it
        // again. The word is used even if it starts with a dash, which is how "--loop -1" works.
        // On failure the target keeps its old value.
        auto number = [&](int lo, int hi, int& into) {
            if (i + 1 >= args.size()) return false;
            auto v = parseInt(args[++i], lo, hi);
            if (!v) return false;
            into = *v;
            return true;
        };
        if (a == "--fps") {
            if (!number(1, 100, fps)) return usage("--fps wants a whole number 1..100");
        } else if (a == "--threads") {
            if (!number(1, 64, threads)) return usage("--threads wants a whole number 1..64");
        } else if (a == "--quality") {
            if (!number(1, 100, quality)) return usage("--quality wants a whole number 1..100");
        } else if (a == "--loop") {
            if (!number(-1, 65535, loop)) return usage("--loop wants -1 (none) or 0..65535");
        } else if (a == "--out") {
            if (i + 1 >= args.size()) return usage("--out needs a file");
            output = args[++i];
        } else if (a == "--") {
            // Everything after "--" is a frame, so a file name may itself start with "--". This
            // inner loop uses up i and so ends the outer one too.
            for (++i; i < args.size(); ++i) frames.emplace_back(args[i]);
        } else if (a.starts_with("--")) {
            return usage("unknown option " + a);
        } else {
            frames.emplace_back(a);
        }
    }
    if (output.empty()) return usage("--out FILE is needed");
    if (frames.empty()) return usage("no frames given");

    pw::GifOptions options;
    // GIF delays are whole hundredths of a second, so the rate is rounded: 10 fps gives 10, 15
    // gives 7, 30 gives 3 (about 33 fps). The limit of 100 fps keeps the delay at 1 or more.
    options.delayCentiseconds = int(std::lround(100.0 / fps));
    // -1 becomes no loop count at all, which differs from a count of 0.
    options.loopCount = loop < 0 ? std::nullopt : std::optional<int>(loop);
    options.quality = pw::gifQualityForSetting(quality);
    options.threads = threads;

    const auto start = std::chrono::steady_clock::now();
    std::optional<pw::GifStreamEncoder> encoder;
    for (const auto& path : frames) {
        auto frame = loadFrame(path);
        if (!frame) {
            err << "pomwick gif: " << frame.error() << "\n";
            return kFailed;
        }
        // Built late because the size is known only once the first frame is decoded.
        if (!encoder) encoder.emplace(frame->width, frame->height, options);
        if (pw::Status s = encoder->addFrame(std::move(*frame)); !s) {
            err << "pomwick gif: " << path.string() << ": " << s.error() << "\n";
            return kFailed;
        }
    }
    // The encoder surely exists here: an empty frame list was refused above, and a frame that
    // failed has already returned.
    auto bytes = encoder->finish();
    if (!bytes) {
        err << "pomwick gif: " << bytes.error() << "\n";
        return kFailed;
    }
    if (pw::Status s = pw::writeFileBytes(output, *bytes); !s) {
        err << "pomwick gif: " << s.error() << "\n";
        return kFailed;
    }
    // Covers reading, decoding, encoding and writing, not the encoder alone.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out << output.string() << ": " << frames.size() << " frames, " << bytes->size() << " bytes, " << std::lround(ms)
        << " ms\n";
    return kOk;
}
