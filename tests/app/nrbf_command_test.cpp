// SPDX-License-Identifier: MIT
// `pomwick nrbf dump`: any message's root as JSON, every shape read as it is, refusals in one line.

#include "app/nrbf_command.h"

#include <bit>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "avatar/a_save_data.h"
#include "storage/base64.h"
#include "tests/storage/nrbf_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using nrbf_test::Bytes;
using Json = nlohmann::json;

// Each test builds a byte stream in memory, writes it to a file in a temporary folder, runs the
// dump command on it in process and checks the exit code and both output texts. Dump makes that
// round trip; its input comes from the Bytes builder or from a serialized ASaveData. Good output
// is parsed back as JSON, so spacing does not matter, while a refusal must leave the output empty.
struct Outcome {
    int code;
    std::string out, err;
};

class NrbfCommandTest : public ::testing::Test {
protected:
    Outcome Dump(const std::string& bytes, bool base64 = false) {
        auto file = dir.path() / "input";
        // The stream is a temporary, so it is flushed and closed when this statement ends, before
        // the command opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        std::vector<std::string> args = {"dump"};
        if (base64) args.push_back("--base64");
        args.push_back(file.string());
        std::ostringstream out, err;
        int code = runNrbfCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    static std::string Str(const Bytes& b) { return std::string(b.v.begin(), b.v.end()); }
    pwtest::TempDir dir;
};

TEST_F(NrbfCommandTest, PrintsSystemClassesPrimitivesNestedObjectsAndEveryArrayShape) {
    Bytes b = nrbf_test::EveryShapeStream();

    Outcome o = Dump(Str(b));
    ASSERT_EQ(o.code, 0) << o.err;
    // The default nlohmann object sorts its keys, so j cannot show the order of members; the last
    // checks search o.out instead.
    Json j = Json::parse(o.out);
    EXPECT_EQ(j["class"], "Root");
    const Json& m = j["members"];
    EXPECT_EQ(m["d"], 1.5);
    EXPECT_EQ(m["c"], "\xC3\xA9");
    // Printed as a string, so the scale survives: as a JSON number -12.50 would lose its final
    // zero.
    EXPECT_EQ(m["dec"], "-12.50");
    EXPECT_EQ(m["t"]["DateTime"], 0x123);
    EXPECT_EQ(m["t"]["kind"], 1);
    EXPECT_EQ(m["o"], -3);
    EXPECT_EQ(m["u64"], UINT64_MAX);
    EXPECT_EQ(m["grid"], Json::parse("[[0,10,20],[30,40,50]]"));
    // A null row stays null and does not become an empty list.
    EXPECT_EQ(m["jag"], Json::parse("[[7,8],null]"));
    EXPECT_EQ(m["kids"], Json::parse(R"([{"class":"Kid","members":{"n":41}},{"class":"Kid","members":{"n":42}},"hi",null])"));
    EXPECT_EQ(m["ver"], Json::parse(R"({"class":"System.Version","members":{"_Major":4,"_Minor":2}})"));
    // Members keep the stream's order.
    EXPECT_LT(o.out.find("\"d\":"), o.out.find("\"c\":"));
    EXPECT_LT(o.out.find("\"c\":"), o.out.find("\"dec\":"));
    EXPECT_LT(o.out.find("\"ver\":"), o.out.find("\"u64\":"));
}

TEST_F(NrbfCommandTest, ReadsASavedAvatarFromItsSlotText) {
    ASaveData a;
    a.sFace = std::string("E001");
    a.iColorHairIndex = 3;
    Outcome o = Dump(ASaveDataToBase64(a) + "\n", true);
    ASSERT_EQ(o.code, 0) << o.err;
    Json j = Json::parse(o.out);
    EXPECT_EQ(j["class"], "ASaveData");
    EXPECT_EQ(j["members"]["sFace"], "E001");
    EXPECT_TRUE(j["members"]["sHat"].is_null());
    EXPECT_EQ(j["members"]["iColorHairIndex"], 3);
    EXPECT_EQ(j["members"].size(), 49u);
}

// A message of a root string and then `count - 1` strings of one letter each (7 bytes a string).
Bytes ManyTinyStrings(int32_t count) {
    // Ids run from 1, so the first string is the root. Each record is a type byte, a four-byte id,
    // a length byte and the letter.
    Bytes b = Bytes().Header(1);
    for (int32_t i = 1; i <= count; ++i) b.String(i, "a");
    return b.End();
}

TEST_F(NrbfCommandTest, RefusesWithOneLineAndExitOne) {
    // The 300,000 strings, about 2.1 MB, are well formed and ended, so that case is refused for
    // its count and not for damage.
    struct Case { const char* name; std::string bytes; bool base64; const char* reason; } cases[] = {
        {"not base64", "@@@@", true, "not Base64"},
        {"empty", "", false, "truncated"},
        {"a method call", Str(Bytes().Header().U8(21)), false, "MethodCall"},
        {"cut short", Str(Bytes().Header().String(1, "x")), false, "truncated"},
        {"300,000 tiny strings", Str(ManyTinyStrings(300'000)), false, "more than"},
    };
    for (const Case& c : cases) {
        Outcome o = Dump(c.bytes, c.base64);
        EXPECT_EQ(o.code, 1) << c.name;
        EXPECT_NE(o.err.find(c.reason), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.name;
        // Searching backwards from position 0 can match just at the start, which makes this a
        // prefix test.
        EXPECT_EQ(o.err.rfind("pomwick nrbf: ", 0), 0u) << c.name << ": " << o.err;
        EXPECT_EQ(o.err.find("nrbf: nrbf:"), std::string::npos) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, "") << c.name;
    }
    std::ostringstream out, err;
    // Wrong usage exits with 2, a file that cannot be read with 1.
    EXPECT_EQ(runNrbfCommand({"dump"}, out, err), 2);
    EXPECT_EQ(runNrbfCommand({"dump", (dir.path() / "missing").string()}, out, err), 1);
}

} // namespace
