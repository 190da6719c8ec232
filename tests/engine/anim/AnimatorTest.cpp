/*
 * Checks the animator's named parameters: what an unset name reads as, that floats and bools are
 * looked up apart, and that a pointer to a value survives later insertions. The first case loads
 * the component from scene JSON and goes through the by-name getters and setters; the second uses
 * a bare Animator with no world and reads through slots.
 */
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

TEST(Animator, ASlotFollowsItsParameterAsOthersAreAdded) {
  Animator a;
  EXPECT_EQ(a.FloatSlot("Speed"), nullptr) << "nothing set yet";
  EXPECT_EQ(a.BoolSlot("Win"), nullptr);
  a.SetFloat("Speed", 1.f);
  const float* speed = a.FloatSlot("Speed");
  ASSERT_NE(speed, nullptr);
  // Names sorting either side of it, enough to rebalance the map.
  for (const char* n : {"A", "Z", "Slope", "Sp", "Speed2", "B", "Y", "Pace"}) a.SetFloat(n, 9.f);
  // Written by name and read through the pointer taken earlier: 3.5 must arrive there, so a slot
  // found once keeps following its parameter.
  a.SetFloat("Speed", 3.5f);
  EXPECT_EQ(a.FloatSlot("Speed"), speed);
  EXPECT_EQ(*speed, 3.5f);
  a.SetBool("Win", true);
  ASSERT_NE(a.BoolSlot("Win"), nullptr);
  EXPECT_TRUE(*a.BoolSlot("Win"));
  EXPECT_EQ(a.BoolSlot("Speed"), nullptr) << "floats and bools are apart";
}

}  // namespace
}  // namespace fe
