#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/workout/MainUI.h"

namespace {

// An embedding host may run one game after another in one process: the
// second starts as the first did, not with the first one's user, jump index
// or handlers.
TEST(SessionState, ASessionStartsWithoutWhatTheLastOneLeft) {
  std::string firstUser;
  {
    fitgame::GameSession first{fitgame::SessionOptions{}};
    ASSERT_TRUE(first.LoadStartScene("S1_OlympicStadium"));
    first.Frame();
    ASSERT_TRUE(MainUI::_this);
    firstUser = TextOf(PlayerData::userData->userName);
    first.messages().Post("", "ReceiveUserInfo", R"({"userName":"李雷","sex":"2","machineTypeIndex":"2"})");
    first.DeliverPending();
    ASSERT_EQ(PlayerData::userData->userName, "李雷");
    ReceiveMobelData::jumpToIndex = 3;
    ASSERT_FALSE(PlayerData::backToMainApp.empty()) << "the screen's handler outlives its scene";
  }
  fitgame::GameSession second{fitgame::SessionOptions{}};
  EXPECT_EQ(TextOf(PlayerData::userData->userName), firstUser);
  EXPECT_EQ(PlayerData::MachineType(), "1");
  EXPECT_EQ(ReceiveMobelData::jumpToIndex, 0);
  EXPECT_TRUE(PlayerData::backToMainApp.empty());
}

}  // namespace
