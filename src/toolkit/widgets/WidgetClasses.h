#pragma once

namespace toolkit {

// Registers every widget class with the class registry, so that stored descriptions can create
// them. Call once after the application exists; calling again changes nothing.
void RegisterWidgetClasses();

} // namespace toolkit
