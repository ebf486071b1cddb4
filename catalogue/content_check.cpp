// SPDX-License-Identifier: MIT
#include "catalogue/content_check.h"

#include <cctype>
#include <set>

#include "catalogue/catalogue_data.h"
#include "catalogue/resource_paths.h"
#include "platform/json/json.h"
#include "platform/screen/resources.h"

namespace {

// Gathers faults instead of stopping at the first, so one run reports on the whole content. The
// resources and the optional verdict map belong to the caller and must outlive the checker.
class Checker {
public:
    Checker(pw::Resources& res, PictureVerdicts* verdicts) : m_res(res), m_verdicts(verdicts) {}

    void Fault(std::string s) { report.faults.push_back(std::move(s)); }

    // A picture (or atlas sprite) that must exist and show something.
    void Picture(const std::string& where, const std::string& path) {
        // Without a map each mention of a picture is examined afresh.
        if (!m_verdicts) {
            if (std::string verdict = PictureVerdict(path); !verdict.empty()) Fault(where + ": " + verdict);
            return;
        }
        auto known = m_verdicts->find(path);
        // Good pictures are stored too, as an empty verdict, so a path is loaded and scanned once
        // however many entries use it. A stored verdict is never renewed: after pictures change,
        // the caller needs a fresh map.
        if (known == m_verdicts->end()) known = m_verdicts->emplace(path, PictureVerdict(path)).first;
        // The place is added here and not kept in the map, so every entry that uses a bad picture
        // gets its own fault.
        if (!known->second.empty()) Fault(where + ": " + known->second);
    }

    std::string PictureVerdict(const std::string& path) {
        pw::SpriteRef s = m_res.picture(path);
        if (!s) return "no picture " + path;
        if (auto st = CheckPictureHasInk(*s); !st) return path + ": " + st.error();
        return {};
    }

    void OptionalPicture(const std::string& where, const std::string& path) {
        // Absence is fine, but a picture that exists must pass the same test as a required one.
        if (m_res.pictureExists(path)) Picture(where, path);
    }

    // An animation's file and every frame it names.
    void Animation(const std::string& where, const std::string& path) {
        auto text = m_res.text(path + ".anim");
        if (!text) { Fault(where + ": no animation " + path); return; }
        auto j = pw::Json::parse(*text, nullptr, false);
        auto frames = j.is_object() ? j.find("frames") : j.end();
        // An empty frame list counts as a fault as well, since there would be nothing to show.
        if (j.is_discarded() || !j.is_object() || frames == j.end() || !frames->is_array() || frames->empty()) {
            Fault(where + ": animation " + path + " has no frames");
            return;
        }
        for (auto& f : *frames) {
            // Moves on to the next frame, so one bad name does not hide faults in the others.
            if (!f.is_string()) { Fault(where + ": animation " + path + " names a frame that is not a path"); continue; }
            Picture(where + " (animation " + path + ")", f.get<std::string>());
        }
    }

    pw::Resources& m_res;
    PictureVerdicts* m_verdicts;
    ContentReport report;
};

bool IsDigits(std::string_view s) {
    // all_of is true for an empty range, hence the separate test.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Letter, three digits, then variant marks (letters or digits) only.
bool AvatarCodeGrammar(std::string_view code, char letter) {
    // The length is tested first, which keeps the indexing and substr within the code. For letter
    // A, "A012" and "A012H" pass, while "A12" is too short and "B012" has the wrong letter.
    if (code.size() < 4 || code[0] != letter || !IsDigits(code.substr(1, 3))) return false;
    return std::all_of(code.begin() + 4, code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Letter, three digits and exactly one fifth character.
bool SceneCodeGrammar(std::string_view code, char letter) {
    // For letter B, "B0010" passes, but "B001" and "B00100" fail on length.
    return code.size() == 5 && code[0] == letter && IsDigits(code.substr(1, 3)) &&
           std::isalnum(static_cast<unsigned char>(code[4]));
}

bool IsColor(std::string_view s) {
    pw::Color c;
    // Only whether the text parses matters; the colour itself is dropped.
    return ParseHtmlColor(s, c);
}

std::string Where(const char* side, char letter, std::size_t entry, std::string_view code) {
    // For example "avatar B entry 3 (B004)", with entries counted from 0.
    return std::string(side) + " " + letter + " entry " + std::to_string(entry) + " (" + std::string(code) + ")";
}

void CheckAvatarList(Checker& k, int category, const AvatarData& list, int count) {
    char letter = char('A' + category);
    std::string name = std::string("avatar ") + letter;
    // Categories from 21 on (V, W, X) hold colours instead of item codes, so they skip the code,
    // repeat and item picture checks but still need their button pictures.
    bool palette = category >= kWearableCategoryCount;
    // W takes two entries for each button, so 6 buttons need 12. A longer list is accepted, and
    // its extra entries are checked too.
    std::size_t need = std::size_t(count) * (letter == 'W' ? 2 : 1);
    if (list.Llist.size() < need)
        k.Fault(name + ": " + std::to_string(list.Llist.size()) + " entries for " + std::to_string(count) + " buttons (needs " +
                std::to_string(need) + ")");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.Llist.size(); ++i) {
        const std::string& code = list.Llist[i].sCode;
        std::string where = Where("avatar", letter, i, code);
        if (palette) {
            if (!IsColor(code)) k.Fault(where + ": not a colour #RRGGBB or #RRGGBBAA");
            continue;
        }
        // The picture paths below are built from the code, so a malformed one is reported once and
        // goes no further.
        if (!AvatarCodeGrammar(code, letter)) { k.Fault(where + ": not " + letter + " + three digits + marks"); continue; }
        if (!seen.insert(code).second) k.Fault(where + ": code repeats an earlier entry, which a saved code always finds first");
        if (letter == 'L' && VariantMark(code) != 'O' && VariantMark(code) != 'H') k.Fault(where + ": a pose needs the mark O or H");
        k.Picture(where, AvatarItemPath(letter, code));
        if (letter == 'B') k.Picture(where, AvatarCompanionPath('B', code, 'L'));
        if (letter == 'F' || letter == 'G' || letter == 'H') {
            k.Picture(where, AvatarCompanionPath(letter, code, 'L'));
            // This companion is the only optional one; the others are faults when missing.
            k.OptionalPicture(where, AvatarCompanionPath(letter, code, 'A'));
        }
        if (letter == 'F') k.Picture(where, AvatarCompanionPath('F', code, 'W'));
        if (letter == 'L') k.Picture(where, AvatarCompanionPath('L', code, 'C'));
    }
    // Button pictures go by button number and not by item code, so they are checked apart from the
    // entries.
    for (int b = 0; b < count; ++b) k.Picture(name + " button " + std::to_string(b), AvatarButtonPath(letter, b));
}

void CheckSceneList(Checker& k, int category, const SceneData& list, int count) {
    char letter = char('B' + category);
    std::string name = std::string("scene ") + letter;
    // D holds pairs, a bubble followed by its text colour, so 4 buttons need 8 entries.
    std::size_t need = std::size_t(count) * (letter == 'D' ? 2 : 1);
    if (list.Llist.size() < need)
        k.Fault(name + ": " + std::to_string(list.Llist.size()) + " entries for " + std::to_string(count) + " buttons (needs " +
                std::to_string(need) + ")");
    for (std::size_t i = 0; i < list.Llist.size(); ++i) {
        const std::string& code = list.Llist[i].sCode;
        std::string where = Where("scene", letter, i, code);
        // Position decides here, not the look of the code: an item code such as "D0010" at entry 1
        // is reported as not a colour.
        bool textColour = letter == 'D' && i % 2 == 1;
        SceneEntryKind kind = KindOfSceneEntry(code);
        if (textColour || kind == SceneEntryKind::Color) {
            if (!IsColor(code)) k.Fault(where + ": not a colour #RRGGBB or #RRGGBBAA");
            else if (!textColour && letter != 'F') k.Fault(where + ": only backgrounds and bubble texts are colours");
            else if (!textColour) k.Picture(where, std::string(kColorBackgroundPath));
            continue;
        }
        if (!SceneCodeGrammar(code, letter)) { k.Fault(where + ": not " + letter + " + three digits + one mark"); continue; }
        // Animated entries leave here, so the rule below that ties code to position applies to
        // stills only.
        if (kind == SceneEntryKind::Animated) { k.Animation(where, SceneAnimationPath(letter, code)); continue; }
        if (letter == 'B' || letter == 'C' || letter == 'E') {
            // The expected name comes from the entry's position, so inserting an entry in the
            // middle means renaming the stills after it.
            std::string sprite = AtlasSpriteName(letter, int(i));
            if (code != sprite) k.Fault(where + ": a still picture's code must be " + sprite + " (letter + position + 0)");
            k.Picture(where, ItemAtlasPath(letter) + ":" + sprite);
        } else {
            k.Picture(where, SceneStillPath(letter, code));
        }
    }
    for (int b = 0; b < count; ++b) k.Picture(name + " button " + std::to_string(b), SceneButtonPath(letter, b));
}

} // namespace

pw::Status CheckPictureHasInk(const pw::Sprite& s) {
    if (s.w <= 0 || s.h <= 0 || !s.texture) return pw::fail("the picture is empty");
    const pw::Image& img = s.texture->image;
    // Must come before the pixel loop, which reads without a bounds test. A region at x 60 of
    // width 8 in a texture 64 wide ends at 68 and is refused; one ending at exactly 64 passes.
    if (s.x < 0 || s.y < 0 || s.x + s.w > img.width || s.y + s.h > img.height) return pw::fail("the region lies outside its texture");
    // The first pixel with any alpha at all ends the scan, so only a blank picture is read to the
    // end.
    for (int y = s.y; y < s.y + s.h; ++y)
        for (int x = s.x; x < s.x + s.w; ++x)
            if (img.pixel(x, y)[3] != 0) return {};
    return pw::fail("the picture is fully transparent");
}

// Goes through the counts, the body and then each list, carrying on past faults. A list that
// cannot be loaded adds its fault but no summary line.
ContentReport CheckContent(pw::Resources& res, PictureVerdicts* verdicts) {
    Checker k(res, verdicts);
    auto avatarCounts = LoadCategoryItemCount(res, kAvatarItemCountPath);
    auto sceneCounts = LoadCategoryItemCount(res, kSceneItemCountPath);
    if (!avatarCounts) k.Fault(avatarCounts.error());
    else if (avatarCounts->iItemCount.size() != std::size_t(kAvatarCategoryCount))
        k.Fault(std::string(kAvatarItemCountPath) + ": " + std::to_string(avatarCounts->iItemCount.size()) + " counts, not 24");
    if (!sceneCounts) k.Fault(sceneCounts.error());
    else if (sceneCounts->iItemCount.size() != std::size_t(kSceneCategoryCount))
        k.Fault(std::string(kSceneItemCountPath) + ": " + std::to_string(sceneCounts->iItemCount.size()) + " counts, not 5");
    // A count that is missing or failed to load reads as 0. The entries of that list are still
    // checked, but its length and button pictures are not, so one bad count asset does not set off
    // a fault for each list.
    auto count = [](const pw::Result<CategoryItemCount>& c, int i) {
        return c && i < int(c->iItemCount.size()) ? c->iItemCount[std::size_t(i)] : 0;
    };

    k.Picture("body", BodyPath(false));
    k.Picture("body", BodyPath(true));
    for (int i = 0; i < kAvatarCategoryCount; ++i) {
        char letter = char('A' + i);
        auto list = LoadAvatarData(res, AvatarDataPath(letter));
        if (!list) { k.Fault(list.error()); continue; }
        CheckAvatarList(k, i, *list, count(avatarCounts, i));
        k.report.lines.push_back(std::string("avatar ") + letter + " " + std::to_string(count(avatarCounts, i)));
        // Called after each list, so pictures no longer in use need not pile up over the whole
        // run.
        res.unloadUnused();
    }
    for (int i = 0; i < kSceneCategoryCount; ++i) {
        char letter = char('B' + i);
        auto list = LoadSceneData(res, SceneDataPath(letter));
        if (!list) { k.Fault(list.error()); continue; }
        CheckSceneList(k, i, *list, count(sceneCounts, i));
        if (letter == 'E') {
            // Every sticker says its language, so the grid can put the player's own first.
            auto languages = LoadStickerLanguages(res);
            // Compared with the number of entries, not buttons, because the languages are matched
            // to the list by position.
            if (!languages) k.Fault(languages.error());
            else if (languages->iLanguage.size() != list->Llist.size())
                k.Fault(std::string(kStickerLanguagePath) + ": " + std::to_string(languages->iLanguage.size()) +
                        " languages for " + std::to_string(list->Llist.size()) + " stickers");
        }
        k.report.lines.push_back(std::string("scene ") + letter + " " + std::to_string(count(sceneCounts, i)));
        res.unloadUnused();
    }
    // The report is a member of a local, which a plain return would copy.
    return std::move(k.report);
}
