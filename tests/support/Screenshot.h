#pragma once
// PNG files of what the tests painted, to look at after a run.
#include <string>

namespace toolkit {

class TForm;
class TDibSection;

// Writes the pixels as an 8-bit RGB PNG file; raises Exception when the file cannot be written.
void SavePng(const TDibSection& pixels, const std::string& path);
// The form's framebuffer as last painted; raises Exception when it was never painted.
void SaveScreenshot(const TForm& form, const std::string& path);

} // namespace toolkit
