// Presenting pages in the SDL window: through the window's surface, or
// through a renderer when no usable surface can be had.

#include "present.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device.h"
#include "window_math.h"

namespace gfx {

namespace {

constexpr const char* kPresentSetting = "GRAPHICS_PRESENT";

struct PresentState {
  SDL_Window* window = nullptr;
  bool throughRenderer = false;

  // Surface path: the scaler prepared for the surface's pixel format.
  PageScaler scaler;
  bool scalerPrepared = false;
  Uint32 scalerFormat = SDL_PIXELFORMAT_UNKNOWN;
  bool surfaceFailureTold = false;

  // Renderer path: the page as ARGB, uploaded to a streaming texture.
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> picture;
};

PresentState present;

enum class PresentChoice { kSurface, kRenderer };

// GRAPHICS_PRESENT: unset, empty or "surface" for the surface, "renderer" to
// force the renderer. Anything else is reported and the surface is used.
PresentChoice ReadPresentSetting() {
  const char* text = std::getenv(kPresentSetting);
  if (text == nullptr || text[0] == '\0' || std::strcmp(text, "surface") == 0) {
    return PresentChoice::kSurface;
  }
  if (std::strcmp(text, "renderer") == 0) return PresentChoice::kRenderer;
  std::fprintf(stderr,
               "graphics: %s=\"%s\" is neither surface nor renderer; presenting through the "
               "window surface\n",
               kPresentSetting, text);
  return PresentChoice::kSurface;
}

// Takes the window's surface for the first time; false when there is none
// the scaler can write, with the reason in `reason`.
bool TakeSurface(const char*& reason) {
  PixelFormat format;
  SDL_PixelFormat* windowFormat = SDL_AllocFormat(SDL_GetWindowPixelFormat(present.window));
  const bool writable = windowFormat != nullptr && ScalerFormatOf(*windowFormat, format);
  if (windowFormat != nullptr) SDL_FreeFormat(windowFormat);
  if (!writable) {
    reason = "the window's pixel format is not a packed 16-, 24- or 32-bit one";
    return false;
  }
  if (SDL_GetWindowSurface(present.window) == nullptr) {
    reason = SDL_GetError();
    return false;
  }
  return true;
}

bool OpenRenderer() {
  present.renderer = SDL_CreateRenderer(present.window, -1, 0);
  if (present.renderer == nullptr) return false;
  present.texture = SDL_CreateTexture(present.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, device.width, device.height);
  if (present.texture == nullptr) return false;
  present.picture.assign(std::size_t(device.width) * std::size_t(device.height), 0);
  present.throughRenderer = true;
  return true;
}

// Says once per window why the surface could not show a page; the window
// then keeps its last picture until a later flip succeeds.
void TellSurfaceFailure(const char* reason) {
  if (present.surfaceFailureTold) return;
  present.surfaceFailureTold = true;
  std::fprintf(stderr, "graphics: the window surface cannot be drawn (%s); the window is not "
               "updated\n", reason);
}

void PresentThroughSurface(int page) {
  SDL_Surface* surface = SDL_GetWindowSurface(present.window);
  if (surface == nullptr) {
    TellSurfaceFailure(SDL_GetError());
    return;
  }
  if (!present.scalerPrepared || surface->format->format != present.scalerFormat) {
    PixelFormat format;
    if (!ScalerFormatOf(*surface->format, format)) {
      TellSurfaceFailure("unsupported pixel format");
      return;
    }
    PrepareScaler(present.scaler, format);
    present.scalerPrepared = true;
    present.scalerFormat = surface->format->format;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
    TellSurfaceFailure(SDL_GetError());
    return;
  }
  DrawScaledPage(present.scaler, ViewOfPage(page),
                 PixelBuffer{surface->pixels, surface->pitch, surface->w, surface->h});
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (SDL_UpdateWindowSurface(present.window) != 0) TellSurfaceFailure(SDL_GetError());
}

// Uploads the page and shows it letterboxed on black.
void PresentThroughRenderer(int page) {
  constexpr int kBytesPerPixel = 4;
  PageToArgb(page, present.picture.data());
  SDL_UpdateTexture(present.texture, nullptr, present.picture.data(),
                    device.width * kBytesPerPixel);
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(present.renderer, &outputWidth, &outputHeight);
  const ScreenRect fit = LetterboxRect(device.width, device.height, outputWidth, outputHeight);
  const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
  SDL_SetRenderDrawColor(present.renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(present.renderer);
  SDL_RenderCopy(present.renderer, present.texture, nullptr, &target);
  SDL_RenderPresent(present.renderer);
}

}  // namespace

bool ScalerFormatOf(const SDL_PixelFormat& sdlFormat, PixelFormat& format) {
  if (sdlFormat.palette != nullptr || SDL_ISPIXELFORMAT_INDEXED(sdlFormat.format)) return false;
  format.bytesPerPixel = sdlFormat.BytesPerPixel;
  format.redShift = sdlFormat.Rshift;
  format.greenShift = sdlFormat.Gshift;
  format.blueShift = sdlFormat.Bshift;
  format.redLoss = sdlFormat.Rloss;
  format.greenLoss = sdlFormat.Gloss;
  format.blueLoss = sdlFormat.Bloss;
  format.alphaMask = sdlFormat.Amask;
  return FormatSupported(format);
}

void PreparePresent() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

bool OpenPresent(SDL_Window* window) {
  present = PresentState{};
  present.window = window;
  const char* reason = "GRAPHICS_PRESENT=renderer";
  if (ReadPresentSetting() == PresentChoice::kSurface && TakeSurface(reason)) return true;
  std::fprintf(stderr, "graphics: presenting through the renderer (%s)\n", reason);
  return OpenRenderer();
}

void ClosePresent() {
  if (present.texture != nullptr) SDL_DestroyTexture(present.texture);
  if (present.renderer != nullptr) SDL_DestroyRenderer(present.renderer);
  present = PresentState{};
}

void PresentPage(int page) {
  if (present.window == nullptr || page < 0 || page >= kPageCount) return;
  if (present.throughRenderer) {
    PresentThroughRenderer(page);
  } else {
    PresentThroughSurface(page);
  }
}

}  // namespace gfx
