// SPDX-License-Identifier: MIT
#include "storage/scene_transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/base/parse_number.h"

namespace {

// Turns a scene's sizes and turns into text and back, and supplies those a loaded scene starts
// with. SceneTransformsFor parses the stored text, checks its counts against the record's, and
// falls back to identities if either step fails. Writer and reader must agree on the header, the
// line count and the single spaces, because the reader accepts no other layout.
constexpr std::string_view kHeader = "SceneTransform 1";
// A scene holds at most 5 avatars and 150 objects of each other category; a count above this
// is no scene's.
constexpr std::size_t kMaxPerCategory = 1000;

float WrapTurn(float deg) {
    // fmod leaves a value strictly between -360 and 360, so one correction is enough: 190 becomes
    // -170, and -180 becomes 180.
    float w = std::fmod(deg, 360.f);
    if (w > 180.f) w -= 360.f;
    if (w <= -180.f) w += 360.f;
    return w;
}

// Shortest text that reads back as the same float.
std::string FloatText(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    // Running one step past the last character pushes the final piece too. Empty input therefore
    // gives one empty piece, which is why words[0] can be read unchecked below. The pieces are
    // views into s and live only as long as its text.
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

} // namespace

ObjectTransform ObjectTransform::Changed(float fFactor, float fTurn) const {
    ObjectTransform t = *this;
    // A factor that is zero, negative or not finite leaves the size alone. Otherwise the result is
    // clamped: 2 times 1.5 gives 2.5, not 3.
    if (std::isfinite(fFactor) && fFactor > 0) t.fScale = std::clamp(fScale * fFactor, kMinScale, kMaxScale);
    if (std::isfinite(fTurn)) t.fTurnDegrees = WrapTurn(fTurnDegrees + fTurn);
    return t;
}

bool SceneTransforms::IsIdentity() const {
    // Empty lists count as identity, so a scene without objects does as well.
    return std::all_of(V_Objects.begin(), V_Objects.end(), [](const auto& list) {
        return std::all_of(list.begin(), list.end(), [](const ObjectTransform& t) { return t.IsIdentity(); });
    });
}

bool SceneTransforms::Fits(const std::array<std::size_t, kCategoryCount>& counts) const {
    for (int c = 0; c < kCategoryCount; ++c)
        if (V_Objects[std::size_t(c)].size() != counts[std::size_t(c)]) return false;
    return true;
}

std::string SceneTransformKey(int n) { return "SceneTransform" + std::to_string(n); }

std::string SceneTransformsToText(const SceneTransforms& t) {
    std::string s(kHeader);
    for (const auto& list : t.V_Objects) {
        // The break goes before each list, not after it: a trailing one would make a seventh line,
        // and the reader wants exactly six.
        s += '\n';
        s += std::to_string(list.size());
        for (const ObjectTransform& o : list) {
            s += ' ';
            s += FloatText(o.fScale);
            s += ' ';
            s += FloatText(o.fTurnDegrees);
        }
    }
    return s;
}

pw::Result<SceneTransforms> SceneTransformsFromText(std::string_view text) {
    std::vector<std::string_view> lines = Split(text, '\n');
    if (lines.size() != 1 + SceneTransforms::kCategoryCount || lines[0] != kHeader)
        return pw::fail("scene transforms: not a \"", kHeader, "\" text of ", std::to_string(SceneTransforms::kCategoryCount), " lines");
    SceneTransforms out;
    for (int c = 0; c < SceneTransforms::kCategoryCount; ++c) {
        std::vector<std::string_view> words = Split(lines[std::size_t(c) + 1], ' ');
        std::optional<int> count = pw::parseInt(words[0]);
        // The sign is tested before the cast to an unsigned size, and the limit before the count
        // is doubled. "2 1 0 1.5 -30" has five words, which is 1 + 2 * 2; a doubled or trailing
        // space adds an empty word and fails the line.
        if (!count || *count < 0 || std::size_t(*count) > kMaxPerCategory || words.size() != 1 + 2 * std::size_t(*count))
            return pw::fail("scene transforms: line ", std::to_string(c + 2), " does not hold its count of pairs");
        auto& list = out.V_Objects[std::size_t(c)];
        for (int i = 0; i < *count; ++i) {
            // Pair i sits at words 1 + 2i and 2 + 2i, so the second object is read from words 3
            // and 4.
            std::optional<double> scale = pw::parseDouble(words[1 + 2 * std::size_t(i)]);
            std::optional<double> turn = pw::parseDouble(words[2 + 2 * std::size_t(i)]);
            if (!scale || !turn) return pw::fail("scene transforms: line ", std::to_string(c + 2), " has a word that is no number");
            // Only what the editor can make: a size beyond its limits was not written by it.
            if (*scale < ObjectTransform::kMinScale - 1e-4 || *scale > ObjectTransform::kMaxScale + 1e-4 || std::abs(*turn) > 180.0001)
                return pw::fail("scene transforms: line ", std::to_string(c + 2), " has a size or turn out of range");
            // The check above lets values through that miss a limit by a rounding error; clamping
            // and wrapping bring them back inside, so a stored -180 is kept as 180.
            list.push_back({.fScale = std::clamp(float(*scale), ObjectTransform::kMinScale, ObjectTransform::kMaxScale),
                            .fTurnDegrees = WrapTurn(float(*turn))});
        }
    }
    return out;
}

SceneTransforms SceneTransformsFor(std::optional<std::string_view> stored,
                                   const std::array<std::size_t, SceneTransforms::kCategoryCount>& counts) {
    if (stored) {
        if (auto t = SceneTransformsFromText(*stored); t && t->Fits(counts)) return std::move(*t);
    }
    SceneTransforms identity;
    // The added entries are default ones, size 1 and turn 0, so each list matches the record's
    // count even when nothing usable was stored.
    for (int c = 0; c < SceneTransforms::kCategoryCount; ++c) identity.V_Objects[std::size_t(c)].resize(counts[std::size_t(c)]);
    return identity;
}
