// Every blocked (type 2) entry of the shared corpus of real archives decodes to its listed SHA-256.
#include "CorpusArchive.h"

#include "ace/Crc32.h"
#include "ace/Decoder.h"
#include "ace/Result.h"

#include <gtest/gtest.h>
#include <nettle/sha2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace kuv::ace {
namespace {

using testing::CorpusEntry;

// The test is skipped when the manifest is absent under this directory.
const std::filesystem::path CorpusDir = std::filesystem::path(KUV_SHARED_DIR) / "ace-corpus";

// Filled from manifest columns 1, 3, 4, 5 and 7; column 0 names the archive and keys the map.
struct ManifestRow {
    std::string member, sha256, compression, modes, expect;
};

// Manifest rows by archive.
std::map<std::string, std::vector<ManifestRow>> ReadManifest() {
    std::map<std::string, std::vector<ManifestRow>> rows;
    // A manifest that cannot be opened yields no rows, since the first getline fails.
    std::ifstream in(CorpusDir / "MANIFEST.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        // Rows with fewer than eight tab-separated fields are dropped without notice.
        if (fields.size() < 8) continue;
        rows[fields[0]].push_back({fields[1], fields[3], fields[4], fields[5], fields[7]});
    }
    return rows;
}

std::string Sha256Hex(const std::vector<uint8_t>& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += hex[byte >> 4];
        text += hex[byte & 15];
    }
    return text;
}

// error stays Ok unless decoding of this entry threw or an earlier entry broke the chain.
struct Outcome {
    std::vector<uint8_t> bytes;
    ErrorCode error = ErrorCode::Ok;
};

// Decodes the entries in archive order through one window, as a solid archive needs.
std::map<std::string, Outcome> DecodeAll(const std::vector<CorpusEntry>& entries) {
    std::map<std::string, Outcome> outcomes;
    Window window;
    // Once an entry fails or lacks a part, every later entry with data is marked failed without
    // decoding. It gets MissingVolume when its own part is missing and DamagedData otherwise.
    bool solidChainBroken = false;
    for (const CorpusEntry& entry : entries) {
        Outcome& outcome = outcomes[entry.name];
        // Entries of size 0 are never decoded and keep Ok with no bytes.
        if (entry.originalSize == 0) continue;
        if (solidChainBroken || entry.missingPart) {
            outcome.error = entry.missingPart ? ErrorCode::MissingVolume : ErrorCode::DamagedData;
            solidChainBroken = true;
            continue;
        }
        try {
            // The window is shared by all entries. It is reserved from the low four bits of the
            // entry's parameters plus 10, so parameters 0x05 give 15.
            window.Reserve((entry.parameters & 0x0F) + 10u);
            MemoryByteSource source(entry.packed);
            const auto decoder = MakeDecoder(entry.compressionType, {source, window, entry.originalSize});
            // MakeDecoder returning nothing for a compression type is reported as
            // UnsupportedMethod.
            if (!decoder) Fail(ErrorCode::UnsupportedMethod, "unknown method");
            std::vector<uint8_t> buffer(4093);
            // Output is gathered in 4093-byte pieces until originalSize bytes are in. A call
            // returning 0 before that counts as damage, which keeps the loop from spinning.
            while (outcome.bytes.size() < entry.originalSize) {
                const size_t got = decoder->Decode(buffer);
                if (got == 0) Fail(ErrorCode::DamagedData, "decoder made no progress");
                outcome.bytes.insert(outcome.bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
            }
            // Once the full size is out, one more call must yield nothing. Only then is the CRC of
            // the whole output compared with the entry's.
            if (decoder->Decode(buffer) != 0) Fail(ErrorCode::DamagedData, "decoder made too much");
            if (Crc32::Of(outcome.bytes) != entry.crc) Fail(ErrorCode::CrcError, "CRC mismatch");
        } catch (const Failure& failure) {
            // The failed entry keeps the error code and whatever bytes were decoded before the
            // throw.
            outcome.error = failure.code();
            solidChainBroken = true;
        }
    }
    return outcomes;
}

class BlockedCorpus : public ::testing::TestWithParam<std::string> {};

// Every manifest row except directories must have an outcome. ok rows need Ok and a matching
// SHA-256, crc-error rows accept CrcError or DamagedData, and missing-volume rows need
// MissingVolume. Rows with other expect values only count toward checked.
TEST_P(BlockedCorpus, EveryMemberMatchesTheManifest) {
    if (!std::filesystem::exists(CorpusDir / "MANIFEST.tsv"))
        GTEST_SKIP() << "the shared ACE corpus is not present at " << CorpusDir;
    const auto manifest = ReadManifest();
    const std::string archive = GetParam();
    ASSERT_TRUE(manifest.count(archive)) << archive;
    const auto outcomes = DecodeAll(testing::ReadCorpusArchive(CorpusDir / archive));
    size_t checked = 0;
    for (const ManifestRow& row : manifest.at(archive)) {
        if (row.sha256 == "-" && row.expect == "ok") continue; // directories
        ASSERT_TRUE(outcomes.count(row.member)) << row.member;
        const Outcome& outcome = outcomes.at(row.member);
        if (row.expect == "ok") {
            EXPECT_EQ(outcome.error, ErrorCode::Ok) << row.member;
            EXPECT_EQ(Sha256Hex(outcome.bytes), row.sha256) << row.member << " " << row.modes;
        } else if (row.expect == "crc-error") {
            // A damaged member may fail while decoding, before its CRC is ever compared, so either
            // error satisfies the row.
            EXPECT_TRUE(outcome.error == ErrorCode::CrcError || outcome.error == ErrorCode::DamagedData) << row.member;
        } else if (row.expect == "missing-volume") {
            EXPECT_EQ(outcome.error, ErrorCode::MissingVolume) << row.member;
        }
        ++checked;
    }
    // Guards against an archive whose rows were all skipped as directories.
    EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Archives, BlockedCorpus,
                         ::testing::Values("solid/dir2.ace", "v20-blocked/bibtex.ace", "multivolume/v20/multivol2.ace",
                                           "missing-volume/v20-without-c00/multivol2.ace",
                                           "damaged/integrity-check-fails.ace", "nonsolid/uniextract-pack-0.ace"),
                         [](const auto& info) {
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so "solid/dir2.ace" becomes "solid_dir2_ace".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
} // namespace kuv::ace
