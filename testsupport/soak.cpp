// Random input and the frame loop of the soak tests.

#include "soak.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "graphics.h"
#include "graphics_headless.h"

namespace soak {
namespace {

// Drives soak tests. FrameCount picks the frame budget. RandomInput turns one seeded Mersenne
// Twister into typed keys, held keys and mouse moves, fed through the headless layer once per
// frame. Run installs a per-flip callback that counts flips, checks that the shown page
// alternates, calls checkFrame and decides when to call endRun, and it restarts runOnce until that
// callback has set ending, so a program that quits early is started again. ExpectFlatMemory then
// compares the peak RSS read after the first flip with the peak read at the end.
constexpr int kMaxFrameCountDigits = 15;
constexpr int kFloodKeys = 40;  // more than the 32-byte queue holds
constexpr int kMaxKeysPerFrame = 3;
// A repeat lasts a length drawn from 1 to this many frames.
constexpr int kMaxRepeats = 1000;
constexpr int kButtonCombinations = 32;  // left, right, middle, Shift, Ctrl
// Far pointer positions fall at or within plus or minus this value.
constexpr int kFarCoordinate = 1000000;
// A run that has not ended this many flips after it was told to is stuck.
constexpr long long kEndingFlipLimit = 10000;

// Extended codes a keyboard sends (arrows, editing keys, F1 to F12).
const std::vector<unsigned char> kExtendedCodes = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83,  59,
                                                   60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134};

// Four in five random hold events pick from this list, and the rest pick any int from -8 to 300.
const std::vector<int> kHoldableKeys = {
    VK_LEFT,    VK_UP,   VK_RIGHT, VK_DOWN, VK_SPACE, VK_RETURN, VK_ESCAPE, VK_SHIFT,
    VK_CONTROL, VK_MENU, VK_BACK,  VK_TAB,  VK_F1,    VK_F12,    'A',       'F',
    'Q',        'R',     'W',      'Z',     '0',      '9'};

// ru_maxrss is a high-water mark, in kilobytes on Linux, so it never falls: two readings show
// growth of the peak, not current use.
long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

template <typename T>
bool Contains(const std::vector<T>& values, T value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// A close-button keystroke ignores its code.
void Type(const Keystroke& key) {
  switch (key.kind) {
    case Keystroke::Kind::kCharacter:
      headless::TypeKey(key.code);
      break;
    case Keystroke::Kind::kExtended:
      headless::TypeExtendedKey(key.code);
      break;
    case Keystroke::Kind::kCloseButton:
      headless::PressCloseButton();
      break;
  }
}

}  // namespace

// Digits are read one by one. A sign, any other non-digit or a sixteenth digit resets value to 0,
// which fails the test and keeps `frames`. So "12a" and "0" both fail. The 15-digit cap keeps
// value below 10^15, far inside long long.
long long FrameCount(long long frames) {
  const char* text = std::getenv("SOAK_FRAMES");
  if (text == nullptr || text[0] == '\0') return frames;
  long long value = 0;
  int digits = 0;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    // ++digits is only reached for a digit, because || stops at the first true test.
    if (*cursor < '0' || *cursor > '9' || ++digits > kMaxFrameCountDigits) {
      value = 0;
      break;
    }
    value = value * 10 + (*cursor - '0');
  }
  if (value <= 0) {
    ADD_FAILURE() << "SOAK_FRAMES=\"" << text << "\" is not a whole number > 0";
    return frames;
  }
  return value;
}

RandomInput::RandomInput(std::uint32_t seed, InputMix mix)
    : seed_(seed), random_(seed), mix_(std::move(mix)) {}

// The draw lies in [0, 1), so a probability of 0 (every InputMix default) never fires and 1 always
// does.
bool RandomInput::Chance(double probability) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < probability;
}

// Draws 0..9. With favouredBytes set, 0 to 4 (50%) pick a favoured byte. 5 and 6, or 0 to 6 when
// favouredBytes is empty, give a plain byte. 7 and 8 (20%) give an extended code, and 9 (10%)
// gives the close button. Plain bytes run from 1 to 255, never 0.
Keystroke RandomInput::RandomKey() {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> byte(1, UCHAR_MAX);
  const int which = kind(random_);
  if (which <= 4 && !mix_.favouredBytes.empty()) {
    std::uniform_int_distribution<std::size_t> pick(0, mix_.favouredBytes.size() - 1);
    return {Keystroke::Kind::kCharacter, mix_.favouredBytes[pick(random_)]};
  }
  if (which <= 6) {
    unsigned char code = 0;
    // Redraws until the byte is not an end key, so end keys reach the program only through the
    // endChance draw in NextFrame.
    do {
      code = static_cast<unsigned char>(byte(random_));
    } while (Contains(mix_.endKeys, code));
    return {Keystroke::Kind::kCharacter, code};
  }
  if (which <= 8) {
    // Half the time a code a keyboard sends, otherwise any byte.
    std::uniform_int_distribution<std::size_t> pick(0, kExtendedCodes.size() - 1);
    const unsigned char code =
        Chance(0.5) ? kExtendedCodes[pick(random_)] : static_cast<unsigned char>(byte(random_));
    return {Keystroke::Kind::kExtended, code};
  }
  return {Keystroke::Kind::kCloseButton, 0};
}

// Mostly inside 0..largest, else on or just past an edge, else far away.
int RandomInput::Coordinate(int largest) {
  // 60% uniform in 0..largest, and 20% one of four edge values: for largest 639 these are 0, 639,
  // -1 and 640. The last 20% is far away: half of it one of INT_MIN, INT_MAX and plus or minus
  // 1000000, the other half uniform within plus or minus 1000000.
  const int which = std::uniform_int_distribution<int>(0, 9)(random_);
  if (which <= 5) return std::uniform_int_distribution<int>(0, largest)(random_);
  if (which <= 7) {
    const int edges[] = {0, largest, -1, largest + 1};
    return edges[std::uniform_int_distribution<int>(0, 3)(random_)];
  }
  const int far[] = {INT_MIN, INT_MAX, -kFarCoordinate, kFarCoordinate};
  return Chance(0.5) ? far[std::uniform_int_distribution<int>(0, 3)(random_)]
                     : std::uniform_int_distribution<int>(-kFarCoordinate, kFarCoordinate)(random_);
}

// Order within a frame: end keys, the repeating key, typed or flooded keys, one hold or release,
// then the mouse. Each step has its own Chance draw.
void RandomInput::NextFrame() {
  if (!mix_.endKeys.empty() && Chance(mix_.endChance)) {
    std::uniform_int_distribution<std::size_t> pick(0, mix_.endKeys.size() - 1);
    headless::TypeKey(mix_.endKeys[pick(random_)]);
  }
  if (!mix_.endHeldKeys.empty() && Chance(mix_.endChance)) {
    std::uniform_int_distribution<std::size_t> pick(0, mix_.endHeldKeys.size() - 1);
    headless::HoldKey(mix_.endHeldKeys[pick(random_)], true);
  }
  // A repeat starts without typing. Its key is typed on each of the next repeatsLeft_ frames, and
  // only when it runs out can a new repeat start.
  if (repeatsLeft_ > 0) {
    Type(repeatedKey_);
    --repeatsLeft_;
  } else if (Chance(mix_.repeatChance)) {
    repeatedKey_ = RandomKey();
    repeatsLeft_ = std::uniform_int_distribution<int>(1, kMaxRepeats)(random_);
  }
  // A flood frame skips the ordinary 1 to 3 keys.
  if (Chance(mix_.floodChance)) {
    for (int i = 0; i < kFloodKeys; ++i) Type(RandomKey());
  } else if (Chance(mix_.keyChance)) {
    const int count = std::uniform_int_distribution<int>(1, kMaxKeysPerFrame)(random_);
    for (int i = 0; i < count; ++i) Type(RandomKey());
  }
  if (Chance(mix_.holdChance)) {
    // A listed key, or any code at all, including ones no key has.
    std::uniform_int_distribution<std::size_t> pick(0, kHoldableKeys.size() - 1);
    const int key = Chance(0.8) ? kHoldableKeys[pick(random_)]
                                : std::uniform_int_distribution<int>(-8, 300)(random_);
    // Random holds never touch end-held keys, so these go down only through the endChance draw
    // above. Other keys go down or up with equal odds.
    if (!Contains(mix_.endHeldKeys, key)) headless::HoldKey(key, Chance(0.5));
  }
  // While a rest set by MoveMouse lasts, the pointer stays put and no mouse draw is made.
  if (restLeft_ > 0) {
    --restLeft_;
  } else if (Chance(mix_.mouseChance)) {
    MoveMouse();
  }
}

void RandomInput::MoveMouse() {
  // Drawn every time, even when the area fixes the buttons, as a 5-bit combination from 0 to 31.
  const int anyButtons = std::uniform_int_distribution<int>(0, kButtonCombinations - 1)(random_);
  if (!mix_.favouredPointers.empty() && Chance(0.5)) {
    std::uniform_int_distribution<std::size_t> pick(0, mix_.favouredPointers.size() - 1);
    const InputMix::PointerArea& area = mix_.favouredPointers[pick(random_)];
    // Area bounds are inclusive. An area whose buttons are -1 takes the random combination.
    headless::MoveMouse(std::uniform_int_distribution<int>(area.left, area.right)(random_),
                        std::uniform_int_distribution<int>(area.top, area.bottom)(random_),
                        area.buttons >= 0 ? area.buttons : anyButtons);
  } else {
    headless::MoveMouse(Coordinate(GetMaxX()), Coordinate(GetMaxY()), anyButtons);
  }
  // Rests happen only when longestRest is above 0. The frame count comes from 1..longestRest.
  if (mix_.longestRest > 0 && Chance(mix_.restChance)) {
    restLeft_ = std::uniform_int_distribution<int>(1, mix_.longestRest)(random_);
  }
}

Report Run(long long frames, RandomInput& input, const std::function<void()>& runOnce,
           const std::function<void(const Flip&)>& checkFrame,
           const std::function<void()>& endRun) {
  Report report;
  bool ending = false;
  long long endingFlip = 0;
  int flipOfRun = 0;
  int lastVisualPage = -1;
  // Runs at each flip inside runOnce. checkFrame is skipped once any failure is recorded. The
  // first flip sets the starting RSS after its check.
  headless::Enable([&](int) {
    ++report.frames;
    ++flipOfRun;
    SCOPED_TRACE(testing::Message() << "flip " << report.frames << " (" << flipOfRun
                                    << " of its run), seed " << input.Seed());
    const int visualPage = headless::VisualPage();
    // Two flips in a row within one run that show the same visual page fail.
    if (visualPage == lastVisualPage) ADD_FAILURE() << "the same page was shown again";
    lastVisualPage = visualPage;
    // The first failure is enough.
    if (!testing::Test::HasFailure()) checkFrame(Flip{report.frames, flipOfRun});
    if (report.frames == 1) report.peakRssStartKiB = PeakRssKiB();
    // Ending is set once, so endRun is called once. From then on NextFrame stops, and only
    // endRun's input steers the program to close.
    if (!ending && (report.frames >= frames || testing::Test::HasFailure())) {
      ending = true;
      endingFlip = report.frames;
      endRun();
    }
    // A program ending at flip 500 but still flipping at 10501 aborts the process, since otherwise
    // Run would never return.
    if (ending && report.frames - endingFlip > kEndingFlipLimit) {
      std::fprintf(stderr, "soak: the program did not end %lld frames after it was told to\n",
                   kEndingFlipLimit);
      std::abort();
    }
    if (!ending) input.NextFrame();
  });
  // Ending is only checked after runOnce returns, so a run told to end finishes first. A run that
  // quits on its own is restarted with flip and page tracking reset.
  while (!ending) {
    flipOfRun = 0;
    // Reset so a new run's first flip is not compared with the previous run's last page.
    lastVisualPage = -1;
    runOnce();
    ++report.runs;
  }
  headless::Disable();
  report.peakRssEndKiB = PeakRssKiB();
  return report;
}

void ExpectFlatMemory(const Report& report, long limitKiB) {
  testing::Test::RecordProperty("frames", std::to_string(report.frames));
  testing::Test::RecordProperty("runs", std::to_string(report.runs));
  testing::Test::RecordProperty("peak_rss_start_kib", std::to_string(report.peakRssStartKiB));
  testing::Test::RecordProperty("peak_rss_end_kib", std::to_string(report.peakRssEndKiB));
  std::printf(
      "soak: %lld frames in %d runs; peak RSS %ld KiB after the first frame, %ld KiB at the end\n",
      report.frames, report.runs, report.peakRssStartKiB, report.peakRssEndKiB);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back (up to 256 MB) before using it
  // again, so the peak grows with every window opened and closed; leaks are
  // its leak checker's to find.
  static_cast<void>(limitKiB);
#else
  // Both figures are high-water marks, so end is never below start, and the difference is how far
  // the peak rose after the first flip.
  EXPECT_LE(report.peakRssEndKiB - report.peakRssStartKiB, limitKiB)
      << "memory grew while the program ran";
#endif
}

}  // namespace soak
