// SPDX-License-Identifier: MIT
// The main menu shows the title of the language chosen from the system, one per language.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image/png_codec.h"
#include "tests/support/game_fixture.h"

namespace {

// Starts the game twelve times, once per system locale, waits for the main menu each time and
// checks which of the nodes GO_Title0 to GO_Title11 is active. A locale's position in the array is
// also the language index that the node, sprite picture and PNG names are built from, so the order
// of the entries matters.
TEST(MenuTitleTest, EachLanguageShowsItsOwnTitleOnly) {
    const char* locales[12] = {"en_US", "ja_JP", "ko_KR", "zh_CN", "zh_TW", "fr_FR",
                               "de_DE", "es_ES", "pt_BR", "ru_RU", "th_TH", "vi_VN"};
    std::filesystem::path shots = std::filesystem::current_path() / "menu-titles";
    std::filesystem::create_directories(shots);
    for (int lang = 0; lang < 12; ++lang) {
        // A new directory for each start, so that nothing stored by one language's run can reach
        // the next.
        pwtest::TempDir dir;
        auto e = pwtest::startGame(dir.path(), std::string(locales[lang]) + ".UTF-8");
        ASSERT_TRUE(e);
        ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
        pwtest::runSeconds(*e, 1);
        for (int i = 0; i < 12; ++i) {
            pw::Node* title = e->screens().root()->find("GO_Title" + std::to_string(i));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->activeInHierarchy(), i == lang) << locales[lang] << " title " << i;
        }
        pw::Node* shown = e->screens().root()->find("GO_Title" + std::to_string(lang));
        ASSERT_TRUE(shown->picture() && shown->picture()->sprite);
        EXPECT_EQ(shown->picture()->name(), "Title_" + std::to_string(lang));
        // Kept for a look by eye: build/tests/menu-titles/<n>.png
        (void)pw::savePngFile(e->renderer().readPixels(), shots / (std::to_string(lang) + ".png"));
    }
}

} // namespace
