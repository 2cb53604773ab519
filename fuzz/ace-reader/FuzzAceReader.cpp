// Feeds arbitrary bytes to the archive reader (as one or more volumes), to the header parsers
// and to the LZ77 and blocked decoders. Volumes are separated by the marker below, so saved multi-volume
// inputs keep their shape under mutation.
#include "ace/Archive.h"
#include "ace/BlockHeaders.h"
#include "ace/BlockedDecoder.h"
#include "ace/Lz77Decoder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace kuv::ace;

namespace {

constexpr std::string_view VolumeMarker = "\n--next-volume--\n";
constexpr unsigned MaxEntries = 4096;

std::vector<std::vector<uint8_t>> SplitVolumes(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> volumes;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (volumes.size() < 4) {
        const size_t end = input.find(VolumeMarker, start);
        const size_t stop = end == std::string_view::npos ? size : end;
        volumes.emplace_back(data + start, data + stop);
        if (end == std::string_view::npos) break;
        start = end + VolumeMarker.size();
    }
    return volumes;
}

void ReadArchive(const std::vector<std::vector<uint8_t>>& volumes) {
    MemoryVolumeOpener opener;
    const char* names[] = {"f.ace", "f.c00", "f.c01", "f.c02"};
    for (size_t i = 0; i < volumes.size(); ++i) opener.Add(names[i], volumes[i]);
    std::unique_ptr<Archive> archive;
    if (!Archive::Open("f.ace", archive, nullptr, &opener).Ok()) return;
    // Encrypted entries are decrypted too, so their data reaches the decoders as well.
    archive->SetPassword("fuzz");
    EntryInfo entry;
    for (unsigned i = 0; i < MaxEntries && archive->ReadHeader(entry).Ok(); ++i) {
        // Alternate the ways an entry can be consumed.
        if (i % 3 == 2)
            archive->Skip();
        else
            archive->Test();
    }
}

void ParseHeaders(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (auto parse : {+[](std::span<const uint8_t> b) { ParseMainHeader(b); },
                       +[](std::span<const uint8_t> b) { ParseFileHeader(b); },
                       +[](std::span<const uint8_t> b) { ParseBlockHeader(b); }}) {
        try {
            parse(bytes);
        } catch (const Failure&) {
        }
    }
}

template <class RawDecoder>
void DecodeRawWith(const uint8_t* data, size_t size) {
    // The first bytes choose the entry size, so matches near the end of an entry are reached.
    const uint64_t originalSize = (uint64_t{data[0]} << 8 | data[1]) * 16 + data[2];
    MemoryByteSource source(std::span(data + 3, size - 3));
    Window window;
    RawDecoder decoder({source, window, originalSize});
    uint8_t chunk[1024];
    try {
        while (decoder.Decode(chunk) > 0) {
        }
    } catch (const Failure&) {
    }
}

void DecodeRaw(const uint8_t* data, size_t size) {
    if (size < 3) return;
    DecodeRawWith<Lz77Decoder>(data, size);
    DecodeRawWith<BlockedDecoder>(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadArchive(SplitVolumes(data, size));
    ParseHeaders(data, size);
    DecodeRaw(data, size);
    return 0;
}
