#pragma once
// Reading an ACE archive, one entry at a time: open the first volume, read the next header, then
// decode (extract or test) or skip the entry. Multi-volume sets, split entries and solid archives
// are followed transparently; the caller hears about each next volume before it is opened and
// may stop, and about every chunk of entry bytes as it is produced and may stop.
//
// The reader never writes to disk: Extractor (ace-extract/Extractor.h) writes decoded entries safely.

#include "ace/BlockHeaders.h"
#include "ace/Result.h"
#include "ace/Volume.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace kuv::ace {

enum class Verdict { Continue, Stop };

enum class SkipMode {
    KeepSolidState, // a solid archive still decodes the entry so later entries can copy from it
    PassOver,       // no decoding (listing); later entries of a solid archive become undecodable
};

// Everything a caller can know about an entry from its headers.
struct EntryInfo {
    std::string name;        // as stored: OEM code page, `\` or `/` separators, not sanitised
    uint64_t size = 0;       // original size
    uint64_t packedSize = 0; // of every part read so far; complete once the entry is consumed
    uint8_t method = 0;      // COMP_TYPE: 0 stored, 1 ACE 1.0 LZ77, 2 ACE 2.0 blocked
    uint8_t quality = 0;
    unsigned dictionaryBits = 0;
    uint32_t crc32 = 0;       // of the whole entry once its last part was read
    uint32_t attributes = 0;  // DOS attributes
    uint32_t dosTime = 0;     // modification time, MS-DOS format
    uint16_t flags = 0;       // HEAD_FLAGS of the first part
    unsigned firstVolume = 0; // index of the volume holding the first part (0 = first file)
    unsigned lastVolume = 0;  // index of the volume holding the last part read so far
    std::string volumePath;  // path of the volume holding the first part, as it was opened
    std::vector<uint8_t> comment; // packed (DecodeComment in ace/CommentDecoder.h); empty: none

    bool IsDirectory() const { return (attributes & DirectoryAttribute) != 0; }
    bool IsEncrypted() const { return (flags & file_flag::Encrypted) != 0; }
};

struct ArchiveInfo {
    MainHeader main;            // of the first volume
    uint64_t archiveOffset = 0; // where the archive starts in the first volume (self-extractors)
    bool IsSolid() const { return (main.flags & main_flag::Solid) != 0; }
    bool IsMultiVolume() const { return (main.flags & main_flag::MultiVolume) != 0; }
};

// What the reader tells its caller. Every method has a harmless default.
class ArchiveEvents {
public:
    virtual ~ArchiveEvents() = default;
    // Bytes of the current entry, in order, as they are decoded (extracting and testing).
    virtual Verdict OnData(std::span<const uint8_t>) { return Verdict::Continue; }
    // The next volume is about to be opened.
    virtual Verdict OnNextVolume(const std::string&) { return Verdict::Continue; }
    // The next volume is not there. Continue tries `path` again (the caller may change it, e.g.
    // after the user inserted a disk); Stop ends with MissingVolume.
    virtual Verdict OnMissingVolume(std::string& path) {
        (void)path;
        return Verdict::Stop;
    }
};

// Receives the decoded bytes of an entry; throws Failure (WriteError, DiskFull) to stop.
class DataSink {
public:
    virtual ~DataSink() = default;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
};

class Archive {
public:
    // Opens the archive whose first volume is `path`. `events` and `opener` are borrowed and must
    // outlive the archive; a null opener reads the file system.
    static Result Open(const std::string& path, std::unique_ptr<Archive>& archive,
                       ArchiveEvents* events = nullptr, VolumeOpener* opener = nullptr);
    ~Archive();

    const ArchiveInfo& Info() const;
    // The entry of the last ReadHeader; its packed size and CRC grow as its parts are read.
    const EntryInfo& Entry() const;
    // The volume being read now, and its index in the set (0 = the first file).
    const std::string& VolumePath() const;
    unsigned VolumeIndex() const;

    // Moves to the next entry (skipping what is left of the current one). EndOfArchive when done.
    Result ReadHeader(EntryInfo& entry);
    // Decodes the current entry, giving its bytes to `sink` (may be null) and to OnData, and
    // checks its CRC. Directories and empty files decode to nothing.
    Result Extract(DataSink* sink);
    // Decodes and checks the current entry without keeping its bytes.
    Result Test() { return Extract(nullptr); }
    // Passes over the current entry.
    Result Skip(SkipMode mode = SkipMode::KeepSolidState);

    // The password that decrypts the encrypted entries decoded from now on; empty for none, which
    // reports them as Encrypted. The archive keeps a copy, wiped when replaced or closed. An entry
    // that fails with it ends in WrongPassword (no check value tells a wrong password from damage).
    void SetPassword(std::string_view password);

private:
    class Reader;
    explicit Archive(std::unique_ptr<Reader> reader);
    std::unique_ptr<Reader> reader_;
};

} // namespace kuv::ace
