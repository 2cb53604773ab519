#pragma once
#include "toolkit/base/Cursor.h"

namespace toolkit {

// Shows a cursor shape on the screen for as long as it lives, then puts the previous one back,
// also when the scope is left by an exception. Without a screen (no application) it does nothing.
class TScreenCursorScope {
public:
    explicit TScreenCursorScope(TCursor cursor);
    ~TScreenCursorScope();
    TScreenCursorScope(const TScreenCursorScope&) = delete;
    TScreenCursorScope& operator=(const TScreenCursorScope&) = delete;

private:
    TCursor FPrevious = crDefault;
    bool FShown = false;
};

} // namespace toolkit
