#pragma once
#include <gtest/gtest.h>

#include "game/GameState.h"

namespace fe::test {

// A game test starts and ends with the game's static state as a process
// starts (ResetGameState), whatever the test before it left behind. A fixture
// that overrides SetUp or TearDown calls this one's first or last.
template <class Base>
class GameStateReset : public Base {
 protected:
  void SetUp() override { ResetGameState(); }
  void TearDown() override { ResetGameState(); }
};

using GameTest = GameStateReset<testing::Test>;
template <class Param>
using GameTestWithParam = GameStateReset<testing::TestWithParam<Param>>;

}  // namespace fe::test
