#pragma once

#include "interfaces/UnACE.h"
#include "platform/Library.h"

#include <optional>
#include <string>

namespace core {

// The four engine entry points the installer calls.
struct AceEntryPoints {
    TACEOpenArchive OpenArchive = nullptr;
    TACECloseArchive CloseArchive = nullptr;
    TACEReadHeader ReadHeader = nullptr;
    TACEProcessFile ProcessFile = nullptr;
};

// The archive engine loaded at run time from a file (the staged copy of the carried library), its
// entry points resolved by name.
class AceEngineLibrary {
public:
    // Loads the library at path and resolves "ACEOpenArchive", "ACECloseArchive", "ACEReadHeader" and
    // "ACEProcessFile", in this order. Empty when it does not load or lacks one of them (a library
    // without them cannot be called safely); error, when given, then says why.
    static std::optional<AceEngineLibrary> Load(const std::string& path, std::string* error = nullptr);

    const AceEntryPoints& EntryPoints() const { return entryPoints_; }

    // Forgets the entry points, then unloads the library. Never while a run is inside the engine.
    void Unload();
    bool IsLoaded() const { return library_.IsLoaded(); }

private:
    AceEngineLibrary(platform::Library library, AceEntryPoints entryPoints)
        : library_(std::move(library)), entryPoints_(entryPoints) {}

    platform::Library library_;
    AceEntryPoints entryPoints_;
};

} // namespace core
