// acetool: lists, tests and extracts ACE archives.
//   acetool l ARCHIVE         list entries
//   acetool t ARCHIVE         test every entry
//   acetool x ARCHIVE [DEST]  extract into DEST (default: the current directory)
//   acetool c ARCHIVE [--solid] [--v2] [--level L] [--volume-size N | --volumes N] [--store PATTERN] FILES/DIRS...
//                             create an archive (see Create.cpp)
#include "Create.h"
#include "Password.h"
#include "ace/Archive.h"
#include "ace/DosTime.h"
#include "ace/EntryPath.h"
#include "ace/Extractor.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace kuv::ace;

namespace {

enum ExitCode {
    Success = 0,
    BadUsage = 2,
    Unreadable = 3,
    NotAnArchive = 4,
    Damaged = 5,
    VolumeMissing = 6,
    EncryptedEntry = 7,
    CannotWrite = 8,
    WrongPassword = 9,
};

int ExitCodeFor(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok:
    case ErrorCode::EndOfArchive:
        return Success;
    case ErrorCode::NotFound:
    case ErrorCode::CannotOpen:
    case ErrorCode::ReadError:
        return Unreadable;
    case ErrorCode::NotAce:
        return NotAnArchive;
    case ErrorCode::MissingVolume:
        return VolumeMissing;
    case ErrorCode::Encrypted:
        return EncryptedEntry;
    case ErrorCode::WrongPassword:
        return WrongPassword;
    case ErrorCode::WriteError:
    case ErrorCode::DiskFull:
        return CannotWrite;
    case ErrorCode::BadUsage:
        return BadUsage;
    case ErrorCode::DamagedHeader:
    case ErrorCode::DamagedData:
    case ErrorCode::CrcError:
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::UnsafePath:
    case ErrorCode::Cancelled:
        return Damaged;
    }
    return Damaged;
}

const char* MethodName(uint8_t method) {
    switch (method) {
    case 0:
        return "stored";
    case 1:
        return "lz77";
    case 2:
        return "blocked";
    default:
        return "unknown";
    }
}

// A progress bar on stderr for the entry being decoded, drawn only on a terminal.
class Progress : public ArchiveEvents {
public:
    Progress() : enabled_(::isatty(STDERR_FILENO) == 1) {}

    void Begin(const EntryInfo& entry) {
        name_ = entry.name;
        total_ = entry.size;
        done_ = 0;
        shown_ = -1;
    }
    Verdict OnData(std::span<const uint8_t> bytes) override {
        done_ += bytes.size();
        if (!enabled_ || total_ == 0) return Verdict::Continue;
        const int percent = static_cast<int>(done_ * 100 / total_);
        if (percent != shown_) {
            shown_ = percent;
            const int filled = percent / 5;
            std::fprintf(stderr, "\r[%.*s%.*s] %3d%% %.40s", filled, "####################", 20 - filled,
                         "                    ", percent, name_.c_str());
            std::fflush(stderr);
        }
        return Verdict::Continue;
    }
    void End() {
        if (enabled_ && shown_ >= 0) std::fprintf(stderr, "\r\033[K");
    }

private:
    bool enabled_;
    std::string name_;
    uint64_t total_ = 0;
    uint64_t done_ = 0;
    int shown_ = -1;
};

void Report(const Result& result) {
    std::fprintf(stderr, "acetool: %s\n", result.message.c_str());
}

int List(Archive& archive) {
    std::printf("%-19s %12s %12s %6s %-7s %-8s %s\n", "Date", "Size", "Packed", "Ratio", "Method", "CRC",
                "Name");
    EntryInfo entry;
    Result result;
    unsigned count = 0;
    uint64_t totalSize = 0, totalPacked = 0;
    while ((result = archive.ReadHeader(entry)).ok()) {
        // Listing needs no decoding; pass over the data to learn the packed size of every part.
        result = archive.Skip(SkipMode::PassOver);
        if (!result.ok()) break;
        const EntryInfo& full = archive.entry();
        const double ratio =
            full.size ? 100.0 * static_cast<double>(full.packedSize) / static_cast<double>(full.size) : 0.0;
        std::printf("%-19s %12llu %12llu %5.1f%% %-7s %08X %s%s\n",
                    DosTime::FromPacked(full.dosTime).ToString().c_str(),
                    static_cast<unsigned long long>(full.size),
                    static_cast<unsigned long long>(full.packedSize), ratio,
                    full.IsDirectory() ? "dir" : MethodName(full.method), full.crc32, full.name.c_str(),
                    full.IsEncrypted() ? " (encrypted)" : "");
        ++count;
        totalSize += full.size;
        totalPacked += full.packedSize;
    }
    if (result.code != ErrorCode::EndOfArchive) {
        Report(result);
        return ExitCodeFor(result.code);
    }
    std::printf("%u entries, %llu bytes, %llu packed\n", count, static_cast<unsigned long long>(totalSize),
                static_cast<unsigned long long>(totalPacked));
    return Success;
}

// Tests or extracts every entry; the first failure decides the exit code, later entries go on.
int Process(Archive& archive, Progress& progress, Extractor* extractor, kuv::acetool::Password& password,
            const char* archivePath) {
    int exitCode = Success;
    unsigned count = 0, failed = 0;
    std::string lastMessage;
    EntryInfo entry;
    Result result;
    while ((result = archive.ReadHeader(entry)).ok()) {
        password.Supply(archive, entry, archivePath);
        progress.Begin(entry);
        const Result done = extractor ? extractor->Extract(archive) : archive.Test();
        progress.End();
        ++count;
        if (done.ok()) {
            if (extractor)
                std::printf("extracted %s\n",
                            extractor->lastPath().empty() ? "." : extractor->lastPath().c_str());
            else
                std::printf("ok %s\n", entry.name.c_str());
            continue;
        }
        ++failed;
        Report(done);
        lastMessage = done.message;
        if (exitCode == Success) exitCode = ExitCodeFor(done.code);
    }
    if (extractor) extractor->Finish();
    // An error that ends the archive was usually reported with the entry it struck.
    if (result.code != ErrorCode::EndOfArchive && result.message != lastMessage) Report(result);
    if (result.code != ErrorCode::EndOfArchive && exitCode == Success) exitCode = ExitCodeFor(result.code);
    std::printf("%u entries, %u failed\n", count, failed);
    return exitCode;
}

int Usage() {
    std::fprintf(stderr, "usage: acetool l|t ARCHIVE | acetool x ARCHIVE [DEST] | acetool c ARCHIVE [options] FILES...\n");
    return BadUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "c") {
        const Result created = kuv::acetool::Create(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
        if (!created.ok()) Report(created);
        return ExitCodeFor(created.code);
    }
    kuv::acetool::Password password;
    if (const Result taken = command == "x" || command == "t" ? password.TakeOptions(argc, argv) : Result{};
        !taken.ok()) {
        Report(taken);
        return taken.code == ErrorCode::BadUsage ? Usage() : ExitCodeFor(taken.code);
    }
    if (!((command == "l" || command == "t") && argc == 3) && !(command == "x" && (argc == 3 || argc == 4)))
        return Usage();

    Progress progress;
    std::unique_ptr<Archive> archive;
    const Result opened = Archive::Open(argv[2], archive, &progress);
    if (!opened.ok()) {
        Report(opened);
        return ExitCodeFor(opened.code);
    }
    if (command == "l") return List(*archive);
    if (command == "t") return Process(*archive, progress, nullptr, password, argv[2]);
    std::unique_ptr<Extractor> extractor;
    const Result ready = Extractor::Open(argc == 4 ? argv[3] : ".", extractor);
    if (!ready.ok()) {
        Report(ready);
        return ExitCodeFor(ready.code);
    }
    return Process(*archive, progress, extractor.get(), password, argv[2]);
}
