/*
 * Checks each file of a release folder the way the installer will use it, collecting problems as
 * "path: problem" lines instead of stopping at the first. The three pictures are decoded in full,
 * the module is loaded through libopenmpt, and kuv.ini's installer section is read for its three
 * keys. When Archive_FileName is usable and its first volume lies in the archive folder, every
 * entry of the set is tested and the number of volumes is compared with Number_Of_Zips. A picture
 * or module that cannot be opened throws BuildError instead of becoming a finding.
 */
#include "ReleaseCheck.h"

#include "PackageBuilder.h"
#include "ace/Archive.h"
#include "core/IniFile.h"
#include "core/VolumeTotal.h"
#include "toolkit/canvas/JPEGImage.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.h>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

using Findings = std::vector<std::string>;

constexpr std::array<const char*, 3> Pictures = {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"};
constexpr const char* Module = "kuv.xm";
constexpr const char* Configuration = "kuv.ini";
constexpr const char* Section = "KUV_INSTALLER";

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BuildError("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

std::string Finding(const fs::path& file, const std::string& problem) {
    return file.string() + ": " + problem;
}

// The slides decode their pictures whole at their stored size, so the check does the same.
void CheckPicture(const fs::path& path, Findings& findings) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    // An empty file is reported here and never handed to the decoder.
    if (bytes.empty()) {
        findings.push_back(Finding(path, "is empty (0 bytes)"));
        return;
    }
    toolkit::TJPEGImage picture;
    try {
        picture.LoadFromBytes(bytes);
        picture.DIBNeeded();
    } catch (const toolkit::EInvalidGraphic& error) {
        findings.push_back(Finding(path, std::string("does not decode: ") + error.what()));
        return;
    }
    // libjpeg warns, and goes on, where data is cut short or corrupt.
    if (const int warnings = picture.WarningCount(); warnings > 0)
        findings.push_back(Finding(path, "decodes only with " + std::to_string(warnings) +
                                             (warnings == 1 ? " warning" : " warnings") +
                                             " (data cut short or corrupt)"));
}

void CheckModule(const fs::path& path, Findings& findings) {
    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    int error = 0;
    const char* message = nullptr;
    // Logging is silenced and the error callback ignores errors, so failure details arrive only
    // through error and message.
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, &message, nullptr);
    // Loading is the whole check; the module is released at once.
    if (module != nullptr) {
        openmpt_module_destroy(module);
    } else {
        // Prefers libopenmpt's own message. It falls back to the text for the error code when the
        // message is null or empty.
        std::string reason = message != nullptr && *message != '\0' ? message : openmpt_error_string(error);
        findings.push_back(Finding(path, "libopenmpt cannot load it: " + reason));
    }
    // Freed on both paths, after reason has taken its own copy.
    openmpt_free_string(message);
}

// The value of key in the installer's section, or nothing when the key is absent.
std::optional<std::string> ReadKey(const core::IniFile& configuration, const char* key) {
    // Values never hold a line end, so this fallback cannot be mistaken for one.
    constexpr std::string_view Absent = "\n";
    std::string value = configuration.ReadString(Section, key, Absent);
    // A key present with an empty value yields an empty string, not nullopt, so CheckRelease can
    // tell an empty key from an absent one.
    if (value == Absent) return std::nullopt;
    return value;
}

// Tests every entry, which reads every volume of the set, then compares the volumes read with
// the number the installer's total gauge divides by.
void CheckArchive(const fs::path& firstVolume, std::optional<std::int32_t> volumeTotal, ReleaseCheck& check) {
    Findings& findings = check.findings;
    using namespace kuv::ace;
    std::unique_ptr<Archive> archive;
    // An archive that cannot be opened is reported against the first volume, and nothing more is
    // tested.
    Result result = Archive::Open(firstVolume.string(), archive);
    if (!result.Ok()) {
        findings.push_back(Finding(firstVolume, result.message));
        return;
    }
    EntryInfo entry;
    // Reads each header and tests that entry in turn. The loop ends at the first result that is
    // not Ok, which at the normal end is EndOfArchive.
    while ((result = archive->ReadHeader(entry)).Ok() && (result = archive->Test()).Ok()) {
    }
    if (result.code != ErrorCode::EndOfArchive) {
        // Any other stop is reported against the volume being read when it happened.
        findings.push_back(Finding(archive->VolumePath(), result.message));
        return;
    }
    // The index of the volume where reading ended, plus one.
    const unsigned volumes = archive->VolumeIndex() + 1;
    check.archiveNote = firstVolume.string() + ": every entry of its " + std::to_string(volumes) + " volume" +
                        (volumes == 1 ? "" : "s") + " tested";
    // Compared only when Number_Of_Zips parsed. For example, a set of 3 volumes with
    // Number_Of_Zips 4 gives a finding.
    if (volumeTotal && volumes != static_cast<unsigned>(*volumeTotal))
        findings.push_back(Finding(
            firstVolume, "the set has " + std::to_string(volumes) + " volume" + (volumes == 1 ? "" : "s") +
                             ", but kuv.ini's Number_Of_Zips is " + std::to_string(*volumeTotal)));
}

} // namespace

ReleaseCheck CheckRelease(const fs::path& releaseFolder, const fs::path& archiveFolder) {
    ReleaseCheck check;
    Findings& findings = check.findings;
    for (const char* picture : Pictures) CheckPicture(releaseFolder / picture, findings);
    CheckModule(releaseFolder / Module, findings);

    const fs::path configurationPath = releaseFolder / Configuration;
    const core::IniFile configuration = core::IniFile::Load(configurationPath.string());
    const std::optional<std::string> archiveFileName = ReadKey(configuration, "Archive_FileName");
    const std::optional<std::string> installDirectory = ReadKey(configuration, "Install_Directory");
    const std::optional<std::string> numberOfZips = ReadKey(configuration, "Number_Of_Zips");
    // Each absent key adds its own finding, so all three can be listed at once.
    for (const auto& [key, value] :
         {std::pair{"Archive_FileName", &archiveFileName}, std::pair{"Install_Directory", &installDirectory},
          std::pair{"Number_Of_Zips", &numberOfZips}})
        if (!*value)
            findings.push_back(
                Finding(configurationPath, std::string("no ") + key + " in [" + Section + "]"));
    if (archiveFileName && archiveFileName->empty())
        findings.push_back(Finding(configurationPath, "Archive_FileName is empty"));
    std::optional<std::int32_t> volumeTotal;
    if (numberOfZips) {
        // An unparsable value leaves volumeTotal empty, which later skips the volume comparison.
        volumeTotal = core::VolumeTotal(*numberOfZips);
        if (!volumeTotal)
            findings.push_back(Finding(configurationPath, "Number_Of_Zips is \"" + *numberOfZips +
                                                              "\", not a whole number of at least 1"));
    }

    // Looked for only when the name is present and non-empty. A missing archive sets only the
    // note, which adds no finding and so does not stop main from writing.
    if (archiveFileName && !archiveFileName->empty()) {
        const fs::path firstVolume = archiveFolder / *archiveFileName;
        if (fs::is_regular_file(firstVolume))
            CheckArchive(firstVolume, volumeTotal, check);
        else
            check.archiveNote = firstVolume.string() + " is not there: its volumes were not tested";
    }
    return check;
}
