/*
 * Maps the toolkit's cursor kinds onto three SDL system cursors, made at construction and freed
 * through a deleter that calls SDL_FreeCursor.
 */
#include "toolkit/backends/sdl/SdlCursors.h"

#include <SDL.h>

namespace toolkit {

void TSdlCursors::TFreeCursor::operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }

// Drivers without cursors of their own (dummy, offscreen) give null here.
TSdlCursors::TSdlCursors()
    : FArrow(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)), FWait(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT)),
      FWaitArrow(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW)) {}

void TSdlCursors::Show(TCursor cursor) const {
    SDL_Cursor* shape = nullptr;
    switch (cursor) {
    case crArrow: shape = FArrow.get(); break;
    case crHourGlass: shape = FWait.get(); break;
    case crAppStart: shape = FWaitArrow.get(); break;
    case crDefault: break;
    }
    // crDefault, a value the switch does not list, or a shape the driver gave null for all show
    // SDL's default cursor.
    SDL_SetCursor(shape ? shape : SDL_GetDefaultCursor());
}

} // namespace toolkit
