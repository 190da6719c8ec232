// Two pairs of big panels 500 m ahead, seen at 30 degrees to their faces:
// each a red one with a green one 3 cm behind it, the same mesh, drawn after
// it. Depth cannot tell them apart that far away. The right pair's green
// panel has a depth push of a few steps, and the red one must then cover it
// wholly; the left pair has none, and how much of its green shows through
// is printed (with this renderer's depth test the one drawn later wins a
// tie, so without the push most of it does).
//   depth_shot --scene FILE --out FILE.png
#include <cmath>
#include <cstdio>
#include <glm/trigonometric.hpp>
#include <string>

#include "render/ShotSupport.h"

namespace {

using shot::check;

struct Tally {
  int red = 0, green = 0, all = 0;
};

// The pixels of the box within halfW and halfH of (cx, cy), by the colour
// that shows.
Tally Count(const shot::Picture& pic, int cx, int cy, int halfW, int halfH) {
  Tally t;
  for (int y = cy - halfH; y <= cy + halfH; ++y)
    for (int x = cx - halfW; x <= cx + halfW; ++x) {
      const unsigned char* p = pic.at(x, y);
      ++t.all;
      if (p[0] > p[1] + 100) ++t.red;
      if (p[1] > p[0] + 100) ++t.green;
    }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = shot::argument(argc, argv, "scene", ""),
                    out = shot::argument(argc, argv, "out", "depth_shot.png");
  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  shot::Picture pic;
  if (!shot::renderAndLoad(session, 3, out, pic)) return 1;
  // Each pair's middle lies 110 m to the side at 500 m; the box stays well
  // inside its panels (200 m wide, 100 m high as seen).
  const float focal = static_cast<float>(pic.h) / 2 / std::tan(glm::radians(30.f));
  const int off = static_cast<int>(focal * 110 / 500), cx = pic.w / 2, cy = pic.h / 2;
  const Tally pushed = Count(pic, cx + off, cy, 60, 25), plain = Count(pic, cx - off, cy, 60, 25);
  check(pushed.red == pushed.all, "the panel in front covers the pushed one behind it: " + std::to_string(pushed.red) +
                                      " of " + std::to_string(pushed.all) + " pixels red, " +
                                      std::to_string(pushed.green) + " green");
  std::printf("     without a push, %d of %d pixels show the panel behind\n", plain.green, plain.all);
  std::printf("%s\n", shot::failures ? "depth test FAILED" : "depth test passed");
  return shot::failures ? 1 : 0;
}
