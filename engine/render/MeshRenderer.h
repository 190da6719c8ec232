#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace fe {

// A mesh drawn at its object's placement. `mesh` names the shape:
//   "box", "sphere", "cylinder", "cone", "capsule", "plane"  generated shapes
//       that fit a unit cube (the cone points up, the plane lies flat, facing
//       up); `size` scales them.
//   "shadow"  a soft round shade lying flat like the plane: `color` at its
//       centre with `color.a` as its strength, fading out toward its rim. It
//       darkens what lies under it (drawn after the solid meshes, before
//       the see-through ones, and never hidden by the ground it lies on).
//   "ribbon"  a flat strip of `width` along `points` (object space), closed
//       into a ring when `loop` is set: a track or a road.
//   "custom"  triangles from `vertices` and `indices` (three per triangle).
// `visible` switches the drawing off without touching the object. `color` is
// the material colour; code may set it at any time.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  glm::vec3 size{1, 1, 1};
  Color color = Color::White();
  bool visible = true;
  bool unlit = false;
  // A pattern drawn into the colour (see SurfaceDetail.h): "grass", "sand",
  // "snow", "rock", "tartan", "asphalt", "gravel", "water", "leaves",
  // "paving"; empty for one plain colour.
  std::string detail;

  std::vector<glm::vec3> points;
  float width = 1;
  bool loop = false;

  std::vector<glm::vec3> vertices;
  std::vector<int> indices;
  // A custom mesh is drawn from both sides unless its triangles all face
  // outward (see MeshData) and its inside is never seen: then back faces are
  // skipped, which halves the work for solids made of many small boxes.
  bool cullBackFaces = false;
  // Steps of depth this is pushed back by when drawn: a surface laid a few
  // centimetres under another (a bank under its road) then loses to it far
  // away, where depth can no longer tell the two apart and they would
  // flicker through each other. A step is the least difference a 24-bit
  // depth holds (about 5 cm along the view at 300 m): a few are enough, and
  // what lies in front of it by more than that is untouched.
  int depthPush = 0;
  // A custom mesh may carry a picture: `texture`, placed by one `uvs` entry
  // per vertex. The picture's colours are lit and tinted by `color`; its
  // holes show what is behind. Set from code.
  std::vector<glm::vec2> uvs;
  Texture texture;
  bool textured() const { return mesh == "custom" && !texture.empty(); }

  void SetColor(const Color& c) { color = c; }
  // Reports an unknown shape or bad triangles of a custom mesh once.
  void Awake() override;
};

}  // namespace fe
