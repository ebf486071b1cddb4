// SPDX-License-Identifier: MIT
#include "storage/backup_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Turns a list of keyed values into one block of bytes and back. WriteBackupFile builds the
// payload first, because the header states its length, and ends with a checksum over all that
// precedes it. ReadBackupFile tests size, magic, version, length and checksum in that order before
// it parses an entry, and one bad entry fails the whole file. Writer and Reader fix the byte order
// for both sides, so a change to the layout has to be made in both.
constexpr std::array<std::uint8_t, 8> kMagic = {'P', 'W', 'B', 'A', 'C', 'K', 'U', 'P'};
// Magic, version, reserved, entry count and payload length: 24 bytes. With the checksum, a backup
// without entries is 28 bytes long.
constexpr std::size_t kHeaderSize = 8 + 2 + 2 + 4 + 8;
constexpr std::size_t kChecksumSize = 4;

// Each entry is the CRC step for one byte value, worked out bit by bit with the reflected
// polynomial, so Crc32 needs one lookup per byte. The table is computed at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    // Writes the low n bytes, lowest first, whatever the machine's own order: 0x0102 with n = 2
    // becomes 02 01. Higher bytes are dropped, so the value has to fit.
    void le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    void raw(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : m_b(b) {}
    bool le(std::uint64_t& v, int n) {
        // m_at never passes the end, so this subtraction cannot wrap, whereas adding a length
        // taken from the file to m_at could. On failure neither the position nor v changes.
        if (m_b.size() - m_at < std::size_t(n)) return false;
        v = 0;
        for (int i = 0; i < n; ++i) v |= std::uint64_t(m_b[m_at + std::size_t(i)]) << (8 * i);
        m_at += std::size_t(n);
        return true;
    }
    bool text(std::size_t n, std::string& out) {
        if (m_b.size() - m_at < n) return false;
        out.assign(reinterpret_cast<const char*>(m_b.data() + m_at), n);
        m_at += n;
        return true;
    }
    bool atEnd() const { return m_at == m_b.size(); }

private:
    std::span<const std::uint8_t> m_b;
    std::size_t m_at = 0;
};

bool KeyAllowed(std::string_view key) {
    if (key.empty() || key.size() > kBackupLongestKey) return false;
    for (char c : key)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    // The value is inverted on the way in and out, so a result can be passed back as crc to go on
    // with the next block: Crc32(b, Crc32(a)) equals the checksum of a followed by b.
    crc = ~crc;
    for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> WriteBackupFile(std::span<const BackupEntry> entries) {
    Writer payload;
    for (const BackupEntry& e : entries) {
        // The type byte is the index of the variant's alternative, which makes the order int,
        // float, string in PrefValue part of the file format.
        payload.u8(std::uint8_t(e.value.index()));
        payload.le(e.key.size(), 2);
        payload.raw(e.key);
        if (const int* i = std::get_if<int>(&e.value)) {
            payload.le(std::uint32_t(*i), 4);
        } else if (const float* f = std::get_if<float>(&e.value)) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, f, sizeof bits);
            payload.le(bits, 4);
        } else {
            const std::string& s = std::get<std::string>(e.value);
            payload.le(s.size(), 4);
            payload.raw(s);
        }
    }
    Writer w;
    w.bytes.assign(kMagic.begin(), kMagic.end());
    w.le(kBackupVersion, 2);
    w.le(0, 2);
    w.le(entries.size(), 4);
    w.le(payload.bytes.size(), 8);
    w.bytes.insert(w.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    w.le(Crc32(w.bytes), 4);
    return std::move(w.bytes);
}

pw::Result<std::vector<BackupEntry>> ReadBackupFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > kBackupLargestFile) return pw::fail("the file is too large to be a backup");
    // The size test comes first because the magic comparison reads eight bytes and the length
    // check below subtracts header and checksum from the size.
    if (bytes.size() < kHeaderSize + kChecksumSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return pw::fail("not a backup file");
    Reader header(bytes.subspan(kMagic.size(), kHeaderSize - kMagic.size()));
    std::uint64_t version = 0, reserved = 0, count = 0, length = 0;
    if (!header.le(version, 2) || !header.le(reserved, 2) || !header.le(count, 4) || !header.le(length, 8))
        return pw::fail("not a backup file");
    if (version > kBackupVersion) return pw::fail("made by a newer version of the game (", std::to_string(version), ")");
    // Version 0 ends here, and so does a file of the current version with a nonzero reserved
    // field.
    if (version != kBackupVersion || reserved != 0) return pw::fail("unknown backup version ", std::to_string(version));
    if (length != bytes.size() - kHeaderSize - kChecksumSize) return pw::fail("the file is cut short or has bytes added");
    std::span<const std::uint8_t> signedPart = bytes.first(bytes.size() - kChecksumSize);
    std::uint64_t stored = 0;
    Reader tail(bytes.last(kChecksumSize));
    (void)tail.le(stored, 4);
    if (Crc32(signedPart) != std::uint32_t(stored)) return pw::fail("the file is damaged (its checksum does not match)");
    // The count is limited before it is used to reserve memory.
    if (count > kBackupMostEntries) return pw::fail("too many entries (", std::to_string(count), ")");

    Reader r(bytes.subspan(kHeaderSize, std::size_t(length)));
    std::vector<BackupEntry> entries;
    entries.reserve(std::size_t(count));
    std::set<std::string, std::less<>> seen;
    for (std::uint64_t n = 0; n < count; ++n) {
        std::string where = "entry " + std::to_string(n);
        std::uint64_t type = 0, keyLength = 0;
        BackupEntry e;
        if (!r.le(type, 1) || !r.le(keyLength, 2) || !r.text(std::size_t(keyLength), e.key))
            return pw::fail(where, ": cut short");
        if (!KeyAllowed(e.key)) return pw::fail(where, ": not a key name");
        if (!seen.insert(e.key).second) return pw::fail(where, ": ", e.key, " twice");
        std::uint64_t v = 0;
        if (type == 0) {
            if (!r.le(v, 4)) return pw::fail(e.key, ": cut short");
            // Going through 32 bits restores the sign: -1 is written as FF FF FF FF and comes back
            // as -1.
            e.value = int(std::int32_t(std::uint32_t(v)));
        } else if (type == 1) {
            if (!r.le(v, 4)) return pw::fail(e.key, ": cut short");
            std::uint32_t bits = std::uint32_t(v);
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            if (!std::isfinite(f)) return pw::fail(e.key, ": not a number");
            e.value = f;
        } else if (type == 2) {
            if (!r.le(v, 4)) return pw::fail(e.key, ": cut short");
            if (v > kBackupLongestText) return pw::fail(e.key, ": text too long");
            std::string s;
            if (!r.text(std::size_t(v), s)) return pw::fail(e.key, ": cut short");
            e.value = std::move(s);
        } else {
            return pw::fail(where, ": unknown type ", std::to_string(type));
        }
        entries.push_back(std::move(e));
    }
    // The entry count and the payload length have to agree; a count that is too small leaves bytes
    // over and is refused here.
    if (!r.atEnd()) return pw::fail("bytes after the last entry");
    return entries;
}
