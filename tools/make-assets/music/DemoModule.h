// The installer's demo music: a looping piece in A minor (pad chords, bass line, a plucked melody
// and drums) composed in code and written as an XM module.
#pragma once

#include "XmModule.h"

#include <filesystem>

namespace demo {

xm::Module ComposeDemoModule();
void WriteDemoModule(const std::filesystem::path& path);

} // namespace demo
