#include "toolkit/base/ScreenCursorScope.h"

#include "toolkit/base/Screen.h"

namespace toolkit {

TScreenCursorScope::TScreenCursorScope(TCursor cursor) {
    if (!Screen) return;
    FPrevious = Screen->Cursor();
    Screen->SetCursor(cursor);
    FShown = true;
}

TScreenCursorScope::~TScreenCursorScope() {
    // The screen is looked up again: it may have gone with its application meanwhile.
    if (FShown && Screen) Screen->SetCursor(FPrevious);
}

} // namespace toolkit
