// Getting a page onto the SDL window. The usual way is the window's own
// surface, with no GL in between: the layer converts and scales the page
// into the surface's pixels itself. When the window has no usable surface,
// or GRAPHICS_PRESENT=renderer asks for it, an SDL renderer shows the page
// instead, and one line on stderr says so.
#pragma once

#include <SDL2/SDL.h>

#include "scaled_page.h"

namespace gfx {

// Before SDL_Init: the window's surface is to be plain memory, not a
// texture of a renderer that SDL would put behind it.
void PreparePresent();

// Sets up the presenting for a new window; false if neither way works (the
// reason is in SDL_GetError()).
bool OpenPresent(SDL_Window* window);
void ClosePresent();

// Shows page `page` of the device in the whole window, scaled to fit.
void PresentPage(int page);

// The window surface's format as the page scaler takes it; false for
// formats it cannot write (indexed colour, fewer than 16 bits).
bool ScalerFormatOf(const SDL_PixelFormat& sdlFormat, PixelFormat& format);

}  // namespace gfx
