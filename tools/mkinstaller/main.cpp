// mkinstaller RELEASE-FOLDER BASE-EXECUTABLE OUTPUT
// Packs the release folder's kuv.ini, KUV1.jpg, KUV2.jpg, KUV3.jpg and kuv.xm into the setup
// package, appends it to a copy of the built installer and sets the installer's package location.
#include "PackageBuilder.h"

#include "core/PackageLocation.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace {

void WriteInstaller(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) throw BuildError("cannot write " + path.string());
    }
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: mkinstaller RELEASE-FOLDER BASE-EXECUTABLE OUTPUT\n"
                     "  RELEASE-FOLDER holds kuv.ini, KUV1.jpg, KUV2.jpg, KUV3.jpg and kuv.xm\n";
        return 2;
    }
    const fs::path release = argv[1], base = argv[2], output = argv[3];
    try {
        if (!fs::is_regular_file(base)) throw BuildError("missing file: " + base.string());
        CheckReleaseFolder(release);
        // Checked before reading, so that a wrong file of any size is refused at once.
        const auto baseSize = fs::file_size(base);
        if (baseSize > core::MaxPackageNumber)
            throw BuildError("the base executable is " + std::to_string(baseSize) +
                             " bytes; the package offset has seven digits, so at most 9999999 bytes fit");
        std::vector<std::uint8_t> baseBytes(baseSize);
        std::ifstream baseFile(base, std::ios::binary);
        if (!baseFile.read(reinterpret_cast<char*>(baseBytes.data()), static_cast<std::streamsize>(baseSize)))
            throw BuildError("cannot read " + base.string());
        std::vector<std::uint8_t> package = BuildSetupPackage(release);
        std::vector<std::uint8_t> installer = AppendPackage(std::move(baseBytes), package);
        WriteInstaller(output, installer);
        std::cout << output.string() << ": " << installer.size() << " bytes, package of " << package.size()
                  << " bytes at offset " << installer.size() - package.size() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "mkinstaller: " << e.what() << "\n";
        return 1;
    }
}
