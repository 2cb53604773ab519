#pragma once
// Every entry of an archive read back through the archive library, for tests of what wrote it.

#include "ace/Archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace kuv::ace::testing {

struct Member {
    EntryInfo info;
    std::vector<uint8_t> content;
};

// Each entry's header and decoded bytes; a failure to open, decode or reach the end fails the test.
inline std::vector<Member> ReadMembers(const std::filesystem::path& path) {
    struct Collector : DataSink {
        std::vector<uint8_t> bytes;
        void Write(std::span<const uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
    };
    std::unique_ptr<Archive> archive;
    Result result = Archive::Open(path.string(), archive);
    EXPECT_TRUE(result.Ok()) << result.message;
    std::vector<Member> members;
    if (!result.Ok()) return members;
    EntryInfo info;
    while ((result = archive->ReadHeader(info)).Ok()) {
        Collector sink;
        const Result extracted = archive->Extract(&sink);
        EXPECT_TRUE(extracted.Ok()) << info.name << ": " << extracted.message;
        members.push_back({archive->Entry(), std::move(sink.bytes)});
    }
    EXPECT_EQ(result.code, ErrorCode::EndOfArchive) << result.message;
    return members;
}

} // namespace kuv::ace::testing
