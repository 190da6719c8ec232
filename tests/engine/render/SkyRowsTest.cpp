// The sky is drawn only over the rows where it shows more than its ground
// colour; every screen point below them must really be plain ground colour
// for the view, whichever way the camera looks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/SkyRows.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

struct ViewCase {
  const char* name;
  glm::vec3 euler;  // pitch (down positive), yaw, roll
  bool skyShows;
};

class SkyRowsTest : public ::testing::TestWithParam<ViewCase> {};

// Takes the row given by SkyLowestNdcY and checks it against a 201 by 201 grid of screen points:
// each point below that row is turned into a view ray, whose y must not exceed kSkyGroundT.
TEST_P(SkyRowsTest, EverythingBelowTheSkyRowsIsGroundColour) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"T","objects":[{"name":"Cam","tag":"MainCamera","position":[3,2,-4],
    "components":[{"type":"Camera","fieldOfView":60}]}]})");
  SceneObject* cam = tw.Find("Cam");
  cam->transform().setLocalEulerAngles(GetParam().euler);
  const glm::mat4 vp = ProjectionMatrix(*cam->GetComponent<Camera>(), 16.f / 9.f) * ViewMatrix(cam->transform());
  const glm::mat4 inv = glm::inverse(vp);
  const glm::vec3 eye = cam->transform().position();

  const float from = SkyLowestNdcY(inv, eye);
  // A row at 1 or higher is at or past the top of the screen, so no sky needs drawing.
  EXPECT_EQ(from < 1, GetParam().skyShows) << "sky rows from " << from;
  int below = 0;
  for (int iy = 0; iy <= 200; ++iy)
    for (int ix = 0; ix <= 200; ++ix) {
      const float x = -1 + ix / 100.f, y = -1 + iy / 100.f;
      if (y >= from) continue;
      ++below;
      // z = 1 is the far plane; the unprojected point must be divided by w before the eye is
      // subtracted, or the ray would point the wrong way.
      const glm::vec4 far = inv * glm::vec4(x, y, 1, 1);
      const glm::vec3 ray = glm::normalize(glm::vec3(far) / far.w - eye);
      // ASSERT stops at the first bad point, where EXPECT could print up to 40401 messages.
      ASSERT_LE(ray.y, kSkyGroundT) << "at (" << x << ", " << y << ") the sky is not plain ground";
    }
  // If the row lay at the bottom of the screen, the loop would test nothing and still pass, so
  // these views must leave some points below it. Rolled views are exempt: their horizon is tilted,
  // and one row has to serve the full width.
  if (GetParam().euler.x >= 15 && GetParam().euler.z == 0) {
    EXPECT_GT(below, 0) << "a camera looking down leaves rows to the clear";
  }
}

INSTANTIATE_TEST_SUITE_P(Views, SkyRowsTest,
                         ::testing::Values(ViewCase{"level", {0, 0, 0}, true}, ViewCase{"runner_rig", {15, 0, 0}, true},
                                           ViewCase{"steep", {35, 30, 0}, true},
                                           ViewCase{"steeper_than_the_sky", {50, 30, 0}, false},
                                           ViewCase{"straight_down", {90, 0, 0}, false},
                                           ViewCase{"looking_up", {-40, 0, 0}, true},
                                           ViewCase{"rolled", {20, 10, 35}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fe
