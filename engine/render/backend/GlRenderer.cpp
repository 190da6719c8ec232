#include "engine/render/backend/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/CameraMath.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/FlatLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkyRows.h"
#include "engine/render/SunView.h"
#include "engine/render/SurfaceDetail.h"
#include "engine/render/backend/GlProgram.h"

namespace fe {
namespace {

// Kept within GLSL ES 3.00 so that only the version line differs. Flat,
// low-poly shading either way: meshes whose corners carry their face's normal
// are lit once per triangle in the vertex stage (FACE_NORMALS); the others
// take the face normal from the screen-space slope of the position. Normals
// are turned toward the viewer (open shapes are lit on both sides).
const char* kLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uCamPos;
// The colour lit by the sky alone and the sun's share, apart: a shadow
// takes the sun's share away.
void shadeParts(vec3 n, vec3 world, vec3 color, float unlit, out vec3 sky, out vec3 sun) {
  if (dot(n, uCamPos - world) < 0.0) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0);
  float hemi = 0.5 + 0.5 * n.y;
  vec3 ambient = mix(uAmbient * 0.8, uAmbient + uSkyColor * 0.2, hemi);
  sky = mix(color * ambient, color, unlit);
  sun = color * uLightColor * (diffuse * 0.85 * (1.0 - unlit));
}
)";

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iUnlit;
#ifdef TEXTURED
layout(location = 8) in vec2 aUv;
out vec2 vUv;
#endif
#ifdef SHADOW
out vec2 vLocal;
#endif
#ifdef SUN_SHADOW
uniform mat4 uSunViewProj;
out vec3 vSunPos;
#ifdef FACE_NORMALS
flat out vec3 vSunShare;
#endif
#endif
uniform mat4 uViewProj;
uniform vec3 uCamForward;
uniform vec2 uFog;
#ifdef DETAIL
uniform vec4 uDetailA;  // 1 / patch size, patch strength, 1 / grain size, grain strength
uniform vec4 uDetailB;  // across the bands (bands a metre), band strength
uniform vec4 uDetailC;  // bands a second of drift, 1 / grain fade distance, 1 / band fade distance, lift
uniform float uTime;
// The pattern's grids are skewed (a square cell becomes two triangles of
// nearly equal sides): linear in the position, so done once per corner.
out vec4 vFacets;  // the place on the patches' grid, on the grain's
out float vDepth;  // along the view, for the fades
#ifdef BANDS
out float vBand;
#endif
vec2 skewed(vec2 p) { return p + (p.x + p.y) * 0.3660254; }
#endif
out vec3 vWorld;
out float vFog;
flat out vec4 vColor;
flat out float vUnlit;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
#ifdef FACE_NORMALS
  // The cofactor matrix keeps normals square to scaled faces; a mirrored
  // placement would turn them inwards, so its sign is taken out.
  mat3 c = mat3(cross(m[1].xyz, m[2].xyz), cross(m[2].xyz, m[0].xyz), cross(m[0].xyz, m[1].xyz));
  float side = determinant(mat3(m)) < 0.0 ? -1.0 : 1.0;
  vec3 sky, sun;
  shadeParts(normalize(side * (c * aNormal)), w.xyz, iColor.rgb, iUnlit, sky, sun);
  vColor = vec4(sky + sun, iColor.a);
#ifdef SUN_SHADOW
  vSunShare = sun;
#endif
#else
  vColor = iColor;
#endif
  vUnlit = iUnlit;
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef SHADOW
  vLocal = aPos.xz * 2.0;  // -1..1 across the plane
#endif
#ifdef SUN_SHADOW
  vSunPos = (uSunViewProj * w).xyz * 0.5 + 0.5;  // the map's texture place and depth
#endif
  // Fog by depth along the view: linear in position, so exact per pixel
  // from per-corner values however big the triangle.
  float depth = dot(w.xyz - uCamPos, uCamForward);
  vFog = (depth - uFog.x) / max(uFog.y - uFog.x, 0.001);
#ifdef DETAIL
  vec2 p = w.xz + w.y * vec2(0.7, -0.5);  // faces that stand up get a pattern too
  vFacets = vec4(skewed(p * uDetailA.x), skewed(p * uDetailA.z + 19.7));
  vDepth = depth;
#ifdef BANDS
  vBand = dot(w.xyz, uDetailB.xyz) + uDetailC.x * uTime;
#endif
#endif
  gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(
in vec3 vWorld;
in float vFog;
flat in vec4 vColor;
flat in float vUnlit;
uniform vec3 uFogColor;
#ifdef DETAIL
uniform vec4 uDetailA;
uniform vec4 uDetailB;
uniform vec4 uDetailC;
in vec4 vFacets;
in float vDepth;
#ifdef BANDS
in float vBand;
#endif
// A tone in 0..1 for each triangle of the skewed grid: facets laid on the
// surface, in the low-poly style, from a hash with no sine (cheap on a
// software rasteriser, exact at a few kilometres from the origin).
float facet(vec2 s) {
  vec2 i = floor(s);
  vec3 q = fract(vec3(i.xyx) * 0.1031 + step(s.y - i.y, s.x - i.x) * 0.37);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
// A multiple of the surface's colour, about 1. The fine grain and the bands
// fade out with distance before they are small enough to crawl; the bands
// wander with the patches they cross.
float detail() {
  float tone = facet(vFacets.xy);
  float k = 1.0 - uDetailC.w + uDetailA.y * (tone - 0.5);
  k += uDetailA.w * (1.0 - clamp(vDepth * uDetailC.y, 0.0, 1.0)) * (facet(vFacets.zw) - 0.5);
#ifdef BANDS
  float band = vBand + 0.6 * tone;
  k += uDetailB.w * (1.0 - clamp(vDepth * uDetailC.z, 0.0, 1.0)) * (abs(fract(band) - 0.5) * 2.0 - 0.5);
#endif
  return k;
}
#endif
#ifdef SHADOW
in vec2 vLocal;
#endif
#ifdef SUN_SHADOW
in vec3 vSunPos;
#ifdef FACE_NORMALS
flat in vec3 vSunShare;
#endif
uniform highp sampler2DShadow uSunMap;
uniform vec2 uSunTexel;
// How much of the sun reaches here: four filtered looks into the map, each
// the mean of four comparisons, so a shadow's edge is soft over about three
// texels. Toward the map's rim the shadows fade out instead of ending in a line.
float sunLight() {
  vec2 rim = abs(vSunPos.xy - 0.5) * 2.0;
  float fade = smoothstep(0.8, 1.0, max(rim.x, rim.y));
  if (fade >= 1.0 || vSunPos.z >= 1.0) return 1.0;
  vec2 d = 0.75 * uSunTexel;
  float lit = 0.25 * (texture(uSunMap, vec3(vSunPos.xy + vec2(-d.x, -d.y), vSunPos.z)) +
                      texture(uSunMap, vec3(vSunPos.xy + vec2(d.x, -d.y), vSunPos.z)) +
                      texture(uSunMap, vec3(vSunPos.xy + vec2(-d.x, d.y), vSunPos.z)) +
                      texture(uSunMap, vec3(vSunPos.xy + vec2(d.x, d.y), vSunPos.z)));
  return mix(lit, 1.0, fade);
}
#endif
void main() {
#ifdef SUN_DEPTH
#ifdef TEXTURED
  if (texture(uTex, vUv).a < 0.5) discard;  // the sun shines through a picture's holes
#endif
  fragColor = vec4(1.0);  // only the depth is kept
  return;
#endif
#ifdef SHADOW
  // Full strength over the middle, gone at the rim; it fades with the fog.
  float edge = 1.0 - smoothstep(0.3, 1.0, length(vLocal));
  fragColor = vec4(vColor.rgb, vColor.a * edge * (1.0 - clamp(vFog, 0.0, 1.0)));
  return;
#endif
#ifdef TEXTURED
  // Lighting is linear in the colour, so the texel scales the lit colour.
  vec4 texel = texture(uTex, vUv);
  if (texel.a < 0.5) discard;
#endif
#ifdef FACE_NORMALS
  vec3 c = vColor.rgb;
#ifdef SUN_SHADOW
  c -= vSunShare * (1.0 - sunLight());
#endif
#else
  vec3 sky, sun;
  shadeParts(normalize(cross(dFdx(vWorld), dFdy(vWorld))), vWorld, vColor.rgb, vUnlit, sky, sun);
#ifdef SUN_SHADOW
  sun *= sunLight();
#endif
  vec3 c = sky + sun;
#endif
#ifdef TEXTURED
  c *= texel.rgb;
#endif
#ifdef DETAIL
  // On what is lit to white (snow in the sun) a lighter tone cannot show:
  // the pattern is laid on the colour as it will be shown.
  c = min(c, vec3(1.0)) * detail();
#endif
  fragColor = vec4(mix(c, uFogColor, clamp(vFog, 0.0, 1.0)), vColor.a);
}
)";

// Drawn after the meshes at the far plane, so only uncovered pixels pay for
// it. The far-plane point is linear in screen position, so the view ray is
// interpolated rather than unprojected per pixel.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCamPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uGroundT;
void main() {
  float t = normalize(vRay).y;
  // Plain ground colour from uGroundT below the horizon (kSkyGroundT: the
  // rows below that are left to the clear).
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, sqrt(t))
                   : mix(uHorizon, uGround, clamp(t / uGroundT, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

void uniform3(GLuint p, const char* n, const Color& c, float k = 1) {
  glUniform3f(glGetUniformLocation(p, n), c.r * k, c.g * k, c.b * k);
}
void uniform3(GLuint p, const char* n, const glm::vec3& v) { glUniform3f(glGetUniformLocation(p, n), v.x, v.y, v.z); }
void uniformMat(GLuint p, const char* n, const glm::mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(p, n), 1, GL_FALSE, &m[0][0]);
}

constexpr int kInstanceFloats = 16 + 4 + 1;
constexpr size_t kChunkTriangles = 2048;  // meshes above this are cut
constexpr int kChunkGrid = 8;             // cells along x and along z

// Orders the triangles by grid cell of their centre (x, z) and reports each
// cell's bounds and index range.
template <class Chunk>
std::vector<Chunk> cutIntoChunks(const MeshData& m, std::vector<uint32_t>& indices) {
  std::vector<Chunk> out;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& p : m.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-6f));
  std::vector<std::vector<uint32_t>> cells(kChunkGrid * kChunkGrid);
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const glm::vec3 c =
        (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.f;
    const int cx = std::clamp(static_cast<int>((c.x - lo.x) / extent.x * kChunkGrid), 0, kChunkGrid - 1);
    const int cz = std::clamp(static_cast<int>((c.z - lo.z) / extent.z * kChunkGrid), 0, kChunkGrid - 1);
    auto& cell = cells[static_cast<size_t>(cz * kChunkGrid + cx)];
    cell.insert(cell.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  }
  indices.clear();
  for (auto& cell : cells) {
    if (cell.empty()) continue;
    Chunk ch{glm::vec3(1e30f), glm::vec3(-1e30f), static_cast<GLsizei>(indices.size()),
             static_cast<GLsizei>(cell.size())};
    for (uint32_t i : cell) {
      ch.lo = glm::min(ch.lo, m.positions[i]);
      ch.hi = glm::max(ch.hi, m.positions[i]);
    }
    indices.insert(indices.end(), cell.begin(), cell.end());
    out.push_back(ch);
  }
  return out;
}

constexpr long kEvictAfterFrames = 600;
constexpr float kDetailTimeWrap = 400;  // seconds; see SurfaceDetail::bandDrift
// llvmpipe bins a frame's triangles on this thread and rasterises them on
// its own once flushed. The last frame keeps the rasteriser busy while this
// one is made (see the window's Render), so flushing often wins little and
// each flush has a cost: measured, a flush every 3,000 triangles was slower
// than one every 10,000 or one a frame.
constexpr size_t kTrianglesPerFlush = 10000;

// True when every corner's normal is its triangle's own (generated shapes,
// quads built of their own corners), so lighting once per corner is flat.
bool hasFaceNormals(const MeshData& m) {
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
    glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const float len = glm::length(n);
    if (len < 1e-12f) continue;  // degenerate: not drawn
    n /= len;
    for (uint32_t i : {a, b, c})
      if (std::abs(glm::dot(n, m.normals[i])) < 0.999f) return false;
  }
  return true;
}

// The world height of a level piece no thicker than a few centimetres (a
// ground plane, a track, a line painted on it); NaN for anything else.
float flatLevel(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi) {
  const glm::vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  const float halfHeight = std::abs(model[0][1]) * h.x + std::abs(model[1][1]) * h.y + std::abs(model[2][1]) * h.z;
  if (halfHeight > 0.02f) return std::numeric_limits<float>::quiet_NaN();
  return (model * glm::vec4(c, 1)).y;
}

// A flat piece's place seen from above, for telling which lie over one another.
FlatPiece flatPiece(const glm::mat4& model, glm::vec3 lo, glm::vec3 hi, float level) {
  const glm::vec3 c = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1)), h = (hi - lo) * 0.5f;
  const float hx = std::abs(model[0][0]) * h.x + std::abs(model[1][0]) * h.y + std::abs(model[2][0]) * h.z;
  const float hz = std::abs(model[0][2]) * h.x + std::abs(model[1][2]) * h.y + std::abs(model[2][2]) * h.z;
  return {level, {c.x - hx, c.z - hz}, {c.x + hx, c.z + hz}};
}

bool mirrored(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

bool isShadow(const DrawItem& d) { return d.mesh.key == "shadow"; }

// How far toward the camera a shadow is pulled, in steps of depth, so the
// ground it lies on never shows through it.
constexpr int kShadowPullSteps = 8;

// How many steps of depth each layer of a stack is pushed back by.
constexpr int kDepthStepsPerLayer = 4;

// A step of depth is what 24 bits tell apart; depth is worked out in single
// floats, so near the far end no finer buffer tells more apart. A polygon
// offset unit is the buffer's own least step: one of a 32-bit buffer (as
// llvmpipe's) is 1/256 of a step, and a push of a few units there would
// change nothing.
float OffsetUnitsPerStep(int bits) {
  if (bits <= 24) return 1;
  return std::ldexp(1.f, std::min(bits, 32) - 24);
}

// Edges are smoothed by multisampling where the GPU makes that cheap. A
// software rasteriser pays for every sample (four took 3.5 times the frame
// on llvmpipe), so there a pass over the finished picture smooths them.
constexpr int kSceneSamples = 4;

// The sun's shadow map: 1024 texels over a square 70 m wide (7 cm a texel)
// round the near part of the view, 400 m deep along the light.
constexpr int kSunMapSize = 1024;
constexpr float kSunRadius = 35;
constexpr float kSunDepth = 400;
constexpr GLint kSunMapUnit = 1;
EdgeSmoothing SmoothingFor(const std::string& renderer) {
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
    if (renderer.find(software) != std::string::npos) return EdgeSmoothing::PostPass;
  return EdgeSmoothing::Multisample;
}

}  // namespace

GlRenderer::~GlRenderer() {
  for (auto& [k, m] : meshes_) freeMesh(m);
  for (auto& face : programs_)
    for (auto& tex : face)
      for (GLuint p : tex)
        if (p) glDeleteProgram(p);
  for (GLuint p : sunDepthPrograms_)
    if (p) glDeleteProgram(p);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (shadowProgram_) glDeleteProgram(shadowProgram_);
  for (auto& bands : detailPrograms_)
    for (GLuint p : bands)
      if (p) glDeleteProgram(p);
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GlRenderer::Init(const std::string& version, std::string* error) {
  for (int face = 0; face < 2; ++face)
    for (int tex = 0; tex < 2; ++tex)
      for (int sun = 0; sun < 2; ++sun) {
        const std::string defines = std::string(face ? "#define FACE_NORMALS\n" : "") +
                                    (tex ? "#define TEXTURED\n" : "") + (sun ? "#define SUN_SHADOW\n" : "");
        GLuint& p = programs_[face][tex][sun];
        p = LinkProgram(version, kMeshVs, kMeshFs, error, defines + kLighting);
        if (!p) return false;
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uTex"), 0);  // meshes' textures go on unit 0
        glUniform1i(glGetUniformLocation(p, "uSunMap"), kSunMapUnit);
      }
  for (int tex = 0; tex < 2; ++tex) {
    GLuint& p = sunDepthPrograms_[tex];
    p = LinkProgram(version, kMeshVs, kMeshFs, error,
                    std::string("#define SUN_DEPTH\n") + (tex ? "#define TEXTURED\n" : "") + kLighting);
    if (!p) return false;
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
  }
  skyProgram_ = LinkProgram(version, kSkyVs, kSkyFs, error);
  if (!skyProgram_) return false;
  shadowProgram_ = LinkProgram(version, kMeshVs, kMeshFs, error, std::string("#define SHADOW\n") + kLighting);
  if (!shadowProgram_) return false;
  for (int bands = 0; bands < 2; ++bands)
    for (int sun = 0; sun < 2; ++sun) {
      GLuint& p = detailPrograms_[bands][sun];
      p = LinkProgram(version, kMeshVs, kMeshFs, error,
                      std::string("#define FACE_NORMALS\n#define DETAIL\n") + (bands ? "#define BANDS\n" : "") +
                          (sun ? "#define SUN_SHADOW\n" : "") + kLighting);
      if (!p) return false;
      glUseProgram(p);
      glUniform1i(glGetUniformLocation(p, "uSunMap"), kSunMapUnit);
    }
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!sunMap_.Init(kSunMapSize)) log::Line("render: the driver refused the sun's shadow map; no sun shadows");
  return target_.Init(version, SmoothingFor(renderer ? renderer : ""), kSceneSamples, error);
}

// A software rasteriser pays for every pixel shaded, so there the low tier
// draws the scene at three quarters of the window's size (about half the
// pixels) and draws it up to the window; the UI over it stays sharp.
constexpr float kLowTierScale = 0.75f;

void GlRenderer::SetTier(RenderTier tier) {
  tier_ = tier;
  target_.SetScale(tier == RenderTier::Low ? kLowTierScale : 1.f);
}

void GlRenderer::freeMesh(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  if (m.tex) glDeleteTextures(1, &m.tex);
}

GlRenderer::GpuMesh* GlRenderer::meshFor(const DrawItem& item) {
  auto it = meshes_.find(item.mesh.key);
  if (it != meshes_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  std::string error;
  MeshData data = BuildMesh(*item.renderer, &error);
  // Lit once per corner rather than from the slope at every pixel: the same
  // flat faces for less work where the pixels are many.
  if (!hasFaceNormals(data)) data = mesh::FaceCorners(data);
  if (!error.empty() && std::find(reported_.begin(), reported_.end(), item.mesh.key) == reported_.end()) {
    reported_.push_back(item.mesh.key);
    log::From(*item.renderer, error);
  }
  GpuMesh m;
  m.lastUsed = frame_;
  m.count = static_cast<GLsizei>(data.indices.size());
  m.faceNormals = hasFaceNormals(data);
  m.shadow = isShadow(item);
  m.detail = FindSurfaceDetail(item.renderer->detail);
  if (!data.positions.empty()) m.lo = m.hi = data.positions[0];
  for (auto& p : data.positions) {
    m.lo = glm::min(m.lo, p);
    m.hi = glm::max(m.hi, p);
  }
  std::vector<uint32_t> indices = data.indices;
  if (data.indices.size() / 3 > kChunkTriangles) m.chunks = cutIntoChunks<Chunk>(data, indices);
  const bool textured = !data.uvs.empty();
  const int floats = textured ? 8 : 6;
  std::vector<float> verts;
  verts.reserve(data.positions.size() * static_cast<size_t>(floats));
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const glm::vec3 &p = data.positions[i], &n = data.normals[i];
    verts.insert(verts.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    if (textured) verts.insert(verts.end(), {data.uvs[i].x, data.uvs[i].y});
  }
  if (textured) {
    const Texture& t = item.renderer->texture;
    glGenTextures(1, &m.tex);
    glBindTexture(GL_TEXTURE_2D, m.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  const GLsizei vstride = floats * static_cast<GLsizei>(sizeof(float));
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vstride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(3 * sizeof(float)));
  if (textured) {
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 2, GL_FLOAT, GL_FALSE, vstride, reinterpret_cast<void*>(6 * sizeof(float)));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  for (GLuint a = 2; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return &meshes_.emplace(item.mesh.key, m).first->second;
}

void GlRenderer::Prepare(const FrameSetup& frame, glm::ivec2 viewport) {
  ++frame_;
  last_.items.clear();
  last_ = frame;
  viewport_ = viewport;

  // Each mesh's instances side by side make one instanced draw; see
  // DrawOrder for the order of the passes and of the solid meshes.
  // Shadows are blended whatever their strength, before the rest that is.
  auto shadow = [&](size_t i) { return isShadow(frame.items[i]); };
  auto transparent = [&](size_t i) { return frame.items[i].color.a < 0.999f || shadow(i); };
  levels_.assign(frame.items.size(), std::numeric_limits<float>::quiet_NaN());
  sortKeys_.resize(frame.items.size());
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& d = frame.items[i];
    const GpuMesh* m = meshFor(d);
    if (!transparent(i)) levels_[i] = flatLevel(d.model, m->lo, m->hi);
    const glm::vec3 centre(d.model * glm::vec4((m->lo + m->hi) * 0.5f, 1));
    sortKeys_[i] = {d.mesh.key, transparent(i),
                    shadow(i),  !std::isnan(levels_[i]),
                    levels_[i], glm::dot(centre - frame.cameraPosition, frame.cameraForward)};
  }
  auto flat = [&](size_t i) { return !std::isnan(levels_[i]); };
  std::vector<size_t> order = DrawOrder(sortKeys_);
  // Which flat pieces lie over one another, highest first.
  std::vector<FlatPiece> pieces;
  std::vector<size_t> pieceOf(frame.items.size(), 0);
  for (size_t i : order)
    if (flat(i)) {
      const GpuMesh* m = meshFor(frame.items[i]);
      pieceOf[i] = pieces.size();
      pieces.push_back(flatPiece(frame.items[i].model, m->lo, m->hi, levels_[i]));
    }
  const std::vector<int> layers = FlatLayers(pieces);
  auto layerOf = [&](size_t i) { return flat(i) ? layers[pieceOf[i]] : -1; };
  // Lower layers of a stack are pushed back a few steps of depth each, so the
  // ones drawn before them win where depth cannot tell a few millimetres
  // apart far away; a renderer may ask for a push of its own besides.
  auto depthStepsOf = [&](size_t i) {
    return std::max(layerOf(i), 0) * kDepthStepsPerLayer + std::max(frame.items[i].renderer->depthPush, 0);
  };
  // The sun's shadows, with the high tier: the solid things in the sun's
  // box round the view's near part cast them, in view or not.
  std::vector<size_t> casters;
  if (tier_ == RenderTier::High) {
    glm::vec3 ahead(frame.cameraForward.x, 0, frame.cameraForward.z);
    ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0);
    sunViewProj_ = SunViewProj(frame.lightDirection, frame.cameraPosition + ahead * (kSunRadius * 0.6f), kSunRadius,
                               kSunDepth, kSunMapSize);
    for (size_t i : order)
      if (!sortKeys_[i].transparent && !sortKeys_[i].shadow && !sortKeys_[i].flat)
        if (const GpuMesh* m = meshFor(frame.items[i]);
            m && !BoxOutsideView(sunViewProj_ * frame.items[i].model, m->lo, m->hi))
          casters.push_back(i);
  }
  // What lies wholly out of view costs vertex work for nothing.
  const glm::mat4 vp = frame.proj * frame.view;
  order.erase(std::remove_if(order.begin(), order.end(),
                             [&](size_t i) {
                               const GpuMesh* m = meshFor(frame.items[i]);
                               return m && BoxOutsideView(vp * frame.items[i].model, m->lo, m->hi);
                             }),
              order.end());
  instances_.clear();
  instances_.reserve((order.size() + casters.size()) * kInstanceFloats);
  // Items side by side of one mesh, pushed and faced alike make one draw.
  auto addBatches = [&](const std::vector<size_t>& items, std::vector<Batch>& out, const glm::mat4& cullVp) {
    out.clear();
    const size_t base = instances_.size() / kInstanceFloats;
    for (size_t k = 0; k < items.size(); ++k) {
      const DrawItem& d = frame.items[items[k]];
      const float* m = &d.model[0][0];
      instances_.insert(instances_.end(), m, m + 16);
      instances_.insert(instances_.end(), {d.color.r, d.color.g, d.color.b, d.color.a, d.unlit ? 1.f : 0.f});
      const size_t prev = k > 0 ? items[k - 1] : 0;
      // The push stands for the layer: pieces pushed alike draw alike.
      const int steps = depthStepsOf(items[k]);
      if (!out.empty() && frame.items[prev].mesh.key == d.mesh.key && out.back().transparent == transparent(items[k]) &&
          flat(prev) == flat(items[k]) && out.back().mirrored == mirrored(d.model) && out.back().depthSteps == steps) {
        ++out.back().count;
      } else {
        out.push_back(
            {meshFor(d), base + k, 1, d.mesh.doubleSided, transparent(items[k]), mirrored(d.model), {}, steps});
      }
    }
    for (Batch& b : out) {
      if (!b.mesh) continue;
      if (b.count == 1 && !b.mesh->chunks.empty()) {
        cullChunks(b, cullVp, frame.items[items[b.first - base]].model);
      } else {
        b.ranges = {{0, b.mesh->count}};
      }
    }
  };
  addBatches(order, batches_, vp);
  addBatches(casters, sunBatches_, sunViewProj_);
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      freeMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Submit() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
               GL_STREAM_DRAW);
  drawBatches();
}

void GlRenderer::cullChunks(Batch& b, const glm::mat4& vp, const glm::mat4& model) {
  const glm::mat4 mvp = vp * model;
  b.ranges.clear();
  for (const Chunk& c : b.mesh->chunks) {
    if (BoxOutsideView(mvp, c.lo, c.hi)) continue;
    if (!b.ranges.empty() && b.ranges.back().first + b.ranges.back().count == c.first)
      b.ranges.back().count += c.count;  // neighbours in the buffer: one draw
    else
      b.ranges.push_back({c.first, c.count});
  }
}

void GlRenderer::setDetail(GLuint p, const SurfaceDetail& d) {
  glUniform4f(glGetUniformLocation(p, "uDetailA"), 1.f / std::max(d.patchSize, 0.01f), d.patchStrength,
              1.f / std::max(d.grainSize, 0.01f), d.grainStrength);
  glUniform4f(glGetUniformLocation(p, "uDetailB"), d.bandAxis.x, d.bandAxis.y, d.bandAxis.z, d.bandStrength);
  glUniform4f(glGetUniformLocation(p, "uDetailC"), d.bandDrift, 1.f / std::max(d.grainFadeAt, 1.f),
              1.f / std::max(d.bandFadeAt, 1.f), d.darken);
}

void GlRenderer::Redraw() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  drawBatches();
}

void GlRenderer::bindInstances(const Batch& b) {
  constexpr GLsizei stride = kInstanceFloats * sizeof(float);
  glBindVertexArray(b.mesh->vao);
  const size_t base = b.first * stride;
  for (GLuint a = 0; a < 4; ++a)
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 16 * sizeof(float)));
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 20 * sizeof(float)));
}

void GlRenderer::drawRanges(const Batch& b) {
  for (const Range& r : b.ranges)
    glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(r.first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.count));
  drawCalls_ += static_cast<int>(b.ranges.size());
}

bool GlRenderer::drawSunMap() {
  if (tier_ != RenderTier::High || !sunMap_.Ready()) return false;
  sunMap_.Begin();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);  // open shapes cast from either side
  glDisable(GL_BLEND);
  // Pushed back by their slope and a little more, so a lit face never
  // shades itself.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4);
  for (GLuint p : sunDepthPrograms_) {
    glUseProgram(p);
    uniformMat(p, "uViewProj", sunViewProj_);
  }
  glActiveTexture(GL_TEXTURE0);
  GLuint current = 0;
  for (const Batch& b : sunBatches_) {
    if (!b.mesh || b.mesh->count == 0) continue;
    // A picture with holes casts only its solid part.
    if (const GLuint p = sunDepthPrograms_[b.mesh->tex != 0]; p != current) {
      current = p;
      glUseProgram(p);
    }
    if (b.mesh->tex) glBindTexture(GL_TEXTURE_2D, b.mesh->tex);
    bindInstances(b);
    drawRanges(b);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

void GlRenderer::drawBatches() {
  const FrameSetup& f = last_;
  drawCalls_ = 0;
  const bool sun = drawSunMap();
  target_.Begin(viewport_);
  const glm::ivec2 drawn = target_.drawSize();
  while (glGetError() != GL_NO_ERROR) {
  }  // what others left, so the query below reads its own
  offsetUnitsPerStep_ = OffsetUnitsPerStep(target_.depthBits());
  glViewport(0, 0, drawn.x, drawn.y);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_TRUE);
  // The clear is the sky's ground colour: the sky is then drawn only over
  // the rows where it shows more than that.
  const Color ground{f.fogColor.r * 0.92f, f.fogColor.g * 0.92f, f.fogColor.b * 0.92f, 1};
  glClearColor(ground.r, ground.g, ground.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const glm::mat4 vp = f.proj * f.view;
  const glm::mat4 invVp = glm::inverse(vp);
  const float skyFrom = SkyLowestNdcY(invVp, f.cameraPosition);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(kFrontFaceClockwise ? GL_CW : GL_CCW);
  glCullFace(GL_BACK);
  std::vector<GLuint> programs{shadowProgram_, detailPrograms_[0][sun], detailPrograms_[1][sun]};
  for (auto& face : programs_)
    for (auto& tex : face) programs.push_back(tex[sun]);
  if (sun) sunMap_.BindTexture(GL_TEXTURE0 + kSunMapUnit);
  glActiveTexture(GL_TEXTURE0);
  for (GLuint p : programs) {
    glUseProgram(p);
    if (sun) {
      uniformMat(p, "uSunViewProj", sunViewProj_);
      const float texel = 1.f / static_cast<float>(kSunMapSize);
      glUniform2f(glGetUniformLocation(p, "uSunTexel"), texel, texel);
    }
    uniformMat(p, "uViewProj", vp);
    uniform3(p, "uLightDir", glm::normalize(f.lightDirection));
    uniform3(p, "uLightColor", f.lightColor, f.lightIntensity);
    uniform3(p, "uAmbient", f.ambient);
    uniform3(p, "uSkyColor", f.skyTop);
    uniform3(p, "uFogColor", f.fogColor);
    uniform3(p, "uCamPos", f.cameraPosition);
    uniform3(p, "uCamForward", f.cameraForward);
    glUniform2f(glGetUniformLocation(p, "uFog"), f.fogStart, f.fogEnd);
  }
  glUseProgram(detailPrograms_[1][sun]);
  // Drifts are whole numbers of bands over the wrap, so it does not jump.
  glUniform1f(glGetUniformLocation(detailPrograms_[1][sun], "uTime"), std::fmod(f.time, kDetailTimeWrap));
  GLuint current = programs_[1][0][sun];
  glUseProgram(current);

  bool skyDrawn = false;
  size_t pendingTriangles = 0;
  auto drawSky = [&] {
    skyDrawn = true;
    if (skyFrom >= 1) return;  // all ground colour: the clear shows it
    const int firstRow = std::clamp(static_cast<int>((skyFrom + 1) / 2 * static_cast<float>(drawn.y)), 0, drawn.y);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, firstRow, drawn.x, drawn.y - firstRow);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);  // depth test stays on: only where no mesh is
    glUseProgram(skyProgram_);
    uniformMat(skyProgram_, "uInvViewProj", invVp);
    uniform3(skyProgram_, "uCamPos", f.cameraPosition);
    uniform3(skyProgram_, "uTop", f.skyTop);
    uniform3(skyProgram_, "uHorizon", f.skyHorizon);
    uniform3(skyProgram_, "uGround", ground);
    glUniform1f(glGetUniformLocation(skyProgram_, "uGroundT"), kSkyGroundT);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(current);
  };
  for (const Batch& b : batches_) {
    if (!b.mesh || b.mesh->count == 0) continue;
    const bool detailed = b.mesh->detail && b.mesh->faceNormals && !b.mesh->tex;
    if (const GLuint p = b.mesh->shadow ? shadowProgram_
                         : detailed     ? detailPrograms_[b.mesh->detail->bandStrength > 0][sun]
                                        : programs_[b.mesh->faceNormals][b.mesh->tex != 0][sun];
        p != current) {
      current = p;
      glUseProgram(p);
    }
    if (detailed) setDetail(current, *b.mesh->detail);
    if (b.mesh->tex) glBindTexture(GL_TEXTURE_2D, b.mesh->tex);
    if (b.transparent && !skyDrawn) drawSky();
    if (b.doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    // A mirrored placement (a left footprint is the right one scaled by -1)
    // turns the winding round: its outside faces the other way.
    glFrontFace(kFrontFaceClockwise != b.mirrored ? GL_CW : GL_CCW);
    if (b.mesh->shadow) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(0, -static_cast<float>(kShadowPullSteps) * offsetUnitsPerStep_);
    } else if (b.depthSteps > 0) {
      // Steps of depth, not of the surface's slope: a slope-scaled push grows
      // without bound at grazing angles and would sink a layer under a
      // sloped road a centimetre below it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(0, static_cast<float>(b.depthSteps) * offsetUnitsPerStep_);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (b.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    bindInstances(b);
    drawRanges(b);
    // Handing a big frame over in parts keeps binning and rasterising both
    // at work.
    for (const Range& r : b.ranges) pendingTriangles += static_cast<size_t>(r.count / 3) * b.count;
    if (pendingTriangles >= kTrianglesPerFlush) {
      glFlush();
      pendingTriangles = 0;
    }
  }
  if (!skyDrawn) drawSky();
  target_.Resolve();
  glFlush();
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (sun) {
    sunMap_.BindTexture(GL_TEXTURE0 + kSunMapUnit, true);
    glActiveTexture(GL_TEXTURE0);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace fe
