// SPDX-License-Identifier: MIT
#include "platform/text/font_config.h"

#include "platform/base/log.h"

#include <string>
#include <system_error>

namespace pw::text_detail {
namespace {

struct CjkRule {
    const char* lang;     // as Pango sets it on the pattern
    const char* family;
};

// Han characters have per-region forms; the language attribute of the text picks the family.
constexpr CjkRule kCjkRules[] = {
    {"ja", "Noto Sans CJK JP"},      {"ko", "Noto Sans CJK KR"},
    {"zh-cn", "Noto Sans CJK SC"},   {"zh-sg", "Noto Sans CJK SC"}, {"zh-hans", "Noto Sans CJK SC"},
    {"zh-tw", "Noto Sans CJK TC"},   {"zh-hk", "Noto Sans CJK TC"}, {"zh-mo", "Noto Sans CJK TC"},
    {"zh-hant", "Noto Sans CJK TC"},
};

// Behind Noto Sans (Latin with Vietnamese, Cyrillic) and the language's own CJK family.
constexpr const char* kFallbacks[] = {
    "Noto Sans Thai", "Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK TC",
    "Noto Color Emoji", "Noto Sans Symbols", "Noto Sans Symbols2", "Noto Sans Math",
};

// The colour emoji font has only bitmap glyphs; every other font is drawn from its outlines.
constexpr const char* kEmojiFamily = "Noto Color Emoji";

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string configXml(const std::filesystem::path& fontCache) {
    std::string x = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                    "<fontconfig>\n<cachedir>" + xmlEscape(fontCache.string()) + "</cachedir>\n";
    // Rules run in order and each appends at the end: first the language's CJK family, then
    // the common fallbacks, so the family list reads Noto Sans, <CJK of lang>, Thai, CJK ...
    for (const CjkRule& r : kCjkRules) {
        x += std::string("<match target=\"pattern\"><test name=\"lang\" compare=\"eq\"><string>") + r.lang +
             "</string></test><edit name=\"family\" mode=\"append_last\" binding=\"strong\"><string>" +
             r.family + "</string></edit></match>\n";
    }
    x += "<match target=\"pattern\"><edit name=\"family\" mode=\"append_last\" binding=\"strong\">";
    for (const char* f : kFallbacks) x += std::string("<string>") + f + "</string>";
    x += "</edit></match>\n";
    // Greyscale antialiasing without embedded bitmaps: the same pixels on every machine.
    x += "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>true</bool></edit>"
         "<edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit>"
         "<edit name=\"rgba\" mode=\"assign\"><const>none</const></edit></match>\n";
    x += std::string("<match target=\"font\"><test name=\"family\" compare=\"eq\"><string>") + kEmojiFamily +
         "</string></test><edit name=\"embeddedbitmap\" mode=\"assign\"><bool>true</bool></edit>"
         // Its bitmaps have one size: scale them to the text's pixel size.
         "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide><name target=\"pattern\">pixelsize</name>"
         "<name target=\"font\">pixelsize</name></divide></edit>"
         "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix><name>pixelsizefixupfactor</name>"
         "<double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix></times></edit>"
         "<edit name=\"size\" mode=\"assign\"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>"
         "</match>\n";
    x += "</fontconfig>\n";
    return x;
}

bool hasFamily(FcConfig* config, const char* family) {
    FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    std::unique_ptr<FcObjectSet, CDeleter<FcObjectSetDestroy>> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    std::unique_ptr<FcFontSet, CDeleter<FcFontSetDestroy>> fonts(FcFontList(config, pattern.get(), objects.get()));
    return fonts && fonts->nfont > 0;
}

} // namespace

Result<FcConfigPtr> makeFontConfig(const std::filesystem::path& cacheDir,
                                   const std::vector<std::filesystem::path>& fontDirs, bool systemFonts) {
    const std::filesystem::path fontCache = cacheDir / "fontconfig";
    std::error_code ec;
    std::filesystem::create_directories(fontCache, ec);
    if (ec) return fail("TextRenderer: cannot create font cache ", fontCache.string(), ": ", ec.message());

    // The system's configuration knows every font installed wherever it is, so a language whose
    // Noto font is missing is still drawn with one the system has; the game's rules and folders
    // go on top. Alone, only the game's fonts and rules count: the same pixels on every machine.
    FcConfigPtr config(systemFonts ? FcInitLoadConfigAndFonts() : FcConfigCreate());
    if (!config && systemFonts) config.reset(FcConfigCreate());
    if (!config) return fail("TextRenderer: FcConfigCreate failed");
    const std::string xml = configXml(fontCache);
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue))
        return fail("TextRenderer: font rules rejected by fontconfig");

    for (const std::filesystem::path& dir : fontDirs) {
        if (!std::filesystem::is_directory(dir, ec)) continue;
        if (!FcConfigAppFontAddDir(config.get(), reinterpret_cast<const FcChar8*>(dir.c_str())))
            return fail("TextRenderer: cannot index fonts in ", dir.string());
    }
    if (!hasFamily(config.get(), kFamily))
        return fail("TextRenderer: font \"", kFamily, "\" not found (Debian package fonts-noto-core)");
    for (const char* family : {"Noto Sans CJK JP", "Noto Sans Thai", kEmojiFamily})
        if (!hasFamily(config.get(), family))
            logWarning(std::string("TextRenderer: font \"") + family + "\" missing; " +
                       (systemFonts ? "the system's other fonts stand in, where they can" : "some languages show boxes"));
    return config;
}

} // namespace pw::text_detail
