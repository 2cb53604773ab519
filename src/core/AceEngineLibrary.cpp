/*
 * Loads the engine library and fills an AceEntryPoints with its four functions, each resolved by
 * exported name; Unload clears them before releasing the library.
 */
#include "core/AceEngineLibrary.h"

namespace core {

namespace {

template <typename Function>
bool ResolveInto(const platform::Library& library, const char* name, Function& into, std::string* error) {
    // The symbol address is cast to the entry point's own function-pointer type.
    into = reinterpret_cast<Function>(library.Resolve(name));
    if (into == nullptr && error != nullptr) *error = std::string("the engine does not export ") + name;
    return into != nullptr;
}

} // namespace

std::optional<AceEngineLibrary> AceEngineLibrary::Load(const std::string& path, std::string* error) {
    auto library = platform::Library::Load(path, error);
    if (!library) return std::nullopt;
    AceEntryPoints entryPoints;
    // The || chain stops at the first missing name, so error names that one.
    if (!ResolveInto(*library, "ACEOpenArchive", entryPoints.OpenArchive, error) ||
        !ResolveInto(*library, "ACECloseArchive", entryPoints.CloseArchive, error) ||
        !ResolveInto(*library, "ACEReadHeader", entryPoints.ReadHeader, error) ||
        !ResolveInto(*library, "ACEProcessFile", entryPoints.ProcessFile, error))
        return std::nullopt;
    return AceEngineLibrary(std::move(*library), entryPoints);
}

void AceEngineLibrary::Unload() {
    // Cleared first so no pointer into the unloaded library is left to call.
    entryPoints_ = {};
    library_.Unload();
}

} // namespace core
