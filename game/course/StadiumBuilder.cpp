#include "game/course/StadiumBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/path/PathTrack.h"
#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kPi = 3.14159265f;

fe::MeshRenderer* Piece(fe::SceneObject* parent, const std::string& name, glm::vec3 pos, const char* mesh,
                        fe::Color color) {
  fe::SceneObject* o = fe::World::Get().CreateObject(name, parent);
  o->transform().setLocalPosition(pos);
  auto* mr = o->AddComponent<fe::MeshRenderer>();
  mr->mesh = mesh;
  mr->color = color;
  return mr;
}

float OvalLength(float straight, float r) { return 2 * straight + 2 * kPi * r; }

// Points round an oval of radius r, ring not closed: the start of each
// straight and points about `spacing` apart round each bend. A straight needs
// no points between its ends, and every one there would be a sliver across
// the screen where the far end of the straight meets the horizon.
std::vector<glm::vec3> Ring(float straight, float r, float spacing, float y = 0) {
  const float arc = kPi * r;
  const int perBend = std::max(8, static_cast<int>(std::ceil(arc / spacing)));
  std::vector<glm::vec3> pts;
  pts.reserve(2 * (perBend + 1));
  for (int half = 0; half < 2; ++half) {
    const float from = half * (straight + arc);
    if (straight > 0) pts.push_back(fe::PathTrack::OvalPoint(straight, r, from));
    for (int i = 0; i < perBend; ++i) pts.push_back(fe::PathTrack::OvalPoint(straight, r, from + straight + arc * i / perBend));
  }
  for (auto& p : pts) p.y = y;
  return pts;
}

// Stations round the oval where a stand row bends: a few along each
// straight, many round each bend. Every radius has the same stations, so a
// row's inner and outer edges stay aligned.
constexpr int kStraightSteps = 6, kBendSteps = 36;
constexpr int kStations = 2 * (kStraightSteps + kBendSteps);

float StationDistance(float straight, float r, int i) {
  const float arc = kPi * r;
  const int half = kStraightSteps + kBendSteps;
  const float base = i >= half ? straight + arc : 0;
  i %= half;
  if (i < kStraightSteps) return base + straight * static_cast<float>(i) / kStraightSteps;
  return base + straight + arc * static_cast<float>(i - kStraightSteps) / kBendSteps;
}

// Point spacing of the painted lines and ribbons round the oval: a 2 m chord
// on the tightest bend is within 2 cm of the arc.
constexpr float kLineSpacing = 2.f;

// The game's cameras ride at most 4 m above the track (the runner's rig);
// half a metre to spare.
constexpr float kHighestEye = 4.5f;

// Rows nearest the track, where a spectator's head still shows on its own.
constexpr int kRowsWithHeads = 3;

// Horizontal unit vector pointing away from the oval's middle at p, given the way along it there.
glm::vec3 Outward(glm::vec3 p, glm::vec3 tangent) {
  glm::vec3 n(tangent.z, 0, -tangent.x);
  const float l = std::sqrt(n.x * n.x + n.z * n.z);
  n = l > 0 ? n / l : glm::vec3(1, 0, 0);
  return n.x * p.x + n.z * p.z < 0 ? -n : n;
}

// Grows a custom mesh one quad at a time (corners in order round the quad).
struct MeshBuilder {
  std::vector<glm::vec3> v;
  std::vector<int> ix;
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const int i = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    ix.insert(ix.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  // A box turned so `out` is its local +z, with only the faces asked for:
  // the stands' spectators are only ever seen from inside the oval, so the
  // face on the outward side is never needed.
  enum Faces { kFront = 1, kTop = 2, kSides = 4 };
  void FacingBox(glm::vec3 c, glm::vec3 h, glm::vec3 out, int faces) {
    const glm::vec3 x(out.z, 0, -out.x), y(0, 1, 0);  // x cross y = out keeps the outward winding
    auto at = [&](float sx, float sy, float sz) { return c + x * (sx * h.x) + y * (sy * h.y) + out * (sz * h.z); };
    const glm::vec3 p[8] = {at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1),
                            at(-1, -1, 1),  at(1, -1, 1),  at(1, 1, 1),  at(-1, 1, 1)};
    if (faces & kTop) Quad(p[3], p[7], p[6], p[2]);
    if (faces & kFront) Quad(p[0], p[3], p[2], p[1]);  // towards the track
    if (faces & kSides) {
      Quad(p[4], p[7], p[3], p[0]);  // left
      Quad(p[1], p[2], p[6], p[5]);  // right
    }
  }
  // Fills a level outline that every line of constant z crosses at most
  // twice (the oval) with bands across it, facing up. A fan from the middle
  // would be long slivers, which a rasteriser pays for in every screen tile
  // they cross.
  void FillAcross(const std::vector<glm::vec3>& outline) {
    const int n = static_cast<int>(outline.size());
    if (n < 3) return;
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), outline.begin(), outline.end());
    int lo = 0, hi = 0;
    for (int i = 1; i < n; ++i) {
      if (outline[i].z < outline[lo].z) lo = i;
      if (outline[i].z > outline[hi].z) hi = i;
    }
    // Two chains from the lowest z to the highest, one each way round.
    const int lenA = (hi - lo + n) % n, lenB = (lo - hi + n) % n;
    auto a = [&](int k) { return (lo + k) % n; };
    auto b = [&](int k) { return (lo - k + n) % n; };
    auto tri = [&](int i, int j, int k) {
      if (i == j || j == k || i == k) return;  // where the chains meet
      const glm::vec3 up = glm::cross(outline[j] - outline[i], outline[k] - outline[i]);
      if (up.y < 0) std::swap(j, k);
      ix.insert(ix.end(), {base + i, base + j, base + k});
    };
    int i = 0, j = 0;
    while (i < lenA || j < lenB) {
      if (j >= lenB || (i < lenA && outline[a(i + 1)].z <= outline[b(j + 1)].z)) {
        tri(a(i), a(i + 1), b(j));
        ++i;
      } else {
        tri(a(i), b(j + 1), b(j));
        ++j;
      }
    }
  }
  void Into(fe::MeshRenderer* mr) {
    mr->vertices = std::move(v);
    mr->indices = std::move(ix);
  }
};

}  // namespace

void StadiumBuilder::Awake() {
  if (!gameObject().FindChild("Infield")) Build();
}

void StadiumBuilder::Build() {
  fe::SceneObject* root = &gameObject();
  const float outer = OuterRadius();

  // Infield: the inside of the kerb.
  {
    MeshBuilder mb;
    mb.FillAcross(Ring(straight, innerRadius, kLineSpacing, 0.004f));
    mb.Into(Piece(root, "Infield", {0, 0, 0}, "custom", infieldColor));
    // Mowing stripes across the pitch.
    for (int i = 0; i < 9; i += 2) {
      auto* s = Piece(root, "Stripe" + std::to_string(i), {0, 0.008f, -straight / 2 + straight * (i + 0.5f) / 9}, "plane",
                      {infieldColor.r * 1.12f, infieldColor.g * 1.1f, infieldColor.b * 1.12f, 1});
      s->size = {innerRadius * 1.6f, 1, straight / 9};
    }
  }
  // Track surface, the apron around it and a kerb.
  const float mid = (innerRadius + outer) / 2;
  {
    auto* t = Piece(root, "TrackSurface", {0, 0.006f, 0}, "ribbon", trackColor);
    t->points = Ring(straight, mid, kLineSpacing);
    t->width = outer - innerRadius;
    t->loop = true;
    auto* a = Piece(root, "Apron", {0, 0.005f, 0}, "ribbon", apronColor);
    a->points = Ring(straight, outer + standGap / 2, kLineSpacing);
    a->width = standGap + 0.2f;
    a->loop = true;
    auto* k = Piece(root, "Kerb", {0, 0.02f, 0}, "ribbon", lineColor);
    k->points = Ring(straight, innerRadius - 0.05f, kLineSpacing);
    k->width = 0.1f;
    k->loop = true;
  }
  // Lane lines and the start line across all lanes.
  for (int i = 1; i <= lanes; ++i) {
    auto* l = Piece(root, "LaneLine" + std::to_string(i), {0, 0.012f, 0}, "ribbon", lineColor);
    l->points = Ring(straight, innerRadius + i * laneWidth, kLineSpacing);
    l->width = 0.05f;
    l->loop = true;
  }
  auto* start = Piece(root, "StartLine", {mid, 0.014f, -straight / 2}, "plane", lineColor);
  start->size = {outer - innerRadius, 1, 0.08f};
  auto* finish = Piece(root, "FinishLine", {mid, 0.014f, straight / 2}, "plane", lineColor);
  finish->size = {outer - innerRadius, 1, 0.08f};
  BuildStands(root);
  BuildTowers(root);
}

void StadiumBuilder::BuildStands(fe::SceneObject* root) {
  const float first = OuterRadius() + standGap;
  MeshBuilder rows[2], people[4], wall;
  for (int r = 0; r < standRows; ++r) {
    const float r0 = first + r * rowDepth, r1 = r0 + rowDepth;
    const float y0 = r * rowRise, y1 = y0 + rowRise;
    for (int i = 0; i < kStations; ++i) {
      const int j = (i + 1) % kStations;
      glm::vec3 a = fe::PathTrack::OvalPoint(straight, r0, StationDistance(straight, r0, j));
      glm::vec3 b = fe::PathTrack::OvalPoint(straight, r0, StationDistance(straight, r0, i));
      glm::vec3 c = fe::PathTrack::OvalPoint(straight, r1, StationDistance(straight, r1, i));
      glm::vec3 d = fe::PathTrack::OvalPoint(straight, r1, StationDistance(straight, r1, j));
      auto at = [](glm::vec3 p, float y) { return glm::vec3(p.x, y, p.z); };
      MeshBuilder& m = rows[r % 2];
      m.Quad(at(a, y0), at(a, y1), at(b, y1), at(b, y0));  // riser, facing the track
      m.Quad(at(a, y1), at(d, y1), at(c, y1), at(b, y1));  // tread, facing up
    }
  }
  // Spectators: small seated figures on most seats, a fixed draw so every run looks the same.
  fe::Random rng(20240801);
  for (int r = 0; r < standRows; ++r) {
    const float rr = first + r * rowDepth + rowDepth * 0.55f;
    const float y = (r + 1) * rowRise;
    const float len = OvalLength(straight, rr);
    for (float d = 0; d < len; d += 0.9f) {
      if (rng.Value() < 0.3f) continue;
      glm::vec3 tangent;
      const glm::vec3 p = fe::PathTrack::OvalPoint(straight, rr, d + rng.Range(-0.2f, 0.2f), &tangent);
      const glm::vec3 out = Outward(p, tangent);
      MeshBuilder& m = people[rng.Range(0, 4)];
      // Far figures are a few pixels wide: their sides only ever show edge-on.
      // A top higher than any camera rides only ever faces away.
      auto top = [](float y) { return y < kHighestEye ? MeshBuilder::kTop : 0; };
      if (r < kRowsWithHeads) {
        m.FacingBox({p.x, y + 0.3f, p.z}, {0.22f, 0.3f, 0.22f}, out, MeshBuilder::kFront | MeshBuilder::kSides | top(y + 0.6f));
        m.FacingBox({p.x, y + 0.72f, p.z}, {0.12f, 0.12f, 0.12f}, out, MeshBuilder::kFront | top(y + 0.84f));
      } else {
        // Further back a head is a pixel or two: one box for the whole figure.
        m.FacingBox({p.x, y + 0.42f, p.z}, {0.2f, 0.42f, 0.2f}, out, MeshBuilder::kFront | top(y + 0.84f));
      }
    }
  }
  // A back wall closing the top row. Below the top tread the stands hide it
  // from everywhere inside, so it starts just under that.
  {
    const float rw = first + standRows * rowDepth;
    const auto ring = Ring(straight, rw, 2.f);
    const float bottom = std::max(0.f, standRows * rowRise - 0.1f), top = standRows * rowRise + 3.f;
    for (size_t i = 0; i < ring.size(); ++i) {
      const glm::vec3 a = ring[i], b = ring[(i + 1) % ring.size()];
      wall.Quad({a.x, bottom, a.z}, {a.x, top, a.z}, {b.x, top, b.z}, {b.x, bottom, b.z});
    }
  }
  const fe::Color standColors[2] = {standColor, standColor2};
  for (int i = 0; i < 2; ++i) {
    auto* mr = Piece(root, i == 0 ? "StandsA" : "StandsB", {0, 0, 0}, "custom", standColors[i]);
    mr->cullBackFaces = true;  // only ever seen from the track side or above
    rows[i].Into(mr);
  }
  const fe::Color crowd[4] = {{0.9f, 0.3f, 0.25f, 1}, {0.98f, 0.82f, 0.3f, 1}, {0.25f, 0.55f, 0.9f, 1},
                              {0.95f, 0.95f, 0.95f, 1}};
  for (int i = 0; i < 4; ++i) {
    auto* mr = Piece(root, "Crowd" + std::to_string(i), {0, 0, 0}, "custom", crowd[i]);
    mr->cullBackFaces = true;  // boxes wound outward; nobody looks inside a spectator
    people[i].Into(mr);
  }
  wall.Into(Piece(root, "BackWall", {0, 0, 0}, "custom", {0.45f, 0.48f, 0.55f, 1}));
}

void StadiumBuilder::BuildTowers(fe::SceneObject* root) {
  const float x = OuterRadius() + standGap + standRows * rowDepth + 4.f;
  const float z = straight / 2 + 20.f;
  const float h = standRows * rowRise + 22.f;
  int i = 0;
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      auto* pole = Piece(root, "Tower" + std::to_string(i), {sx * x, h / 2, sz * z}, "cylinder", {0.6f, 0.62f, 0.66f, 1});
      pole->size = {0.9f, h, 0.9f};
      auto* lamp = Piece(&pole->gameObject(), "Lamps", {0, h / 2 + 1.5f, 0}, "box", {1, 0.98f, 0.85f, 1});
      lamp->size = {6, 3, 1};
      lamp->unlit = true;
      pole->gameObject().transform().setLocalEulerAngles({0, sx * sz > 0 ? 45.f : -45.f, 0});
      ++i;
    }
}

FE_REGISTER(StadiumBuilder) {
  t.Field("straight", &StadiumBuilder::straight)
      .Field("innerRadius", &StadiumBuilder::innerRadius)
      .Field("lanes", &StadiumBuilder::lanes)
      .Field("laneWidth", &StadiumBuilder::laneWidth)
      .Field("standRows", &StadiumBuilder::standRows)
      .Field("standGap", &StadiumBuilder::standGap)
      .Field("rowDepth", &StadiumBuilder::rowDepth)
      .Field("rowRise", &StadiumBuilder::rowRise)
      .Field("trackColor", &StadiumBuilder::trackColor)
      .Field("lineColor", &StadiumBuilder::lineColor)
      .Field("infieldColor", &StadiumBuilder::infieldColor)
      .Field("apronColor", &StadiumBuilder::apronColor)
      .Field("standColor", &StadiumBuilder::standColor)
      .Field("standColor2", &StadiumBuilder::standColor2);
}
