#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StepGuard.h"
#include "engine/core/TransformMatrix.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderMesh.h"
#include "engine/physics/TriangleGrid.h"

namespace fe {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

int LayerIndex(int layer) { return (layer >= 0 && layer < 31) ? layer : 0; }
int LayerBit(int layer) { return 1 << LayerIndex(layer); }

// A mesh collider's shape: Bullet's tree for overlap tests, and a grid of
// the same triangles for rays (ground rays meet one or two of its cells).
// The triangles live in a base, made before the tree and freed after it.
struct MeshTriangles {
  std::unique_ptr<btTriangleMesh> mesh;
};
struct MeshShape : MeshTriangles, btBvhTriangleMeshShape {
  TriangleGrid grid;
  MeshShape(std::unique_ptr<btTriangleMesh> m, const std::vector<glm::vec3>& corners)
      : MeshTriangles{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true), grid(corners) {}
};

// The nearest hit along a ray, walking the broadphase's candidates. Boxes
// and spheres are met exactly (Bullet's convex casts are iterative: slow,
// and centimetres off on a large box), meshes on their grids; other shapes
// go to Bullet. A ray that starts inside a box or sphere does not hit it.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  int mask;
  float best = 1;  // fraction of from -> to
  const btCollisionObject* hitObject = nullptr;
  btVector3 normal{0, 1, 0};

  RayWalk(const btVector3& f, const btVector3& t, int layerMask) : from(f), to(t), mask(layerMask) {}

  // What the broadphase's tree walk reads (a few colliders are met without it).
  void PrepareTreeWalk() {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(1e30) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!(proxy->m_collisionFilterGroup & mask)) return true;
    Consider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  void Consider(const btCollisionObject* obj) {
    float f = 2;
    btVector3 n;
    if (Meet(obj, f, n) && f < best) {
      best = f;
      hitObject = obj;
      normal = n;
      m_lambda_max = (to - from).length() * f;
    }
  }

  bool Meet(const btCollisionObject* obj, float& f, btVector3& n) const {
    const btTransform& t = obj->getWorldTransform();
    const btCollisionShape* shape = obj->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btTransform inv = t.inverse();
      const btVector3 a = inv * from, d = inv * to - a;
      float t0 = 0, t1 = 1;
      int axis = -1;
      float sign = 1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
          if (a[i] < -h[i] || a[i] > h[i]) return false;
          continue;
        }
        float ta = (-h[i] - a[i]) / d[i], tb = (h[i] - a[i]) / d[i];
        float s = -1;
        if (ta > tb) {
          std::swap(ta, tb);
          s = 1;
        }
        if (ta > t0) {
          t0 = ta;
          axis = i;
          sign = s;
        }
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
      }
      if (axis < 0) return false;  // starts inside
      btVector3 local(0, 0, 0);
      local[axis] = sign;
      f = t0;
      n = t.getBasis() * local;
      return true;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      const float r = static_cast<const btSphereShape*>(shape)->getRadius();
      const btVector3 d = to - from, m = from - t.getOrigin();
      const float A = d.dot(d), B = m.dot(d), C = m.dot(m) - r * r;
      if (C <= 0) return false;  // starts inside
      const float disc = B * B - A * C;
      if (disc < 0 || B > 0) return false;
      f = (-B - std::sqrt(disc)) / A;
      if (f > 1) return false;
      n = (m + d * f).normalized();
      return true;
    }
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      // In the mesh's space (meshes carry their scale in their corners).
      const btTransform inv = t.inverse();
      const btVector3 a = inv * from, b = inv * to;
      glm::vec3 local;
      f = best;
      if (!static_cast<const MeshShape*>(shape)->grid.Raycast(Glm(a), Glm(b), f, local)) return false;
      n = t.getBasis() * Bt(local);
      return true;
    }
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_closestHitFraction = best;
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btTransform tf, tt;
    tf.setIdentity();
    tt.setIdentity();
    tf.setOrigin(from);
    tt.setOrigin(to);
    btCollisionWorld::rayTestSingle(tf, tt, const_cast<btCollisionObject*>(obj), shape, t, cb);
    if (!cb.hasHit()) return false;
    f = cb.m_closestHitFraction;
    n = cb.m_hitNormalWorld;
    return true;
  }
};

}  // namespace

struct PhysicsSystem::Impl {
  enum class Kind { Box, Sphere, Mesh, Other };
  struct Body {
    Collider* collider = nullptr;
    Kind kind = Kind::Other;
    uint64_t id = 0;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    bool inWorld = false;
    bool synced = false;
    // Moved since its bounds in the broadphase's tree were last brought up
    // to date (done before the tree is asked: few colliders never ask it).
    bool boundsStale = false;
    // What the shape was built from.
    glm::vec3 builtScale{0}, builtSize{-1};
    float builtRadius = -1;
    int builtVersion = -1;
    glm::mat4 lastMatrix{0};
    glm::vec3 lastCenter{0};
    int layer = -1;
    bool trigger = false;
    // Its object's layer when last synced, and the tree's version then.
    int seenLayer = -1;
    unsigned long layerTree = 0;
    std::vector<uint64_t> touching;  // triggers: last frame's overlaps
    float meshReach = 0;             // the farthest corner from the mesh's origin, in its own units
    // What carries the collider: its own transform and those above it up to
    // (not including) the anchor, an ancestor close enough that the way down
    // stays short (read again when the tree changes).
    // Each link keeps the length of its offset and its largest scale as last
    // read: a joint turns far more often than it moves.
    struct Link {
      const Transform* transform = nullptr;
      glm::vec3 position{0}, scale{1};
      float length = 0, stretch = 1;
    };
    std::vector<Link> chain;
    const Transform* anchor = nullptr;
    unsigned long chainTree = 0;
    bool chainRead = false;
    // This frame: too far from every trigger to touch one, so left as it was
    // (a query brings it up to date).
    bool away = false;
  };

  std::vector<std::pair<btVector3, btVector3>> zones;  // this frame's trigger bounds

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Queries walk the broadphase tree themselves and nothing reads Bullet's
  // pair cache: a null cache, and no pair search on every move (the default
  // searches the tree for new pairs each time a collider's bounds change).
  btNullPairCache noPairs;
  btDbvtBroadphase broadphase{&noPairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<Body>> bodies;
  std::unordered_map<uint64_t, Body*> byId;
  uint64_t nextId = 1;

  uint64_t narrowTests = 0;
  static constexpr size_t kFewBodies = 48;

  // Counts, for each layer, the times a collider on it entered or left the
  // world or had its bounds change.
  std::array<uint64_t, 31> layerChanges{};
  uint64_t allChanges = 0;  // their sum

  void LayerChanged(int layer) {
    ++layerChanges[static_cast<size_t>(LayerIndex(layer))];
    ++allChanges;
  }
  // What a query on a layer mask sees: the colliders it syncs and may meet
  // (those on its layers, as last synced or as their objects stand when the
  // tree has changed since, and those never synced) and, once asked for, the
  // box round those in the world. Kept while the tree, the colliders and the
  // counts of the mask's layers stand, so the runners' feet moving on a layer
  // a ground ray leaves out change nothing it sees.
  uint64_t bodiesVersion = 0;  // counts colliders added and removed
  struct MaskView {
    int mask = 0;
    unsigned long tree = 0;
    uint64_t changes = 0, bodies = 0;
    bool valid = false;
    std::vector<Body*> seen;
    bool boxKnown = false, any = false;
    btVector3 lo, hi;
  } maskView;

  MaskView& ViewOf(int layerMask) {
    MaskView& v = maskView;
    const unsigned long tree = SceneObject::treeVersion();
    const uint64_t changes = ChangesOn(layerMask);
    if (v.valid && v.mask == layerMask && v.tree == tree && v.changes == changes && v.bodies == bodiesVersion) return v;
    v.valid = true;
    v.mask = layerMask;
    v.tree = tree;
    v.changes = changes;
    v.bodies = bodiesVersion;
    v.boxKnown = false;
    v.seen.clear();
    for (auto& b : bodies) {
      // Layers change only with the tree: while it stands, the layer a
      // body's object had when the body was last synced is the one it has.
      const int now = b->layerTree == tree ? b->seenLayer : b->collider->gameObject().layer();
      if (!b->synced || (LayerBit(b->layer) & layerMask) || (LayerBit(now) & layerMask)) v.seen.push_back(b.get());
    }
    return v;
  }

  // The sum over the mask's layers: all of them less the few it leaves out.
  uint64_t ChangesOn(int layerMask) const {
    uint64_t sum = allChanges;
    for (unsigned out = ~static_cast<unsigned>(layerMask) & 0x7fffffffu; out; out &= out - 1)
      sum -= layerChanges[static_cast<size_t>(__builtin_ctz(out))];
    return sum;
  }

  Impl() {
    broadphase.m_deferedcollide = true;
    // A moving collider's tree node is fattened ahead in its direction of
    // travel, so a runner's feet are not taken out of the tree and put back
    // in every frame (queries test the exact shapes after the tree).
    broadphase.m_prediction = 2;
  }
  ~Impl() {
    for (auto& b : bodies)
      if (b->inWorld) world.removeCollisionObject(b->object.get());
  }

  Body* Find(const btCollisionObject* o) const { return o ? static_cast<Body*>(o->getUserPointer()) : nullptr; }

  bool BuildShape(Body& b, const glm::vec3& scale) {
    Collider* c = b.collider;
    const glm::vec3 s = glm::abs(scale);
    if (auto* box = dynamic_cast<BoxCollider*>(c)) {
      const glm::vec3 half = glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(1e-4f));
      b.shape = std::make_unique<btBoxShape>(Bt(half));
      b.builtSize = box->size;
    } else if (auto* sph = dynamic_cast<SphereCollider*>(c)) {
      const float r = std::max(std::abs(sph->radius) * std::max({s.x, s.y, s.z}), 1e-4f);
      b.shape = std::make_unique<btSphereShape>(r);
      b.builtRadius = sph->radius;
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
      if (mc->vertices.empty()) MeshFromRenderer(*mc, mc->vertices, mc->indices);
      auto tm = std::make_unique<btTriangleMesh>();
      const auto& v = mc->vertices;
      const auto& ix = mc->indices;
      std::vector<glm::vec3> corners;
      corners.reserve(ix.size());
      for (size_t i = 0; i + 2 < ix.size(); i += 3) {
        const int a = ix[i], bb = ix[i + 1], cc = ix[i + 2];
        const int n = static_cast<int>(v.size());
        if (a < 0 || bb < 0 || cc < 0 || a >= n || bb >= n || cc >= n) continue;
        for (int k : {a, bb, cc}) corners.push_back(v[k] * scale);
        tm->addTriangle(Bt(corners[corners.size() - 3]), Bt(corners[corners.size() - 2]), Bt(corners.back()));
      }
      if (corners.empty()) {
        log::From(*c, "no triangles; the collider stays out of the world");
        b.shape.reset();
        b.builtVersion = mc->version_;
        b.builtScale = scale;
        return false;
      }
      b.shape = std::make_unique<MeshShape>(std::move(tm), corners);
      b.builtVersion = mc->version_;
      b.meshReach = 0;
      for (size_t i = 0; i + 2 < ix.size(); i += 3)
        for (size_t k = i; k < i + 3; ++k)
          if (ix[k] >= 0 && ix[k] < static_cast<int>(v.size()))
            b.meshReach = std::max(b.meshReach, glm::length(v[static_cast<size_t>(ix[k])]));
    }
    b.builtScale = scale;
    return b.shape != nullptr;
  }

  // Scales read back from a rotated matrix wobble in the last bits.
  static bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-5f * std::abs(b.x) + 1e-7f && d.y <= 1e-5f * std::abs(b.y) + 1e-7f &&
           d.z <= 1e-5f * std::abs(b.z) + 1e-7f;
  }

  bool NeedsRebuild(const Body& b, const glm::vec3& scale) const {
    return !SameScale(scale, b.builtScale) || SizeChanged(b);
  }

  // The collider's own size fields against what the shape was built from.
  static bool SizeChanged(const Body& b) {
    switch (b.kind) {
      case Kind::Box:
        return !b.shape || static_cast<const BoxCollider*>(b.collider)->size != b.builtSize;
      case Kind::Sphere:
        return !b.shape || static_cast<const SphereCollider*>(b.collider)->radius != b.builtRadius;
      case Kind::Mesh:
        return static_cast<const MeshCollider*>(b.collider)->version_ != b.builtVersion;
      case Kind::Other:
        return false;
    }
    return false;
  }

  void SyncBody(Body& b) {
    b.away = false;
    Collider* c = b.collider;
    const Transform& tr = c->transform();
    const glm::mat4& m = tr.localToWorld();
    const int layer = c->gameObject().layer();
    b.seenLayer = layer;
    b.layerTree = SceneObject::treeVersion();
    // Every query syncs every collider it can see: most have not changed.
    if (b.synced && b.inWorld && m == b.lastMatrix && c->center == b.lastCenter && layer == b.layer &&
        c->isTrigger == b.trigger && !SizeChanged(b))
      return;
    LayerChanged(b.layer);
    LayerChanged(layer);
    const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    bool reinsert = false;
    if (NeedsRebuild(b, scale)) {
      if (b.inWorld) {
        world.removeCollisionObject(b.object.get());
        b.inWorld = false;
      }
      if (!BuildShape(b, scale)) return;
      b.object->setCollisionShape(b.shape.get());
      reinsert = true;
    }
    if (!b.inWorld && b.shape) reinsert = true;
    const bool placed = m != b.lastMatrix || c->center != b.lastCenter;
    if (placed || reinsert) {
      if (b.synced && m != b.lastMatrix) c->moved_ = true;
      glm::mat3 basis(glm::vec3(m[0]) / std::max(scale.x, 1e-12f), glm::vec3(m[1]) / std::max(scale.y, 1e-12f),
                      glm::vec3(m[2]) / std::max(scale.z, 1e-12f));
      btTransform t;
      t.setBasis(btMatrix3x3(basis[0][0], basis[1][0], basis[2][0], basis[0][1], basis[1][1], basis[2][1], basis[0][2],
                             basis[1][2], basis[2][2]));
      // Meshes carry their scale in the vertices; box and sphere centres scale here.
      t.setOrigin(Bt(glm::vec3(m * glm::vec4(c->center, 1.f))));
      b.object->setWorldTransform(t);
      b.lastMatrix = m;
      b.lastCenter = c->center;
    }
    int flags = b.object->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!c->moved_) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object->setCollisionFlags(flags);
    b.trigger = c->isTrigger;
    if (reinsert) {
      world.addCollisionObject(b.object.get(), LayerBit(layer), -1);
      b.inWorld = true;
      b.layer = layer;
    } else {
      if (layer != b.layer && b.object->getBroadphaseHandle()) {
        b.object->getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(layer);
        b.layer = layer;
      }
      if (placed) b.boundsStale = true;
    }
    b.synced = true;
  }

  bool Few() const { return bodies.size() <= kFewBodies; }

  static constexpr float kAnchorReach = 20;  // the longest way down from an anchor, when the chain is read

  void ReadChain(Body& b) {
    const unsigned long tree = SceneObject::treeVersion();
    if (b.chainRead && b.chainTree == tree) return;
    b.chainRead = true;
    b.chainTree = tree;
    b.chain.clear();
    const Transform* t = &b.collider->transform();
    b.chain.push_back({t});
    float way = glm::length(t->localPosition());
    b.anchor = nullptr;
    for (t = t->parent(); t; t = t->parent()) {
      const float step = glm::length(t->localPosition());
      // A root is a good anchor: its world placement is its own.
      if (!t->parent() || way + step > kAnchorReach) {
        b.anchor = t;
        break;
      }
      b.chain.push_back({t});
      way += step;
    }
  }

  // Whether the collider, wherever its chain has carried it, is too far from
  // every trigger's bounds to touch it: its shape lies within a reach of the
  // anchor's origin that the chain's offsets and scales bound, whatever
  // they turn.
  bool AwayFrom(Body& b, const std::vector<std::pair<btVector3, btVector3>>& zones) {
    const Collider* c = b.collider;
    float reach = 0;
    switch (b.kind) {
      case Kind::Box:
        reach = glm::length(c->center) + glm::length(static_cast<const BoxCollider*>(c)->size) * 0.5f;
        break;
      case Kind::Sphere:
        reach = glm::length(c->center) + std::abs(static_cast<const SphereCollider*>(c)->radius);
        break;
      case Kind::Mesh:
        if (SizeChanged(b)) return false;
        reach = glm::length(c->center) + b.meshReach;
        break;
      case Kind::Other:
        return false;
    }
    ReadChain(b);
    for (Body::Link& l : b.chain) {
      if (const glm::vec3& p = l.transform->localPosition(); p != l.position) {
        l.position = p;
        l.length = glm::length(p);
      }
      if (const glm::vec3& s = l.transform->localScale(); s != l.scale) {
        l.scale = s;
        const glm::vec3 a = glm::abs(s);
        l.stretch = std::max({a.x, a.y, a.z});
      }
      reach = l.length + l.stretch * reach;
    }
    glm::vec3 origin(0);
    if (b.anchor) {
      const glm::mat4& m = b.anchor->localToWorld();
      reach *= MostStretch(glm::mat3(m));
      origin = glm::vec3(m[3]);
    }
    // Bullet's contact margins and the rounding of these sums, beside.
    const float clear = reach + 0.1f + 1e-4f * reach;
    if (!std::isfinite(clear + origin.x + origin.y + origin.z)) return false;
    for (const auto& z : zones) {
      const btVector3 o = Bt(origin);
      btVector3 nearest = o;
      nearest.setMax(z.first);
      nearest.setMin(z.second);
      if ((o - nearest).length2() <= clear * clear) return false;
    }
    return true;
  }

  // The tree's bounds of every moved collider brought up to date, before
  // the tree is walked.
  void UpdateTree() {
    for (auto& b : bodies)
      if (b->boundsStale && b->inWorld) {
        world.updateSingleAabb(b->object.get());
        b->boundsStale = false;
        LayerChanged(b->layer);
      }
  }

  // A box round the collider as it stands.
  static void BoundsOf(const Body& b, btVector3& lo, btVector3& hi) {
    if (!b.boundsStale) {
      const btBroadphaseProxy* proxy = b.object->getBroadphaseHandle();
      lo = proxy->m_aabbMin;
      hi = proxy->m_aabbMax;
      return;
    }
    b.object->getCollisionShape()->getAabb(b.object->getWorldTransform(), lo, hi);
  }

  // Far enough to leave every collider on the layers of `layerMask` behind.
  float ReachFrom(const glm::vec3& origin, int layerMask) {
    MaskView& v = ViewOf(layerMask);
    if (!v.boxKnown) {
      v.boxKnown = true;
      v.any = SeenBounds(v, v.lo, v.hi);
    }
    if (!v.any) return 0;
    const btVector3 &lo = v.lo, &hi = v.hi;
    float far2 = 0;
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
      far2 = std::max(far2, glm::dot(corner - origin, corner - origin));
    }
    return std::sqrt(far2) + 1.f;
  }

  // The box round every collider of the view in the world on its layers.
  static bool SeenBounds(const MaskView& v, btVector3& lo, btVector3& hi) {
    bool any = false;
    for (const Body* b : v.seen) {
      if (!b->inWorld || !(LayerBit(b->layer) & v.mask)) continue;
      btVector3 blo, bhi;
      BoundsOf(*b, blo, bhi);
      if (!any) {
        lo = blo;
        hi = bhi;
      } else {
        lo.setMin(blo);
        hi.setMax(bhi);
      }
      any = true;
    }
    return any;
  }

  // Ids of the colliders overlapping `obj` (penetrating, not just touching).
  // For a static `self` its static neighbours are left out before any
  // narrow-phase test: a static pair is never reported, and a trigger laid
  // on a static road mesh would otherwise pay a mesh test every frame.
  std::vector<uint64_t> Overlaps(btCollisionObject* obj, const Body* self) {
    const bool selfStatic = self && !self->collider->moved_;
    struct Candidates : btBroadphaseAabbCallback {
      std::vector<btCollisionObject*> found;
      bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
      }
    } near;
    btVector3 lo, hi;
    obj->getCollisionShape()->getAabb(obj->getWorldTransform(), lo, hi);
    if (Few()) {
      for (auto& b : bodies) {
        if (!b->inWorld) continue;
        btVector3 blo, bhi;
        BoundsOf(*b, blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) near.found.push_back(b->object.get());
      }
    } else {
      UpdateTree();
      broadphase.aabbTest(lo, hi, near);
    }
    std::vector<uint64_t> ids;
    for (btCollisionObject* other : near.found) {
      Body* body = Find(other);
      if (other == obj || !body || (self && body == self) || body->away) continue;
      if (selfStatic && !body->collider->moved_) continue;
      ++narrowTests;
      int quick = QuickOverlap(*obj, *other);
      if (quick < 0) quick = BulletOverlap(obj, other) ? 1 : 0;
      if (quick) ids.push_back(body->id);
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
  }

  // Exact overlap of boxes and spheres: 1 or 0; -1 for other shapes.
  static int QuickOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType(), tb = b.getCollisionShape()->getShapeType();
    auto half = [](const btCollisionObject& o) {
      return static_cast<const btBoxShape*>(o.getCollisionShape())->getHalfExtentsWithMargin();
    };
    auto radius = [](const btCollisionObject& o) {
      return static_cast<const btSphereShape*>(o.getCollisionShape())->getRadius();
    };
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
      const float r = radius(a) + radius(b);
      return (a.getWorldTransform().getOrigin() - b.getWorldTransform().getOrigin()).length2() < r * r;
    }
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return BoxSphere(a, half(a), b, radius(b));
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return BoxSphere(b, half(b), a, radius(a));
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return BoxBox(a, half(a), b, half(b));
    if (ta == TRIANGLE_MESH_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return MeshBox(a, b, half(b));
    if (ta == BOX_SHAPE_PROXYTYPE && tb == TRIANGLE_MESH_SHAPE_PROXYTYPE) return MeshBox(b, a, half(a));
    return -1;
  }

  // A box against a mesh's triangles, in the mesh's space (a foot crossing
  // a stretch of soft ground).
  static int MeshBox(const btCollisionObject& mesh, const btCollisionObject& box, const btVector3& h) {
    const btTransform rel = mesh.getWorldTransform().inverseTimes(box.getWorldTransform());
    const btMatrix3x3& r = rel.getBasis();
    const glm::mat3 axes(r[0][0], r[1][0], r[2][0], r[0][1], r[1][1], r[2][1], r[0][2], r[1][2], r[2][2]);
    const auto* shape = static_cast<const MeshShape*>(mesh.getCollisionShape());
    return shape->grid.OverlapsBox(Glm(rel.getOrigin()), axes, Glm(h)) ? 1 : 0;
  }

  static int BoxSphere(const btCollisionObject& box, const btVector3& h, const btCollisionObject& sph, float r) {
    const btVector3 c = box.getWorldTransform().invXform(sph.getWorldTransform().getOrigin());
    btVector3 q = c;
    q.setMax(-h);
    q.setMin(h);
    return (c - q).length2() < r * r;
  }

  // Separating axes of two oriented boxes (the box faces and their edge crossings).
  static int BoxBox(const btCollisionObject& a, const btVector3& ha, const btCollisionObject& b, const btVector3& hb) {
    const btMatrix3x3& A = a.getWorldTransform().getBasis();
    const btMatrix3x3& B = b.getWorldTransform().getBasis();
    const btVector3 d = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
    btVector3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = A.getColumn(i);
    for (int i = 0; i < 3; ++i) axes[n++] = B.getColumn(i);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const btVector3 c = A.getColumn(i).cross(B.getColumn(j));
        if (c.length2() > 1e-10f) axes[n++] = c.normalized();
      }
    for (int k = 0; k < n; ++k) {
      const btVector3& L = axes[k];
      float ra = 0, rb = 0;
      for (int i = 0; i < 3; ++i) {
        ra += ha[i] * std::abs(A.getColumn(i).dot(L));
        rb += hb[i] * std::abs(B.getColumn(i).dot(L));
      }
      if (std::abs(d.dot(L)) >= ra + rb) return 0;
    }
    return 1;
  }

  bool BulletOverlap(btCollisionObject* a, btCollisionObject* b) {
    struct Cb : btCollisionWorld::ContactResultCallback {
      bool any = false;
      btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                               const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < 0) any = true;
        return 0;
      }
    } cb;
    world.contactPairTest(a, b, cb);
    return cb.any;
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() {
  for (auto& b : impl_->bodies)
    if (b->collider) b->collider->system_ = nullptr;
}

PhysicsSystem* PhysicsSystem::Of(World* w) { return w ? w->system<PhysicsSystem>() : nullptr; }

size_t PhysicsSystem::colliderCount() const { return impl_->bodies.size(); }
uint64_t PhysicsSystem::narrowPhaseTests() const { return impl_->narrowTests; }

void PhysicsSystem::Add(Collider* c) {
  if (!c || c->system_ == this) return;
  auto b = std::make_unique<Impl::Body>();
  b->collider = c;
  b->kind = dynamic_cast<BoxCollider*>(c)      ? Impl::Kind::Box
            : dynamic_cast<SphereCollider*>(c) ? Impl::Kind::Sphere
            : dynamic_cast<MeshCollider*>(c)   ? Impl::Kind::Mesh
                                               : Impl::Kind::Other;
  b->id = impl_->nextId++;
  b->object = std::make_unique<btCollisionObject>();
  b->object->setUserPointer(b.get());
  impl_->byId[b->id] = b.get();
  c->system_ = this;
  impl_->bodies.push_back(std::move(b));
  ++impl_->bodiesVersion;
}

void PhysicsSystem::Remove(Collider* c) {
  auto& v = impl_->bodies;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if ((*it)->collider != c) continue;
    if ((*it)->inWorld) impl_->world.removeCollisionObject((*it)->object.get());
    impl_->LayerChanged((*it)->layer);
    ++impl_->bodiesVersion;
    impl_->byId.erase((*it)->id);
    v.erase(it);
    break;
  }
  c->system_ = nullptr;
}

void PhysicsSystem::Sync(int layerMask) {
  if (layerMask == -1) {
    for (auto& b : impl_->bodies) impl_->SyncBody(*b);
    return;
  }
  // A body the query cannot see may wait; a body that moved onto a seen
  // layer is synced. (Syncing may change the counts; the view is taken
  // again only by the next query.)
  for (Impl::Body* b : impl_->ViewOf(layerMask).seen) impl_->SyncBody(*b);
}

bool PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                            int layerMask) {
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z) || !(maxDistance > 0))
    return false;
  Sync(layerMask);
  const glm::vec3 dir = direction / len;
  float reach = std::isfinite(maxDistance) ? maxDistance : impl_->ReachFrom(origin, layerMask);
  if (reach <= 0) return false;
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  RayWalk walk(from, to, layerMask);
  // A few colliders are quicker met one by one than through the tree (a
  // course has a road, a footprint zone and the runners' feet).
  if (impl_->Few()) {
    for (Impl::Body* b : impl_->ViewOf(layerMask).seen)
      if (b->inWorld && (LayerBit(b->layer) & layerMask)) walk.Consider(b->object.get());
  } else {
    impl_->UpdateTree();
    walk.PrepareTreeWalk();
    impl_->broadphase.rayTest(from, to, walk);
  }
  if (!walk.hitObject) return false;
  auto* body = impl_->Find(walk.hitObject);
  if (!body) return false;
  hit.point = Glm(from + (to - from) * walk.best);
  hit.normal = Glm(walk.normal);
  hit.distance = walk.best * reach;
  hit.collider = body->collider;
  return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius) {
  std::vector<Collider*> out;
  if (!(radius > 0) || !std::isfinite(radius)) return out;
  Sync();
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  btTransform t;
  t.setIdentity();
  t.setOrigin(Bt(center));
  probe.setWorldTransform(t);
  for (uint64_t id : impl_->Overlaps(&probe, nullptr))
    if (auto it = impl_->byId.find(id); it != impl_->byId.end()) out.push_back(it->second->collider);
  return out;
}

void PhysicsSystem::OnPhysics(World&) {
  // Without trigger volumes there is nothing to report; queries sync what they see.
  bool anyTrigger = false;
  for (auto& b : impl_->bodies) anyTrigger = anyTrigger || b->collider->isTrigger;
  if (!anyTrigger) return;
  // Triggers first; then the rest, but a moving collider too far from
  // every trigger to touch one waits (placing it costs its whole chain).
  auto& zones = impl_->zones;  // kept with its room from frame to frame
  zones.clear();
  for (auto& b : impl_->bodies)
    if (b->collider->isTrigger) {
      b->away = false;
      impl_->SyncBody(*b);
      if (b->inWorld) {
        zones.emplace_back();
        Impl::BoundsOf(*b, zones.back().first, zones.back().second);
      }
    }
  for (auto& b : impl_->bodies) {
    if (b->collider->isTrigger) continue;
    b->away = b->synced && b->inWorld && b->collider->moved_ && impl_->AwayFrom(*b, zones);
    if (!b->away) impl_->SyncBody(*b);
  }
  struct Entry {
    Ref<Collider> trigger, other;
  };
  std::vector<Entry> entries;
  for (auto& b : impl_->bodies) {
    if (!b->trigger || !b->inWorld) continue;
    std::vector<uint64_t> now = impl_->Overlaps(b->object.get(), b.get());
    for (uint64_t id : now)
      if (!std::binary_search(b->touching.begin(), b->touching.end(), id))
        entries.push_back({Ref<Collider>(b->collider), Ref<Collider>(impl_->byId[id]->collider)});
    b->touching = std::move(now);
  }
  // Handlers may move, add or destroy colliders: deliver after the walk.
  for (auto& e : entries) {
    if (!e.trigger || !e.other) continue;
    std::vector<Ref<Component>> receivers;
    for (auto& comp : e.trigger->gameObject().components()) receivers.emplace_back(comp.get());
    for (auto& r : receivers)
      if (r && r->isActiveAndEnabled() && e.other)
        GuardStep(r.get(), "OnTriggerEnter", [&] { r->OnTriggerEnter(e.other.get()); });
  }
}

namespace {
[[maybe_unused]] const bool registered =
    RegisterSystemFactory([](World&) -> std::unique_ptr<WorldSystem> { return std::make_unique<PhysicsSystem>(); });
}

}  // namespace fe
