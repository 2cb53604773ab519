/*
 * Builds ACE archives in two stages: each added entry is encoded straight into an anonymous
 * temporary spool file, and Finish later lays that spool out into one or more volume files.
 * AddFile, AddDirectory and AddBytes run their work in Guarded, which turns a thrown Failure into
 * a Result. Each of them hands an EntrySource to Impl::AddEntry, which fills the FileHeader and
 * records where the entry's bytes start in the spool. Finish plans how headers and packed data
 * split across volumes, writes a main header for each volume and copies each planned part out of
 * the spool. A throw in mid-encoding leaves the writer broken, and Finish releases the Impl.
 */
#include "ace-write/ArchiveWriter.h"

#include "ace-write/DosTimes.h"
#include "ace-write/EntryEncoder.h"
#include "ace-write/StoredName.h"
#include "platform/StdioFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ace/BlockHeaders.h"
#include "ace/Crc32.h"
#include "ace/HeaderWriter.h"
#include "ace/VolumeNames.h"
#include "ace/VolumePlan.h"

namespace kuv::ace {

namespace {

constexpr uint8_t VersionToExtract = 10; // stored and ACE 1.0 LZ77 entries only
// Used as the version to extract when any entry uses the blocked method.
constexpr uint8_t VersionToExtractBlocked = 20;
constexpr uint8_t VersionCreated = 20;
constexpr uint8_t HostWin32 = 2; // backslash paths and DOS attributes
constexpr auto MethodStored = static_cast<uint8_t>(CompressionType::Stored);
// Size of the shared buffer used for reading sources and copying out of the spool: 1 MiB.
constexpr size_t ChunkBytes = size_t{1} << 20;

using FileHandle = platform::StdioFile;

// Where an entry's bytes come from; read twice when compression does not pay.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The next bytes into the front of `buffer`; 0 at the end. Throws Failure on errors.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
    // Goes back to the first byte, so the entry can be read again and stored raw.
    virtual void Rewind() = 0;
};

class MemorySource : public EntrySource {
public:
    // Does not own the bytes, so they must outlive the source.
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Read(std::span<uint8_t> buffer) override {
        // Copies as much as fits, and returns 0 once position_ reaches the end.
        const size_t count = std::min(buffer.size(), bytes_.size() - position_);
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
        position_ += count;
        return count;
    }
    void Rewind() override { position_ = 0; }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

// Reads a file on disk, opened by its UTF-8 path in binary mode; failing to open it throws at
// construction.
class DiskSource : public EntrySource {
public:
    explicit DiskSource(const std::filesystem::path& path)
        : path_(path), file_(platform::OpenStdioFile(reinterpret_cast<const char*>(path.u8string().c_str()), "rb")) {
        if (!file_) Fail(ErrorCode::CannotOpen, "cannot open " + path.string());
    }
    size_t Read(std::span<uint8_t> buffer) override {
        // A short count with no stream error is returned as it is; only 0 with ferror set fails,
        // so callers loop until they get 0.
        const size_t count = std::fread(buffer.data(), 1, buffer.size(), file_.get());
        if (count == 0 && std::ferror(file_.get()))
            Fail(ErrorCode::ReadError, "cannot read " + path_.string());
        return count;
    }
    void Rewind() override {
        // fseek also clears the end-of-file indicator, so reading starts again normally.
        if (std::fseek(file_.get(), 0, SEEK_SET) != 0)
            Fail(ErrorCode::ReadError, "cannot reread " + path_.string());
    }

private:
    std::filesystem::path path_;
    FileHandle file_;
};

// An empty span writes nothing; a short fwrite fails with WriteError naming what.
void WriteAll(std::FILE* file, std::span<const uint8_t> bytes, const std::string& what) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        Fail(ErrorCode::WriteError, "cannot write " + what);
}

// 0 means the size is chosen from level and solid mode; any other value is clamped to 10..22, so 8
// becomes 10 and 30 becomes 22.
unsigned DictionaryBits(const WriterOptions& options) {
    if (options.dictionaryBits == 0) return DictionaryBitsFor(options.level, options.solid);
    return std::clamp(options.dictionaryBits, 10u, 22u);
}

// Turns a Failure, a filesystem error (as ReadError) or an allocation failure (as OutOfMemory)
// into a Result; any other exception passes through.
template <typename Action> Result Guarded(Action action) {
    try {
        action();
        return Result::Success();
    } catch (const Failure& failure) {
        return failure.ToResult();
    } catch (const std::filesystem::filesystem_error& error) {
        return Result::Error(ErrorCode::ReadError, error.what());
    } catch (const std::bad_alloc&) {
        return Result::Error(ErrorCode::OutOfMemory, "out of memory");
    }
}

} // namespace

class ArchiveWriter::Impl {
public:
    // Member order matters here: options_ is initialised before encoder_, which reads it. The
    // encoder gets the resolved dictionary size, and options_ then stores that same value, so
    // every header's compressionParams matches it. A null tmpfile throws, and the ArchiveWriter
    // constructor catches it.
    Impl(std::string path, WriterOptions options)
        : path_(std::move(path)), options_(std::move(options)),
          encoder_(EntryEncoder::Make(options_.blocked, options_.level, DictionaryBits(options_))),
          spool_(std::tmpfile()), buffer_(ChunkBytes) {
        options_.dictionaryBits = DictionaryBits(options_);
        if (!spool_) Fail(ErrorCode::WriteError, "cannot create a temporary file");
    }

    // A null source means a directory, which gets no data. The name, time, attributes and spool
    // offset are set before encoding. Throws Failure on a bad name or on any read, write or
    // encoding error.
    void AddEntry(const std::string& name, EntrySource* source, uint32_t dosTime, uint32_t attributes) {
        Entry entry;
        Result named = StoredName(name, entry.header.name);
        if (!named.Ok()) Fail(named.code, named.message);
        // Packed MS-DOS times order as the moments they stand for.
        entry.header.dosTime = options_.clampTime ? std::min(dosTime, DosTimeFromUnix(*options_.clampTime)) : dosTime;
        entry.header.attributes = attributes;
        entry.header.crc32 = Crc32::Initial;
        entry.header.compressionQuality = static_cast<uint8_t>(options_.level);
        // Stored as bits above 10, so a 22-bit dictionary is stored as 12.
        entry.header.compressionParams = static_cast<uint16_t>(options_.dictionaryBits - 10);
        // The entry's data, if it has any, starts at the current end of the spool.
        entry.spoolOffset = spoolSize_;
        if (source) {
            // A failure from here on leaves the solid history and the spool half written.
            broken_ = true;
            Encode(entry, *source);
            broken_ = false;
        }
        // Either size above 32 bits calls for the 64-bit size fields, which also makes the header
        // Finish plans for longer.
        if (entry.header.packedSize > 0xFFFFFFFFu || entry.header.originalSize > 0xFFFFFFFFu)
            entry.header.flags |= block_flag::Sizes64;
        // Empty entries get no solid flag, even in a solid archive.
        if (options_.solid && entry.header.originalSize != 0) entry.header.flags |= file_flag::Solid;
        entries_.push_back(std::move(entry));
    }

    // Returns the paths of the volumes written. Throws Failure part way through, and any volumes
    // already written stay on disk.
    std::vector<std::string> Finish() {
        std::vector<PlannedEntry> planned;
        for (const Entry& entry : entries_)
            planned.push_back(
                {FileHeaderBytes(entry.header.name.size(), (entry.header.flags & block_flag::Sizes64) != 0),
                 entry.header.packedSize});
        // When more than one volume is asked for, a size that spreads the parts over that many
        // volumes replaces any size given.
        uint64_t volumeSize = options_.volumeSize;
        if (options_.volumeCount > 1)
            volumeSize = VolumeSizeForCount(planned, MainHeaderBytes, options_.volumeCount);
        const VolumePlan plan = PlanVolumes(planned, MainHeaderBytes, volumeSize);

        std::vector<std::string> paths{path_};
        // The first volume keeps the given path, and each further name is derived from the one
        // before it.
        while (paths.size() < plan.volumeCount) {
            const auto next = NextVolumeNames(paths.back(), path_);
            if (next.empty())
                Fail(ErrorCode::BadUsage, "more volumes than the names .c00 to .999 can number");
            paths.push_back(next.front());
        }

        MainHeader main;
        main.flags =
            (options_.solid ? main_flag::Solid : 0) | (plan.volumeCount > 1 ? main_flag::MultiVolume : 0);
        const bool anyBlocked = std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) {
            return entry.header.compressionType == static_cast<uint8_t>(CompressionType::Blocked);
        });
        main.versionToExtract = anyBlocked ? VersionToExtractBlocked : VersionToExtract;
        main.versionCreated = VersionCreated;
        main.hostOs = HostWin32;
        // An explicit creation time is used first, then the clamp time, then the current time.
        main.timeCreated = options_.timeCreated != 0 ? options_.timeCreated
                           : DosTimeFromUnix(options_.clampTime ? *options_.clampTime : std::time(nullptr));

        size_t part = 0;
        // Parts are taken in plan order; each volume writes, after its main header, the run of
        // parts planned for it.
        for (unsigned volume = 0; volume < plan.volumeCount; ++volume) {
            FileHandle out = Open(paths[volume]);
            main.volumeNumber = static_cast<uint8_t>(volume); // the byte counts modulo 256
            WriteAll(out.get(), EncodeMainHeader(main), paths[volume]);
            for (; part < plan.parts.size() && plan.parts[part].volume == volume; ++part)
                WritePart(out.get(), plan.parts[part], paths[volume]);
            Close(out, paths[volume]);
        }
        return paths;
    }

    // True once an entry's encoding has thrown part way; the public calls then refuse to go on.
    bool Broken() const { return broken_; }

private:
    // spoolOffset is where the entry's packed bytes begin in the spool.
    struct Entry {
        FileHeader header;
        uint64_t spoolOffset = 0;
    };

    // Unless the store predicate picks the name, the data is compressed into the spool while its
    // CRC and size are taken. If the result is empty or no smaller, and the history holds only
    // this entry, the spool goes back to the entry's start and the source is reread and spooled
    // raw. For example, a 100-byte entry that packs to 120 bytes is respooled as 100 stored bytes.
    // Data stored by choice is spooled raw in a single pass.
    void Encode(Entry& entry, EntrySource& source) {
        FileHeader& header = entry.header;
        const bool compress = !(options_.store && options_.store(header.name));
        Crc32 crc;
        uint64_t size = 0;
        if (compress) {
            const auto sink = [this](std::span<const uint8_t> packed) { Spool(packed); };
            // Solid archives keep the match history across entries; otherwise each entry starts
            // fresh.
            const auto history = options_.solid ? Lz77Encoder::History::Keep : Lz77Encoder::History::Reset;
            encoder_->BeginEntry(sink, history);
            while (const size_t count = source.Read(buffer_)) {
                crc.Update(std::span(buffer_).first(count));
                encoder_->Write(std::span(buffer_).first(count));
                size += count;
            }
            encoder_->EndEntry();
            header.compressionType = static_cast<uint8_t>(encoder_->Type());
            header.packedSize = spoolSize_ - entry.spoolOffset;
        }
        // Empty entries have no stream at all, and data that does not shrink is kept as it is
        // (the encoder has already put it into the solid history) unless the encoder put other
        // bytes than the entry's into that history.
        const bool historyIsEntry = !options_.solid || encoder_->HistoryIsEntry();
        if (compress && (size == 0 || (header.packedSize >= size && historyIsEntry))) {
            Seek(entry.spoolOffset);
            source.Rewind();
            uint64_t again = 0;
            while (const size_t count = source.Read(buffer_)) {
                Spool(std::span(buffer_).first(count));
                again += count;
            }
            // The CRC comes from the first pass, so a second pass of a different length means the
            // source changed in between.
            if (again != size)
                Fail(ErrorCode::ReadError, "entry " + header.name + " changed while it was read");
            header.compressionType = MethodStored;
        } else if (!compress) {
            while (const size_t count = source.Read(buffer_)) {
                const auto bytes = std::span(buffer_).first(count);
                crc.Update(bytes);
                Spool(bytes);
                // Keeps the solid history in step with what a reader will already have decoded
                // when the next entry begins.
                if (options_.solid) encoder_->AddHistory(bytes);
                size += count;
            }
            header.compressionType = MethodStored;
        }
        header.originalSize = size;
        // Taken from the spool end on every path, which also covers the raw fallback that rewound
        // the spool.
        header.packedSize = spoolSize_ - entry.spoolOffset;
        header.crc32 = crc.Value();
    }

    void Spool(std::span<const uint8_t> bytes) {
        WriteAll(spool_.get(), bytes, "the temporary file");
        spoolSize_ += bytes.size();
    }

    // Moves the logical end of the spool; old bytes past it get overwritten by later writes, and
    // only ranges below spoolSize_ are ever read back.
    void Seek(uint64_t offset) {
        if (!platform::SeekStdioFile(spool_.get(), offset))
            Fail(ErrorCode::WriteError, "cannot seek in the temporary file");
        spoolSize_ = offset;
    }

    // Writes one planned slice of an entry: a copy of its header with the slice's length and
    // continuation flags, then that many bytes copied from the spool in buffer-sized pieces. A
    // zero-length part writes only the header.
    void WritePart(std::FILE* out, const PlannedPart& part, const std::string& path) {
        const Entry& entry = entries_[part.entry];
        FileHeader header = entry.header;
        header.packedSize = part.length;
        if (part.continued) header.flags |= file_flag::ContinuedFromPrevious;
        if (part.continues) header.flags |= file_flag::ContinuesInNext;
        WriteAll(out, EncodeFileHeader(header), path);
        if (part.length == 0) return;
        if (!platform::SeekStdioFile(spool_.get(), entry.spoolOffset + part.offset))
            Fail(ErrorCode::ReadError, "cannot seek in the temporary file");
        for (uint64_t left = part.length; left != 0;) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(left, buffer_.size()));
            if (std::fread(buffer_.data(), 1, want, spool_.get()) != want)
                Fail(ErrorCode::ReadError, "cannot read the temporary file");
            WriteAll(out, std::span(buffer_).first(want), path);
            left -= want;
        }
    }

    static FileHandle Open(const std::string& path) {
        FileHandle file = platform::OpenStdioFile(path.c_str(), "wb");
        if (!file) Fail(ErrorCode::CannotOpen, "cannot create " + path);
        return file;
    }

    // Flushes and checks the stream's error state, so that a failure from any earlier fwrite or
    // from the flush is reported. release hands the FILE to fclose, so the handle does not close
    // it a second time.
    static void Close(FileHandle& file, const std::string& path) {
        if (!file) return;
        const bool ok = std::fflush(file.get()) == 0 && !std::ferror(file.get());
        if (std::fclose(file.release()) != 0 || !ok) Fail(ErrorCode::WriteError, "cannot write " + path);
    }

    std::string path_;
    WriterOptions options_;
    std::unique_ptr<EntryEncoder> encoder_;
    FileHandle spool_;
    // Logical end of the spooled data; the next entry starts here.
    uint64_t spoolSize_ = 0;
    std::vector<uint8_t> buffer_;
    std::vector<Entry> entries_;
    // Set around Encode, and left set if Encode throws.
    bool broken_ = false;
};

// If Impl cannot start, impl_ stays null and every public call returns an error instead.
ArchiveWriter::ArchiveWriter(std::string path, WriterOptions options) {
    // Construction failures (no temporary file) surface from the first call.
    try {
        impl_ = std::make_unique<Impl>(std::move(path), std::move(options));
    } catch (const Failure&) {
    }
}

ArchiveWriter::~ArchiveWriter() = default;

namespace {

// A null impl gives WriteError; one that is present but broken gives BadUsage.
Result Unusable(const void* impl) {
    if (!impl) return Result::Error(ErrorCode::WriteError, "the archive writer could not start");
    return Result::Error(ErrorCode::BadUsage, "the archive writer has failed or is finished");
}

} // namespace

Result ArchiveWriter::AddFile(const std::filesystem::path& source, const std::string& name) {
    if (!impl_ || impl_->Broken()) return Unusable(impl_.get());
    return Guarded([&] {
        // status follows symbolic links, so a link to a regular file is accepted and read through.
        const auto status = std::filesystem::status(source);
        if (!std::filesystem::is_regular_file(status))
            Fail(ErrorCode::CannotOpen, source.string() + " is not a file");
        // Every file gets the archive attribute; read-only is added when the owner has no write
        // permission.
        uint32_t attributes = ArchiveAttribute;
        if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            attributes |= ReadOnlyAttribute;
        DiskSource data(source);
        impl_->AddEntry(name, &data, DosTimeOf(std::filesystem::last_write_time(source)), attributes);
    });
}

Result ArchiveWriter::AddDirectory(const std::string& name, uint32_t dosTime) {
    if (!impl_ || impl_->Broken()) return Unusable(impl_.get());
    return Guarded([&] { impl_->AddEntry(name, nullptr, dosTime, DirectoryAttribute); });
}

Result ArchiveWriter::AddBytes(const std::string& name, std::span<const uint8_t> data, uint32_t dosTime,
                               uint32_t attributes) {
    if (!impl_ || impl_->Broken()) return Unusable(impl_.get());
    return Guarded([&] {
        MemorySource source(data);
        // The directory bit is cleared, so raw bytes are never stored as a directory entry.
        impl_->AddEntry(name, &source, dosTime, attributes & ~DirectoryAttribute);
    });
}

Result ArchiveWriter::Finish() {
    if (!impl_ || impl_->Broken()) return Unusable(impl_.get());
    // impl_ is released whether or not Finish succeeded, so the writer cannot be used afterwards.
    Result result = Guarded([&] { volumePaths_ = impl_->Finish(); });
    impl_.reset();
    return result;
}

} // namespace kuv::ace
