// Runs the real window on a scene, takes a screenshot and checks it: the
// picture is not blank, every shown label has ink of its colour inside its
// rectangle, a pointer click reaches a button, and the font had every glyph.
//   render_shot --scene NAME|FILE --frames N --out FILE.png [--click PATH] [--key NAME]...
// A --key is typed through SDL's event queue and must reach the engine's input.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/SceneManager.h"
#include "render/ShotSupport.h"

namespace {

using shot::check;
using shot::Picture;

float distance(const unsigned char* px, const fe::Color& c) {
  const float dr = px[0] - c.r * 255, dg = px[1] - c.g * 255, db = px[2] - c.b * 255;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

// Exits with 0 when every check passed, 1 when one failed or the screenshot could not be read
// back, and 2 when the scene or window did not open.
int main(int argc, char** argv) {
  std::string scene = "Demo", out = "render_shot.png", click;
  std::vector<std::string> keys;
  bool checkLabels = true;
  int frames = 10;
  // Arguments are read in name-value pairs: an unknown name is skipped with its value, and a last
  // name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--scene")
      scene = v;
    else if (a == "--frames")
      frames = std::max(2, std::stoi(v));
    else if (a == "--out")
      out = v;
    else if (a == "--click")
      click = v;
    else if (a == "--key")
      keys.push_back(v);
    else if (a == "--labels")
      checkLabels = v != "off";  // off: an overlay covers them
  }
  std::vector<std::string> logs;
  // Added before the scene opens, so that messages from loading are also there for the glyph check
  // at the end.
  fe::log::AddSink([&](std::string_view l) {
    logs.emplace_back(l);
    std::printf("log %.*s\n", static_cast<int>(l.size()), l.data());
  });

  shot::Session session = shot::openScene(scene);
  if (!session) return 2;
  fe::World& world = *session.world;
  auto& window = session.window;

  int clicks = 0;
  fe::SceneObject* target = click.empty() ? nullptr : world.activeScene().FindPath(click);
  // With a wrong path this check fails and target stays null, so the click and the count check
  // below are skipped.
  if (!click.empty()) {
    check(target && target->GetComponent<fe::Button>(), "the scene has a button at " + click);
    if (target && target->GetComponent<fe::Button>())
      target->GetComponent<fe::Button>()->onClick.Add([&] { ++clicks; });
  }
  std::set<std::string> keysSeen;
  for (int f = 0; f < frames; ++f) {
    if (f == 1)
      for (auto& k : keys) {
        // SDL copies a pushed event into its queue, so one variable serves for both press and
        // release. Both are queued before this frame's PollEvents.
        SDL_Event e{};
        e.key.keysym.scancode = SDL_GetScancodeFromName(k.c_str());
        e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
      }
    window->PollEvents(world);
    world.Step();
    // Looked up after every Step and kept in a set, because a key-down state may be gone by the
    // next frame.
    for (auto& k : keys)
      if (world.input().GetKeyDown(k)) keysSeen.insert(k);
    window->Render(world);
    // Queued after frame 1 is drawn, so PollEvents of frame 2 picks it up: a click needs at least
    // three frames to be counted.
    if (target && f == 1) {
      // A person's click, through SDL's event queue like a real mouse.
      const glm::vec2 screen(1280, 720);
      const fe::FrameSetup fs = fe::BuildFrame(world.activeScene(), screen);
      const fe::UiFrame ui = fe::BuildUi(world.activeScene(), screen, fs, {});
      for (auto& t : ui.targets)
        if (t.object.get() == target) {
          SDL_Event e{};
          // px holds left, top, width and height, so a target at (100, 40, 200, 60) is clicked at
          // (200, 70).
          e.button.x = static_cast<int>(t.px.x + t.px.z / 2);
          e.button.y = static_cast<int>(t.px.y + t.px.w / 2);
          e.button.button = SDL_BUTTON_LEFT;
          e.button.which = 0;
          e.type = SDL_MOUSEBUTTONDOWN;
          SDL_PushEvent(&e);
          e.type = SDL_MOUSEBUTTONUP;
          SDL_PushEvent(&e);
        }
    }
  }
  check(window->Screenshot(out), "screenshot written to " + out);
  for (auto& k : keys) check(keysSeen.count(k) == 1, "the key " + k + " reached the engine's input");
  if (target) check(clicks == 1, "a mouse click on " + click + " ran its click event once");

  Picture pic;
  if (!shot::load(out, pic)) {
    check(false, "screenshot readable");
    return 1;
  }
  check(pic.w == 1280 && pic.h == 720, "screenshot is 1280x720");
  std::set<int> colours;
  for (int y = 0; y < pic.h; y += 4)
    for (int x = 0; x < pic.w; x += 4) {
      const unsigned char* p = pic.at(x, y);
      // Keeps the top four bits of each channel, so slight shading differences mostly fall
      // together: (255, 128, 16) becomes 0xF81.
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
    }
  check(colours.size() > 40, "picture is not blank (" + std::to_string(colours.size()) + " colours)");

  // Every shown label: pixels of its colour inside its rectangle. A label
  // whose middle is under a panel drawn after it (a runner's name passing
  // behind the readings) is not shown.
  const glm::vec2 screen(static_cast<float>(pic.w), static_cast<float>(pic.h));
  // No Step has run since the last Render, so a layout built now has the rectangles the screenshot
  // shows.
  const fe::FrameSetup fs = fe::BuildFrame(world.activeScene(), screen);
  const fe::UiFrame ui = fe::BuildUi(world.activeScene(), screen, fs, {});
  // Items are in drawing order, so only later ones can hide item i. Rectangles with alpha of 0.3
  // or less count as see-through, and a label covered only away from its middle is still checked.
  auto covered = [&](size_t i) {
    const glm::vec2 mid(ui.items[i].px.x + ui.items[i].px.z / 2, ui.items[i].px.y + ui.items[i].px.w / 2);
    for (size_t j = i + 1; j < ui.items.size(); ++j) {
      const glm::vec4 r = ui.items[j].px;
      if (ui.items[j].kind == fe::UiItem::kRect && ui.items[j].color.a > 0.3f && mid.x >= r.x && mid.y >= r.y &&
          mid.x < r.x + r.z && mid.y < r.y + r.w)
        return true;
    }
    return false;
  };
  int labels = 0;
  for (size_t i = 0; i < ui.items.size(); ++i) {
    const auto& it = ui.items[i];
    if (!checkLabels || it.kind != fe::UiItem::kText || it.runs.empty() || covered(i)) continue;
    const int x0 = std::max(0, static_cast<int>(it.px.x)), y0 = std::max(0, static_cast<int>(it.px.y));
    const int x1 = std::min(pic.w, static_cast<int>(it.px.x + it.px.z)),
              y1 = std::min(pic.h, static_cast<int>(it.px.y + it.px.w));
    // Nothing of the label lies inside the picture, so it is neither checked nor counted.
    if (x1 <= x0 || y1 <= y0) continue;
    // Pixels within 60 of the first run's colour are ink. At least one other pixel is required
    // too, so a rectangle filled with that colour does not pass as text.
    int ink = 0, other = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) (distance(pic.at(x, y), it.runs.front().color) < 60 ? ink : other)++;
    // The ink needed grows with the first run's length: size 12 gives 5, so more than 50 pixels.
    // The added 1 keeps the bar above 10 for the shortest text.
    const int glyphs = static_cast<int>(it.runs.front().text.size() / 3 + 1);
    ++labels;
    check(ink > glyphs * 10 && other > 0,
          "label " + it.object->path() + " shows text (" + std::to_string(ink) + " ink pixels in its rectangle)");
  }
  // Fails when every label was skipped, so a scene without visible text cannot pass unnoticed.
  if (checkLabels) check(labels > 0, std::to_string(labels) + " labels checked");
  bool missing = false;
  // Matches the wording of the logged messages, so these strings must change together with them.
  for (auto& l : logs) missing |= l.find("no glyph") != std::string::npos || l.find("no CJK font") != std::string::npos;
  check(!missing, "the font has every glyph the scene shows");
  std::printf("%s\n", shot::failures ? "render test FAILED" : "render test passed");
  return shot::failures ? 1 : 0;
}
