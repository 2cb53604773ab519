// Every archive of the shared corpus against its manifest: every member that is ok must come out
// with the listed SHA-256, the others must end in the listed error.
#include "Sha256.h"

#include "ace/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

// The corpus lies under KUV_SHARED_DIR, and each test skips when its manifest is absent.
const std::filesystem::path CorpusDir = std::filesystem::path(KUV_SHARED_DIR) / "ace-corpus";

// One manifest row for one member: its name, expected SHA-256, compression, flags ("dir" among
// them marks a directory) and the expected outcome, either "ok" or an error word that Matches
// checks.
struct Row {
    std::string member, sha256, compression, flags, expect;
};

// Reads the tab-separated manifest into rows grouped by archive path, taken from column 0; rows
// keep columns 1, 3, 4, 6 and 7 and ignore the rest. Empty lines, lines starting with '#' and
// lines of fewer than 8 fields are skipped, and a manifest that cannot be opened yields an empty
// map.
std::map<std::string, std::vector<Row>> ReadManifest() {
    std::map<std::string, std::vector<Row>> archives;
    std::ifstream in(CorpusDir / "MANIFEST.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t')) fields.push_back(field);
        if (fields.size() < 8) continue;
        archives[fields[0]].push_back({fields[1], fields[3], fields[4], fields[6], fields[7]});
    }
    return archives;
}

// Hashes an entry's bytes as Extract writes them, so only a digest per entry is kept.
struct HashSink : DataSink {
    Sha256 sha;
    void Write(std::span<const uint8_t> bytes) override { sha.Update(bytes); }
};

struct Outcome {
    std::string name;
    Result result;
    std::string sha256;
};

// Opens and extracts a whole archive; an error that ends the archive becomes the outcome of
// every member not reached.
Result ReadArchive(const std::filesystem::path& path, std::vector<Outcome>& outcomes) {
    std::unique_ptr<Archive> archive;
    Result opened = Archive::Open(path.string(), archive);
    if (!opened.Ok()) return opened;
    EntryInfo entry;
    while (true) {
        Result header = archive->ReadHeader(entry);
        // EndOfArchive is how ReadHeader reports that no entry remains, so it ends the loop as
        // success. Any other error is returned and becomes the outcome of the members not yet
        // reached.
        if (header.code == ErrorCode::EndOfArchive) return Result::Success();
        if (!header.Ok()) return header;
        HashSink sink;
        // A failed Extract still records an outcome, with its result and the hash of whatever
        // reached the sink, and the loop goes on to the next header.
        Result result = archive->Extract(&sink);
        std::string name = entry.name;
        // Backslashes become slashes so that names compare with the manifest's member names.
        std::replace(name.begin(), name.end(), '\\', '/');
        outcomes.push_back({name, result, sink.sha.Hex()});
    }
}

// Maps each expected word to the error codes it accepts; an unknown word matches nothing, so a
// misspelled manifest row fails.
bool Matches(const Row& row, const Result& result) {
    if (row.expect == "ok") return result.Ok();
    if (row.expect == "encrypted") return result.code == ErrorCode::Encrypted;
    // The corpus notes that a truncated member may also be reported as a damaged archive.
    if (row.expect == "crc-error")
        return result.code == ErrorCode::CrcError || result.code == ErrorCode::DamagedData ||
               result.code == ErrorCode::DamagedHeader;
    if (row.expect == "missing-volume") return result.code == ErrorCode::MissingVolume;
    if (row.expect == "damaged")
        return result.code == ErrorCode::DamagedHeader || result.code == ErrorCode::DamagedData ||
               result.code == ErrorCode::NotAce;
    return false;
}

TEST(Corpus, EveryMemberEndsAsTheManifestSays) {
    if (!std::filesystem::exists(CorpusDir / "MANIFEST.tsv"))
        GTEST_SKIP() << "the shared ACE corpus is not at " << CorpusDir << "; corpus tests need it";
    int exact = 0, decodable = 0, errorsMatched = 0, errorRows = 0;
    for (const auto& [archiveName, rows] : ReadManifest()) {
        std::vector<Outcome> outcomes;
        const Result archiveResult = ReadArchive(CorpusDir / archiveName, outcomes);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // Members appear in the manifest in archive order; one not reached shares the archive's error.
            auto found = std::find_if(outcomes.begin(), outcomes.end(),
                                      [&](const Outcome& o) { return o.name == row.member; });
            // A member missing from the outcomes was never reached, so it takes the result that
            // ended the archive, which is success if the archive ended normally.
            const Result result = found != outcomes.end() ? found->result : archiveResult;
            if (row.expect == "ok") {
                ++decodable;
                // ASSERT stops the whole test at the first expected member that was not reached,
                // since found is dereferenced below.
                ASSERT_NE(found, outcomes.end())
                    << archiveName << " " << row.member << ": " << archiveResult.message;
                EXPECT_TRUE(result.Ok()) << archiveName << " " << row.member << ": " << result.message;
                // Directories have no content to hash, so they count as exact whenever their
                // result is ok and skip the hash check.
                const bool isDirectory = row.flags.find("dir") != std::string::npos;
                if (result.Ok() && (isDirectory || found->sha256 == row.sha256)) ++exact;
                if (!isDirectory) {
                    EXPECT_EQ(found->sha256, row.sha256) << archiveName << " " << row.member;
                }
            } else {
                ++errorRows;
                EXPECT_TRUE(Matches(row, result))
                    << archiveName << " " << row.member << " expected " << row.expect << ", got "
                    << ErrorCodeName(result.code) << ": " << result.message;
                if (Matches(row, result)) ++errorsMatched;
            }
        }
    }
    // The counts are only a printed summary; the expectations above decide the verdict.
    std::printf("corpus: %d/%d members exact (stored, ACE 1.0 and 2.0), %d/%d error rows as expected\n", exact,
                decodable, errorsMatched, errorRows);
}

// Every entry's outcome for an archive held in memory: its SHA-256, or the error it ended in.
std::vector<std::string> Fingerprint(const std::vector<uint8_t>& bytes, bool& sawError) {
    MemoryVolumeOpener volumes;
    volumes.Add("x.ace", bytes);
    std::vector<std::string> entries;
    std::unique_ptr<Archive> archive;
    sawError = !Archive::Open("x.ace", archive, nullptr, &volumes).Ok();
    if (sawError) return entries;
    EntryInfo entry;
    Result header;
    // Entries are read until ReadHeader fails, and a failed Extract records "error" without
    // stopping the loop. Only EndOfArchive counts as a clean end.
    while ((header = archive->ReadHeader(entry)).Ok()) {
        HashSink sink;
        const Result result = archive->Extract(&sink);
        if (!result.Ok()) sawError = true;
        entries.push_back(result.Ok() ? sink.sha.Hex() : std::string("error"));
    }
    if (header.code != ErrorCode::EndOfArchive) sawError = true;
    return entries;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Corpus, TruncatedAndBitFlippedCopiesEndInErrorsNotWrongData) {
    if (!std::filesystem::exists(CorpusDir / "MANIFEST.tsv"))
        GTEST_SKIP() << "the shared ACE corpus is not at " << CorpusDir << "; corpus tests need it";
    // A fixed-seed linear congruential generator, so the cut lengths and flipped bits are the same
    // on every run.
    uint32_t random = 12345;
    const auto next = [&random] { return random = random * 1103515245u + 12345u; };
    int copies = 0;
    for (const auto& [archiveName, rows] : ReadManifest()) {
        const auto original = ReadBytes(CorpusDir / archiveName);
        // Archives over 200000 bytes and those under "damaged/" are skipped; rfind from position 0
        // tests for that prefix.
        if (original.size() > 200000 || archiveName.rfind("damaged/", 0) == 0) continue;
        bool originalError = false;
        const auto expected = Fingerprint(original, originalError);
        for (int i = 0; i < 5; ++i) {
            // The cut length lies in 0 .. size - 1, so every copy loses at least its last byte.
            const size_t length = static_cast<size_t>(next() % original.size());
            bool sawError = false;
            const auto entries = Fingerprint(
                std::vector<uint8_t>(original.begin(), original.begin() + static_cast<long>(length)),
                sawError);
            // The format has no end marker: a cut between two entries reads as a shorter archive.
            const bool shorterArchive = entries.size() < expected.size() &&
                                        std::equal(entries.begin(), entries.end(), expected.begin());
            EXPECT_TRUE(sawError || shorterArchive) << archiveName << " cut to " << length << " bytes";
            ++copies;
        }
        for (int i = 0; i < 8; ++i) {
            // Each copy has one bit of one byte flipped, with both the position and the bit drawn
            // from the generator.
            auto flipped = original;
            const size_t at = next() % flipped.size();
            flipped[at] ^= static_cast<uint8_t>(1u << (next() % 8));
            bool sawError = false;
            const auto entries = Fingerprint(flipped, sawError);
            // A flip in an unused bit may change nothing; a flip must never yield different bytes.
            for (size_t e = 0; e < entries.size() && e < expected.size(); ++e) {
                if (entries[e] != "error") {
                    EXPECT_EQ(entries[e], expected[e]) << archiveName << " flip at " << at;
                }
            }
            ++copies;
        }
    }
    std::printf("corpus: %d damaged copies read without a crash\n", copies);
}

} // namespace
