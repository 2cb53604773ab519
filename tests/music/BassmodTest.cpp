// The music library loaded by path and driven through its C entry points, with SDL's disk audio
// driver capturing what it plays.
#include "interfaces/Bassmod.h"

#include "XmModule.h"
#include "XmWriter.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t Rate = 44100;
constexpr int Channels = 2;
constexpr std::uintmax_t FrameBytes = Channels * sizeof(int16_t);
constexpr uint32_t PlayFlags = BASSMOD_MUSIC_RAMP | BASSMOD_MUSIC_LOOP;

// One looped sine note held through a single 16-row pattern: 16 rows of 0.12 s, so the module
// lasts 1.92 s and would fall silent after that unless it loops.
constexpr double ModuleSeconds = 1.92;

xm::Module HeldToneModule() {
    xm::Sample sine;
    sine.name = "sine";
    for (int i = 0; i < 256; ++i)
        sine.pcm.push_back(static_cast<int16_t>(20000 * std::sin(i * 2 * std::numbers::pi / 128)));
    sine.loop = xm::SampleLoop::Forward;
    sine.loopLength = static_cast<uint32_t>(sine.pcm.size());
    xm::Instrument instrument;
    instrument.name = "tone";
    instrument.samples.push_back(sine);
    xm::Module module;
    module.name = "held tone";
    module.channels = 2;
    module.patterns.emplace_back(16, module.channels);
    module.patterns[0].At(0, 0) = {xm::Note(0, 4), 1, xm::SetVolume(64), 0, 0};
    module.orders = {0};
    module.instruments.push_back(instrument);
    return module;
}

class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() { Unload(); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    void Unload() {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
    }
    template <class Function> Function Resolve(const char* name) const {
        return reinterpret_cast<Function>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

// The six entry points, resolved by name as the installer resolves them.
struct MusicCalls {
    MusicCalls() = default;
    explicit MusicCalls(const LoadedLibrary& library)
        : Init(library.Resolve<TBassmodInit>(BASSMOD_INIT_NAME)),
          MusicLoad(library.Resolve<TBassmodMusicLoad>(BASSMOD_MUSICLOAD_NAME)),
          MusicPlay(library.Resolve<TBassmodMusicPlay>(BASSMOD_MUSICPLAY_NAME)),
          MusicStop(library.Resolve<TBassmodMusicStop>(BASSMOD_MUSICSTOP_NAME)),
          MusicFree(library.Resolve<TBassmodMusicFree>(BASSMOD_MUSICFREE_NAME)),
          Free(library.Resolve<TBassmodFree>(BASSMOD_FREE_NAME)) {}
    bool Complete() const { return Init && MusicLoad && MusicPlay && MusicStop && MusicFree && Free; }

    TBassmodInit Init = nullptr;
    TBassmodMusicLoad MusicLoad = nullptr;
    TBassmodMusicPlay MusicPlay = nullptr;
    TBassmodMusicStop MusicStop = nullptr;
    TBassmodMusicFree MusicFree = nullptr;
    TBassmodFree Free = nullptr;
};

// Whether the library's SDL holds its audio subsystem. The test sees it only where the library
// uses the system's shared SDL, as the test does; a library with SDL linked in (the shipped
// builds) keeps that to itself, and the answer is empty.
std::optional<bool> LibraryHoldsAudio() {
#ifdef KUV_MUSIC_CARRIES_SDL
    return std::nullopt;
#else
    return SDL_WasInit(SDL_INIT_AUDIO) != 0;
#endif
}

class MusicLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kuv-music-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        capture_ = dir_ / "capture.raw";
        module_ = dir_ / "held.xm";
        xm::WriteXmFile(HeldToneModule(), module_);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        // Staged the way the installer stages it: a copy under a temporary name, not executable.
        const fs::path staged = dir_ / "bas1F.TMP";
        fs::copy_file(KUV_MUSIC_LIBRARY, staged);
        fs::permissions(staged, fs::perms::owner_read | fs::perms::owner_write);
        library_ = std::make_unique<LoadedLibrary>(staged.c_str());
        ASSERT_TRUE(library_->Loaded()) << dlerror();
        calls_ = MusicCalls(*library_);
        ASSERT_TRUE(calls_.Complete());
    }
    void TearDown() override {
        if (library_) library_->Unload();
        fs::remove_all(dir_);
    }

    std::uintmax_t CaptureBytes() const {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(capture_, error);
        return error ? 0 : size;
    }
    // Waits until the capture holds at least this many bytes; false after a generous while.
    bool WaitForCapture(std::uintmax_t bytes) const {
        for (int attempt = 0; attempt < 3000; ++attempt) {
            if (CaptureBytes() >= bytes) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    std::vector<int16_t> ReadCapture() const {
        std::ifstream file(capture_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
        return samples;
    }
    // Whether the capture keeps its size: a closed device writes nothing more.
    bool CaptureStopsGrowing() const {
        const std::uintmax_t before = CaptureBytes();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return CaptureBytes() == before;
    }
    void StartModule(const fs::path& path, uint32_t flags) {
        ASSERT_TRUE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
        ASSERT_TRUE(calls_.MusicLoad(0, path.c_str(), 0, 0, flags));
        ASSERT_TRUE(calls_.MusicPlay());
    }

    fs::path dir_;
    fs::path capture_;
    fs::path module_;
    std::unique_ptr<LoadedLibrary> library_;
    MusicCalls calls_;
};

constexpr std::size_t ModuleFrames = static_cast<std::size_t>(ModuleSeconds * Rate);
constexpr int16_t Audible = 1000;

std::size_t FirstAudibleFrame(const std::vector<int16_t>& samples) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > Audible) return i / Channels;
    }
    return samples.size() / Channels;
}

double Rms(const std::vector<int16_t>& samples, std::size_t firstFrame, std::size_t frames) {
    double sum = 0;
    for (std::size_t i = firstFrame * Channels; i < (firstFrame + frames) * Channels; ++i) {
        const double value = samples.at(i);
        sum += value * value;
    }
    return std::sqrt(sum / static_cast<double>(frames * Channels));
}

struct LoopCase {
    const char* name;
    uint32_t flags;
    bool soundAfterEnd;
};

class LoopTest : public MusicLibraryTest, public testing::WithParamInterface<LoopCase> {};

// Plays for three module lengths, then looks at the middle of the first pass and of the
// second: with the loop flag the tone goes on, without it the output falls silent at the end.
TEST_P(LoopTest, OutputPastTheModuleLengthFollowsTheLoopFlag) {
    StartModule(module_, GetParam().flags);
    ASSERT_TRUE(WaitForCapture(FrameBytes * ModuleFrames * 3));
    EXPECT_TRUE(calls_.MusicStop());
    const std::vector<int16_t> samples = ReadCapture();
    const std::size_t start = FirstAudibleFrame(samples);
    ASSERT_LT(start, ModuleFrames / 2) << "the music starts late or not at all";
    EXPECT_GT(Rms(samples, start + ModuleFrames / 5, ModuleFrames * 3 / 5), Audible);
    const double afterEnd = Rms(samples, start + ModuleFrames * 6 / 5, ModuleFrames * 3 / 5);
    if (GetParam().soundAfterEnd) {
        EXPECT_GT(afterEnd, Audible);
    } else {
        EXPECT_EQ(afterEnd, 0.0);
    }
    calls_.MusicFree();
    calls_.Free();
}

INSTANTIATE_TEST_SUITE_P(Flags, LoopTest,
                         testing::Values(LoopCase{"RampAndLoop", PlayFlags, true},
                                         LoopCase{"RampOnly", BASSMOD_MUSIC_RAMP, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicLibraryTest, StopClosesTheDeviceAndPlayOpensItAgain) {
    StartModule(module_, PlayFlags);
    ASSERT_TRUE(WaitForCapture(1));
    EXPECT_TRUE(calls_.MusicStop());
    EXPECT_TRUE(CaptureStopsGrowing());
    EXPECT_FALSE(calls_.MusicStop()) << "nothing left to stop";

    fs::remove(capture_);
    ASSERT_TRUE(calls_.MusicPlay());
    ASSERT_TRUE(WaitForCapture(FrameBytes * Rate));
    calls_.MusicFree();
    EXPECT_TRUE(CaptureStopsGrowing());
    const std::vector<int16_t> samples = ReadCapture();
    EXPECT_LT(FirstAudibleFrame(samples), samples.size() / Channels) << "the replay is silent";
    EXPECT_FALSE(calls_.MusicPlay()) << "the module was freed";
    EXPECT_NE(LibraryHoldsAudio(), true) << "freeing the music gives back SDL's audio";
    calls_.Free();
}

// The installer never calls BASSMOD_Free: it stops and frees the music, then unloads the library,
// which leaves nothing of SDL's audio held.
TEST_F(MusicLibraryTest, TheCloseSequenceLeavesNoAudioHeld) {
    StartModule(module_, PlayFlags);
    ASSERT_TRUE(WaitForCapture(FrameBytes * Rate));
    ASSERT_NE(LibraryHoldsAudio(), false);
    calls_.MusicStop();
    calls_.MusicFree();
    library_->Unload();
    EXPECT_NE(LibraryHoldsAudio(), true);
    EXPECT_TRUE(CaptureStopsGrowing());
}

// Unloading runs under the loader's lock, so it only closes the device: the music stops.
TEST_F(MusicLibraryTest, UnloadingWhilePlayingClosesTheDevice) {
    StartModule(module_, PlayFlags);
    ASSERT_TRUE(WaitForCapture(FrameBytes * Rate));
    library_->Unload();
    EXPECT_TRUE(CaptureStopsGrowing());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(MusicLibraryTest, LoadsAModuleFromMemoryAtAnOffset) {
    std::ifstream file(module_, std::ios::binary);
    std::vector<char> bytes(16, 'x');
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    ASSERT_TRUE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    EXPECT_TRUE(calls_.MusicLoad(1, bytes.data(), 16, static_cast<uint32_t>(bytes.size() - 16), PlayFlags));
    EXPECT_FALSE(calls_.MusicLoad(1, bytes.data(), 0, static_cast<uint32_t>(bytes.size()), PlayFlags));
    calls_.Free();
}

struct BadModuleCase {
    const char* name;
    // Makes the file to load in the folder given and returns its path.
    fs::path (*make)(const fs::path& dir, const fs::path& goodModule);
    uint32_t offset;
    uint32_t length;
};

class BadModuleTest : public MusicLibraryTest, public testing::WithParamInterface<BadModuleCase> {};

// A module that cannot be read fails its load and its play; no device opens and nothing breaks.
TEST_P(BadModuleTest, LoadAndPlayFailQuietly) {
    const fs::path path = GetParam().make(dir_, module_);
    ASSERT_TRUE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    EXPECT_FALSE(calls_.MusicLoad(0, path.c_str(), GetParam().offset, GetParam().length, PlayFlags));
    EXPECT_FALSE(calls_.MusicPlay());
    calls_.MusicStop();
    calls_.MusicFree();
    EXPECT_FALSE(fs::exists(capture_)) << "no device is opened without a module";
    calls_.Free();
}

fs::path WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

fs::path Truncated(const fs::path& dir, const fs::path& good) {
    std::ifstream file(good, std::ios::binary);
    std::string head(40, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    return WriteText(dir / "truncated.xm", head);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadModuleTest,
    testing::Values(
        BadModuleCase{"Missing", [](const fs::path& dir, const fs::path&) { return dir / "absent.xm"; }, 0,
                      0},
        BadModuleCase{"Directory", [](const fs::path& dir, const fs::path&) { return dir; }, 0, 0},
        BadModuleCase{"Empty",
                      [](const fs::path& dir, const fs::path&) { return WriteText(dir / "e.xm", ""); }, 0, 0},
        BadModuleCase{
            "NotAModule",
            [](const fs::path& dir, const fs::path&) { return WriteText(dir / "t.xm", "[KUV]\r\n"); }, 0, 0},
        BadModuleCase{"Truncated", Truncated, 0, 0},
        BadModuleCase{"OffsetPastTheEnd", [](const fs::path&, const fs::path& good) { return good; },
                      1u << 30, 0},
        BadModuleCase{"LengthPastTheEnd", [](const fs::path&, const fs::path& good) { return good; }, 0,
                      1u << 30}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the default device is offered, at rates the renderer supports; a second Init is refused
// until Free gives the first one back.
TEST_F(MusicLibraryTest, InitTakesTheDefaultDeviceOnce) {
    struct Case {
        int32_t device;
        uint32_t rate;
    };
    for (const Case& bad : {Case{0, Rate}, Case{1, Rate}, Case{BASSMOD_DEFAULT_DEVICE, 0},
                            Case{BASSMOD_DEFAULT_DEVICE, 7999}, Case{BASSMOD_DEFAULT_DEVICE, 192001}}) {
        EXPECT_FALSE(calls_.Init(bad.device, bad.rate, 0)) << bad.device << " at " << bad.rate;
        EXPECT_NE(LibraryHoldsAudio(), true);
    }
    ASSERT_TRUE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    EXPECT_FALSE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    calls_.Free();
    EXPECT_NE(LibraryHoldsAudio(), true);
    EXPECT_TRUE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    calls_.Free();
}

TEST_F(MusicLibraryTest, WithoutAnAudioDeviceEveryCallFailsQuietly) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(calls_.Init(BASSMOD_DEFAULT_DEVICE, Rate, 0));
    EXPECT_NE(LibraryHoldsAudio(), true);
    EXPECT_FALSE(calls_.MusicLoad(0, module_.c_str(), 0, 0, PlayFlags));
    EXPECT_FALSE(calls_.MusicPlay());
    EXPECT_FALSE(calls_.MusicStop());
    calls_.MusicFree();
    calls_.Free();
    EXPECT_FALSE(fs::exists(capture_));
}

} // namespace
