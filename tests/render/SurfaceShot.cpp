// Runs a course in the real window with the player's runner under way and
// checks that no large field of one flat colour is in view: the picture
// below the horizon, outside the workout screen's panels, is cut into
// blocks, and a block whose brightness hardly varies is flat. The check
// fails when too many ground blocks are flat or when flat blocks join into
// a large field.
// The race is run as a host runs it: the user (with the machine type), the
// scene's finish, then a reading each second at 12 km/h from the countdown's
// end, for `seconds` of the race.
//   surface_shot --scene NAME --out FILE.png [--seconds S] [--machine-type 1|2] [--runner PATH]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/host/MessageQueue.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;

constexpr int kBlock = 24;              // pixels a side
constexpr float kFlatSpread = 1.5f;     // brightness spread (0..255) under which a block is flat
constexpr float kMostFlatShare = 0.1f;  // of the ground blocks
constexpr size_t kLargestField = 16;    // flat blocks joined side by side

float Brightness(const unsigned char* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "surface_shot.png");
  const float seconds = std::stof(shot::argument(argc, argv, "seconds", "40"));
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::World& world = *session.world;
  world.Step();
  const std::string runner = shot::argument(argc, argv, "runner", "DollyCart1");
  check(world.activeScene().FindPath(runner) != nullptr, "the scene has the player's runner " + runner);
  const std::string machine = shot::argument(argc, argv, "machine-type", "1");
  world.messages().Post("", "ReceiveUserInfo",
                        R"({"userName":"小明","sex":"1","machineTypeIndex":")" + machine + "\"}");
  shot::stepFrames(session, 2);
  world.messages().Post("", "ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":2000})");
  shot::stepFrames(session, 6 * 60);  // the countdown
  double metres = 0;
  for (int s = 0; s < static_cast<int>(seconds); ++s) {
    metres += 12 / 3.6;
    world.messages().Post("", "ReceiveData",
                          R"({"speed":12,"distance":")" + std::to_string(static_cast<int>(metres)) +
                              R"(","elapsedTime":")" + std::to_string(s + 1) + "\"}");
    shot::stepFrames(session, 60);
  }
  shot::Picture pic;
  if (!shot::renderAndLoad(session, 1, out, pic)) return 1;

  const shot::View view = shot::viewOf(world.activeScene(), pic);
  const glm::mat4 inverse = glm::inverse(view.vp);
  // Below the horizon: the view ray through the pixel points down.
  auto ground = [&](float x, float y) {
    const glm::vec2 ndc{2 * x / view.screen.x - 1, 1 - 2 * y / view.screen.y};
    const glm::vec4 a = inverse * glm::vec4(ndc, -1, 1), b = inverse * glm::vec4(ndc, 1, 1);
    const glm::vec3 ray = glm::normalize(glm::vec3(b) / b.w - glm::vec3(a) / a.w);
    return ray.y < -0.03f;
  };
  const int cols = pic.w / kBlock, rows = pic.h / kBlock;
  std::vector<int> flat(static_cast<size_t>(cols * rows), -1);  // -1 not ground, 0 patterned, 1 flat
  int groundBlocks = 0, flatBlocks = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const float x0 = static_cast<float>(c * kBlock), y0 = static_cast<float>(r * kBlock);
      bool inView = true;
      for (float dx : {0.f, static_cast<float>(kBlock - 1)})
        for (float dy : {0.f, static_cast<float>(kBlock - 1)})
          inView = inView && ground(x0 + dx, y0 + dy) && !view.underUi({x0 + dx, y0 + dy});
      if (!inView) continue;
      float lo = 255, hi = 0, sum = 0, sq = 0;
      for (int y = r * kBlock; y < (r + 1) * kBlock; ++y)
        for (int x = c * kBlock; x < (c + 1) * kBlock; ++x) {
          const float b = Brightness(pic.at(x, y));
          lo = std::min(lo, b);
          hi = std::max(hi, b);
          sum += b;
          sq += b * b;
        }
      const float n = kBlock * kBlock, mean = sum / n;
      const float spread = std::sqrt(std::max(sq / n - mean * mean, 0.f));
      const bool isFlat = spread < kFlatSpread && hi - lo < 6;
      flat[static_cast<size_t>(r * cols + c)] = isFlat;
      ++groundBlocks;
      flatBlocks += isFlat;
    }
  // The largest field of flat blocks that share a side.
  size_t largest = 0;
  std::vector<int> seen(flat.size(), 0);
  for (size_t start = 0; start < flat.size(); ++start) {
    if (flat[start] != 1 || seen[start]) continue;
    std::vector<size_t> stack{start};
    seen[start] = 1;
    size_t size = 0;
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      ++size;
      const int r = static_cast<int>(i) / cols, c = static_cast<int>(i) % cols;
      const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
      for (const auto& rc : next) {
        if (rc[0] < 0 || rc[1] < 0 || rc[0] >= rows || rc[1] >= cols) continue;
        const size_t j = static_cast<size_t>(rc[0] * cols + rc[1]);
        if (flat[j] == 1 && !seen[j]) {
          seen[j] = 1;
          stack.push_back(j);
        }
      }
    }
    largest = std::max(largest, size);
  }
  check(groundBlocks > cols * rows / 6, std::to_string(groundBlocks) + " blocks of ground in view");
  check(static_cast<float>(flatBlocks) <= kMostFlatShare * static_cast<float>(groundBlocks),
        std::to_string(flatBlocks) + " of " + std::to_string(groundBlocks) + " ground blocks are one flat colour");
  check(largest <= kLargestField, "the largest flat field is " + std::to_string(largest) + " blocks");
  return shot::failures ? 1 : 0;
}
