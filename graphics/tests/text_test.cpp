// Text on a headless page: size, placement for each justification, colour,
// no background, and the two faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>

#include "graphics.h"
#include "graphics_headless.h"

namespace {

// Palette index 14 and the RGB the headless page reports for it; OpenPalette makes this index the
// drawing colour, and read-back pixels are compared against the RGB value.
constexpr Color kYellowIndex = 14;
constexpr std::uint32_t kYellowRgb = headless::Rgb(252, 252, 84);
constexpr Color kBlueIndex = 1;
constexpr std::uint32_t kBlueRgb = headless::Rgb(0, 0, 168);
// The anchor for OutTextXY lies well inside the page, so text placed left of, right of, above or
// below it is not clipped.
constexpr int kX = 400;
constexpr int kY = 300;
// Ascenders and descenders of "Hjgy" fill most of the line.
constexpr const char* kSample = "Hjgy Ok";

// Starts with left and top huge and right and bottom at -1, so the first lit pixel sets all four
// edges; right stays negative only while no pixel has been seen.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// Scans every pixel and treats any non-zero value as lit; for example, a page with only (5, 7) lit
// gives left = right = 5 and top = bottom = 7.
Box LitBox(const headless::Picture& page) {
  Box box;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y) == 0) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// SetUp only enables the headless page, so each test opens its own mode; TearDown closes the graph
// before disabling headless mode.
class Text : public testing::Test {
 protected:
  void SetUp() override { headless::Enable(); }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }
  static void OpenPalette() {
    InitGraph(kPaletteDriver, kMode800x600, "text");
    SetColor(kYellowIndex);
  }
};

struct PlacementCase {
  int font;
  int size;
  int horizontal;
  int vertical;
};

// Gives each loop pass a trace label, so a failed expectation names its font, size and
// justification.
std::string Describe(const PlacementCase& c) {
  return "font " + std::to_string(c.font) + " size " + std::to_string(c.size) + " justify " +
         std::to_string(c.horizontal) + "," + std::to_string(c.vertical);
}

TEST_F(Text, PlacementFollowsJustification) {
  // Covers both faces, sizes 1 to 5 and all three horizontal justifications; the vertical value 0
  // exercises the non-top branch, because only kTopText counts as top.
  const PlacementCase cases[] = {
      {kMonoFont, 2, kLeftText, kTopText},  {kMonoFont, 2, kCenterText, kBottomText},
      {kMonoFont, 1, kRightText, kTopText}, {kMonoFont, 4, kCenterText, kTopText},
      {kSansFont, 2, kLeftText, kTopText},  {kSansFont, 2, kCenterText, kBottomText},
      {kSansFont, 3, kRightText, 0},        {kSansFont, 5, kLeftText, kBottomText},
  };
  OpenPalette();
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    ClearDevice();
    SetTextStyle(c.font, kHorizDir, c.size);
    SetTextJustify(c.horizontal, c.vertical);
    OutTextXY(kX, kY, kSample);

    const int width = TextWidth(kSample);
    const int height = TextHeight(kSample);
    // Line height is exactly 8 rows per size step for both faces.
    ASSERT_EQ(height, 8 * c.size);
    int left = kX;
    // Centring subtracts half the width with integer division: a width of 101 gives left = 400 -
    // 50 = 350.
    if (c.horizontal == kCenterText) left = kX - width / 2;
    if (c.horizontal == kRightText) left = kX - width;
    // Any vertical value other than kTopText makes kY the last row: at size 2 the height is 16, so
    // the rows run 285 to 300.
    const int top = c.vertical == kTopText ? kY : kY - height + 1;

    const Box box = LitBox(headless::ReadActivePage());
    ASSERT_FALSE(box.Empty());
    // Glyphs sit inside the text's box, reaching close to its sides...
    EXPECT_GE(box.left, left);
    // The ink may start up to size + 1 columns in and end up to 2 * size + 1 columns short of the
    // box, which allows for side bearings that grow with the size.
    EXPECT_LE(box.left, left + c.size + 1);
    EXPECT_LE(box.right, left + width - 1);
    EXPECT_GE(box.right, left + width - 1 - 2 * c.size - 1);
    EXPECT_GE(box.top, top);
    EXPECT_LE(box.bottom, top + height - 1);
    // ...and the sample's ascenders and descenders span most of its height.
    EXPECT_GE(box.bottom - box.top + 1, height * 3 / 4);
  }
}

// The palette driver must leave no blended shades: after each ClearDevice, only black and the
// exact yellow remain on the page.
TEST_F(Text, PaletteTextHasOnlyTheExactColour) {
  OpenPalette();
  for (const int font : {kMonoFont, kSansFont}) {
    ClearDevice();
    SetTextStyle(font, kHorizDir, 2);
    OutTextXY(10, 10, "Aa Bb Qq @ %& 0123456789");
    const headless::Picture page = headless::ReadActivePage();
    std::set<std::uint32_t> colours(page.rgb.begin(), page.rgb.end());
    EXPECT_EQ(colours, (std::set<std::uint32_t>{0, kYellowRgb})) << "font " << font;
  }
}

TEST_F(Text, DrawsNoBackground) {
  OpenPalette();
  // The page is painted solid blue first, so any glyph cell that painted a background would bring
  // in black or another colour.
  SetFillStyle(kSolidFill, kBlueIndex);
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetTextStyle(kSansFont, kHorizDir, 3);
  OutTextXY(kX, kY, kSample);
  const headless::Picture page = headless::ReadActivePage();
  std::set<std::uint32_t> colours(page.rgb.begin(), page.rgb.end());
  EXPECT_EQ(colours, (std::set<std::uint32_t>{kBlueRgb, kYellowRgb}));
}

// The true-colour driver blends edges: each lit pixel must be a darker yellow (red equal to green,
// no blue), and there must be both fully bright and partly bright pixels.
TEST_F(Text, TrueColourTextIsSmoothedTowardsTheColour) {
  InitGraph(kTrueColorDriver, kMode800x600, "text");
  SetColor(RGBColor(255, 255, 0));
  SetTextStyle(kSansFont, kHorizDir, 2);
  OutTextXY(kX, kY, kSample);
  const headless::Picture page = headless::ReadActivePage();
  int full = 0;
  int partial = 0;
  for (const std::uint32_t pixel : page.rgb) {
    if (pixel == 0) continue;
    // Unpacks 0xRRGGBB: red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7.
    const std::uint32_t red = pixel >> 16, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    ASSERT_EQ(red, green);
    ASSERT_EQ(blue, 0u);
    (red == 255 ? full : partial) += 1;
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);
}

TEST_F(Text, MonoFaceIsFixedPitchAndSansIsNot) {
  OpenPalette();
  SetTextStyle(kMonoFont, kHorizDir, 2);
  // Fixed pitch means equal widths for narrow and wide letters, and a run is four times one glyph.
  const int monoNarrow = TextWidth("iiii");
  EXPECT_EQ(monoNarrow, TextWidth("WWWW"));
  EXPECT_EQ(monoNarrow, 4 * TextWidth("i"));
  SetTextStyle(kSansFont, kHorizDir, 2);
  EXPECT_LT(TextWidth("iiii"), TextWidth("WWWW"));
  // Sans widths differ by letter yet still add up per character, and an empty string has width 0.
  EXPECT_EQ(TextWidth("iiii"), 4 * TextWidth("i"));
  EXPECT_EQ(TextWidth(""), 0);
}

TEST_F(Text, SizeScalesHeightAndWidth) {
  OpenPalette();
  for (const int font : {kMonoFont, kSansFont}) {
    SCOPED_TRACE(font);
    int previousWidth = 0;
    for (int size = 1; size <= 5; ++size) {
      SetTextStyle(font, kHorizDir, size);
      // previousWidth starts at 0, so size 1 needs only a positive width, and each later size must
      // be strictly wider.
      EXPECT_EQ(TextHeight("M"), 8 * size);
      const int width = TextWidth("INALTIME");
      EXPECT_GT(width, previousWidth);
      previousWidth = width;
    }
  }
}

TEST_F(Text, Latin1BytesAreCharacters) {
  OpenPalette();
  SetTextStyle(kSansFont, kHorizDir, 2);
  // The byte 0xE9 stands alone and is drawn as one character.
  EXPECT_GT(TextWidth("\xE9"), 0);  // e acute
  OutTextXY(kX, kY, "\xE9");
  // Both strings are drawn at the same anchor, so their lit boxes can be compared row for row.
  const Box accented = LitBox(headless::ReadActivePage());
  ClearDevice();
  OutTextXY(kX, kY, "e");
  const Box plain = LitBox(headless::ReadActivePage());
  ASSERT_FALSE(accented.Empty());
  ASSERT_FALSE(plain.Empty());
  EXPECT_LT(accented.top, plain.top);  // the accent rises above the letter
}

// Any int is a valid position: text far outside the area is clipped away
// without wrapping around into it, for every justification.
TEST_F(Text, ExtremeCoordinatesDrawNothing) {
  OpenPalette();
  // These values reach both ends of int, where adding a width or centring could overflow; a single
  // read after every call catches a pixel lit by any of them.
  const int far[] = {INT_MIN, INT_MIN + 1, -100000, 100000, INT_MAX - 1, INT_MAX};
  const int horizontals[] = {kLeftText, kCenterText, kRightText};
  const int verticals[] = {0, kBottomText, kTopText};
  for (const int font : {kMonoFont, kSansFont}) {
    // Size 5 is the largest size these tests use, so it gives the widest and tallest text.
    SetTextStyle(font, kHorizDir, 5);
    for (const int horizontal : horizontals) {
      for (const int vertical : verticals) {
        SetTextJustify(horizontal, vertical);
        for (const int a : far) {
          OutTextXY(a, kY, kSample);
          OutTextXY(kX, a, kSample);
          for (const int b : far) OutTextXY(a, b, kSample);
        }
      }
    }
  }
  EXPECT_TRUE(LitBox(headless::ReadActivePage()).Empty());
}

TEST_F(Text, OtherFontNumbersUseTheSansFace) {
  OpenPalette();
  SetTextStyle(kSansFont, kHorizDir, 2);
  const int sansWidth = TextWidth("iiii WWWW");
  // Font number 7 must measure the same as the sans face on a string that mixes narrow and wide
  // letters.
  SetTextStyle(7, kHorizDir, 2);
  EXPECT_EQ(TextWidth("iiii WWWW"), sansWidth);
}

}  // namespace
