#pragma once
#include "toolkit/base/Cursor.h"

namespace toolkit {

class TBackend;

// The screen as the program sees it: the mouse cursor shown over all of its windows.
class TScreen {
public:
    // Becomes the process's `Screen` until destroyed; the back end must outlive it.
    explicit TScreen(TBackend& backend);
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    TCursor Cursor() const { return FCursor; }
    // Shows the shape over every window; crDefault gives each window its usual cursor back.
    void SetCursor(TCursor cursor);

private:
    TBackend& FBackend;
    TCursor FCursor = crDefault;
};

// The process's screen while an application exists (the application makes it).
extern TScreen* Screen;

} // namespace toolkit
