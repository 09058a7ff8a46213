// A page drawn into a window-sized pixel buffer of any packed 16-, 24- or
// 32-bit format: converted to that format, scaled to fit with its aspect
// kept (nearest neighbour, the same mapping the mouse uses the other way) and
// framed in black. Every buffer pixel is written exactly once; a buffer row
// that shows the same page row as the one above is copied from it. Free of
// SDL, so it can be tested on plain memory.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics.h"

namespace gfx {

// How a colour is packed into one pixel of the buffer: each 8-bit component
// loses its low `loss` bits and moves up by `shift`; the alpha bits, if
// any, are all set. Pixels are stored in the machine's byte order.
struct PixelFormat {
  int bytesPerPixel = 4;  // 2, 3 or 4
  int redShift = 16, greenShift = 8, blueShift = 0;
  int redLoss = 0, greenLoss = 0, blueLoss = 0;
  std::uint32_t alphaMask = 0;
};

struct PixelBuffer {
  void* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
  int width = 0;
  int height = 0;
};

// A page as the drawing layer stores it: width * height one-byte palette
// indices (PaletteIndex), or 0xBBGGRR Colors in true colour.
struct PageView {
  const void* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool trueColor = false;
};

// The layer's own page `page` (0 or 1) as it stands.
PageView ViewOfPage(int page);

// What stays the same from one flip to the next: the format, the palette in
// that format, and the page column each picture column shows at the current
// size (rebuilt only when the size changes), with room for one packed row.
struct PageScaler {
  PixelFormat format;
  std::array<std::uint32_t, 256> palette{};
  std::vector<int> pageColumn;
  std::vector<std::uint32_t> packedRow;
  int pictureWidth = -1;
  int pageWidth = -1;
};

bool FormatSupported(const PixelFormat& format);
std::uint32_t PackRgb(const PixelFormat& format, std::uint32_t rgb);  // 0xRRGGBB in

// Sets the format and packs the palette into it.
void PrepareScaler(PageScaler& scaler, const PixelFormat& format);

// Draws `page` into the whole of `target`. Does nothing for a format that is
// not supported or an empty page or buffer.
void DrawScaledPage(PageScaler& scaler, const PageView& page, const PixelBuffer& target);

}  // namespace gfx
