#pragma once
// Small pictures: the folder field's browse-button glyph and the application icon.

#include "IconFile.h"
#include "MedianCut.h"

namespace small {

// Two 13 × 12 folder images side by side (normal, then disabled) in one 26 × 12 picture; the
// colour of the bottom-left pixel, magenta, marks the see-through pixels.
PalettePicture BrowseGlyph();

// The application icon at the given size (32 or 16): a little console with a lit screen, in 16
// colours, palette entry 0 black for the transparent pixels.
IconImage ApplicationIcon(int size);

} // namespace small
