// Decrypting encrypted entries: the Blowfish core against published vectors and against nettle,
// the CBC source over odd reads and parts, the reader's password handling, and the corpus
// members whose passwords are known.
#include "ArchiveBuilder.h"
#include "EncryptedEntry.h"
#include "Sha256.h"

#include "ace/Archive.h"
#include "ace/Blowfish.h"
#include "ace/DecryptingSource.h"
#include "ace/PasswordKey.h"

#include <gtest/gtest.h>
#include <nettle/blowfish.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

// Splits a 64-bit value into its high word and then its low word, so 0x0123456789ABCDEF gives
// {0x01234567, 0x89ABCDEF}. This is the same order the vectors' key and block bytes have.
std::array<uint32_t, 2> BigEndianWords(uint64_t value) {
    return {static_cast<uint32_t>(value >> 32), static_cast<uint32_t>(value)};
}

TEST(Blowfish, MatchesThePublishedVectorsWithTheStandardTables) {
    struct Vector {
        uint64_t key, plain, cipher;
    };
    // Eight-byte keys, so that the key bytes are two big-endian words.
    const Vector vectors[] = {
        {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
        {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
        {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
        {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
        {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
        {0x1111111111111111, 0x0123456789ABCDEF, 0x7D0CC630AFDA1EC7},
        {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
        {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
        {0x0131D9619DC1376E, 0x5CD54CA83DEF57DA, 0xB1B8CC0B250F09A0},
        {0x0123456789ABCDEF, 0x0000000000000000, 0x245946885754369A},
        {0xFEDCBA9876543210, 0xFFFFFFFFFFFFFFFF, 0x6B5C5A9C5D9E0A5A},
    };
    // Each vector is checked both ways: encryption must give the listed cipher block, and
    // decrypting that result must give the plain block back.
    for (const Vector& v : vectors) {
        const auto key = BigEndianWords(v.key);
        const Blowfish cipher(StandardBlowfishTables(), key);
        auto [left, right] = BigEndianWords(v.plain);
        cipher.Encrypt(left, right);
        // Joins the two halves back, left word high, for comparison with the 64-bit vector.
        EXPECT_EQ((uint64_t{left} << 32 | right), v.cipher) << std::hex << "key " << v.key;
        cipher.Decrypt(left, right);
        EXPECT_EQ((uint64_t{left} << 32 | right), v.plain) << std::hex << "key " << v.key;
    }
}

// nettle's Blowfish is an independent implementation with the same tables and byte-wise key.
TEST(Blowfish, AgreesWithNettleOnRandomKeysAndBlocks) {
    // A fixed seed makes every run draw the same keys and blocks.
    std::mt19937 random(7);
    // Key lengths run from 4 to 56 bytes, so keys both shorter and longer than the 64-bit block
    // are covered.
    for (size_t keyWords : {1u, 2u, 3u, 5u, 14u}) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<uint32_t> key(keyWords);
            std::vector<uint8_t> keyBytes;
            for (uint32_t& word : key) {
                word = random();
                // Each word is written out high byte first, so nettle's byte key matches the word
                // key handed to Blowfish.
                for (int shift = 24; shift >= 0; shift -= 8)
                    keyBytes.push_back(static_cast<uint8_t>(word >> shift));
            }
            blowfish_ctx reference;
            blowfish_set_key(&reference, keyBytes.size(), keyBytes.data());
            const Blowfish cipher(StandardBlowfishTables(), key);

            uint32_t left = random(), right = random();
            uint8_t block[8];
            // The block is laid out big-endian as well, left word first, as nettle's 8-byte block
            // expects.
            for (int i = 0; i < 4; ++i) {
                block[i] = static_cast<uint8_t>(left >> (24 - 8 * i));
                block[4 + i] = static_cast<uint8_t>(right >> (24 - 8 * i));
            }
            // nettle encrypts the block in place, since the source and destination are the same
            // buffer.
            blowfish_encrypt(&reference, 8, block, block);
            cipher.Encrypt(left, right);
            const uint32_t expectedLeft =
                uint32_t{block[0]} << 24 | block[1] << 16 | block[2] << 8 | block[3];
            const uint32_t expectedRight =
                uint32_t{block[4]} << 24 | block[5] << 16 | block[6] << 8 | block[7];
            EXPECT_EQ(left, expectedLeft) << keyWords << " key words, trial " << trial;
            EXPECT_EQ(right, expectedRight) << keyWords << " key words, trial " << trial;
        }
    }
}

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // The char cast keeps each value mod 256. The i / 251 term shifts the sequence, so the bytes
    // do not repeat every 256 positions: at i = 251 the value is 1757 + 1 = 1758, which is 222
    // after the cast.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// Hands out its bytes in pieces of the given sizes, in turn, as a split entry's parts do.
class PiecewiseSource : public ByteSource {
public:
    PiecewiseSource(std::span<const uint8_t> bytes, std::vector<size_t> pieces)
        : bytes_(bytes), pieces_(std::move(pieces)) {}
    size_t Read(std::span<uint8_t> buffer) override {
        // Piece sizes are used in turn, cycling by turn_. Each read is the smallest of the buffer,
        // the bytes left and the current piece, so a piece of SIZE_MAX limits nothing. Once the
        // bytes run out, the read returns 0.
        const size_t count = std::min({buffer.size(), bytes_.size(), pieces_[turn_++ % pieces_.size()]});
        std::copy_n(bytes_.begin(), count, buffer.begin());
        bytes_ = bytes_.subspan(count);
        return count;
    }

private:
    std::span<const uint8_t> bytes_;
    std::vector<size_t> pieces_;
    size_t turn_ = 0;
};

TEST(DecryptingSource, ChainsAcrossRefillsWhateverTheReadAndPieceSizes) {
    // EncryptEntry's output is compared by size below, so the decrypted stream includes the
    // padding and only the first plain.size() bytes must match.
    const auto plain = Bytes(Pattern(10000)); // more than one refill, and not a whole number of blocks
    const auto encrypted = EncryptEntry(plain, "secret");
    struct Case {
        std::vector<size_t> pieces;
        size_t readSize;
    };
    // The cases mix reads smaller than a block (1 and 7 bytes) with pieces of odd sizes such as 3,
    // 5, 13 and 4093. Block boundaries therefore fall inside reads and inside pieces alike.
    const Case cases[] = {{{SIZE_MAX}, 65536}, {{3, 5, 13}, 1}, {{4093}, 7}, {{8}, 4096}, {{1}, 9999}};
    for (const Case& c : cases) {
        PiecewiseSource packed(encrypted, c.pieces);
        DecryptingSource source(packed, "secret");
        std::vector<uint8_t> out, buffer(c.readSize);
        while (const size_t got = source.Read(buffer))
            out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        ASSERT_EQ(out.size(), encrypted.size()) << "read size " << c.readSize;
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin())) << "read size " << c.readSize;
    }
}

TEST(DecryptingSource, RefusesAStreamThatEndsInsideABlock) {
    auto encrypted = EncryptEntry(Bytes(Pattern(40)), "pw");
    // Dropping one byte leaves the last cipher block incomplete.
    encrypted.pop_back();
    MemoryByteSource packed(encrypted);
    DecryptingSource source(packed, "pw");
    std::vector<uint8_t> buffer(64);
    try {
        while (source.Read(buffer) != 0) {
        }
        FAIL() << "a stream cut inside a block was read to its end";
    } catch (const Failure& failure) {
        // The cut stream must end in a thrown Failure with DamagedData, not in a short read.
        EXPECT_EQ(failure.Code(), ErrorCode::DamagedData);
    }
}

TEST(PasswordKey, UsesOnlyTheFirstFiftyBytes) {
    const std::string fifty(50, 'k');
    // A password with anything after its 50th byte derives the same key, while one byte fewer
    // derives a different one.
    EXPECT_EQ(DerivePasswordKey(fifty + "ignored").words, DerivePasswordKey(fifty).words);
    EXPECT_NE(DerivePasswordKey(fifty.substr(0, 49)).words, DerivePasswordKey(fifty).words);
}

// Archive-header flags: Solid and MultiVolume are passed to ArchiveBuilder. The flags on the next
// lines go into each FileBlock's flags, so Solid and SolidEntry share a bit value but live in
// different headers.
constexpr uint16_t Solid = 0x8000, MultiVolume = 0x0800;
constexpr uint16_t EncryptedFlag = 0x4000, SolidEntry = 0x8000, ContinuedFromPrevious = 0x1000,
                   ContinuesInNext = 0x2000;

struct Collector : DataSink {
    std::vector<uint8_t> bytes;
    void Write(std::span<const uint8_t> chunk) override {
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
};

struct Outcome {
    Result result;
    std::vector<uint8_t> content;
};

// Opens the archive through the in-memory volumes, sets the password, then extracts each entry
// into a fresh Collector until ReadHeader fails. A clean end must come as EndOfArchive, and every
// entry's result is kept even when it failed.
std::vector<Outcome> ExtractAll(MemoryVolumeOpener& volumes, const std::string& path,
                                std::string_view password) {
    std::unique_ptr<Archive> archive;
    EXPECT_TRUE(Archive::Open(path, archive, nullptr, &volumes).Ok());
    archive->SetPassword(password);
    std::vector<Outcome> outcomes;
    EntryInfo entry;
    Result header;
    while ((header = archive->ReadHeader(entry)).Ok()) {
        Collector sink;
        const Result result = archive->Extract(&sink);
        outcomes.push_back({result, sink.bytes});
    }
    EXPECT_EQ(header.code, ErrorCode::EndOfArchive) << header.message;
    return outcomes;
}

TEST(EncryptedEntries, DecryptWithThePasswordAndFailClearlyWithoutOrWithAWrongOne) {
    const std::string content = "thirteen byte"; // padded to 16 bytes
    FileBlock secret = EncryptedStoredFile("secret.bin", content, "correct horse");
    // Both entries are marked solid, so the second one's extraction depends on the first one's.
    secret.flags |= SolidEntry;
    FileBlock after = StoredFile("after.txt", "plain");
    after.flags |= SolidEntry;
    MemoryVolumeOpener volumes;
    volumes.Add("s.ace", ArchiveBuilder(Solid).Add(secret).Add(after).Bytes());

    const auto right = ExtractAll(volumes, "s.ace", "correct horse");
    ASSERT_EQ(right.size(), 2u);
    EXPECT_TRUE(right[0].result.Ok()) << right[0].result.message;
    EXPECT_EQ(right[0].content, Bytes(content)); // the padding is not part of the entry
    EXPECT_TRUE(right[1].result.Ok()) << right[1].result.message;

    // A wrong password ends in its own code, and a solid archive loses what follows.
    const auto wrong = ExtractAll(volumes, "s.ace", "correct horsf");
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_EQ(wrong[0].result.code, ErrorCode::WrongPassword);
    EXPECT_EQ(wrong[0].result.message, "secret.bin: wrong password or damaged encrypted entry");
    // With the wrong password, the solid entry after the encrypted one cannot be extracted either.
    EXPECT_FALSE(wrong[1].result.Ok());

    // An empty password is no password.
    const auto none = ExtractAll(volumes, "s.ace", "");
    ASSERT_EQ(none.size(), 2u);
    // An empty password leaves the entry reported as encrypted, not as opened with a wrong
    // password.
    EXPECT_EQ(none[0].result.code, ErrorCode::Encrypted);
}

TEST(EncryptedEntries, WrongPasswordOrDamageInACompressedEntryIsAWrongPassword) {
    // An ACE 1.0 entry (from the reader's own sample) encrypted: a wrong key makes the decoder
    // fail or the CRC mismatch, and either ends as a wrong password; a cut stream as damage.
    FileBlock file;
    file.name = "b.txt";
    file.method = 1;
    const std::string text = "abcabcabcabcabcabcabcabc\r\n";
    file.originalSize = text.size();
    file.crc32 = Crc32::Of(Bytes(text));
    const std::vector<uint8_t> packed = {0x89, 0xb6, 0x09, 0x83, 0xbd, 0xf7, 0xec, 0xad, 0xef, 0x3d,
                                         0xbd, 0xe2, 0x97, 0xf7, 0xde, 0x7b, 0x27, 0x81, 0xc0, 0x04,
                                         0x17, 0xbc, 0x01, 0x40, 0x00, 0x00, 0x00, 0x50};
    file.packed = EncryptEntry(packed, "pw");
    file.flags |= EncryptedFlag;
    FileBlock cut = file;
    // Three bytes are cut from the encrypted stream. Even with the right password, that entry is
    // expected to end as WrongPassword.
    cut.packed.resize(cut.packed.size() - 3);
    MemoryVolumeOpener volumes;
    volumes.Add("c.ace", ArchiveBuilder().Add(file).Add(cut).Bytes());

    const auto right = ExtractAll(volumes, "c.ace", "pw");
    ASSERT_EQ(right.size(), 2u);
    EXPECT_TRUE(right[0].result.Ok()) << right[0].result.message;
    EXPECT_EQ(std::string(right[0].content.begin(), right[0].content.end()), text);
    EXPECT_EQ(right[1].result.code, ErrorCode::WrongPassword);
    // The wrong passwords differ only in case, by one missing character or by a trailing space.
    for (const char* password : {"pW", "p", "pw "}) {
        const auto wrong = ExtractAll(volumes, "c.ace", password);
        ASSERT_EQ(wrong.size(), 2u);
        EXPECT_EQ(wrong[0].result.code, ErrorCode::WrongPassword) << password;
    }
}

TEST(EncryptedEntries, DecryptAcrossVolumesWithPartsOfAnySize) {
    const auto content = Pattern(5000);
    const FileBlock whole = EncryptedStoredFile("big.bin", content, "pw");
    // Parts of 1001 and 3999 bytes: neither ends on a block boundary.
    FileBlock first = whole, second = whole;
    // The split falls 1001 bytes in, so a cipher block is shared by the two volumes' parts.
    first.packed.assign(whole.packed.begin(), whole.packed.begin() + 1001);
    first.flags |= ContinuesInNext;
    second.packed.assign(whole.packed.begin() + 1001, whole.packed.end());
    second.flags |= ContinuedFromPrevious;
    MemoryVolumeOpener volumes;
    volumes.Add("m.ace", ArchiveBuilder(MultiVolume | Solid, 0).Add(first).Bytes());
    volumes.Add("m.c00", ArchiveBuilder(MultiVolume | Solid, 1).Add(second).Bytes());
    const auto outcomes = ExtractAll(volumes, "m.ace", "pw");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].result.Ok()) << outcomes[0].result.message;
    EXPECT_EQ(outcomes[0].content, Bytes(content));
}

// The corpus members whose passwords its README gives, and one that it says no known password opens.
const std::filesystem::path CorpusDir = std::filesystem::path(KUV_SHARED_DIR) / "ace-corpus";

// Finds the manifest line that starts with the archive name and a tab (rfind at position 0 is a
// prefix test), splits it on tabs and returns the fourth field. An empty string is returned when
// the line or the field is missing.
std::string ManifestSha256(const std::string& archive) {
    std::ifstream in(CorpusDir / "MANIFEST.tsv");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(archive + "\t", 0) == 0) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            std::string field;
            while (std::getline(split, field, '\t')) fields.push_back(field);
            return fields.size() > 3 ? fields[3] : "";
        }
    return "";
}

// Hashes the extracted bytes as they stream in, so large members need not be held in memory.
struct HashSink : DataSink {
    Sha256 sha;
    void Write(std::span<const uint8_t> bytes) override { sha.Update(bytes); }
};

// Opens the archive from the corpus directory and extracts only its first entry. The hash is
// stored even when extraction fails, and the extraction result is returned.
Result ExtractCorpusMember(const std::string& archiveName, std::string_view password, std::string& sha256) {
    std::unique_ptr<Archive> archive;
    Result result = Archive::Open((CorpusDir / archiveName).string(), archive);
    if (!result.Ok()) return result;
    archive->SetPassword(password);
    EntryInfo entry;
    result = archive->ReadHeader(entry);
    if (!result.Ok()) return result;
    HashSink sink;
    result = archive->Extract(&sink);
    sha256 = sink.sha.Hex();
    return result;
}

TEST(Corpus, MembersWithKnownPasswordsExtractExactly) {
    // The corpus is on disk only where the shared directory has been set up, so the test skips
    // rather than fails when the manifest is absent.
    if (!std::filesystem::exists(CorpusDir / "MANIFEST.tsv"))
        GTEST_SKIP() << "the shared ACE corpus is not at " << CorpusDir << "; corpus tests need it";
    const std::pair<std::string, std::string> known[] = {
        {"encrypted/passwd2.ace", "1234"},
        {"encrypted/passwd2-nocomment.ace", "1234"},
        {"encrypted/encrypted-password-is-test.ace", "test"},
    };
    for (const auto& [archiveName, password] : known) {
        std::string sha256;
        const Result right = ExtractCorpusMember(archiveName, password, sha256);
        EXPECT_TRUE(right.Ok()) << archiveName << ": " << right.message;
        EXPECT_EQ(sha256, ManifestSha256(archiveName)) << archiveName;
        // Appending "x" to the known password must be reported as a wrong password.
        const Result wrong = ExtractCorpusMember(archiveName, password + "x", sha256);
        EXPECT_EQ(wrong.code, ErrorCode::WrongPassword) << archiveName << ": " << wrong.message;
    }
    std::string sha256;
    // passwd.ace is expected to refuse "1234" as a wrong password.
    EXPECT_EQ(ExtractCorpusMember("encrypted/passwd.ace", "1234", sha256).code, ErrorCode::WrongPassword);
}

} // namespace
