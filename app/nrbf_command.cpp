// SPDX-License-Identifier: MIT
#include "app/nrbf_command.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/base/result.h"
#include "platform/json/json.h"
#include "storage/base64.h"
#include "storage/nrbf_reader.h"

namespace {

using Json = pw::OrderedJson;

// Prints an NRBF message as indented JSON. The file's bytes, decoded from Base64 first if asked,
// are parsed into a flat table of nodes that refer to each other by index. Dumper starts at the
// root node and follows those indexes, with Node and Value calling each other until strings, nulls
// and primitives are reached. Any failure on the way is passed up unchanged, so either the whole
// JSON text is printed or just one error line.
constexpr const char* kUsage = "usage: pomwick nrbf dump [--base64] FILE\n";
// Shared objects are written out at every place they are referred to; this bounds what a small
// file of many references to references could make us print.
constexpr std::size_t kMaxOutputValues = 1u << 22;

// Keeps a reference to the message, which must outlive it. The count in m_values is never reset,
// so use one Dumper for one dump.
class Dumper {
public:
    explicit Dumper(const NrbfMessage& m) : m_m(m) {}

    pw::Result<Json> Node(uint32_t index) {
        // Counts visits, not distinct nodes: a node referred to from ten places adds ten. The
        // limit is 4194304. The index must lie within nodes.
        if (++m_values > kMaxOutputValues) return pw::fail("more than ", std::to_string(kMaxOutputValues), " values to print");
        const NrbfNode& n = m_m.nodes[index];
        switch (n.kind) {
        case NrbfNode::Kind::String: return Json(n.text);
        case NrbfNode::Kind::Object: return Object(n);
        case NrbfNode::Kind::Array: return Array(n);
        }
        return pw::fail("unknown node");
    }

private:
    pw::Result<Json> Object(const NrbfNode& n) {
        const NrbfClass& c = m_m.ClassOf(n);
        Json members = Json::object();
        // Stops at the shorter of values and names, so neither list is read past its end.
        for (std::size_t i = 0; i < n.values.size() && i < c.memberNames.size(); ++i) {
            // A JSON object holds a key once, so a second member of the same name would silently
            // replace the first. Refusing keeps the dump complete.
            if (members.contains(c.memberNames[i]))
                return pw::fail("class ", c.name, " has the member ", c.memberNames[i], " twice");
            auto v = Value(n.values[i]);
            if (!v) return v;
            members[c.memberNames[i]] = std::move(*v);
        }
        Json out = Json::object();
        out["class"] = c.name;
        out["members"] = std::move(members);
        return out;
    }

    pw::Result<Json> Array(const NrbfNode& n) {
        std::vector<Json> flat;
        flat.reserve(n.values.size());
        for (const NrbfValue& v : n.values) {
            auto j = Value(v);
            if (!j) return j;
            flat.push_back(std::move(*j));
        }
        // Row-major elements folded into one nested array per rank (a single rank stays flat).
        std::size_t at = 0;
        return Fold(flat, n.lengths, 0, at);
    }

    // Builds the nested array for one rank. at is shared by the whole recursion and moves on with
    // each element taken. Lengths 2 and 3 with elements a to f give [[a,b,c],[d,e,f]]. With no
    // lengths all elements go into one flat array. The elements are moved out of flat, so it is
    // used up afterwards.
    Json Fold(std::vector<Json>& flat, const std::vector<int32_t>& lengths, std::size_t rank, std::size_t& at) {
        Json out = Json::array();
        int32_t count = rank < lengths.size() ? lengths[rank] : int32_t(flat.size());
        for (int32_t i = 0; i < count; ++i) {
            if (rank + 1 < lengths.size()) out.push_back(Fold(flat, lengths, rank + 1, at));
            else if (at < flat.size()) out.push_back(std::move(flat[at++]));
        }
        return out;
    }

    pw::Result<Json> Value(const NrbfValue& v) {
        switch (v.kind) {
        case NrbfValue::Kind::Null: return Json(nullptr);
        case NrbfValue::Kind::Node: return Node(v.node);
        case NrbfValue::Kind::Primitive: return Primitive(v);
        }
        return pw::fail("unknown value");
    }

    // JSON has no numbers for NaN and the infinities, so they are written as strings to keep them
    // visible.
    static Json Float(double d) {
        if (std::isnan(d)) return "NaN";
        if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
        return d;
    }

    // bits holds each primitive in 64 bits, and type says how to read them. The signed cases only
    // cast to int64, so negative numbers of the smaller types must already be sign-extended: an
    // Int32 of -1 has to arrive with all 64 bits set.
    pw::Result<Json> Primitive(const NrbfValue& v) {
        using T = NrbfPrimitiveType;
        switch (v.type) {
        case T::Boolean: return Json(v.bits != 0);
        case T::Byte: case T::UInt16: case T::UInt32: case T::UInt64: return Json(v.bits);
        case T::SByte: case T::Int16: case T::Int32: case T::Int64: return Json(std::int64_t(v.bits));
        // A Single sits in the low 32 bits as its float pattern; the cast reinterprets those bits
        // and does not convert a number.
        case T::Single: return Float(std::bit_cast<float>(uint32_t(v.bits)));
        case T::Double: return Float(std::bit_cast<double>(v.bits));
        case T::Char: {
            std::string s;
            uint32_t cp = uint32_t(v.bits);
            // Writes the character as UTF-8 in one, two or three bytes, enough for a 16-bit value.
            // 0xE9 takes the second branch and becomes C3 A9; 0x20AC takes the third and becomes
            // E2 82 AC.
            if (cp < 0x80) s += char(cp);
            else if (cp < 0x800) s += char(0xC0 | (cp >> 6)), s += char(0x80 | (cp & 0x3F));
            else s += char(0xE0 | (cp >> 12)), s += char(0x80 | ((cp >> 6) & 0x3F)), s += char(0x80 | (cp & 0x3F));
            return Json(s);
        }
        case T::Decimal:
            // For a Decimal, bits is an index into the message's decimals, so it is checked before
            // use.
            if (v.bits >= m_m.decimals.size()) return pw::fail("decimal out of range");
            return Json(m_m.decimals[v.bits]);
        case T::TimeSpan: {
            Json j = Json::object();
            j["TimeSpan"] = std::int64_t(v.bits);   // ticks of 100 ns
            return j;
        }
        case T::DateTime: {
            Json j = Json::object();
            // The mask clears the top two bits, which hold the kind and would otherwise make the
            // tick count far too large or negative.
            j["DateTime"] = std::int64_t(v.bits & 0x3FFFFFFFFFFFFFFFull);   // ticks since 0001-01-01
            j["kind"] = int(v.bits >> 62);                                 // 0 unspecified, 1 UTC, 2 local
            return j;
        }
        default: return pw::fail("primitive type ", NrbfPrimitiveName(v.type), " cannot be printed");
        }
    }

    const NrbfMessage& m_m;
    std::size_t m_values = 0;
};

// Removes white space at both ends only, such as the newline a text file ends with. The casts
// matter because isspace is undefined for negative char values.
std::string Trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

/// The reader names itself in its errors; the line names the command once.
std::string Refusal(std::string_view reason) {
    // The prefix is six characters long. A reason without it is kept whole.
    if (reason.starts_with("nrbf: ")) reason.remove_prefix(6);
    return "pomwick nrbf: " + std::string(reason);
}

} // namespace

int runNrbfCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool base64 = false;
    std::vector<std::string> words;
    for (const std::string& a : args) {
        if (a == "--base64") base64 = true;
        else if (a == "--help" || a == "-h") { out << kUsage; return 0; }
        else words.push_back(a);
    }
    // Unknown options are collected as plain words, so "dump --x FILE" makes three words and is
    // refused here.
    if (words.size() != 2 || words[0] != "dump") {
        err << kUsage;
        return 2;
    }
    std::ifstream f(words[1], std::ios::binary);
    if (!f) {
        err << "pomwick nrbf: cannot read " << words[1] << "\n";
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    if (base64) {
        auto decoded = Base64Decode(Trimmed(std::move(text)));
        if (!decoded) {
            err << "pomwick nrbf: not Base64: " << decoded.error() << "\n";
            return 1;
        }
        bytes = std::move(*decoded);
    } else {
        bytes.assign(text.begin(), text.end());
    }
    auto message = ReadNrbf(bytes);
    if (!message) {
        err << Refusal(message.error()) << "\n";
        return 1;
    }
    auto json = Dumper(*message).Node(message->root);
    if (!json) {
        err << Refusal(json.error()) << "\n";
        return 1;
    }
    // Indents by one space and leaves non-ASCII text unescaped. The replace handler puts U+FFFD
    // where a string is not valid UTF-8, for example half of a surrogate pair from a Char; the
    // default handler would throw.
    out << json->dump(1, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}
