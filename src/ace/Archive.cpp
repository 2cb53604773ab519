/*
 * Reads ACE archives, including self-extractors and multi-volume sets, for the Archive facade,
 * which forwards every call to its Reader. Reader finds the main header, walks the blocks of each
 * volume, and hands out one file entry at a time; callers use ReadHeader, then Extract or Skip.
 * Reader is also the ByteSource that decoders pull packed bytes from, following a split entry into
 * later volumes. Failures are thrown as Failure and turned into Results by Guard: fatal_ ends
 * every later call, solidFailure_ makes the remaining entries of a solid archive fail, and window_
 * keeps the decoding history between entries.
 */
#include "ace/Archive.h"

#include "ace/Crc32.h"
#include "ace/Decoder.h"
#include "ace/DecryptingSource.h"
#include "ace/VolumeNames.h"
#include "ace/Window.h"
#include "ace/Wipe.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace kuv::ace {
namespace {

// Only this many leading bytes are searched, so front data longer than this hides the archive.
constexpr uint64_t SignatureSearchBytes = 512 * 1024;
// The signature lies this many bytes into the main header block, so a match at `at` means the
// block begins at at - 7.
constexpr size_t SignatureOffset = 7;
constexpr uint8_t Signature[] = {'*', '*', 'A', 'C', 'E', '*', '*'};
constexpr size_t OutputChunkBytes = 64 * 1024;

// One block as found in a volume: its parsed common fields, its raw header bytes (from HEAD_TYPE)
// and where its data area lies.
struct RawBlock {
    // header excludes the 4-byte check and size prefix; dataStart and dataEnd are absolute offsets
    // in the volume.
    BlockHeader block;
    std::vector<uint8_t> header;
    uint64_t dataStart = 0;
    uint64_t dataEnd = 0;
};

} // namespace

class Archive::Reader : public ByteSource {
public:
    Reader(ArchiveEvents* events, VolumeOpener* opener)
        : events_(events ? events : &defaultEvents_), opener_(opener ? opener : &fileOpener_) {}
    ~Reader() override { Wipe(password_); }

    // The old password is wiped before the new one is copied in, so a shorter new one leaves no
    // tail of the old one in the buffer.
    void SetPassword(std::string_view password) {
        Wipe(password_);
        password_.assign(password);
    }

    // Reports failure by throwing, which Archive::Open catches. firstBlockOfSet_ lets the first
    // entry read from this volume be the remainder of an earlier one.
    void OpenFirst(const std::string& path) {
        firstPath_ = path;
        currentPath_ = path;
        Result error;
        volume_ = opener_->Open(path, error);
        if (!volume_) Fail(error.code, error.message);
        info_.archiveOffset = LocateMainHeader();
        firstBlockOfSet_ = true;
    }

    const ArchiveInfo& Info() const { return info_; }
    const EntryInfo& Entry() const { return entry_; }
    const std::string& VolumePath() const { return currentPath_; }
    unsigned VolumeIndex() const { return volumeIndex_; }

    Result ReadHeader(EntryInfo& out) {
        return Guard([&] {
            if (state_ == State::Pending) SkipEntry();
            DrainParts();
            state_ = State::None;
            while (true) {
                // Volumes change only while following a continued entry, so reaching the end of
                // the current volume ends the listing.
                if (position_ == volume_->Size())
                    return Result::Error(ErrorCode::EndOfArchive, "no more entries");
                RawBlock raw = ReadBlockAt(position_);
                // True only for the first block read after OpenFirst.
                const bool firstBlock = std::exchange(firstBlockOfSet_, false);
                position_ = raw.dataEnd;
                if (raw.block.type == block_type::Main)
                    Fail(ErrorCode::DamagedHeader, "second main header in a volume");
                // Other block types are passed over; position_ is already past their data.
                if (raw.block.type != block_type::File32 && raw.block.type != block_type::File64) continue;
                const FileHeader file = ParseFileHeader(raw.header);
                BeginEntry(file, raw);
                if (file.flags & file_flag::ContinuedFromPrevious) {
                    // Only a volume opened on its own may begin with the rest of an earlier entry.
                    if (!firstBlock)
                        Fail(ErrorCode::DamagedHeader, "continued entry without its beginning: " + file.name);
                    DrainParts();
                    continue;
                }
                state_ = State::Pending;
                out = entry_;
                return Result::Success();
            }
        });
    }

    Result Extract(DataSink* sink) {
        // When fatal_ is set, Guard returns it instead of this BadUsage.
        if (state_ != State::Pending && fatal_.Ok())
            return Result::Error(ErrorCode::BadUsage, "no entry to extract");
        return Guard([&] { return DecodeEntry(sink, DataReports::Sent); });
    }

    Result Skip(SkipMode mode) {
        if (state_ != State::Pending && fatal_.Ok())
            return Result::Error(ErrorCode::BadUsage, "no entry to skip");
        return Guard([&] {
            // Setting solidFailure_ before SkipEntry also stops SkipEntry from decoding, and every
            // later entry with data fails. The other mode decodes the entry silently so the
            // history stays intact.
            if (mode == SkipMode::PassOver && info_.IsSolid() && HasData() && solidFailure_.Ok())
                solidFailure_ =
                    Result::Error(ErrorCode::BadUsage, "an earlier entry was passed over without decoding");
            SkipEntry();
            DrainParts();
            return Result::Success();
        });
    }

    // The packed bytes of the current entry, across its parts and volumes.
    size_t Read(std::span<uint8_t> buffer) override {
        // A loop, as a continuation part may hold no bytes; each pass opens the next volume and
        // reads its continuing header. Returns 0 at the end of the last part.
        while (partLeft_ == 0) {
            if (!partContinues_) return 0;
            OpenNextVolume();
            ContinueEntry();
        }
        const size_t count = static_cast<size_t>(std::min<uint64_t>(buffer.size(), partLeft_));
        volume_->ReadAt(partOffset_, buffer.first(count));
        partOffset_ += count;
        partLeft_ -= count;
        return count;
    }

private:
    enum class State { None, Pending, Consumed };

    // Runs a public call: failures of the volume layer end the archive for good, others end
    // only the current entry.
    template <typename Body> Result Guard(Body body) {
        // fatal_ is sticky: once set, no body runs again.
        if (!fatal_.Ok()) return fatal_;
        try {
            return body();
        } catch (const Failure& failure) {
            if (failure.EndsArchive()) fatal_ = failure.ToResult();
            return failure.ToResult();
        } catch (const std::bad_alloc&) {
            fatal_ = Result::Error(ErrorCode::OutOfMemory, "out of memory");
            return fatal_;
        }
    }

    // A block is a little-endian 16-bit check, a 16-bit header size, that many header bytes, then
    // addSize data bytes. Each bound subtracts instead of adding, so no offset can overflow: with
    // size 100 and offset 98, 2 < 4 reports truncation.
    RawBlock ReadBlockAt(uint64_t offset) {
        const uint64_t size = volume_->Size();
        if (offset > size || size - offset < 4)
            Fail(ErrorCode::DamagedHeader, "archive is truncated: " + currentPath_);
        uint8_t prefix[4];
        volume_->ReadAt(offset, prefix);
        const uint16_t check = static_cast<uint16_t>(prefix[0] | prefix[1] << 8);
        const uint16_t headSize = static_cast<uint16_t>(prefix[2] | prefix[3] << 8);
        if (headSize == 0 || headSize > size - offset - 4)
            Fail(ErrorCode::DamagedHeader, "archive is truncated: " + currentPath_);
        RawBlock raw;
        raw.header.resize(headSize);
        volume_->ReadAt(offset + 4, raw.header);
        if (Crc32::HeaderCheck(raw.header) != check)
            Fail(ErrorCode::DamagedHeader, "header check value mismatch in " + currentPath_);
        raw.block = ParseBlockHeader(raw.header);
        raw.dataStart = offset + 4 + headSize;
        if (raw.block.addSize > size - raw.dataStart)
            Fail(ErrorCode::DamagedHeader, "data runs past the end of " + currentPath_);
        raw.dataEnd = raw.dataStart + raw.block.addSize;
        return raw;
    }

    // Only read errors propagate; any other failure means this offset holds no main header, and
    // the search goes on. position_ changes only on success.
    bool TryMainHeaderAt(uint64_t offset) {
        try {
            RawBlock raw = ReadBlockAt(offset);
            info_.main = ParseMainHeader(raw.header);
            position_ = raw.dataEnd;
            return true;
        } catch (const Failure& failure) {
            if (failure.Code() == ErrorCode::ReadError) throw;
            return false;
        }
    }

    // Finds the main header at the start of the file or behind front data such as a
    // self-extractor; returns where it starts.
    uint64_t LocateMainHeader() {
        const uint64_t size = volume_->Size();
        std::vector<uint8_t> front(static_cast<size_t>(std::min(size, SignatureSearchBytes)));
        volume_->ReadAt(0, front);
        const auto matchesAt = [&](size_t at) {
            return at + sizeof Signature <= front.size() &&
                   std::memcmp(front.data() + at, Signature, sizeof Signature) == 0;
        };
        const auto found = [&](uint64_t offset) {
            lastVolumeNumber_ = info_.main.volumeNumber;
            return offset;
        };
        const bool startsLikeAce = matchesAt(SignatureOffset);
        if (startsLikeAce && TryMainHeaderAt(0)) return found(0);
        // Offset 7 was tried above, so the scan starts one later; each hit is tried as a block
        // starting 7 bytes earlier.
        for (size_t at = SignatureOffset + 1; at + sizeof Signature <= front.size(); ++at)
            if (matchesAt(at) && TryMainHeaderAt(at - SignatureOffset)) return found(at - SignatureOffset);
        // A file that begins like an archive is a damaged one; the signature elsewhere proves nothing.
        if (startsLikeAce)
            Fail(ErrorCode::DamagedHeader, "the main header of " + currentPath_ + " is damaged");
        Fail(ErrorCode::NotAce, "not an ACE archive: " + currentPath_);
    }

    // Candidate names are tried in order; NotFound moves to the next, any other open error fails.
    // If none opens, OnMissingVolume may stop, otherwise only `path`, as the event leaves it, is
    // tried again.
    void OpenNextVolume() {
        std::vector<std::string> names = NextVolumeNames(currentPath_, firstPath_);
        if (names.empty()) Fail(ErrorCode::MissingVolume, "no name for the volume after " + currentPath_);
        if (events_->OnNextVolume(names.front()) == Verdict::Stop)
            Fail(ErrorCode::VolumeDeclined, "stopped before the next volume");
        std::unique_ptr<VolumeFile> next;
        std::string opened;
        while (!next) {
            Result error;
            for (const std::string& name : names) {
                next = opener_->Open(name, error);
                if (next) {
                    opened = name;
                    break;
                }
                if (error.code != ErrorCode::NotFound) Fail(error.code, error.message);
            }
            if (next) break;
            std::string path = names.front();
            if (events_->OnMissingVolume(path) == Verdict::Stop)
                Fail(ErrorCode::MissingVolume, "missing volume: " + names.front());
            names = {path};
        }
        volume_ = std::move(next);
        currentPath_ = opened;
        ++volumeIndex_;
        // A later volume must start with its main header at offset 0; no front data is searched
        // for.
        RawBlock raw = ReadBlockAt(0);
        const MainHeader main = ParseMainHeader(raw.header);
        // The cast wraps, so volume 255 is followed by volume 0.
        const auto expected = static_cast<uint8_t>(lastVolumeNumber_ + 1);
        if (!(main.flags & main_flag::MultiVolume) || main.volumeNumber != expected)
            Fail(ErrorCode::MissingVolume,
                 currentPath_ + " is not volume " + std::to_string(expected) + " of the set");
        lastVolumeNumber_ = main.volumeNumber;
        position_ = raw.dataEnd;
    }

    // Resets everything of the previous entry, and primes partOffset_ and partLeft_ for Read.
    void BeginEntry(const FileHeader& file, const RawBlock& raw) {
        entry_ = EntryInfo{};
        entry_.name = file.name;
        entry_.size = file.originalSize;
        entry_.packedSize = file.packedSize;
        entry_.method = file.compressionType;
        entry_.quality = file.compressionQuality;
        entry_.dictionaryBits = file.DictionaryBits();
        entry_.crc32 = file.crc32;
        entry_.attributes = file.attributes;
        entry_.dosTime = file.dosTime;
        entry_.flags = file.flags;
        entry_.firstVolume = entry_.lastVolume = volumeIndex_;
        entry_.volumePath = currentPath_;
        entry_.comment = file.comment;
        partOffset_ = raw.dataStart;
        partLeft_ = file.packedSize;
        partContinues_ = (file.flags & file_flag::ContinuesInNext) != 0;
    }

    // Reads the first header of a freshly opened volume, which must continue the current entry.
    void ContinueEntry() {
        // Both checks must pass: a file block, marked as continued, with the same name. position_
        // is updated so that after this entry ReadHeader goes on within this volume.
        RawBlock raw = ReadBlockAt(position_);
        if (raw.block.type != block_type::File32 && raw.block.type != block_type::File64)
            Fail(ErrorCode::DamagedHeader, currentPath_ + " does not continue " + entry_.name);
        const FileHeader file = ParseFileHeader(raw.header);
        if (!(file.flags & file_flag::ContinuedFromPrevious) || file.name != entry_.name)
            Fail(ErrorCode::DamagedHeader, currentPath_ + " does not continue " + entry_.name);
        position_ = raw.dataEnd;
        partOffset_ = raw.dataStart;
        partLeft_ = file.packedSize;
        partContinues_ = (file.flags & file_flag::ContinuesInNext) != 0;
        entry_.packedSize += file.packedSize;
        entry_.crc32 = file.crc32; // the last part carries the CRC of the whole entry
        entry_.lastVolume = volumeIndex_;
    }

    // Passes over the packed bytes left in the current entry, following it into later volumes.
    void DrainParts() {
        // Each pass moves past the current part; only a part marked as continuing leads into the
        // next volume.
        while (partLeft_ > 0 || partContinues_) {
            partOffset_ += partLeft_;
            partLeft_ = 0;
            if (!partContinues_) break;
            OpenNextVolume();
            ContinueEntry();
        }
    }

    // Empty files and directories are never decoded, and so never touch the solid history or
    // solidFailure_.
    bool HasData() const { return entry_.size > 0 && !entry_.IsDirectory(); }

    void SkipEntry() {
        if (state_ != State::Pending) return;
        // Later entries of a solid archive may copy from this one, so it must still be decoded.
        if (info_.IsSolid() && HasData() && solidFailure_.Ok()) {
            // No sink and withheld reports, so OnData is not called for an entry the caller
            // skipped. A failure that does not end the archive was already recorded by
            // EntryFailed.
            const Result result = DecodeEntry(nullptr, DataReports::Withheld);
            // A failure that carries over from an earlier entry (a stop, for one) ends the archive here.
            if (result.EndsArchive())
                Fail(result.code, result.message);
        }
        state_ = State::Consumed;
    }

    // Marks the rest of a solid archive undecodable after this entry failed.
    Result EntryFailed(Result result) {
        // Only the first failure is kept, so later messages name the entry that broke the chain.
        if (info_.IsSolid() && solidFailure_.Ok())
            solidFailure_ = Result::Error(result.code, "the earlier entry " + entry_.name +
                                                           " of the solid archive failed");
        return result;
    }

    // Whether decoding tells the events about the entry's data (OnData), which may stop it.
    enum class DataReports { Sent, Withheld };

    Result DecodeEntry(DataSink* sink, DataReports reports) {
        // Marked consumed first, so the entry is never decoded twice, even when decoding throws.
        // Checks run in order: no data, encrypted without password, earlier solid failure, unknown
        // method.
        state_ = State::Consumed;
        if (!HasData()) {
            DrainParts();
            return Result::Success();
        }
        if (entry_.IsEncrypted() && password_.empty()) {
            DrainParts();
            return EntryFailed(Result::Error(ErrorCode::Encrypted, entry_.name + " is encrypted"));
        }
        if (!solidFailure_.Ok()) {
            DrainParts();
            return Result::Error(solidFailure_.code,
                                 entry_.name + " cannot be decoded: " + solidFailure_.message);
        }
        // window_ persists between entries and holds the history that solid entries copy from.
        window_.Reserve(entry_.dictionaryBits, entry_.size);
        std::optional<DecryptingSource> decrypted;
        if (entry_.IsEncrypted()) decrypted.emplace(*this, password_);
        ByteSource& packed = decrypted ? static_cast<ByteSource&>(*decrypted) : *this;
        std::unique_ptr<Decoder> decoder =
            MakeDecoder(entry_.method, EntryStream{packed, window_, entry_.size});
        if (!decoder) {
            DrainParts();
            return EntryFailed(Result::Error(ErrorCode::UnsupportedMethod,
                                             entry_.name + ": compression type " +
                                                 std::to_string(entry_.method) + " is not supported"));
        }
        output_.resize(OutputChunkBytes);
        Crc32 crc;
        uint64_t produced = 0;
        try {
            while (produced < entry_.size) {
                const size_t count = decoder->Decode(output_);
                // Output still short of the entry's size with nothing produced counts as damaged
                // data, which stops an endless loop.
                if (count == 0) Fail(ErrorCode::DamagedData, "decoder made no progress");
                const auto chunk = std::span<const uint8_t>(output_).first(count);
                crc.Update(chunk);
                produced += count;
                if (sink) sink->Write(chunk);
                // Returns without draining; the next ReadHeader passes over the remaining parts.
                if (reports == DataReports::Sent && events_->OnData(chunk) == Verdict::Stop)
                    return EntryFailed(
                        Result::Error(ErrorCode::Cancelled, "stopped while decoding " + entry_.name));
            }
        } catch (const Failure& failure) {
            if (failure.EndsArchive()) throw;
            // Decrypting with a wrong password yields garbage that decoders report as damaged
            // data.
            if (entry_.IsEncrypted() && failure.Code() == ErrorCode::DamagedData)
                return EntryFailed(WrongPassword());
            Result result = Result::Error(failure.Code(), entry_.name + ": " + failure.what());
            if (failure.Code() == ErrorCode::DamagedData) result.packedOffset = decoder->PackedOffset();
            return EntryFailed(std::move(result));
        }
        DrainParts();
        // Compared only after DrainParts, because ContinueEntry takes the CRC from the last part.
        // A CRC error in an unencrypted entry does not go through EntryFailed, so later solid
        // entries are still decoded.
        if (crc.Value() != entry_.crc32)
            return entry_.IsEncrypted() ? EntryFailed(WrongPassword())
                                        : Result::Error(ErrorCode::CrcError, entry_.name + ": CRC error");
        return Result::Success();
    }

    Result WrongPassword() const {
        return Result::Error(ErrorCode::WrongPassword,
                             entry_.name + ": wrong password or damaged encrypted entry");
    }

    ArchiveEvents defaultEvents_;
    FileVolumeOpener fileOpener_;
    ArchiveEvents* events_;
    VolumeOpener* opener_;

    std::string firstPath_;
    std::string currentPath_;
    std::unique_ptr<VolumeFile> volume_;
    unsigned volumeIndex_ = 0;
    // The number from the last main header read; each next volume must carry this plus one.
    uint8_t lastVolumeNumber_ = 0;
    uint64_t position_ = 0; // next block in the current volume
    bool firstBlockOfSet_ = false;

    ArchiveInfo info_;
    EntryInfo entry_;
    State state_ = State::None;
    // partOffset_ and partLeft_ are the unread packed bytes of the current part; partContinues_
    // says whether another part follows in the next volume.
    uint64_t partOffset_ = 0;
    uint64_t partLeft_ = 0;
    bool partContinues_ = false;

    Window window_;
    std::vector<uint8_t> output_;
    Result fatal_;
    // Holds the first failure of a solid archive; later entries with data fail with it.
    Result solidFailure_;
    std::string password_;
};

Result Archive::Open(const std::string& path, std::unique_ptr<Archive>& archive, ArchiveEvents* events,
                     VolumeOpener* opener) {
    auto reader = std::make_unique<Reader>(events, opener);
    // On failure `archive` is left as it was.
    try {
        reader->OpenFirst(path);
    } catch (const Failure& failure) {
        return failure.ToResult();
    }
    archive.reset(new Archive(std::move(reader)));
    return Result::Success();
}

Archive::Archive(std::unique_ptr<Reader> reader) : reader_(std::move(reader)) {}
Archive::~Archive() = default;

const ArchiveInfo& Archive::Info() const {
    return reader_->Info();
}
const EntryInfo& Archive::Entry() const {
    return reader_->Entry();
}
const std::string& Archive::VolumePath() const {
    return reader_->VolumePath();
}
unsigned Archive::VolumeIndex() const {
    return reader_->VolumeIndex();
}
Result Archive::ReadHeader(EntryInfo& entry) {
    return reader_->ReadHeader(entry);
}
Result Archive::Extract(DataSink* sink) {
    return reader_->Extract(sink);
}
Result Archive::Skip(SkipMode mode) {
    return reader_->Skip(mode);
}
void Archive::SetPassword(std::string_view password) {
    reader_->SetPassword(password);
}

} // namespace kuv::ace
