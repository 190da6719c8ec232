// Prints the tree a scene file loads to, one line per object, component and
// field, so two ways of writing the same content can be compared with diff:
//   scene_tree CONTENT_DIR SCENE_FILE...
// Every value is printed as loaded (rotations as quaternions), children and
// components in their order.
#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"

namespace {

using json = nlohmann::json;

void Print(const fe::SceneObject& o) {
  const std::string path = o.path();
  const fe::Transform& t = o.transform();
  const glm::quat q = t.localRotation();
  const json place = {{"active", o.activeSelf()},
                      {"tag", o.tag()},
                      {"layer", o.layer()},
                      {"position", fe::FieldTraits<glm::vec3>::dump(t.localPosition())},
                      {"rotation", {q.w, q.x, q.y, q.z}},
                      {"scale", fe::FieldTraits<glm::vec3>::dump(t.localScale())}};
  std::printf("%s %s\n", path.c_str(), place.dump().c_str());
  int index = 0;
  for (const auto& c : o.components()) {
    const std::string head = path + "#" + c->type().name + "[" + std::to_string(index++) + "]";
    std::printf("%s enabled %s\n", head.c_str(), c->enabled() ? "true" : "false");
    for (const auto& f : c->type().fields)
      std::printf("%s.%s %s\n", head.c_str(), f.name.c_str(), f.dump(*c).dump().c_str());
  }
  for (const fe::SceneObject* child : o.childrenView()) Print(*child);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scene_tree CONTENT_DIR SCENE_FILE...\n");
    return 2;
  }
  const fe::SceneLoader loader(argv[1]);
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    try {
      auto scene = loader.LoadFile(argv[i]);
      std::printf("scene %s\n", scene->name().c_str());
      for (const auto& root : scene->roots()) Print(*root);
    } catch (const fe::SceneError& e) {
      std::fprintf(stderr, "scene_tree: %s\n", e.what());
      status = 1;
    }
  }
  return status;
}
