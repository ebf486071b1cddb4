// SPDX-License-Identifier: MIT
#pragma once
// The game's message table and a text renderer of its own, for tests that set every message.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "core/message_table.h"
#include "platform/text/text_renderer.h"
#include "tests/support/game_fixture.h"

namespace pwtest {

class MessageTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(resourceRoot() / "Data" / "Messages.json");
        std::stringstream s;
        s << in.rdbuf();
        auto t = MessageTable::Parse(s.str());
        ASSERT_TRUE(t) << t.error();
        table.emplace(std::move(*t));
        auto r = pw::TextRenderer::create({.cacheDir = cache.path()});
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(*r);
    }

    TempDir cache;
    std::optional<MessageTable> table;
    std::unique_ptr<pw::TextRenderer> renderer;
};

} // namespace pwtest
