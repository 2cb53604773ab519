/*
 * Reports that a desktop is present; on this back end the answer is always true.
 */
#include "toolkit/backends/Desktop.h"

namespace toolkit {

bool DesktopPresent() { return true; }

} // namespace toolkit
