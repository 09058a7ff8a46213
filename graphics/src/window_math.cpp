// The window's arithmetic, the same for every backend: the letterbox, the
// pixel under a window position, the flip schedule and GRAPHICS_FPS.

#include <algorithm>
#include <cstdint>

#include "window_math.h"

namespace gfx {

namespace {

// Nine digits stay at or below 999999999, so value * 10 + digit never overflows a 32-bit int; a
// tenth digit makes the text invalid instead.
constexpr int kMaxFrameRateDigits = 9;  // keeps the parsed value inside int

}  // namespace

ScreenRect LetterboxRect(int areaWidth, int areaHeight, int windowWidth, int windowHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    return ScreenRect{};
  }
  // Compare the aspects by cross-multiplying to stay in whole numbers.
  const std::int64_t widthLimited = std::int64_t{windowWidth} * areaHeight;
  const std::int64_t heightLimited = std::int64_t{windowHeight} * areaWidth;
  // A window no wider than the area's aspect gets a full-width picture with the height scaled:
  // 640x480 in 800x800 gives 384000 <= 512000, height 600, y 100.
  if (widthLimited <= heightLimited) {
    const int height =
        std::max(1, static_cast<int>(std::int64_t{areaHeight} * windowWidth / areaWidth));
    return ScreenRect{0, (windowHeight - height) / 2, windowWidth, height};
  }
  // Otherwise the picture takes the full height: 640x480 in 1000x600 gives width 800 at x 100.
  const int width =
      std::max(1, static_cast<int>(std::int64_t{areaWidth} * windowHeight / areaHeight));
  return ScreenRect{(windowWidth - width) / 2, 0, width, windowHeight};
}

int WindowToAreaAxis(int offset, int pictureSize, int areaSize) {
  if (offset < 0 || pictureSize <= 0) return 0;
  // Maps the pixel's centre, offset + 0.5, in doubled integers: with an 800-pixel picture over 640
  // area pixels, offset 799 gives 1599*640/1600 = 639.
  const std::int64_t pixel =
      (2 * std::int64_t{offset} + 1) * areaSize / (2 * std::int64_t{pictureSize});
  // Offsets past the picture, on the right or bottom border, clamp: offset 900 gives 720, returned
  // as 639.
  return static_cast<int>(std::min<std::int64_t>(pixel, areaSize - 1));
}

PixelPoint WindowToDrawingArea(const ScreenRect& picture, int areaWidth, int areaHeight,
                               int windowX, int windowY) {
  return PixelPoint{WindowToAreaAxis(windowX - picture.x, picture.width, areaWidth),
                    WindowToAreaAxis(windowY - picture.y, picture.height, areaHeight)};
}

FlipClock::time_point ScheduleFlip(FlipSchedule& schedule, FlipClock::time_point now,
                                   FlipClock::duration period) {
  // With a 16 ms period, calls at 0, 5 and 60 return 0, 16 and 60; the last one restarts because
  // it came 28 ms after the deadline of 32.
  if (!schedule.started || now - schedule.deadline > period) {
    schedule.started = true;
    schedule.deadline = now + period;
    return now;
  }
  const FlipClock::time_point wakeUp = std::max(now, schedule.deadline);
  schedule.deadline += period;
  return wakeUp;
}

FrameRateSetting ParseFrameRateSetting(const char* text, int& flipsPerSecond) {
  if (text == nullptr || text[0] == '\0') return FrameRateSetting::kUnset;
  int value = 0;
  int digits = 0;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    // Signs, spaces and points are invalid, while leading zeros pass, so "007" reads as 7.
    if (*cursor < '0' || *cursor > '9' || ++digits > kMaxFrameRateDigits) {
      return FrameRateSetting::kInvalid;
    }
    value = value * 10 + (*cursor - '0');
  }
  flipsPerSecond = value;
  return FrameRateSetting::kValid;
}

}  // namespace gfx
