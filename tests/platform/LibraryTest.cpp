/*
 * Stages the sample shared library, embedded as a "DLL" resource, into a fresh .TMP file and loads
 * it through the platform Library wrapper. It then checks lookup by symbol name, unloading, and
 * the error text for missing or damaged files. Off Windows it also checks loading from a memory
 * copy and from a folder mounted noexec. CallAnswer turns a failed lookup into -1, so a missing
 * symbol fails the comparison with 42 instead of crashing.
 */
#include "platform/Library.h"

#include "support/ScratchDirectory.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/TempFile.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

using AnswerFunction = int (*)();

// Writes the embedded sample library to a fresh .TMP file in directory, as start-up stages it.
std::string StageSample(const std::string& directory) {
    auto bytes = platform::FindResource("DLL", "SAMPLE");
    if (!bytes) throw std::runtime_error("sample library not embedded");
    std::string path = platform::CreateTempFile(directory, "ace");
    platform::WriteWholeFile(path, *bytes);
    return path;
}

int CallAnswer(const platform::Library& library) {
    auto answer = reinterpret_cast<AnswerFunction>(library.Resolve("SampleAnswer"));
    return answer != nullptr ? answer() : -1;
}

TEST(Library, LoadsStagedFileResolvesByNameAndUnloads) {
    ScratchDirectory dir;
    std::string path = StageSample(dir.Slashed());
    std::string error;
    auto library = platform::Library::Load(path, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(CallAnswer(*library), 42);
    EXPECT_EQ(library->Resolve("NoSuchExport"), nullptr);
    library->Unload();
    EXPECT_FALSE(library->IsLoaded());
    // After Unload, Resolve gives null instead of an address into the unloaded library.
    EXPECT_EQ(library->Resolve("SampleAnswer"), nullptr);
}

#ifndef _WIN32
TEST(Library, LoadsFromMemoryCopy) {
    ScratchDirectory dir;
    std::string path = StageSample(dir.Slashed());
    std::string error;
    auto library = platform::Library::LoadFromMemoryCopy(path, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(CallAnswer(*library), 42);
}

#endif

TEST(Library, RefusesMissingAndDamagedFiles) {
    ScratchDirectory dir;
    std::string error;
    EXPECT_FALSE(platform::Library::Load(dir.Slashed() + "absent.TMP", &error));
#ifndef _WIN32
    // Only off Windows is the loader's message checked to name the file it could not open.
    EXPECT_NE(error.find("absent.TMP"), std::string::npos) << error;
#endif
    EXPECT_FALSE(error.empty());

    std::string damaged = platform::CreateTempFile(dir.Slashed(), "ace");
    const char text[] = "this is not a shared library";
    platform::WriteWholeFile(damaged, std::as_bytes(std::span(text)));
    error.clear();
    EXPECT_FALSE(platform::Library::Load(damaged, &error));
    EXPECT_FALSE(error.empty());
}

#ifndef _WIN32
// Unmounts the scratch tmpfs at the end of the test.
class Mount {
public:
    // MS_NOEXEC forbids executing files on this mount; the test then shows the loader still runs
    // the staged library from it. A mount result of 0 is what marks success.
    Mount(const std::string& where, const char* options)
        : where_(where), mounted_(::mount("tmpfs", where.c_str(), "tmpfs", MS_NOEXEC, options) == 0) {}
    ~Mount() {
        // MNT_DETACH detaches the mount even while something under it is still in use.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    std::string where_;
    bool mounted_;
};

TEST(Library, LoadsFromNoexecTempDirectory) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a noexec tmpfs needs root; test skipped";
    ScratchDirectory dir;
    Mount noexec(dir.Path().string(), "size=8m");
    if (!noexec.Mounted()) GTEST_SKIP() << "cannot mount tmpfs here; test skipped";
    std::string path = StageSample(dir.Slashed());
    std::string error;
    auto library = platform::Library::Load(path, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(CallAnswer(*library), 42);
}
#endif

} // namespace
