// What the checks before the first byte cost on a release of 500 MB in 44 volumes (26 entries, as the
// demo release has), made once in $TMPDIR (or /tmp) and removed at the end: reading every volume's
// headers, and the free space of the destination's file system. The volumes are in the page cache
// after they were written, as they are for an installer started beside them a second time; a cold
// first read costs the seeks to each volume's headers on top.
#include "ace-write/ArchiveWriter.h"
#include "core/ReleaseCheck.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t ReleaseBytes = 500u * 1024 * 1024;
constexpr int Entries = 26;
constexpr unsigned Volumes = 44;

class BigRelease {
public:
    BigRelease() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kuv-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        folder_ = pattern;
        kuv::ace::WriterOptions options;
        options.volumeCount = Volumes;
        options.store = [](const std::string&) { return true; }; // written fast; headers are what is read
        kuv::ace::ArchiveWriter writer(First(), options);
        std::vector<std::uint8_t> bytes(ReleaseBytes / Entries);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + (i >> 12));
        for (int i = 0; i < Entries; ++i)
            if (!writer.AddBytes("data\\part" + std::to_string(i) + ".bin", bytes).Ok())
                throw std::runtime_error("cannot write the release");
        if (!writer.Finish().Ok()) throw std::runtime_error("cannot finish the release");
    }
    ~BigRelease() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string First() const { return folder_ + "/kv.ace"; }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

BigRelease& Release() {
    static BigRelease release;
    return release;
}

void BM_ScanRelease500MB44Volumes(benchmark::State& state) {
    const std::string first = Release().First();
    for (auto _ : state) {
        core::ReleaseScan scan = core::ScanRelease(first);
        if (scan.finding != core::ReleaseScan::Finding::Complete || scan.volumes.size() != Volumes) {
            const std::string error = "the release did not scan completely: " + std::to_string(scan.volumes.size()) +
                                      " volumes; " + scan.detail;
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(core::SpaceNeeded(scan.entries));
    }
    state.SetLabel("500 MB, 44 volumes, 26 entries");
}
BENCHMARK(BM_ScanRelease500MB44Volumes)->Unit(benchmark::kMillisecond);

void BM_FreeDiskSpace(benchmark::State& state) {
    const std::string folder = Release().Folder();
    for (auto _ : state) benchmark::DoNotOptimize(platform::FreeDiskSpace(folder));
}
BENCHMARK(BM_FreeDiskSpace)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
