#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

TEST(Animator, NamedFloatAndBoolParameters) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"A","objects":[{"name":"Role","components":[{"type":"Animator","speed":1.5}]}]})");
  auto* a = tw.Find("Role")->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->speed, 1.5f);
  EXPECT_EQ(a->GetFloat("Speed"), 0.f) << "unset reads as 0";
  EXPECT_FALSE(a->GetBool("Win"));
  EXPECT_FALSE(a->HasFloat("Speed"));
  a->SetFloat("Speed", 2.5f);
  a->SetBool("Win", true);
  a->SetBool("Open", false);
  EXPECT_EQ(a->GetFloat("Speed"), 2.5f);
  EXPECT_TRUE(a->HasFloat("Speed"));
  EXPECT_TRUE(a->GetBool("Win"));
  EXPECT_FALSE(a->GetBool("Open"));
  EXPECT_EQ(a->GetFloat("speed"), 0.f) << "names are case-sensitive";
}

}  // namespace
}  // namespace fe
