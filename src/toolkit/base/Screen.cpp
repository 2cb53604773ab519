/*
 * Keeps the process-wide Screen pointer and the shown cursor; SetCursor passes only changes to the
 * back end.
 */
#include "toolkit/base/Screen.h"

#include "toolkit/base/Backend.h"

namespace toolkit {

TScreen* Screen = nullptr;

TScreen::TScreen(TBackend& backend) : FBackend(backend) { Screen = this; }

TScreen::~TScreen() {
    // Cleared only while it still points here, so an older screen going away leaves a newer one
    // set.
    if (Screen == this) Screen = nullptr;
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == FCursor) return;
    FCursor = cursor;
    FBackend.SetCursor(cursor);
}

} // namespace toolkit
