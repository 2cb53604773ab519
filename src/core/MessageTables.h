#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace core {

// The texts shown for engine codes. Empty for a code without a row: nothing is shown for it.

// A failed open of archivePath (the path as the caller gave it).
std::optional<std::string> OpenErrorText(std::int32_t code, const std::string& archivePath);
// A failed entry.
std::optional<std::string> ProcessErrorText(std::int32_t code);
// The code that ended the loop over the entries' headers. Only a success is shown as information.
std::optional<std::string> ExtractionResultText(std::int32_t code);
// True when that code says the loop reached the end of the archive: every entry was handled.
bool ExtractionSucceeded(std::int32_t code);

// The box shown when the engine cannot find the next volume.
std::string MissingVolumeText(const std::string& volumePath);

inline const std::string ErrorCaption = "Error";
inline const std::string SuccessCaption = "Extraction successful";

} // namespace core
