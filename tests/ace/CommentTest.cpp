// Packed comments: the copy source predicted from the two bytes before, copies that overlap and
// overshoot, damaged streams, comments in archive and entry headers, and the corpus's comments.
#include "ArchiveBuilder.h"

#include "ace/Archive.h"
#include "ace/BitWriter.h"
#include "ace/CodeTableWriter.h"
#include "ace/CommentDecoder.h"
#include "ace/Result.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

constexpr unsigned CopyOf2 = 256, CopyOf3 = 257, CopyOf29 = 283, BeyondTheAlphabet = 284;

// A packed comment of `length` bytes made of `symbols`, under a code in which each of them has
// a 3-bit code.
std::vector<uint8_t> PackSymbols(unsigned length, const std::vector<unsigned>& symbols) {
    BitWriter out;
    out.Write(length, 15);
    std::vector<uint8_t> lengths(BeyondTheAlphabet + 1, 0);
    for (unsigned symbol : symbols) lengths[symbol] = 3;
    const HuffmanEncoder code = WriteCodeTable(out, lengths, 11);
    for (unsigned symbol : symbols) code.Write(out, symbol);
    out.PadToWord();
    return out.Bytes();
}

TEST(Comment, CopiesFromWhereTheLastSymbolAfterTheSameTwoBytesBegan) {
    // "ab": no prediction yet. At 2, after "ab", nothing was seen: copy 3 from 0, overlapping its
    // own output -> "ababa". At 5, "ab" again: the copy at 2 began there (the table is set once
    // per symbol, not per copied byte) -> "ababaab". At 7 a literal, then at 8 a copy of 29 from
    // 0 that runs 17 bytes past the length of 20.
    const auto packed = PackSymbols(20, {'a', 'b', CopyOf3, CopyOf2, 'c', CopyOf29});
    EXPECT_EQ(DecodeComment(packed), "ababaabcababaabcabab");
}

TEST(Comment, RefusesDamagedStreams) {
    const struct {
        const char* what;
        std::vector<uint8_t> packed;
    } cases[] = {
        {"a copy before any byte", PackSymbols(4, {CopyOf2, 'a', 'b', 'c'})},
        {"a symbol beyond the alphabet", PackSymbols(4, {'a', 'b', BeyondTheAlphabet, 'c'})},
        {"fewer symbols than the length", PackSymbols(200, {'a', 'b', 'c', 'd'})},
        {"a stream that ends inside the code", {0x00, 0x00, 0x0A, 0x00}},
    };
    for (const auto& testCase : cases) {
        try {
            DecodeComment(testCase.packed);
            ADD_FAILURE() << testCase.what << " decoded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Code(), ErrorCode::DamagedData) << testCase.what;
        }
    }
    EXPECT_EQ(DecodeComment(std::vector<uint8_t>{0, 0, 0, 0}), "") << "a length of 0 needs no code";
}

TEST(Comment, ArchiveAndEntryHeadersKeepTheirPackedComments) {
    FileBlock file = StoredFile("a.txt", "content");
    file.comment = PackComment("about a.txt\r\n");
    const auto bytes = ArchiveBuilder(0, 0, PackComment("Release 1.0\r\nsecond line")).Add(file).Bytes();
    MemoryVolumeOpener volumes;
    volumes.Add("c.ace", bytes);
    std::unique_ptr<Archive> archive;
    ASSERT_TRUE(Archive::Open("c.ace", archive, nullptr, &volumes).Ok());
    EXPECT_EQ(DecodeComment(archive->Info().main.comment), "Release 1.0\r\nsecond line");
    EntryInfo entry;
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    EXPECT_EQ(DecodeComment(entry.comment), "about a.txt\r\n");
    EXPECT_TRUE(archive->Test().Ok()) << "the comment is not part of the data";
}

TEST(Comment, DecodesTheCorpusComments) {
    const std::filesystem::path corpus = std::filesystem::path(KUV_SHARED_DIR) / "ace-corpus";
    if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "the shared ACE corpus is not at " << corpus;
    const struct {
        const char* archive;
        const char* mainComment;
        const char* firstEntryComment;
    } cases[] = {
        {"comments/ALCHT.ACE", "main comment", "file comment"},
        {"comments/Patch.ace", "main comment", "file comment"},
        {"encrypted/passwd2.ace", "main comm xx", "this is the da comment"},
    };
    for (const auto& testCase : cases) {
        std::unique_ptr<Archive> archive;
        ASSERT_TRUE(Archive::Open((corpus / testCase.archive).string(), archive).Ok()) << testCase.archive;
        EXPECT_EQ(DecodeComment(archive->Info().main.comment), testCase.mainComment) << testCase.archive;
        EntryInfo entry;
        ASSERT_TRUE(archive->ReadHeader(entry).Ok()) << testCase.archive;
        EXPECT_EQ(DecodeComment(entry.comment), testCase.firstEntryComment) << testCase.archive;
    }
}

} // namespace
