// The test mode: pages in memory, input scripted by the test, and a hook at
// every page flip.

#include <algorithm>
#include <utility>

#include "device.h"
#include "graphics_headless.h"

namespace {

bool enabled = false;
headless::FlipHook flipHook;
headless::KeyQueryHook keyQueryHook;
// Counts flips since the last Enable and is handed to the hook, so the first flip after Enable
// reports 1.
int flipCount = 0;

}  // namespace

namespace gfx {

bool HeadlessEnabled() { return enabled; }

void HeadlessFlip() {
  ++flipCount;
  if (flipHook) flipHook(flipCount);
}

void HeadlessKeyQuery(int virtualKey) {
  if (keyQueryHook) keyQueryHook(virtualKey);
}

}  // namespace gfx

namespace headless {

// Clears the key queue, held keys, mouse and random seed so that every run starts alike; the key
// query hook is dropped too, so OnKeyQuery must come after Enable.
void Enable(FlipHook onFlip) {
  enabled = true;
  flipHook = std::move(onFlip);
  flipCount = 0;
  keyQueryHook = nullptr;
  gfx::ClearKeyQueue();
  gfx::ClearHeldKeys();
  gfx::mouse = {};
  gfx::ResetRandom();
}

void Disable() {
  enabled = false;
  flipHook = nullptr;
  keyQueryHook = nullptr;
}

void OnKeyQuery(KeyQueryHook hook) { keyQueryHook = std::move(hook); }

void TypeBytes(std::initializer_list<unsigned char> bytes) {
  for (auto it = bytes.begin(); it != bytes.end(); ++it) {
    // A 0 with a byte after it becomes one extended key coded by that byte, so {'a', 0, 72} queues
    // 'a' and then the extended key 72; a 0 as the last byte is queued as a plain key.
    if (*it == 0 && it + 1 != bytes.end()) {
      ++it;
      gfx::QueueKey(*it, true);
    } else {
      gfx::QueueKey(*it, false);
    }
  }
}

void TypeKey(unsigned char code) { gfx::QueueKey(code, false); }

void TypeExtendedKey(unsigned char code) { gfx::QueueKey(code, true); }

void PressCloseButton() { gfx::QueueKey(107, true); }

void MoveMouse(int x, int y, int buttons) {
  // The position is held to the drawing area only while a window is open; before that it is stored
  // as given.
  if (gfx::device.open) {
    x = std::clamp(x, 0, gfx::device.width - 1);
    y = std::clamp(y, 0, gfx::device.height - 1);
  }
  gfx::mouse = {x, y, buttons};
}

void HoldKey(int virtualKey, bool down) { gfx::SetHeldKey(virtualKey, down); }

Picture ReadPage(int page) {
  Picture picture;
  picture.width = gfx::device.width;
  picture.height = gfx::device.height;
  const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
  picture.rgb.resize(count);
  // The page is read with the pixel type of the current mode, and each pixel is turned into
  // 0xRRGGBB by ToRgb.
  gfx::WithPixelType([&](auto pixel) {
    const auto* pixels = gfx::PagePixels<decltype(pixel)>(page);
    std::transform(pixels, pixels + count, picture.rgb.begin(), gfx::ToRgb);
  });
  return picture;
}

Picture ReadVisualPage() { return ReadPage(gfx::device.visualPage); }

Picture ReadActivePage() { return ReadPage(gfx::device.activePage); }

int VisualPage() { return gfx::device.visualPage; }

int ActivePage() { return gfx::device.activePage; }

int ProgramFrameRate() { return gfx::ProgramFrameRate(); }

}  // namespace headless
