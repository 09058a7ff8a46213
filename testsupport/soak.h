// Soak tests: a program's own loop run headless for many frames with random
// input every frame from a fixed seed, its state checked after every frame.
//
// SOAK_FRAMES=N (a whole number > 0) runs every soak for N frames instead of
// its own count, e.g. SOAK_FRAMES=1000000 build/bin/brontale_soak.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace soak {

// SOAK_FRAMES when it is set to a whole number > 0, otherwise `frames`.
long long FrameCount(long long frames);

// What random input a program gets.
struct InputMix {
  double keyChance = 0.0;  // per frame: some keys are typed
  // Per frame: one key starts repeating every frame for up to 1000 frames, as
  // a key held down does.
  double repeatChance = 0.0;
  double floodChance = 0.0;  // per frame: 40 keys at once, overflowing the queue
  // Bytes typed only with `endChance` per frame: the keys that end the run.
  std::vector<unsigned char> endKeys;
  double endChance = 0.0;
  // The program's own keys, typed in half of all key presses.
  std::vector<unsigned char> favouredBytes;
  double holdChance = 0.0;  // per frame: a key goes down or up
  // Virtual keys that end the run while held: pressed only with `endChance`.
  std::vector<int> endHeldKeys;
  double mouseChance = 0.0;  // per frame: the mouse jumps and its buttons change
  // Half the jumps land in one of these, where the program's pointer input
  // means something, with the given buttons (-1: any).
  struct PointerArea {
    int left, top, right, bottom;
    int buttons;
  };
  std::vector<PointerArea> favouredPointers;
  // After a jump, with `restChance` the pointer rests up to `longestRest`
  // frames.
  double restChance = 0.0;
  int longestRest = 0;
};

// One key as it reaches the key queue.
struct Keystroke {
  enum class Kind { kCharacter, kExtended, kCloseButton };
  Kind kind = Kind::kCharacter;
  unsigned char code = 0;
};

// Scripts random input through the headless mode, frame by frame.
class RandomInput {
 public:
  RandomInput(std::uint32_t seed, InputMix mix);
  std::uint32_t Seed() const { return seed_; }
  // Types keys, holds or releases keys and moves the mouse (inside, on the
  // edge of or far outside the drawing area, with any buttons) at random.
  void NextFrame();

 private:
  Keystroke RandomKey();
  void MoveMouse();
  int Coordinate(int largest);
  bool Chance(double probability);

  std::uint32_t seed_;
  std::mt19937 random_;
  InputMix mix_;
  Keystroke repeatedKey_;
  int repeatsLeft_ = 0;
  int restLeft_ = 0;
};

struct Report {
  long long frames = 0;      // flips made
  int runs = 0;              // times the program was started
  long peakRssStartKiB = 0;  // after the first frame
  long peakRssEndKiB = 0;
};

// Where a flip falls: the soak's flip count and the run's, both from 1.
struct Flip {
  long long number;
  int ofRun;
};

// Runs `runOnce` (the program from opening its window to closing it) again
// and again in the headless mode until `frames` page flips have been made.
// At every flip `checkFrame` looks at the state the program keeps (its
// failures name the flip and the seed) and then `input` scripts the next
// frame's input; once the frames are used up, or at the first failed check,
// `endRun` scripts what makes the program end. Also checks that every flip
// shows the other page.
Report Run(long long frames, RandomInput& input, const std::function<void()>& runOnce,
           const std::function<void(const Flip&)>& checkFrame, const std::function<void()>& endRun);

// Fails the test if the peak RSS grew by more than `limitKiB` from the first
// frame to the last (not under AddressSanitizer, which holds freed memory
// back), and prints and records both figures as test properties.
void ExpectFlatMemory(const Report& report, long limitKiB);

}  // namespace soak
