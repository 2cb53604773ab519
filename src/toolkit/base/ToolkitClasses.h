#pragma once

namespace toolkit {

// Registers the component classes of this module for stored descriptions (TTimer, TForm).
// The application calls it; calling it again does no harm.
void RegisterToolkitClasses();

} // namespace toolkit
