// The 32-byte key queue, KeyPressed/ReadKey and GetAsyncKeyState in the
// headless mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics.h"
#include "graphics_headless.h"

namespace {

// Each test starts headless on a fresh 640x480 palette graph, whose InitGraph empties the key
// queue, the held keys and the mouse.
class KeyQueue : public testing::Test {
 protected:
  void SetUp() override {
    headless::Enable();
    InitGraph(kPaletteDriver, kMode640x480, "keys");
  }
  void TearDown() override {
    CloseGraph();
    headless::Disable();
  }

  // Reads only while KeyPressed says a byte is there, because headless ReadKey on an empty queue
  // ends the program.
  static std::vector<int> DrainQueue() {
    std::vector<int> bytes;
    while (KeyPressed()) bytes.push_back(ReadKey());
    return bytes;
  }
};

// kTakeByte reads one byte with ReadKey partway through a script; its code is ignored.
enum class Step { kKey, kExtendedKey, kTakeByte };

struct Action {
  Step step;
  unsigned char code;
};

struct OverflowCase {
  const char* name;
  std::vector<Action> actions;
  std::vector<int> remaining;  // the queue read out afterwards
};

std::vector<Action> Keys(int first, int last) {
  std::vector<Action> actions;
  for (int code = first; code <= last; ++code) {
    actions.push_back({Step::kKey, static_cast<unsigned char>(code)});
  }
  return actions;
}

std::vector<Action> Join(std::vector<std::vector<Action>> parts) {
  std::vector<Action> joined;
  for (auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

std::vector<int> Range(int first, int last) {
  std::vector<int> values;
  for (int value = first; value <= last; ++value) values.push_back(value);
  return values;
}

std::vector<int> Concat(std::vector<int> front, const std::vector<int>& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// `count` extended keys with the same code, as the queue holds them.
std::vector<int> ExtendedBytes(int count, int code) {
  std::vector<int> bytes;
  for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {0, code});
  return bytes;
}

const Action kUpArrow{Step::kExtendedKey, 72};

// With 32 slots, the pair plus 31 keys makes 33 bytes, and dropping the oldest whole key takes
// both pair bytes, leaving 31. Thirty-two keys and then a pair drop keys 1 and 2. In the last
// case, dropping key 1 frees one slot, which is too few, so the pair behind it goes too, leaving
// keys 2..30 and the new pair.
std::vector<OverflowCase> OverflowCases() {
  return {
      {"ExactlyFullKeepsAll", Keys(1, 32), Range(1, 32)},
      {"OneMoreDropsOldestByte", Keys(1, 33), Range(2, 33)},
      {"ByteAfterPairDropsWholePair", Join({{kUpArrow}, Keys(1, 31)}), Range(1, 31)},
      {"PairIntoFullQueueDropsTwoBytes", Join({Keys(1, 32), {kUpArrow}}),
       Concat(Range(3, 32), {0, 72})},
      {"PairIntoQueueOfPairsDropsOnePair",
       Join({std::vector<Action>(16, Action{Step::kExtendedKey, 80}), {kUpArrow}}),
       Concat(ExtendedBytes(15, 80), {0, 72})},
      // After the 0 of a pair was read, its code byte stays for the reader
      // and the key after it goes instead.
      {"HalfReadPairKeepsItsCode",
       Join({{kUpArrow}, Keys(1, 30), {{Step::kTakeByte, 0}}, Keys(31, 32)}),
       Concat({72}, Range(2, 32))},
      {"HalfReadPairKeepsItsCodeWhenAPairArrives",
       Join({{kUpArrow}, Keys(1, 30), {{Step::kTakeByte, 0}}, Keys(31, 31), {kUpArrow}}),
       Concat(Concat({72}, Range(3, 31)), {0, 72})},
      {"HalfReadPairKeepsItsCodeWhenTheNextKeyIsAPair",
       Join({{kUpArrow}, {Action{Step::kExtendedKey, 80}}, Keys(1, 28), {{Step::kTakeByte, 0}},
             Keys(29, 30)}),
       Concat({72}, Range(1, 30))},
      {"PairNeedingTwoSlotsDropsPairAndByte",
       Join({Keys(1, 1), {kUpArrow}, Keys(2, 30), {Action{Step::kExtendedKey, 75}}}),
       Concat(Range(2, 30), {0, 75})},
  };
}

// All cases share one fixture, so each one ends with the queue drained, and the next one starts
// empty.
TEST_F(KeyQueue, OverflowDropsOldestWholeKeys) {
  for (const OverflowCase& overflow : OverflowCases()) {
    SCOPED_TRACE(overflow.name);
    for (const Action& action : overflow.actions) {
      switch (action.step) {
        case Step::kKey:
          headless::TypeKey(action.code);
          break;
        case Step::kExtendedKey:
          headless::TypeExtendedKey(action.code);
          break;
        // In HalfReadPairKeepsItsCode, the pair and keys 1..30 fill the 32 slots. Reading the 0
        // leaves 72 alone at the front, and when key 32 overflows the queue, it is key 1 behind it
        // that goes.
        case Step::kTakeByte:
          ReadKey();
          break;
      }
    }
    EXPECT_EQ(DrainQueue(), overflow.remaining);
  }
}

// KeyPressed only looks. An extended key takes two reads, 0 and then its code, and KeyPressed
// stays true between them.
TEST_F(KeyQueue, KeyPressedNeitherWaitsNorTakes) {
  EXPECT_FALSE(KeyPressed());
  headless::TypeExtendedKey(77);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 77);
  EXPECT_FALSE(KeyPressed());
}

// The close button arrives as an extended key, 0 and then 107, the same bytes the SDL window
// queues for its close event.
TEST_F(KeyQueue, CloseButtonQueuesExtended107) {
  headless::PressCloseButton();
  EXPECT_EQ(DrainQueue(), (std::vector<int>{0, 107}));
}

TEST_F(KeyQueue, InitGraphStartsWithEmptyInput) {
  headless::TypeKey('x');
  headless::HoldKey(VK_LEFT, true);
  headless::MoveMouse(10, 20, kMouseLeft);
  // A second InitGraph, this time at 800x600, must drop the typed key, the held key, and the mouse
  // position and buttons left from before.
  InitGraph(kPaletteDriver, kMode800x600, "again");
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  EXPECT_EQ(GetMouseX(), 0);
  EXPECT_EQ(GetMouseY(), 0);
  EXPECT_EQ(GetMouseButtonState(), 0);
}

using KeyQueueDeathTest = KeyQueue;

// In headless mode, an empty queue makes ReadKey end the program with this message, which
// EXPECT_DEATH matches.
TEST_F(KeyQueueDeathTest, ReadKeyOnEmptyQueueIsAScriptingError) {
  EXPECT_DEATH(ReadKey(), "headless: ReadKey on an empty key queue");
}

// Holding one key must leave every other listed key at 0, and releasing it must bring it back to
// exactly 0.
TEST_F(KeyQueue, AsyncKeyStateIsNegativeExactlyWhileHeld) {
  const int keys[] = {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 'A'};
  for (const int key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(GetAsyncKeyState(key), 0);
    headless::HoldKey(key, true);
    EXPECT_LT(GetAsyncKeyState(key), 0);
    for (const int other : keys) {
      if (other != key) {
        EXPECT_EQ(GetAsyncKeyState(other), 0) << other;
      }
    }
    headless::HoldKey(key, false);
    EXPECT_EQ(GetAsyncKeyState(key), 0);
  }
}

// Holding -1 or 256 must leave them reading 0, and a query as far out as 100000 reads 0 as well.
TEST_F(KeyQueue, AsyncKeyStateOfUnknownCodesIsUp) {
  headless::HoldKey(-1, true);
  headless::HoldKey(256, true);
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
  EXPECT_EQ(GetAsyncKeyState(100000), 0);
}

// The headless key-query hook: called from every GetAsyncKeyState with the
// key asked about, before the state is read, and dropped by Enable and
// Disable.
TEST_F(KeyQueue, QueryHookSeesEveryQueryInOrder) {
  std::vector<int> asked;
  headless::OnKeyQuery([&](int key) { asked.push_back(key); });
  GetAsyncKeyState(VK_RETURN);
  GetAsyncKeyState(VK_LEFT);
  GetAsyncKeyState(VK_RETURN);
  GetAsyncKeyState(500);
  EXPECT_EQ(asked, (std::vector<int>{VK_RETURN, VK_LEFT, VK_RETURN, 500}));
}

// A wait for a held key to come up ends once the hook releases it, and the
// query that runs the hook already reports the release.
TEST_F(KeyQueue, QueryHookReleasingAKeyEndsAWait) {
  headless::HoldKey(VK_RETURN, true);
  int queries = 0;
  // Only VK_RETURN queries count, so the loop stops after the fifth query, the one that released
  // the key.
  headless::OnKeyQuery([&](int key) {
    if (key == VK_RETURN && ++queries == 5) headless::HoldKey(VK_RETURN, false);
  });
  while (GetAsyncKeyState(VK_RETURN) < 0) {
  }
  EXPECT_EQ(queries, 5);
}

TEST_F(KeyQueue, QueryHookHoldingAKeyShowsAtOnce) {
  headless::OnKeyQuery([](int key) { headless::HoldKey(key, true); });
  EXPECT_LT(GetAsyncKeyState(VK_SPACE), 0);
}

TEST_F(KeyQueue, EnableAndDisableDropTheQueryHook) {
  // When viaDisable is false, only Enable runs, on a mode that is already enabled, so Enable alone
  // must drop the hook; the second pass checks Disable followed by Enable.
  for (const bool viaDisable : {false, true}) {
    SCOPED_TRACE(viaDisable ? "Disable" : "Enable");
    int calls = 0;
    headless::OnKeyQuery([&](int) { ++calls; });
    if (viaDisable) headless::Disable();
    headless::Enable();
    GetAsyncKeyState(VK_UP);
    EXPECT_EQ(calls, 0);
  }
}

}  // namespace
