#include "game/course/StadiumBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/path/PathTrack.h"
#include "engine/render/MeshRenderer.h"

namespace {

fe::MeshRenderer* Piece(fe::SceneObject* parent, const std::string& name, glm::vec3 pos, const char* mesh,
                        fe::Color color) {
  fe::SceneObject* o = fe::World::Get().CreateObject(name, parent);
  o->transform().setLocalPosition(pos);
  auto* mr = o->AddComponent<fe::MeshRenderer>();
  mr->mesh = mesh;
  mr->color = color;
  return mr;
}

float OvalLength(float straight, float r) { return 2 * straight + 2 * glm::pi<float>() * r; }

// Points round an oval of radius r, ring not closed: the start of each
// straight and points about `spacing` apart round each bend. A straight needs
// no points between its ends, and every one there would be a sliver across
// the screen where the far end of the straight meets the horizon.
std::vector<glm::vec3> Ring(float straight, float r, float spacing, float y = 0) {
  const float arc = glm::pi<float>() * r;
  const int perBend = std::max(8, static_cast<int>(std::ceil(arc / spacing)));
  std::vector<glm::vec3> pts;
  pts.reserve(2 * (perBend + 1));
  for (int half = 0; half < 2; ++half) {
    const float from = half * (straight + arc);
    if (straight > 0) pts.push_back(fe::PathTrack::OvalPoint(straight, r, from));
    for (int i = 0; i < perBend; ++i)
      pts.push_back(fe::PathTrack::OvalPoint(straight, r, from + straight + arc * i / perBend));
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
  const float arc = glm::pi<float>() * r;
  const int half = kStraightSteps + kBendSteps;
  const float base = i >= half ? straight + arc : 0;
  i %= half;
  if (i < kStraightSteps) return base + straight * static_cast<float>(i) / kStraightSteps;
  return base + straight + arc * static_cast<float>(i - kStraightSteps) / kBendSteps;
}

// Point spacing of the painted lines and ribbons round the oval: a 2 m chord
// on the tightest bend is within 2 cm of the arc.
constexpr float kLineSpacing = 2.f;

// The crowd: seats this far apart along each stand row, drawn as one picture
// of kCrowdSeats seats (kSeatTexels square each) repeated round the row. A
// seated figure, head included, stands this tall above its tread.
constexpr float kSeatSpacing = 0.9f;
constexpr int kCrowdSeats = 128, kSeatTexels = 8;
constexpr float kSeatedHeight = 0.84f;

// Seated figures side by side, front on: a body in one of the crowd colours,
// a face and hair above it, each nudged a little within its seat; about
// three seats in ten empty (holes). A fixed draw, so every run looks the same.
fe::Texture CrowdPicture(uint64_t seed) {
  static const fe::Color kShirts[4] = {
      {0.9f, 0.3f, 0.25f, 1}, {0.98f, 0.82f, 0.3f, 1}, {0.25f, 0.55f, 0.9f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  static const fe::Color kSkins[3] = {{0.94f, 0.78f, 0.64f, 1}, {0.8f, 0.6f, 0.45f, 1}, {0.55f, 0.38f, 0.27f, 1}};
  static const fe::Color kHair[3] = {{0.1f, 0.08f, 0.07f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.2f, 0.2f, 0.22f, 1}};
  fe::Random rng(seed);
  fe::Texture t;
  t.width = kCrowdSeats * kSeatTexels;
  t.height = kSeatTexels;
  t.rgba.assign(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4, 0);
  auto put = [&](int x0, int x1, int y0, int y1, const fe::Color& c, float shade) {
    auto byte = [&](float v) { return static_cast<uint8_t>(std::clamp(v * shade, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) t.Set(x, y, byte(c.r), byte(c.g), byte(c.b));
  };
  for (int seat = 0; seat < kCrowdSeats; ++seat) {
    if (rng.Value() < 0.3f) continue;
    const int x = seat * kSeatTexels + rng.Range(1, 3);  // body over texels x .. x+3 of the seat's 0..7
    put(x, x + 3, 0, 5, kShirts[rng.Range(0, 4)], rng.Range(0.9f, 1.05f));
    put(x + 1, x + 2, 6, 6, kSkins[rng.Range(0, 3)], 1);
    put(x + 1, x + 2, 7, 7, kHair[rng.Range(0, 3)], 1);
  }
  return t;
}

// Grows a custom mesh one quad at a time (corners in order round the quad).
struct MeshBuilder {
  std::vector<glm::vec3> v;
  std::vector<int> ix;
  std::vector<glm::vec2> uv;  // empty, or one per corner
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const int i = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    ix.insert(ix.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
  }
  // A quad with a place in a picture for each corner.
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ta, glm::vec2 tb, glm::vec2 tc,
            glm::vec2 td) {
    Quad(a, b, c, d);
    uv.insert(uv.end(), {ta, tb, tc, td});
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
    mr->uvs = std::move(uv);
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
    auto* infield = Piece(root, "Infield", {0, 0, 0}, "custom", infieldColor);
    infield->detail = "grass";
    mb.Into(infield);
    // Mowing stripes across the pitch.
    for (int i = 0; i < 9; i += 2) {
      auto* s = Piece(root, "Stripe" + std::to_string(i), {0, 0.008f, -straight / 2 + straight * (i + 0.5f) / 9},
                      "plane", {infieldColor.r * 1.12f, infieldColor.g * 1.1f, infieldColor.b * 1.12f, 1});
      s->size = {innerRadius * 1.6f, 1, straight / 9};
      s->detail = "grass";
    }
  }
  // Track surface, the apron around it and a kerb.
  const float mid = (innerRadius + outer) / 2;
  {
    auto* t = Piece(root, "TrackSurface", {0, 0.006f, 0}, "ribbon", trackColor);
    t->points = Ring(straight, mid, kLineSpacing);
    t->width = outer - innerRadius;
    t->loop = true;
    t->detail = "tartan";
    auto* a = Piece(root, "Apron", {0, 0.005f, 0}, "ribbon", apronColor);
    a->detail = "asphalt";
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
  MeshBuilder rows[2], people, wall;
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
  // The crowd: along each row, a band of seated figures standing on the
  // tread, facing the track. Each row starts at its own place in the picture
  // so neighbouring rows do not repeat each other.
  fe::Random rng(20240801);
  const float pictureLength = kSeatSpacing * kCrowdSeats;
  for (int r = 0; r < standRows; ++r) {
    const float rr = first + r * rowDepth + rowDepth * 0.55f;
    const float y0 = (r + 1) * rowRise, y1 = y0 + kSeatedHeight;
    const float offset = static_cast<float>(rng.Range(0, kCrowdSeats)) / kCrowdSeats;
    const float len = OvalLength(straight, rr);
    for (int i = 0; i < kStations; ++i) {
      const int j = (i + 1) % kStations;
      const float di = StationDistance(straight, rr, i), dj = j == 0 ? len : StationDistance(straight, rr, j);
      const glm::vec3 a = fe::PathTrack::OvalPoint(straight, rr, dj);
      const glm::vec3 b = fe::PathTrack::OvalPoint(straight, rr, di);
      const float ua = offset + dj / pictureLength, ub = offset + di / pictureLength;
      people.Quad({a.x, y0, a.z}, {a.x, y1, a.z}, {b.x, y1, b.z}, {b.x, y0, b.z}, {ua, 0}, {ua, 1}, {ub, 1}, {ub, 0});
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
  auto* crowd = Piece(root, "Crowd", {0, 0, 0}, "custom", fe::Color::White());
  crowd->cullBackFaces = true;  // seen only from the track side
  people.Into(crowd);
  crowd->texture = CrowdPicture(20240802);
  wall.Into(Piece(root, "BackWall", {0, 0, 0}, "custom", {0.45f, 0.48f, 0.55f, 1}));
}

void StadiumBuilder::BuildTowers(fe::SceneObject* root) {
  const float x = OuterRadius() + standGap + standRows * rowDepth + 4.f;
  const float z = straight / 2 + 20.f;
  const float h = standRows * rowRise + 22.f;
  int i = 0;
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) {
      auto* pole =
          Piece(root, "Tower" + std::to_string(i), {sx * x, h / 2, sz * z}, "cylinder", {0.6f, 0.62f, 0.66f, 1});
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
