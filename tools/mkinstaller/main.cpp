// mkinstaller [--force] RELEASE-FOLDER BASE-EXECUTABLE OUTPUT
// Checks the release (ReleaseCheck.h), packs the release folder's kuv.ini, KUV1.jpg, KUV2.jpg,
// KUV3.jpg and kuv.xm into the setup package, appends it to a copy of the built installer and sets
// the installer's package location. A release with findings is refused unless --force is given.
#include "PackageBuilder.h"
#include "ReleaseCheck.h"

#include "core/PackageLocation.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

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
    bool force = false;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--force")
            force = true;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != 3) {
        std::cerr << "usage: mkinstaller [--force] RELEASE-FOLDER BASE-EXECUTABLE OUTPUT\n"
                     "  RELEASE-FOLDER holds kuv.ini, KUV1.jpg, KUV2.jpg, KUV3.jpg and kuv.xm\n"
                     "  --force writes the installer even when the release check has findings\n";
        return 2;
    }
    const fs::path &release = paths[0], &base = paths[1], &output = paths[2];
    try {
        if (!fs::is_regular_file(base)) throw BuildError("missing file: " + base.string());
        CheckReleaseFolder(release);
        // Checked before reading, so that a wrong file of any size is refused at once.
        const auto baseSize = fs::file_size(base);
        if (baseSize > core::MaxPackageNumber)
            throw BuildError("the base executable is " + std::to_string(baseSize) +
                             " bytes; the package offset has seven digits, so at most 9999999 bytes fit");

        // Every finding is listed; the refusals above and below stand even with --force.
        const ReleaseCheck check = CheckRelease(release, output.parent_path());
        for (const std::string& finding : check.findings) std::cerr << finding << "\n";
        if (!check.archiveNote.empty()) std::cout << check.archiveNote << "\n";

        std::vector<std::uint8_t> baseBytes(baseSize);
        std::ifstream baseFile(base, std::ios::binary);
        if (!baseFile.read(reinterpret_cast<char*>(baseBytes.data()), static_cast<std::streamsize>(baseSize)))
            throw BuildError("cannot read " + base.string());
        std::vector<std::uint8_t> package = BuildSetupPackage(release);
        std::vector<std::uint8_t> installer = AppendPackage(std::move(baseBytes), package);
        const std::size_t findings = check.findings.size();
        const std::string counted = std::to_string(findings) + (findings == 1 ? " finding" : " findings");
        if (findings > 0 && !force) {
            std::cerr << "mkinstaller: " << counted << "; nothing written (--force writes it anyway)\n";
            return 1;
        }
        if (findings > 0) std::cerr << "mkinstaller: " << counted << "; written anyway (--force)\n";
        WriteInstaller(output, installer);
        std::cout << output.string() << ": " << installer.size() << " bytes, package of " << package.size()
                  << " bytes at offset " << installer.size() - package.size() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "mkinstaller: " << e.what() << "\n";
        return 1;
    }
}
