#pragma once

#include "core/AceEngineLibrary.h"
#include "core/ResourceStaging.h"
#include "support/ScratchDirectory.h"
#include "platform/Library.h"

#include <optional>
#include <stdexcept>
#include <string>

// The engine loaded the way the installer loads it: the ENGINE/UNACE resource linked into this test
// program is written to a fresh temporary file, which is loaded and its entry points resolved by name.
class StagedEngine {
public:
    StagedEngine() {
        path_ = core::StageResource(directory_.Slashed(), "ace", "ENGINE", "UNACE");
        std::string error;
        engine_ = core::AceEngineLibrary::Load(path_, &error);
        if (!engine_) throw std::runtime_error("engine does not load: " + error);
        // ACESetPassword is not one the installer resolves; tests reach it directly.
        library_ = platform::Library::Load(path_, &error);
        if (!library_) throw std::runtime_error("engine does not load: " + error);
        setPassword_ = reinterpret_cast<TACESetPassword>(library_->Resolve("ACESetPassword"));
    }

    const core::AceEntryPoints& Api() const { return engine_->EntryPoints(); }
    TACESetPassword SetPassword() const { return setPassword_; }
    const std::string& Path() const { return path_; }

private:
    ScratchDirectory directory_;
    std::string path_;
    std::optional<core::AceEngineLibrary> engine_;
    std::optional<platform::Library> library_;
    TACESetPassword setPassword_ = nullptr;
};
