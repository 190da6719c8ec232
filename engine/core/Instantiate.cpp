/*
 * Clones an object tree in passes, because links can point anywhere within it. copyTree first
 * builds the objects and components and records each original with its copy; Instantiate then
 * copies the registered fields and redirects links through that table. The World receives the tree
 * only after that, so waking components see their final fields.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/RemapTable.h"
#include "engine/core/World.h"

namespace fe {
namespace {

std::unique_ptr<SceneObject> copyTree(const SceneObject* src, RemapTable& table,
                                      std::vector<std::pair<Component*, const Component*>>& pairs) {
  auto dst = std::make_unique<SceneObject>(src->name());
  dst->setTag(src->tag());
  dst->setLayer(src->layer());
  table.map[src] = dst.get();
  auto& t = dst->transform();
  t.setLocalPosition(src->transform().localPosition());
  t.setLocalRotation(src->transform().localRotation());
  t.setLocalScale(src->transform().localScale());
  if (!src->activeSelf()) dst->SetActive(false);  // not in a scene yet: no steps run
  for (auto& c : src->components()) {
    if (!c->alive()) continue;
    const TypeInfo& type = c->type();
    if (!type.create) {
      log::Line("Instantiate: component " + type.name + " of " + src->name() + " cannot be created; skipped");
      continue;
    }
    Component* copy = dst->AddComponentByType(type);
    copy->setEnabled(c->enabled());
    table.map[c.get()] = copy;
    pairs.emplace_back(copy, c.get());
  }
  for (size_t i = 0; i < src->childCount(); ++i) {
    const SceneObject* ch = src->child(i);
    if (ch->isDestroyed()) continue;
    dst->adoptChild(copyTree(ch, table, pairs));
  }
  return dst;
}

}  // namespace

SceneObject* Instantiate(const SceneObject* original, SceneObject* parent) {
  if (!original || original->isDestroyed()) return nullptr;
  RemapTable table;
  std::vector<std::pair<Component*, const Component*>> pairs;
  auto root = copyTree(original, table, pairs);
  for (auto& [dst, src] : pairs)
    for (auto& f : src->type().fields) f.copy(*dst, *src);
  // Runs after the whole tree is copied: a field of the first component may link to an object
  // further down, whose table entry must exist by now.
  for (auto& [dst, src] : pairs)
    for (auto& f : dst->type().fields)
      if (f.remap) f.remap(*dst, table);

  // A root has no parent to inherit from, so world values become local ones: local x 2 under an
  // unrotated, unscaled parent at x 10 gives 12.
  if (!parent) {
    root->transform().setLocalPosition(original->transform().position());
    root->transform().setLocalRotation(original->transform().rotation());
    root->transform().setLocalScale(original->transform().lossyScale());
  }
  return World::Get().Adopt(std::move(root), parent);
}

}  // namespace fe
