// The key queue and the key state. The window backend fills them from its
// own key events.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "backend.h"
#include "device.h"

namespace gfx {
namespace {

// Ring of queued bytes; `startsPair` marks the 0 that opens an extended key,
// so that overflow can drop the pair as a whole.
struct KeyQueue {
  std::array<unsigned char, kKeyQueueSize> bytes{};
  std::array<bool, kKeyQueueSize> startsPair{};
  int head = 0;
  int count = 0;
  // The reader has taken the 0 of an extended key whose code is at the head.
  bool headIsPairCode = false;
};

KeyQueue keyQueue;

constexpr int kVirtualKeyCount = 256;
std::array<bool, kVirtualKeyCount> heldKeys{};

// Bit 15 of the key state: the key is down.
constexpr std::int16_t kKeyDownState = INT16_MIN;

// How long ReadKey sleeps per wait for an event before looking again.
constexpr int kReadKeyWaitMs = 100;

// Drops the oldest whole key. The code of a half-read extended key is not a
// key of its own: it stays for the reader, and the key after it goes instead.
void DropOldestKey() {
  if (keyQueue.count == 0) return;
  const bool keepHead = keyQueue.headIsPairCode && keyQueue.count >= 2;
  const int kept = keepHead ? 1 : 0;
  const int oldest = (keyQueue.head + kept) % kKeyQueueSize;
  const int dropped = (keyQueue.startsPair[oldest] && keyQueue.count - kept >= 2) ? 2 : 1;
  const int newHead = (keyQueue.head + dropped) % kKeyQueueSize;
  if (keepHead) {
    keyQueue.bytes[newHead] = keyQueue.bytes[keyQueue.head];
    keyQueue.startsPair[newHead] = false;
  } else {
    keyQueue.headIsPairCode = false;
  }
  keyQueue.head = newHead;
  keyQueue.count -= dropped;
}

void PushByte(unsigned char byte, bool startsPair) {
  const int tail = (keyQueue.head + keyQueue.count) % kKeyQueueSize;
  keyQueue.bytes[tail] = byte;
  keyQueue.startsPair[tail] = startsPair;
  ++keyQueue.count;
}

}  // namespace

void ClearKeyQueue() {
  keyQueue = KeyQueue{};
}

void QueueKey(unsigned char code, bool extended) {
  const int needed = extended ? 2 : 1;
  while (kKeyQueueSize - keyQueue.count < needed) DropOldestKey();
  if (extended) {
    PushByte(0, true);
    PushByte(code, false);
  } else {
    PushByte(code, false);
  }
}

bool KeyQueueEmpty() {
  return keyQueue.count == 0;
}

unsigned char TakeKeyByte() {
  if (keyQueue.count == 0) return 0;
  const unsigned char byte = keyQueue.bytes[keyQueue.head];
  const bool opensPair = keyQueue.startsPair[keyQueue.head];
  keyQueue.head = (keyQueue.head + 1) % kKeyQueueSize;
  --keyQueue.count;
  keyQueue.headIsPairCode = opensPair && keyQueue.count > 0;
  return byte;
}

void ClearHeldKeys() {
  heldKeys.fill(false);
}

void SetHeldKey(int virtualKey, bool down) {
  if (virtualKey >= 0 && virtualKey < kVirtualKeyCount) heldKeys[virtualKey] = down;
}

bool HeldKey(int virtualKey) {
  return virtualKey >= 0 && virtualKey < kVirtualKeyCount && heldKeys[virtualKey];
}

}  // namespace gfx

bool KeyPressed() {
  gfx::PumpEvents();
  return !gfx::KeyQueueEmpty();
}

unsigned char ReadKey() {
  gfx::PumpEvents();
  while (gfx::KeyQueueEmpty()) {
    if (gfx::HeadlessEnabled()) {
      std::fputs("headless: ReadKey on an empty key queue\n", stderr);
      std::abort();
    }
    if (!gfx::device.open) {
      std::fputs("graphics: ReadKey with no window open and an empty key queue\n", stderr);
      std::abort();
    }
    gfx::WaitForInput(gfx::kReadKeyWaitMs);
    gfx::PumpEvents();
  }
  return gfx::TakeKeyByte();
}

std::int16_t GetAsyncKeyState(int virtualKey) {
  bool down = false;
  if (gfx::HeadlessEnabled()) {
    gfx::HeadlessKeyQuery(virtualKey);
    down = gfx::HeldKey(virtualKey);
  } else {
    gfx::PumpEvents();
    down = gfx::WindowKeyDown(virtualKey);
  }
  return down ? gfx::kKeyDownState : std::int16_t{0};
}
