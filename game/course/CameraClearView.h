#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/course/ReachGrid.h"

// Keeps the player's runner in view of the main camera: scenery, robots or
// the finish arch standing between the camera and the runner fade to
// `fadedAlpha` while they do. A runner or the arch that comes within
// `nearFade` of the camera fades too, wherever it stands (beside the camera
// it would fill the screen's edge, cut by the near plane), and so does one
// the camera frames badly farther off: a part of it in view but cut by the
// near plane, or a runner taller or wider than `edgeShare` of the screen
// running over the screen's edge (a robot passing the camera's corner shows
// as a giant cut-off limb there). A robot that
// comes within `nearRadius` (a lane passing through the rig, or right in
// front of the lens) is not drawn at all, nor its name label, until it is
// clear again.
//
// What may stand in the way is listed as units, each faded as a whole: every
// child of the objects in `containers` (the trees of "Scenery"), the objects
// in `units` (the finish line) and every other runner of the scene. A unit
// is in the way when the box of one of its generated shapes (box, sphere and
// the like, sized by their renderers: what scenery, runners and the arch are
// made of) is. Renderers' sizes are read when the unit's part of the scene's
// tree changes (parts are made with their sizes).
class CameraClearView : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> target;  // the player's runner
  std::vector<fe::Ref<fe::SceneObject>> containers;
  std::vector<fe::Ref<fe::SceneObject>> units;
  float lookHeight = 1.1f;  // the point of the runner kept in view
  float radius = 0.45f;     // how wide the view kept clear is round the line to it
  float nearRadius = 1.4f;
  float nearFade = 3.f;
  float fadedAlpha = 0.25f;
  float fadeSpeed = 4;  // of the fade, per second
  float edgeShare = 0.3f;
  // The screen's width over its height: the window the game opens.
  float screenAspect = 16.f / 9.f;

  void Start() override;
  void Update() override;

  // How far a unit is faded now: 0 as drawn in the scene, 1 fully faded;
  // -1 for an object that is no unit.
  float FadeOf(const fe::SceneObject* unit) const;

 private:
  struct Part {
    fe::Ref<fe::MeshRenderer> renderer;
    float alpha;  // as the scene drew it
    // As of the unit's `seen`: its object active in the hierarchy, and that
    // object's place in the unit's `nodes` (-1: the unit itself).
    bool active = false;
    int node = -1;
    glm::vec3 size{0};  // the renderer's, as of the unit's `seen`
  };
  // An object on the way from a unit down to an active part. However it
  // turns, it carries what hangs below it at most `length` (times the scale
  // above it) from its parent's origin, and scales it at most `stretch`.
  struct Node {
    const fe::Transform* transform = nullptr;
    int parent = -1;                  // in the unit's nodes; -1: the unit itself
    int end = 0;                      // the nodes below it run up to here
    glm::vec3 position{0}, scale{1};  // as last read
    float length = 0, stretch = 0;    // the most seen since the unit was read
  };
  struct Unit {
    // What each frame reads first, together.
    bool read = false;
    bool active = false;
    bool placed = false;
    bool runner = false;
    bool grows = false;  // builds its parts when first shown (runners, the arch): counted again
    bool hidden = false;
    bool touched = false;  // drawn otherwise than the scene drew it
    float fade = 0;
    // What the tree was when the parts' activity and nodes were read.
    unsigned long seen = 0;
    // The root of the scene's tree the unit stands in, and where the unit's
    // origin stood and how far its parts reached in the world when the
    // tree was last seen changed.
    const fe::SceneObject* top = nullptr;
    glm::vec3 origin{0};
    float worldReach = 0;
    // No active part's box comes farther than this from the unit's origin,
    // in the unit's own units (its scale applies on top).
    float reach = 0;
    fe::Ref<fe::SceneObject> object;
    std::vector<Part> parts;
    std::vector<Node> nodes;
    fe::Ref<fe::Canvas> label;  // a runner's name
  };
  std::vector<Unit> units_;

  // Still scenery, faded by nothing, is filed on the grid: a frame visits
  // only the units in the cells the line to the runner crosses. Filed units
  // are children of the containers.
  ReachGrid grid_;
  static constexpr float kMostGridReach = 48;  // a wider unit stays busy
  static bool Filable(const Unit& u);
  void FileUnits(unsigned long tree, uint64_t since);

  void Collect(fe::SceneObject* object, bool runner, bool grows);
  static void Refresh(Unit& u);
  // Reads which parts are active and the objects that carry them, when the
  // tree changed since the unit was last read.
  static void ReadLayout(Unit& u);
  // Brings the unit's reach up to what its nodes are now, reading those
  // that changed since the change epoch `since`.
  static void UpdateReach(Unit& u, uint64_t since);
  // The line kept clear, from the eye.
  struct Line {
    glm::vec3 from, along;
    float inverseLength2;
    // The camera's: view and projection, and the tangent of half its
    // vertical field of view.
    glm::mat4 viewProj{1};
    float tanHalfFov = 0.58f;
  };
  // True when, by its reach alone, no part of the unit can be in the way of
  // the line nor within `nearRadius` of its start.
  bool FarFrom(Unit& u, const Line& line, uint64_t since) const;
  uint64_t epoch_ = 0;  // the change epoch this frame's changes are counted from
  // Whether a part of the unit, as it stands now, comes within `radius` of
  // the line from `eye` to `look`; `nearest` gets its parts' distance to the eye.
  bool InTheWay(const Unit& u, glm::vec3 eye, glm::vec3 look, float& nearest) const;
  // Whether the camera frames the unit badly: a part in view cut by the near
  // plane, or (with `edges`) the unit running over the screen's edge while
  // taller or wider than `edgeShare` of it.
  bool Crowds(const Unit& u, const Line& line, bool edges) const;
  void Apply(Unit& u) const;
  // One unit's frame: its layout when the tree changed, whether it is in
  // the way, its fade.
  void Visit(Unit& u, unsigned long tree, const Line& line, glm::vec3 eye, glm::vec3 look, float step, uint64_t since);
};
