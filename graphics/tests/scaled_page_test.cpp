// A page drawn into window-sized pixels: every window pixel shows the page
// pixel the mouse maps it to, or black on the border, in the window's own
// pixel format; padding past each row stays untouched.

#include "scaled_page.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "device.h"
#include "graphics_headless.h"
#include "present.h"
#include "window_math.h"

namespace {

struct Size {
  int width;
  int height;
};

// Window sizes for a 640 x 480 page.
const Size kWindowSizes[] = {
    {640, 480},   // 1:1
    {1280, 960},  // doubled
    {960, 720},   // one and a half: rows and columns repeat unevenly
    {1000, 600},  // pillarbox with a fractional scale
    {640, 700},   // letterbox at 1:1 width
    {1281, 1023}, // odd borders
    {333, 251},   // shrunk: some page rows and columns are skipped
    {3000, 90},   // very wide
    {1, 1},
};

constexpr std::uint8_t kUntouched = 0xA5;
constexpr int kPadding = 7;  // bytes after each row that must stay as they were

struct FormatCase {
  const char* name;
  Uint32 format;
};

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

const FormatCase kFormats[] = {
    {"XRGB8888", SDL_PIXELFORMAT_RGB888},   {"ARGB8888", SDL_PIXELFORMAT_ARGB8888},
    {"XBGR8888", SDL_PIXELFORMAT_BGR888},   {"RGBA8888", SDL_PIXELFORMAT_RGBA8888},
    {"RGB24", SDL_PIXELFORMAT_RGB24},       {"BGR24", SDL_PIXELFORMAT_BGR24},
    {"RGB565", SDL_PIXELFORMAT_RGB565},     {"ARGB1555", SDL_PIXELFORMAT_ARGB1555},
};

std::uint32_t ReadPixel(const std::uint8_t* at, int bytes) {
  std::uint32_t value = 0;
  if (bytes == 4) {
    std::memcpy(&value, at, 4);
  } else if (bytes == 2) {
    std::uint16_t narrow = 0;
    std::memcpy(&narrow, at, 2);
    value = narrow;
  } else {
    value = std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16;
  }
  return value;
}

// Opens a 640 x 480 window whose page 0 holds random palette indices (all
// 256) or random true colours.
void OpenRandomPage(bool trueColor) {
  InitGraph(trueColor ? kTrueColorDriver : kPaletteDriver, kMode640x480, "SCALED");
  std::mt19937 random(trueColor ? 7u : 3u);
  const std::size_t count = 640 * 480;
  if (trueColor) {
    Color* pixels = gfx::PagePixels<Color>(0);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = Color(random() & 0xFFFFFFu);
  } else {
    gfx::PaletteIndex* pixels = gfx::PagePixels<gfx::PaletteIndex>(0);
    for (std::size_t i = 0; i < count; ++i) pixels[i] = gfx::PaletteIndex(random() & 0xFFu);
  }
}

class ScaledPage : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override { headless::Enable(); }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }

  // Draws page 0 into windows of every size in turn, through one scaler as
  // a resized window would, and checks every pixel and every padding byte.
  void ExpectWindowsShowThePage() {
    shown_ = headless::ReadPage(0);
    sdl_ = SDL_AllocFormat(GetParam().format);
    ASSERT_NE(sdl_, nullptr);
    gfx::PixelFormat format;
    ASSERT_TRUE(gfx::ScalerFormatOf(*sdl_, format));
    gfx::PageScaler scaler;
    gfx::PrepareScaler(scaler, format);
    for (const Size size : kWindowSizes) ExpectWindowShowsPage(scaler, size);
    SDL_FreeFormat(sdl_);
  }

  void ExpectWindowShowsPage(gfx::PageScaler& scaler, Size size) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    const int bytes = scaler.format.bytesPerPixel;
    const int pitch = size.width * bytes + kPadding;
    std::vector<std::uint8_t> window(std::size_t(pitch) * std::size_t(size.height), kUntouched);
    gfx::DrawScaledPage(scaler, gfx::ViewOfPage(0),
                        gfx::PixelBuffer{window.data(), pitch, size.width, size.height});

    const gfx::ScreenRect fit = gfx::LetterboxRect(640, 480, size.width, size.height);
    int wrong = 0;
    for (int y = 0; y < size.height && wrong < 5; ++y) {
      const std::uint8_t* row = window.data() + std::size_t(y) * std::size_t(pitch);
      for (int x = 0; x < size.width && wrong < 5; ++x) {
        const bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y &&
                            y < fit.y + fit.height;
        std::uint32_t rgb = 0;
        if (inside) {
          const gfx::PixelPoint at = gfx::WindowToDrawingArea(fit, 640, 480, x, y);
          rgb = shown_.At(at.x, at.y);
        }
        const std::uint32_t expected =
            SDL_MapRGB(sdl_, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb));
        const std::uint32_t actual = ReadPixel(row + x * bytes, bytes);
        if (actual != expected) {
          ++wrong;
          ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual << " instead of "
                        << expected;
        }
      }
      for (int i = 0; i < kPadding; ++i) {
        if (row[size.width * bytes + i] != kUntouched) {
          ++wrong;
          ADD_FAILURE() << "padding byte " << i << " of row " << y << " written";
        }
      }
    }
  }

  SDL_PixelFormat* sdl_ = nullptr;
  headless::Picture shown_;  // page 0 as the test mode reads it back
};

TEST_P(ScaledPage, PaletteWindowsShowThePageAtEverySize) {
  OpenRandomPage(false);
  ExpectWindowsShowThePage();
}

TEST_P(ScaledPage, TrueColourWindowsShowThePageAtEverySize) {
  OpenRandomPage(true);
  ExpectWindowsShowThePage();
}

INSTANTIATE_TEST_SUITE_P(Formats, ScaledPage, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& param) {
                           return std::string(param.param.name);
                         });

// The renderer's upload: every pixel as the test mode reads it back, alpha
// set, and nothing written past the page.
class RendererPixels : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { headless::Enable(); }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
};

TEST_P(RendererPixels, AreThePageAsReadBack) {
  OpenRandomPage(GetParam());
  const headless::Picture shown = headless::ReadPage(0);
  constexpr std::uint32_t kGuard = 0x5A5A5A5Au;
  std::vector<std::uint32_t> argb(shown.rgb.size() + 1, kGuard);
  gfx::PageToArgb(0, argb.data());
  EXPECT_EQ(argb.back(), kGuard);
  argb.pop_back();
  int wrong = 0;
  for (std::size_t i = 0; i < argb.size() && wrong < 5; ++i) {
    if (argb[i] != (0xFF000000u | shown.rgb[i])) {
      ++wrong;
      ADD_FAILURE() << "pixel " << i << ": " << std::hex << argb[i] << " for " << shown.rgb[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RendererPixels, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "TrueColour" : "Palette");
                         });

TEST(ScaledPageFormats, IndexedAndNarrowFormatsAreNotWritable) {
  for (const Uint32 sdlFormat : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB332}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(sdlFormat));
    SDL_PixelFormat* sdl = SDL_AllocFormat(sdlFormat);
    ASSERT_NE(sdl, nullptr);
    gfx::PixelFormat format;
    EXPECT_FALSE(gfx::ScalerFormatOf(*sdl, format));
    SDL_FreeFormat(sdl);
  }
}

TEST(ScaledPageFormats, UnwritableFormatLeavesTheBufferAlone) {
  gfx::PixelFormat oneByte;
  oneByte.bytesPerPixel = 1;
  oneByte.redShift = 5, oneByte.greenShift = 2, oneByte.blueShift = 0;
  oneByte.redLoss = 5, oneByte.greenLoss = 5, oneByte.blueLoss = 6;
  gfx::PageScaler scaler;
  gfx::PrepareScaler(scaler, oneByte);
  const std::vector<gfx::PaletteIndex> page(4 * 3, 15);
  std::vector<std::uint8_t> window(8 * 6, kUntouched);
  gfx::DrawScaledPage(scaler, gfx::PageView{page.data(), 4, 3, false},
                      gfx::PixelBuffer{window.data(), 8, 8, 6});
  EXPECT_EQ(window, std::vector<std::uint8_t>(8 * 6, kUntouched));
}

}  // namespace
