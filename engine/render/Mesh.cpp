/*
 * Generates the triangles for each shape a MeshRenderer can name, and the keys under which equal
 * meshes are shared. RequestFor is the cheap half, giving key, scale and sidedness without
 * building anything; BuildMesh is the costly half, making the triangles in unit size. Both branch
 * on the same shape names and the same small-size test, so a change to what BuildMesh reads must
 * also reach the key, or two different meshes would share one. Solid shapes go through the outward
 * helpers, flat and data-driven ones set their own winding.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>
#include <tuple>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SurfaceDetail.h"

namespace fe {
namespace {

// Adds three fresh corners per triangle, so neighbours share none and each face keeps its flat
// normal. The caller must pass a winding that agrees with n.
void addTri(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 n) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// For convex shapes around the origin: the face normal points away from the
// centre, and the winding is made to agree with it.
void addOutwardTri(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // degenerate (a pole)
  n /= len;
  // The triangle's centroid stands in for the outward direction, which holds only while the origin
  // lies inside the shape.
  if (glm::dot(n, (a + b + c) / 3.f) < 0) {
    std::swap(b, c);
    n = -n;
  }
  addTri(m, a, b, c, n);
}

// The corners must run around the quad, as it is split along a-c. Where two neighbouring corners
// coincide, one half has no area and is dropped, leaving a single triangle.
void addOutwardQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  addOutwardTri(m, a, b, c);
  addOutwardTri(m, a, c, d);
}

// A surface of revolution about y from a profile of (radius, y) pairs.
MeshData lathe(const std::vector<glm::vec2>& profile, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  auto at = [&](glm::vec2 p, int s) {
    const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
  };
  // Each pair of neighbouring profile points makes one band of quads. A cylinder's 4 points give 3
  // bands of 12 quads, 72 triangles; the two caps lose 12 each at the axis, leaving 48.
  for (size_t i = 0; i + 1 < profile.size(); ++i)
    for (int s = 0; s < segments; ++s)
      addOutwardQuad(m, at(profile[i], s), at(profile[i], s + 1), at(profile[i + 1], s + 1), at(profile[i + 1], s));
  return m;
}

// Keys are made every frame, so big data meshes are hashed eight bytes at a
// step (FNV-style with a final mix per word, so no byte is lost to the
// multiply's low bits).
uint64_t fnv(uint64_t h, const void* data, size_t n) {
  // The caller passes the previous result as h to chain several arrays into one hash. Memcpy reads
  // the word without needing p to be aligned.
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 29;
  }
  // The tail shorter than a word goes in byte by byte: 12 bytes are one word and four single
  // steps.
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

namespace mesh {

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sgn : {-1.f, 1.f}) {
      // The other two axes follow cyclically, so axis 2 takes x and y. Both signs use the same
      // corner order, because addOutwardQuad corrects the winding.
      glm::vec3 n(0), u(0), v(0);
      n[axis] = sgn;
      u[(axis + 1) % 3] = 1;
      v[(axis + 2) % 3] = 1;
      const glm::vec3 c = n * h;
      addOutwardQuad(m, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h);
    }
  return m;
}

MeshData Plane() {
  MeshData m;
  const glm::vec3 up(0, 1, 0);
  // The outward helpers cannot serve here: the plane passes through the origin, so its centroid
  // tells no side. The order a, b, c is chosen by hand so that the cross product is +y.
  const glm::vec3 a(-0.5f, 0, -0.5f), b(-0.5f, 0, 0.5f), c(0.5f, 0, 0.5f), d(0.5f, 0, -0.5f);
  addTri(m, a, b, c, up);
  addTri(m, a, c, d, up);
  return m;
}

MeshData Sphere(int segments, int rings) {
  rings = std::max(rings, 2);
  std::vector<glm::vec2> profile;
  // The profile climbs from the bottom pole at y = -0.5 to the top pole at 0.5, which takes rings
  // + 1 points.
  for (int r = 0; r <= rings; ++r) {
    const float a = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    profile.push_back({0.5f * std::sin(a), -0.5f * std::cos(a)});
  }
  return lathe(profile, segments);
}

MeshData Cylinder(int segments) { return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, segments); }

MeshData Cone(int segments) { return lathe({{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, segments); }

MeshData Capsule(float height, int segments, int capRings) {
  height = std::max(height, 1.f);
  capRings = std::max(capRings, 1);
  // The clamp above keeps this from going negative. A height of 3 puts the cap centres at y = -1
  // and 1 and the ends at -1.5 and 1.5.
  const float half = height / 2 - 0.5f;  // centre of each cap
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= capRings; ++r) {
    const float a = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::sin(a), -half - 0.5f * std::cos(a)});
  }
  // The last point of the lower cap and the first of this one both have radius 0.5, so the band
  // between them is the straight side.
  for (int r = 0; r <= capRings; ++r) {
    const float a = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::cos(a), half + 0.5f * std::sin(a)});
  }
  return lathe(profile, segments);
}

MeshData Ribbon(const std::vector<glm::vec3>& input, float width, bool loop) {
  MeshData m;
  std::vector<glm::vec3> pts;
  for (auto& p : input)
    if (pts.empty() || glm::distance(p, pts.back()) > 1e-5f) pts.push_back(p);
  // A loop whose last point repeats its first would get a closing quad of no length, so the repeat
  // goes.
  if (loop && pts.size() > 2 && glm::distance(pts.front(), pts.back()) <= 1e-5f) pts.pop_back();
  if (pts.size() < 2) return m;
  const size_t n = pts.size();
  const float half = std::abs(width) / 2;
  std::vector<glm::vec3> left(n), right(n);
  // Kept from point to point: where the path runs straight up or doubles back there is no sideways
  // direction, and the previous one is used again.
  glm::vec3 lastSide(1, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    // An inner point takes its direction from both neighbours, so adjoining quads meet on the same
    // edge. The ends of an open path use their single segment.
    const glm::vec3 prev = (i > 0) ? pts[i - 1] : (loop ? pts[n - 1] : pts[i]);
    const glm::vec3 next = (i + 1 < n) ? pts[i + 1] : (loop ? pts[0] : pts[i]);
    // x right, y up, z forward: up x forward is right.
    glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), next - prev);
    if (glm::length(side) > 1e-6f) lastSide = glm::normalize(side);
    left[i] = pts[i] - lastSide * half;
    right[i] = pts[i] + lastSide * half;
  }
  auto quad = [&](size_t i, size_t j) {
    // Keep the top side facing up whichever way the path turns.
    for (auto [a, b, c] : {std::tuple{left[i], left[j], right[j]}, std::tuple{left[i], right[j], right[i]}}) {
      glm::vec3 nrm = glm::cross(b - a, c - a);
      const float len = glm::length(nrm);
      if (len < 1e-9f) continue;
      nrm /= len;
      if (nrm.y < 0) {
        std::swap(b, c);
        nrm = -nrm;
      }
      addTri(m, a, b, c, nrm);
    }
  };
  for (size_t i = 0; i + 1 < n; ++i) quad(i, i + 1);
  // With only two points the closing quad would cover the first one again.
  if (loop && n > 2) quad(n - 1, 0);
  return m;
}

MeshData Custom(const std::vector<glm::vec3>& v, const std::vector<int>& idx, std::string* error) {
  // Corners stay shared as given (the collider reads them so); the drawing
  // gives each face its own corners (FaceCorners) to light it flat.
  MeshData m;
  m.positions = v;
  m.normals.assign(v.size(), glm::vec3(0));
  size_t dropped = 0;
  // One or two leftover indices count as one incomplete triangle.
  if (idx.size() % 3 != 0) dropped += 1;
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    bool ok = true;
    for (int k = 0; k < 3; ++k) ok = ok && idx[t + k] >= 0 && static_cast<size_t>(idx[t + k]) < v.size();
    if (!ok) {
      ++dropped;
      continue;
    }
    const auto a = static_cast<uint32_t>(idx[t]), b = static_cast<uint32_t>(idx[t + 1]),
               c = static_cast<uint32_t>(idx[t + 2]);
    const glm::vec3 n = glm::cross(v[b] - v[a], v[c] - v[a]);
    // Summed before normalising, so a larger triangle pulls a shared corner's normal further its
    // way.
    for (uint32_t i : {a, b, c}) m.normals[i] += n;
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  // A corner used by no kept triangle, or whose face normals cancel out, gets an upward normal
  // instead of a division by zero.
  for (auto& n : m.normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
  // The total is rounded up to include an incomplete triangle: 7 indices read as "1 of 3". Without
  // a dropped triangle, error is left as it was.
  if (dropped && error)
    *error = fmt::format("{} of {} triangles refer to missing vertices or are incomplete and were left out", dropped,
                         (idx.size() + 2) / 3);
  return m;
}

// Expects indices within range and, when there are UVs, one for each position; neither is checked
// here.
MeshData FaceCorners(const MeshData& m) {
  MeshData out;
  const bool textured = !m.uvs.empty();
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t c[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
    const glm::vec3 n = glm::cross(m.positions[c[1]] - m.positions[c[0]], m.positions[c[2]] - m.positions[c[0]]);
    const float len = glm::length(n);
    if (len < 1e-12f) continue;
    for (uint32_t i : c) {
      out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
      out.positions.push_back(m.positions[i]);
      out.normals.push_back(n / len);
      if (textured) out.uvs.push_back(m.uvs[i]);
    }
  }
  return out;
}

// Names are compared exactly, case included. A name added here also needs its branch in BuildMesh,
// which otherwise falls through to a box.
bool IsKnownShape(const std::string& name) {
  static const char* kShapes[] = {"box",   "sphere", "cylinder", "cone",  "capsule",
                                  "plane", "shadow", "ribbon",   "custom"};
  return std::any_of(std::begin(kShapes), std::end(kShapes), [&](const char* s) { return name == s; });
}

}  // namespace mesh

namespace {

// Round shapes narrower than this (a hand, a limb) get fewer facets: eight
// round, with rings every 45 degrees.
constexpr float kSmallRound = 0.16f;
constexpr int kSmallSegments = 8;
// Height is ignored, so a long thin limb still counts as small.
bool smallRound(const MeshRenderer& r) { return std::max(r.size.x, r.size.z) < kSmallRound; }

// Length over width, at least 1 because the caps alone are that long; a width near zero gives 1
// rather than a division.
float capsuleRatio(const MeshRenderer& r) { return r.size.x > 1e-6f ? std::max(1.f, r.size.y / r.size.x) : 1.f; }

}  // namespace

std::string TextureProblem(const MeshRenderer& r) {
  if (!r.textured()) return {};
  std::string p = r.texture.Problem();
  if (p.empty() && r.uvs.size() != r.vertices.size())
    p = fmt::format("{} uvs for {} vertices", r.uvs.size(), r.vertices.size());
  return p;
}

MeshRequest RequestFor(const MeshRenderer& r) {
  MeshRequest q;
  q.scale = r.size;
  if (r.mesh == "capsule") {
    // Round caps stay round: the length goes into the mesh, not the scale.
    q.key = fmt::format("capsule:{:.3f}{}", capsuleRatio(r), smallRound(r) ? ":small" : "");
    // Height is scaled by x as well: size (0.2, 0.6, 0.2) gives a mesh of height 3, and 3 * 0.2 is
    // 0.6 again.
    q.scale = {r.size.x, r.size.x, r.size.z};
  } else if (r.mesh == "ribbon") {
    uint64_t h = fnv(1469598103934665603ull, r.points.data(), r.points.size() * sizeof(glm::vec3));
    h = fnv(h, &r.width, sizeof r.width);
    h = fnv(h, &r.loop, sizeof r.loop);
    q.key = fmt::format("ribbon:{}:{:x}", r.points.size(), h);
    q.doubleSided = true;
  } else if (r.mesh == "custom") {
    uint64_t h = fnv(1469598103934665603ull, r.vertices.data(), r.vertices.size() * sizeof(glm::vec3));
    h = fnv(h, r.indices.data(), r.indices.size() * sizeof(int));
    // A texture that cannot be drawn stays out of the key, just as BuildMesh leaves out its UVs.
    const bool textured = r.textured() && TextureProblem(r).empty();
    if (textured) {
      h = fnv(h, r.uvs.data(), r.uvs.size() * sizeof(glm::vec2));
      h = fnv(h, &r.texture.width, sizeof r.texture.width);
      h = fnv(h, r.texture.rgba.data(), r.texture.rgba.size());
    }
    // Culling and texturing are spelled out so that renderers with the same triangles but
    // different drawing do not share an entry.
    q.key = fmt::format("custom:{}:{:x}{}{}", r.indices.size(), h, r.cullBackFaces ? ":culled" : "",
                        textured ? ":textured" : "");
    q.doubleSided = !r.cullBackFaces;
  } else if (mesh::IsKnownShape(r.mesh)) {
    q.key = r.mesh;
    if (r.mesh == "sphere" && smallRound(r)) q.key = "sphere:small";
    q.doubleSided = r.mesh == "plane" || r.mesh == "shadow";
  } else {
    // Shares the box's key, since BuildMesh returns a box for an unknown name.
    q.key = "box";
  }
  // A patterned surface is its own mesh to the backend, which draws it with
  // the pattern's program.
  if (!r.detail.empty() && r.mesh != "shadow" && FindSurfaceDetail(r.detail)) q.key += ":detail:" + r.detail;
  return q;
}

// The error pointer may be null. Pass an empty string otherwise, because a texture problem is
// appended to what it holds.
MeshData BuildMesh(const MeshRenderer& r, std::string* error) {
  if (r.mesh == "sphere") return smallRound(r) ? mesh::Sphere(kSmallSegments, 4) : mesh::Sphere();
  if (r.mesh == "cylinder") return mesh::Cylinder();
  if (r.mesh == "cone") return mesh::Cone();
  if (r.mesh == "plane" || r.mesh == "shadow") return mesh::Plane();
  if (r.mesh == "capsule")
    return smallRound(r) ? mesh::Capsule(capsuleRatio(r), kSmallSegments, 2) : mesh::Capsule(capsuleRatio(r));
  if (r.mesh == "ribbon") return mesh::Ribbon(r.points, r.width, r.loop);
  if (r.mesh == "custom") {
    MeshData m = mesh::Custom(r.vertices, r.indices, error);
    if (const std::string p = TextureProblem(r); !p.empty()) {
      if (error) *error += (error->empty() ? "" : "; ") + p + "; drawn without its texture";
    } else if (r.textured()) {
      m.uvs = r.uvs;
    }
    return m;
  }
  if (r.mesh != "box" && error) *error = fmt::format("unknown mesh \"{}\"; drawing a box", r.mesh);
  return mesh::Box();
}

}  // namespace fe
