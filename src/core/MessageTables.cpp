/*
 * Maps the engine's result codes to the texts the installer shows. Each table is a switch whose
 * default yields no text, so a code without a case shows nothing to the user. Only the open table
 * takes the archive path, which it splices into its texts unchanged. The extraction-result table
 * shares a few failure rows with the process table and adds the single success text.
 */
#include "core/MessageTables.h"

#include "interfaces/UnACE.h"

namespace core {

std::optional<std::string> OpenErrorText(std::int32_t code, const std::string& archivePath) {
    switch (code) {
    case ACE_OPEN_NO_MEMORY: return "Not enough memory";
    // The path goes in exactly as the caller passed it, so a missing "a.ace" reads "File a.ace not
    // found".
    case ACE_OPEN_NOT_FOUND: return "File " + archivePath + " not found";
    case ACE_OPEN_CANNOT_OPEN: return "Cannot open " + archivePath;
    case ACE_OPEN_CANNOT_READ: return "Cannot read " + archivePath;
    case ACE_OPEN_HEADER_BROKEN: return "Archive " + archivePath + " has header broken";
    case ACE_OPEN_NOT_ACE: return archivePath + " is not ACE archive";
    case ACE_OPEN_WRONG_CONSTANT: return "Wrong constant";
    default: return std::nullopt;
    }
}

std::optional<std::string> ProcessErrorText(std::int32_t code) {
    switch (code) {
    case ACE_PROCESS_DISK_FULL: return "Write error: disk is full";
    case ACE_PROCESS_OPEN_ERROR: return "Open file error";
    case ACE_PROCESS_READ_ERROR: return "Read error";
    case ACE_PROCESS_WRITE_ERROR: return "Write error";
    case ACE_PROCESS_CRC_ERROR: return "CRC error";
    case ACE_PROCESS_NOT_OVERWRITTEN: return "Write error: Cannot Overwrite Existing File";
    case ACE_PROCESS_INVALID_HANDLE: return "Invalid handle";
    case ACE_PROCESS_WRONG_CONSTANT: return "Wrong constant";
    case ACE_PROCESS_ENCRYPTED: return "Sorry this File Is Encrypted";
    case ACE_PROCESS_NOT_ACE: return "Arghh Shit This Aint An ACE File!";
    case ACE_PROCESS_CANCELLED: return "Cancelled";
    default: return std::nullopt;
    }
}

// Codes such as disk full or cancelled have no row here, so they yield no text from this table
// even though ProcessErrorText has one for them.
std::optional<std::string> ExtractionResultText(std::int32_t code) {
    switch (code) {
    case ACE_PROCESS_OPEN_ERROR: return "Open file error";
    case ACE_PROCESS_READ_ERROR: return "Read error";
    case ACE_PROCESS_CRC_ERROR: return "CRC error";
    case ACE_END_OF_ARCHIVE: return "Extraction successful\r\rRemember, if you like this release please buy it!";
    case ACE_PROCESS_INVALID_HANDLE: return "Invalid handle";
    default: return std::nullopt;
    }
}

// This is the same code that selects the success text in ExtractionResultText.
bool ExtractionSucceeded(std::int32_t code) { return code == ACE_END_OF_ARCHIVE; }

std::string MissingVolumeText(const std::string& volumePath) {
    // The '\r' breaks the box into two lines, and the console front end turns it into a newline.
    return "Can't find file " + volumePath + ".\rProcess stopped...";
}

} // namespace core
