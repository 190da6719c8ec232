#pragma once
// The game's scenes as the content tests find them: from the build list
// (content/build.json, written from scripts/courses), grouped by what their
// files place, so a course added to the list is tested with the others of
// its kind without a test naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fe::test {

// The build list's scene names in build order (empty when it is unreadable).
std::vector<std::string> BuildList();

// The build list's scenes whose own file places `prefab` (a race course
// places the "FinishLine", a kayak course the "BoatPickups").
std::vector<std::string> BuildScenesPlacing(const std::string& prefab);

// A parameterised case's name made from any text (a scene's name, a case's
// values): test names hold letters, digits and underscores only.
std::string CaseNameOf(const std::string& text);

template <class P>
std::string SceneParamName(const ::testing::TestParamInfo<P>& info) {
  return CaseNameOf(info.param);
}

}  // namespace fe::test
