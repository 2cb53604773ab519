/*
 * Checks how a package appended after an executable is copied out into its own file through one
 * caller-supplied buffer, with the offset and length given as seven-digit decimal texts. A read
 * past the end, a length larger than the buffer, or a file that cannot be opened or created must
 * throw a runtime_error whose message names the size or the path, and the refused copies must
 * leave both files closed. The fixture writes a noise executable, and Copy turns numbers into
 * texts with PackageNumberText before calling CopyPackageFile.
 */
#include "support/SetupPackage.h"
#include "core/PackageCopy.h"
#include "core/PackageLocation.h"
#include "support/ScratchDirectory.h"

#ifndef _WIN32
#include <dirent.h>
#endif
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace {

using core::PackageLocation;

std::vector<std::uint8_t> Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// Tells whether a call left any of the given files open. Linux counts this process's descriptors
// before and after; Windows refuses to rename a file that a handle holds without delete sharing,
// which is how the copy opens both files.
class OpenFileCheck {
public:
    // The descriptor baseline is taken here, so build the check after the files are written and
    // before the call under test.
    explicit OpenFileCheck(std::vector<std::string> files) : files_(std::move(files)), before_(Descriptors()) {}
    bool NoneLeftOpen() const {
#ifdef _WIN32
        for (const auto& file : files_) {
            if (!std::filesystem::exists(file)) continue;
            std::error_code error;
            std::filesystem::rename(file, file + ".aside", error);
            if (error) return false;
            std::filesystem::rename(file + ".aside", file, error);
            if (error) return false;
        }
        return true;
#else
        // The same descriptor count as at construction means the call closed everything it opened.
        return Descriptors() == before_;
#endif
    }

private:
    // Counts the entries of /proc/self/fd, including "." and ".." and the directory's own
    // descriptor. These are the same at every call, so only differences matter. On Windows the
    // count stays 0 and the rename test does the work.
    static int Descriptors() {
        int count = 0;
#ifndef _WIN32
        DIR* directory = ::opendir("/proc/self/fd");
        while (::readdir(directory) != nullptr) ++count;
        ::closedir(directory);
#endif
        return count;
    }
    std::vector<std::string> files_;
    int before_;
};

class PackageCopyTest : public testing::Test {
protected:
    ScratchDirectory work;
    std::string executable = work.Slashed() + "installer";
    std::string target = work.Slashed() + "set0.TMP";
    // Exactly the buffer's size, so that the sanitizers see any write past it.
    std::vector<std::byte> buffer = std::vector<std::byte>(core::PackageBufferSize);

    // An executable of `head` bytes with a package of `package` bytes appended.
    std::vector<std::uint8_t> WriteExecutable(std::size_t head, std::size_t package) {
        // Always seed 7. The returned bytes are those after head, which is exactly what a correct
        // copy must reproduce.
        auto bytes = Noise(head + package, 7);
        WriteFileBytes(executable, bytes);
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(head), bytes.end());
    }
    void Copy(std::uint32_t offset, std::uint32_t length) {
        core::CopyPackageFile(executable, {core::PackageNumberText(offset), core::PackageNumberText(length)}, target,
                              buffer);
    }
};

TEST_F(PackageCopyTest, PackageOfExactlyTheBufferSizeIsCopiedWhole) {
    // The package is exactly PackageBufferSize bytes, given below as 1,000,000, and the length
    // text asks for exactly that.
    auto package = WriteExecutable(4321, core::PackageBufferSize);
    Copy(4321, 1'000'000);
    EXPECT_EQ(FileText(target), std::string(package.begin(), package.end()));
}

TEST_F(PackageCopyTest, ShorterFileIsAStreamReadErrorAndBothFilesAreClosed) {
    WriteExecutable(1000, 500);
    const OpenFileCheck files({executable, target});
    // The executable holds 1,500 bytes: 1000+501 ends one byte past its end, 1501+1 starts past
    // it, and 9,999,999 is the largest seven-digit offset.
    for (auto [offset, length] : {std::pair{1000u, 501u}, {1501u, 1u}, {9'999'999u, 10u}}) {
        try {
            Copy(offset, length);
            ADD_FAILURE() << "a package past the end of the file was copied";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Stream read error");
        }
        EXPECT_TRUE(files.NoneLeftOpen()) << offset << "+" << length;
    }
}

TEST_F(PackageCopyTest, LengthOverTheBufferIsRefusedBeforeReading) {
    WriteExecutable(0, core::PackageBufferSize + 1);
    const OpenFileCheck files({executable, target});
    try {
        Copy(0, 1'000'001);
        ADD_FAILURE() << "a package larger than the buffer was copied";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The setup package of 1000001 bytes is larger than its 1000000-byte buffer");
    }
    EXPECT_TRUE(files.NoneLeftOpen());
    // The length is refused before any byte is read, so nothing reaches the target.
    EXPECT_EQ(FileText(target), "");
}

TEST_F(PackageCopyTest, OffsetInsideTheExecutableCopiesWhatLiesThere) {
    auto bytes = Noise(3000, 7);
    WriteFileBytes(executable, bytes);
    // Offset 0 lies inside the executable itself, yet the copy takes those bytes as they are.
    Copy(0, 100);
    EXPECT_EQ(FileText(target), std::string(bytes.begin(), bytes.begin() + 100));
}

TEST_F(PackageCopyTest, FileErrorsNameThePath) {
    WriteExecutable(10, 10);
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and rethrows, so EXPECT_THROW also confirms
                // the exception's type.
                core::CopyPackageFile(work.Slashed() + "absent", {"0000000", "0000001"}, target, buffer);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot open file " + work.Slashed() + "absent");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(
        {
            try {
                // The parent directory no/ does not exist, so creating the target fails.
                core::CopyPackageFile(executable, {"0000000", "0000001"}, work.Slashed() + "no/such", buffer);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), "Cannot create file " + work.Slashed() + "no/such");
                throw;
            }
        },
        std::runtime_error);
}

TEST(PackageLocation, TextsAreSevenDecimalDigits) {
    EXPECT_EQ(core::PackageNumber("0365568"), 365568u);
    EXPECT_EQ(core::PackageNumber("9999999"), 9'999'999u);
    // Exactly seven digits are required: an empty text, eight digits, a letter, a sign or a
    // leading space is refused.
    for (const char* bad : {"", "00000000", "12a4567", "-000001", " 000001"})
        EXPECT_THROW(core::PackageNumber(bad), std::runtime_error) << bad;
    EXPECT_EQ(core::PackageNumberText(71619), "0071619");
    // 10,000,000 needs eight digits, so it has no seven-digit text.
    EXPECT_THROW(core::PackageNumberText(10'000'000), std::out_of_range);
    // A build without a package appended says so with zeros.
    auto location = core::ProgramPackageLocation();
    EXPECT_EQ(location.offsetText, "0000000");
    EXPECT_EQ(location.lengthText, "0000000");
}

} // namespace
