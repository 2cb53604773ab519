#pragma once
#include <memory>

#include "toolkit/base/Cursor.h"

struct SDL_Cursor;

namespace toolkit {

// The system cursor shapes SDL offers, made once while video runs and freed before it stops.
class TSdlCursors {
public:
    TSdlCursors();

    // A shape the video driver could not make shows as SDL's default cursor.
    void Show(TCursor cursor) const;

private:
    struct TFreeCursor {
        void operator()(SDL_Cursor* cursor) const;
    };
    using TCursorHandle = std::unique_ptr<SDL_Cursor, TFreeCursor>;

    TCursorHandle FArrow;
    TCursorHandle FWait;
    TCursorHandle FWaitArrow;
};

} // namespace toolkit
