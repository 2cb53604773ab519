/*
 * Reads every volume of a split archive set into CorpusEntry records. Each volume is loaded whole,
 * and its block headers are walked with a bounds-checked little-endian Cursor while the packed
 * bytes of each file block are copied out. A file block flagged as continued from the previous
 * volume is appended to the last entry when the names match, so split entries come out joined. The
 * outer loop follows the continues-in-next flag of the volume's last file block to the name
 * NextVolume builds from the first volume's path. A header read past a volume's end, or a block
 * type other than 1 or 2, throws std::runtime_error.
 */
#include "CorpusArchive.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kuv::ace::testing {

namespace {

constexpr uint16_t HasData = 0x0001;
constexpr uint16_t ContinuedFromPrevious = 0x1000;
constexpr uint16_t ContinuesInNext = 0x2000;

// A path that cannot be opened gives an empty vector, so the first header read in
// ReadCorpusArchive throws "archive truncated".
std::vector<uint8_t> Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Cursor {
    const std::vector<uint8_t>& bytes;
    // Returns `at` unchanged when `count` bytes from there lie inside the buffer; testing `at >
    // size` first keeps `size - at` from wrapping, and `count` 0 at the very end passes.
    size_t Need(size_t at, size_t count) const {
        if (at > bytes.size() || count > bytes.size() - at) throw std::runtime_error("archive truncated");
        return at;
    }
    uint32_t U8(size_t at) const { return bytes[Need(at, 1)]; }
    // Little-endian: bytes 0x34 0x12 give 0x1234, and U32 joins two U16 halves the same way.
    uint32_t U16(size_t at) const { return U8(at) | U8(at + 1) << 8; }
    uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// Index 0 gives ".c00" and index 1 gives ".c01", replacing the first volume's extension, so
// "set.ace" is followed by "set.c00".
std::filesystem::path NextVolume(const std::filesystem::path& first, int index) {
    char extension[8];
    std::snprintf(extension, sizeof extension, ".c%02d", index);
    std::filesystem::path next = first;
    return next.replace_extension(extension);
}

} // namespace

std::vector<CorpusEntry> ReadCorpusArchive(const std::filesystem::path& firstVolume) {
    std::vector<CorpusEntry> entries;
    std::filesystem::path volume = firstVolume;
    // `index` counts the volumes already read, so the second volume is named with index 0.
    for (int index = 0;; ++index) {
        const std::vector<uint8_t> bytes = Load(volume);
        const Cursor at{bytes};
        // The main header's size field at offset 2 excludes the 4 leading bytes; a size of 20 puts
        // the first block at 24.
        size_t pos = 4 + at.U16(2); // the main header
        // Each file block overwrites this, so only the volume's last file block decides whether
        // another volume is read.
        bool continues = false;
        while (pos < bytes.size()) {
            // Block layout: the size at +2 excludes the 4 leading bytes, the type is at +4, the
            // flags at +5 and the packed size at +7 only when HasData is set; pos 24 with size 40
            // gives headerEnd 68.
            const size_t headerEnd = 4 + at.U16(pos + 2) + pos;
            const uint32_t type = at.U8(pos + 4);
            const auto flags = static_cast<uint16_t>(at.U16(pos + 5));
            uint64_t dataSize = (flags & HasData) ? at.U32(pos + 7) : 0;
            const bool truncated = headerEnd + dataSize > bytes.size();
            // Data running past the volume is clipped to what remains, so the loop ends at the
            // buffer's end; Need throws if the header itself overruns.
            if (truncated) dataSize = bytes.size() - at.Need(headerEnd, 0);
            // File block fields: original size at +11, CRC at +23, compression type at +27,
            // parameters at +29, name length at +33, name at +35.
            if (type == 1) {
                const size_t nameSize = at.U16(pos + 33);
                std::string name(reinterpret_cast<const char*>(bytes.data() + at.Need(pos + 35, nameSize)), nameSize);
                for (char& c : name)
                    if (c == '\\') c = '/';
                const size_t dataStart = at.Need(headerEnd, dataSize);
                const auto data = bytes.begin() + static_cast<std::ptrdiff_t>(dataStart);
                // A continued part joins only an entry of the same name, otherwise it starts a new
                // entry; the CRC is taken from the latest part.
                if ((flags & ContinuedFromPrevious) && !entries.empty() && entries.back().name == name) {
                    entries.back().packed.insert(entries.back().packed.end(), data, data + static_cast<std::ptrdiff_t>(dataSize));
                    entries.back().crc = at.U32(pos + 23);
                } else {
                    CorpusEntry entry;
                    entry.name = name;
                    entry.flags = flags;
                    entry.originalSize = at.U32(pos + 11);
                    entry.crc = at.U32(pos + 23);
                    entry.compressionType = static_cast<uint8_t>(at.U8(pos + 27));
                    entry.parameters = static_cast<uint16_t>(at.U16(pos + 29));
                    entry.packed.assign(data, data + static_cast<std::ptrdiff_t>(dataSize));
                    entries.push_back(std::move(entry));
                }
                // Stays true once any part of the entry was cut short.
                entries.back().truncated = entries.back().truncated || truncated;
                continues = (flags & ContinuesInNext) != 0;
            } else if (type != 2) {
                // Type 2 blocks are skipped by their size alone.
                throw std::runtime_error("unexpected block type");
            }
            pos = headerEnd + dataSize;
        }
        if (!continues) break;
        volume = NextVolume(firstVolume, index);
        // Reached only after a file block set `continues`, so `entries` is not empty here.
        if (!std::filesystem::exists(volume)) {
            entries.back().missingPart = true;
            break;
        }
    }
    return entries;
}

} // namespace kuv::ace::testing
