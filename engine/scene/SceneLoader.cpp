/*
 * Turns scene JSON into a tree of objects with components, and refuses bad input with a SceneError
 * that names the file, the object and the reason. A Builder serves one load: it walks the object
 * entries recursively, expands prefabs from their files and queues the links that field loaders
 * ask for. Links are applied once the roots are all in the scene, since one may name an object
 * further down the file; world placement is checked last. What the Builder notes about the file,
 * prefab and object being read is copied into each queued link.
 */
#include "engine/scene/SceneLoader.h"

#include <fmt/format.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/FieldTraits.h"
#include "engine/core/PlacementLimit.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/PlainName.h"

namespace fe {

// The message reads "file: object: reason"; an empty object path drops out with its separator, as
// for errors about the file as a whole.
SceneError::SceneError(const std::string& f, const std::string& o, const std::string& r)
    : std::runtime_error(f + (o.empty() ? "" : ": " + o) + ": " + r), file(f), objectPath(o), reason(r) {}

namespace {

using json = nlohmann::json;

// A link as it was asked for, with the file and object that wrote it, so that an error found after
// the walk can still name them.
struct PendingLink {
  std::string path;
  int base;  // index into the prefab roots; -1: the scene's roots
  std::string file, owner;
  std::pair<const Component*, const FieldInfo*> field;  // whose value asked for it
  std::function<void(SceneObject*, Component*)> apply;
  SceneObject* target = nullptr;  // found once the writing prefab was complete
};

// "path#Type" -> ("path", "Type")
std::pair<std::string, std::string> SplitLink(const std::string& link) {
  // "A/B#Text" gives "A/B" and "Text". Without a '#' the second part is empty, which callers take
  // to mean the object itself.
  const auto hash = link.find('#');
  if (hash == std::string::npos) return {link, ""};
  return {link.substr(0, hash), link.substr(hash + 1)};
}

class Builder : public LoadContext {
 public:
  Builder(Scene& scene, const SceneLoader& loader) : scene_(scene), loader_(loader) {}

  // Called by field loaders from within Fields, which has set owner_ and loading_ just before;
  // base_ and file_ are those of the file being read.
  void deferLink(const std::string& path, std::function<void(SceneObject*, Component*)> apply) override {
    links_.push_back({path, base_, file_, owner_, loading_, std::move(apply)});
  }

  // Makes one entry and all below it, children included. The order matters: the prefab with its
  // overrides, then the name, components and children of the entry, and its placement last. The
  // depth carries on into prefab files, so nesting is limited over the whole tree and not per
  // file.
  std::unique_ptr<SceneObject> Object(const json& j, const std::string& parentPath, int depth) {
    if (depth > 64) throw SceneError(file_, parentPath, "objects nested deeper than 64");
    // Prefabs multiply: nine small files of ten instances each would make
    // millions. A scene file makes at most this many objects.
    if (++objects_ > SceneLoader::kMaxObjects)
      throw SceneError(sceneFile_, parentPath,
                       "more than " + std::to_string(SceneLoader::kMaxObjects) +
                           " objects, prefab instances included; the scene is refused");
    if (!j.is_object()) throw SceneError(file_, parentPath, "an object entry must be a JSON object");
    std::unique_ptr<SceneObject> obj;
    if (j.contains("name") && !j["name"].is_string()) throw SceneError(file_, parentPath, "name must be a text");
    std::string name = j.value("name", std::string());
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (j.contains("prefab")) {
      obj = Prefab(j, path, depth);
      // Set after the overrides have run, so the entry's name wins over one they give the root.
      // Without a name the instance keeps the one it has.
      if (!name.empty()) obj->setName(name);
      // An instance's own components come after the prefab's; their links
      // are scene paths, as the overrides' are.
      Components(*obj, j, path);
    } else {
      if (name.empty()) throw SceneError(file_, parentPath, "object without a name");
      obj = std::make_unique<SceneObject>(name);
      Components(*obj, j, path);
    }
    // An instance's own children come after the prefab's.
    if (j.contains("children")) {
      if (!j["children"].is_array()) throw SceneError(file_, path, "children must be a list");
      for (auto& c : j["children"]) obj->adoptChild(Object(c, path, depth + 1));
    }
    // Only keys present in the entry are written, so an instance that gives just a position keeps
    // the prefab root's rotation and scale.
    Placement(*obj, j, path);
    return obj;
  }

  // Needs the roots to be in the scene already, as Locate searches it for links that have no
  // target yet.
  void ResolveLinks() {
    for (auto& l : links_) {
      const std::string compName = SplitLink(l.path).second;
      // A prefab's own link not found when the prefab was built gets a second search here, when
      // the instance's added children exist too.
      SceneObject* target = l.target ? l.target : Locate(l);
      if (!target) {
        fail(SceneError(l.file, l.owner, "link to a missing path: " + l.path));
        continue;
      }
      Component* comp = nullptr;
      if (!compName.empty()) {
        comp = target->GetComponentByTypeName(compName);
        if (!comp) {
          fail(SceneError(l.file, l.owner, "link " + l.path + ": no component " + compName));
          continue;
        }
      }
      try {
        // The field's loader may refuse the target it is handed; that is reported in the same way
        // as a missing one.
        l.apply(target, comp);
      } catch (const FieldError& e) {
        fail(SceneError(l.file, l.owner, e.what()));
      }
    }
  }

  // The object a link names; a relative one in a prefab starts at its root.
  SceneObject* Locate(const PendingLink& l) const {
    const std::string objPath = SplitLink(l.path).first;
    const bool absolute = !objPath.empty() && objPath[0] == '/';
    SceneObject* base = l.base >= 0 ? bases_[l.base] : nullptr;
    // In a prefab "B" is looked up below its root, "." is that root, and "/A/B" is "A/B" from the
    // scene's roots. In a scene file, with base -1, "A/B" and "/A/B" name the same object.
    if (base && !absolute) return (objPath.empty() || objPath == ".") ? base : base->Find(objPath);
    return scene_.FindPath(absolute ? objPath.substr(1) : objPath);
  }

  std::string file_;
  std::string sceneFile_;  // the scene's own, while file_ follows the prefabs
  // Null makes the first broken link throw; otherwise broken links are added here and the load
  // goes on.
  std::vector<SceneError>* broken_ = nullptr;
  int base_ = -1;
  // Prefab roots in the order their building began, null until each is built. Entries are not
  // removed, so the index in a PendingLink stays good for the whole load.
  std::vector<SceneObject*> bases_;

 private:
  // Serves object entries and overrides alike, and leaves alone whatever has no key.
  void Placement(SceneObject& obj, const json& j, const std::string& path) {
    auto vec = [&](const char* key, glm::vec3& out) {
      if (!j.contains(key)) return false;
      LoadContext& self = *this;
      try {
        FieldTraits<glm::vec3>::load(out, j[key], self);
      } catch (const FieldError& e) {
        throw SceneError(file_, path, std::string(key) + ": " + e.what());
      }
      return true;
    };
    glm::vec3 v;
    if (vec("position", v)) obj.transform().setLocalPosition(v);
    if (vec("rotation", v)) obj.transform().setLocalEulerAngles(v);
    if (vec("scale", v)) obj.transform().setLocalScale(v);
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) throw SceneError(file_, path, "active must be true or false");
      obj.SetActive(j["active"].get<bool>());
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) throw SceneError(file_, path, "tag must be a text");
      obj.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
      if (!j["layer"].is_number_integer()) throw SceneError(file_, path, "layer must be an integer");
      obj.setLayer(j["layer"].get<int>());
    }
    // Includes keys that other methods handle, such as "prefab" and "children", so that only a
    // misspelt key is refused: "postion" would otherwise leave the object at its old place without
    // a word.
    static const std::set<std::string> known = {"name",  "active", "tag",       "layer",      "position", "rotation",
                                                "scale", "prefab", "overrides", "components", "children", "comment"};
    for (auto& [k, val] : j.items())
      if (!known.count(k)) throw SceneError(file_, path, "unknown key \"" + k + "\"");
  }

  // Loads each key through the field of that name in the component's type. skipType is set for a
  // "components" entry, whose "type" key chose the component and is not a field.
  void Fields(Component& c, const json& fields, const std::string& path, bool skipType) {
    const TypeInfo& type = c.type();
    owner_ = path;
    for (auto& [key, val] : fields.items()) {
      if (skipType && (key == "type" || key == "enabled")) continue;
      const FieldInfo* f = type.field(key);
      if (!f) throw SceneError(file_, path, "component " + type.name + " has no field \"" + key + "\"");
      // An override loads a field again: links its first value asked for
      // point into storage the new value replaces.
      loading_ = {&c, f};
      // Matching needs both the component and the field, so the same field on another component
      // keeps its links.
      std::erase_if(links_, [&](const PendingLink& l) { return l.field == loading_; });
      try {
        f->load(c, val, *this);
      } catch (const FieldError& e) {
        throw SceneError(file_, path, type.name + "." + key + ": " + e.what());
      }
    }
    // Applied once the fields are loaded, whatever the order of the keys.
    if (fields.contains("enabled")) {
      if (!fields["enabled"].is_boolean()) throw SceneError(file_, path, "enabled must be true or false");
      c.setEnabled(fields["enabled"].get<bool>());
    }
  }

  void Components(SceneObject& obj, const json& j, const std::string& path) {
    if (!j.contains("components")) return;
    if (!j["components"].is_array()) throw SceneError(file_, path, "components must be a list");
    for (auto& cj : j["components"]) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw SceneError(file_, path, "a component needs a \"type\"");
      const std::string tn = cj["type"].get<std::string>();
      const TypeInfo* type = Registry::Get().Find(tn);
      // A registered type without a create function cannot be made from a file and is refused like
      // an unknown one.
      if (!type || !type->create) throw SceneError(file_, path, "unknown component type " + tn);
      Component* c = obj.AddComponentByType(*type);
      Fields(*c, cj, path, true);
    }
  }

  // Builds the prefab's root as if its file were the one being loaded, then goes back to the file
  // that uses it and applies the overrides. The saved values are not restored on a throw, since an
  // exception ends the load.
  std::unique_ptr<SceneObject> Prefab(const json& j, const std::string& path, int depth) {
    if (!j["prefab"].is_string()) throw SceneError(file_, path, "prefab must be a name");
    const std::string name = j["prefab"].get<std::string>();
    if (!IsPlainName(name)) throw SceneError(file_, path, "prefab name " + name + " is not a plain name");
    // Stops a prefab that uses itself. The object depth would not: a root that is itself a prefab
    // use is built at the same depth.
    if (prefabDepth_ > 8) throw SceneError(file_, path, "prefabs nested deeper than 8");
    const std::string pfile = loader_.contentDir() + "/prefabs/" + name + ".json";
    // A course places the same tree or rock prefab a hundred times: read each file once a load.
    auto cached = prefabDocs_.find(pfile);
    if (cached == prefabDocs_.end()) {
      try {
        cached = prefabDocs_.emplace(pfile, SceneLoader::ParseFile(pfile)).first;
      } catch (const SceneError& e) {
        // Reported against the object that uses the prefab; only the reason is taken over, so the
        // message does not hold two file names.
        throw SceneError(file_, path, "prefab " + name + ": " + e.reason);
      }
    }
    // A std::map keeps references to its elements through later insertions, so this one holds
    // while nested prefabs add their own files.
    const json& doc = cached->second;
    const std::string savedFile = file_;
    const int savedBase = base_;
    file_ = pfile;
    ++prefabDepth_;
    // The prefab's own links resolve below its root, known once it is built.
    base_ = static_cast<int>(bases_.size());
    bases_.push_back(nullptr);
    const int mine = base_;
    auto root = Object(doc, "", depth);
    bases_[mine] = root.get();
    // The prefab's own links name its children as its file has them: find
    // them now, before the instance's overrides rename any. (Links that leave
    // the prefab wait for the whole scene.)
    for (auto& l : links_)
      if (l.base == mine && !l.path.starts_with('/')) l.target = Locate(l);
    --prefabDepth_;
    file_ = savedFile;
    base_ = savedBase;
    // Comes after file_ and base_ are back: a link written in an override belongs to the file that
    // uses the prefab and starts at that file's roots, not at this prefab's.
    if (j.contains("overrides")) Overrides(*root, j["overrides"], path);
    return root;
  }

  // Every key names a path of the prefab as its file has it: all are found
  // before any is applied, so a rename does not move another key's target.
  void Overrides(SceneObject& root, const json& ov, const std::string& path) {
    if (!ov.is_object()) throw SceneError(file_, path, "overrides must be an object");
    struct Target {
      SceneObject* object;
      Component* component;  // null: the object's own keys
      std::string where;
      const json* value;
    };
    std::vector<Target> targets;
    for (auto& [key, val] : ov.items()) {
      const auto [objPath, compName] = SplitLink(key);
      // An empty path or "." is the prefab's root, so "#Text" overrides the Text component on the
      // root itself.
      SceneObject* target = (objPath.empty() || objPath == ".") ? &root : root.Find(objPath);
      const std::string where = path + (objPath.empty() || objPath == "." ? "" : "/" + objPath);
      if (!target) throw SceneError(file_, path, "override of a missing path: " + key);
      if (!val.is_object()) throw SceneError(file_, where, "an override must be an object");
      Component* c = nullptr;
      if (!compName.empty()) {
        c = target->GetComponentByTypeName(compName);
        if (!c) throw SceneError(file_, where, "override of a missing component " + compName);
      }
      targets.push_back({target, c, where, &val});
    }
    for (auto& t : targets) {
      if (t.component) {
        Fields(*t.component, *t.value, t.where, false);
        continue;
      }
      Placement(*t.object, *t.value, t.where);
      // Placement accepts the "name" key but does not apply it; the renaming is done here.
      if (t.value->contains("name")) Rename(*t.object, (*t.value)["name"], t.where);
    }
  }

  void Rename(SceneObject& obj, const json& name, const std::string& where) {
    if (!name.is_string() || name.get<std::string>().empty())
      throw SceneError(file_, where, "a new name must be a text that is not empty");
    const std::string n = name.get<std::string>();
    // '/' parts the steps of a path and '#' starts the component name, so no link could reach an
    // object whose name holds either.
    if (n.find_first_of("/#") != std::string::npos)
      throw SceneError(file_, where, "a new name may not hold '/' or '#': " + n);
    obj.setName(n);
  }

  Scene& scene_;
  const SceneLoader& loader_;
  // A broken link: listed when the caller collects them, else refused.
  void fail(const SceneError& e) {
    if (!broken_) throw e;
    broken_->push_back(e);
  }

  std::vector<PendingLink> links_;
  // The component and field being loaded; it marks the links they ask for, so that a later
  // override can withdraw them.
  std::pair<const Component*, const FieldInfo*> loading_{nullptr, nullptr};
  std::string owner_;
  int prefabDepth_ = 0;
  long objects_ = 0;
  // Keyed by file path and gone with the Builder, so the next load reads the files anew and sees
  // changes to them.
  std::map<std::string, json> prefabDocs_;
};

}  // namespace

// A SceneError passes through untouched; only the JSON library's own exceptions are turned into
// one, so callers have a single type to catch for bad content.
std::unique_ptr<Scene> SceneLoader::Load(const json& doc, const std::string& file) const {
  try {
    return build(doc, file);
  } catch (const json::exception& e) {
    // A value of an unexpected kind that no check above caught.
    throw SceneError(file, "", e.what());
  }
}

std::unique_ptr<Scene> SceneLoader::build(const json& doc, const std::string& file,
                                          std::vector<SceneError>* broken) const {
  if (!doc.is_object()) throw SceneError(file, "", "a scene file must hold a JSON object");
  if (!doc.contains("name") || !doc["name"].is_string()) throw SceneError(file, "", "a scene needs a \"name\"");
  auto scene = std::make_unique<Scene>(doc["name"].get<std::string>());
  Builder b(*scene, *this);
  b.file_ = file;
  b.sceneFile_ = file;
  b.broken_ = broken;
  if (doc.contains("objects")) {
    if (!doc["objects"].is_array()) throw SceneError(file, "", "objects must be a list");
    // A root joins the scene only when its whole subtree is built, so a search of the scene during
    // the walk would miss the very objects being made.
    for (auto& o : doc["objects"]) scene->AddRoot(b.Object(o, "", 0));
  }
  b.ResolveLinks();
  // Each placement is within the limit, yet positions and scales multiply
  // down the hierarchy.
  if (const SceneObject* far = FirstPlacedBeyond(*scene, kMaxPlacement)) {
    const Transform& t = far->transform();
    const glm::vec3 p = t.position(), s = t.lossyScale();
    throw SceneError(file, far->path(),
                     fmt::format("its world position ({:g}, {:g}, {:g}) or scale ({:g}, {:g}, {:g}) lies beyond ±{:g}",
                                 p.x, p.y, p.z, s.x, s.y, s.z, kMaxPlacement));
  }
  return scene;
}

namespace {
// Atomic, as loads on several threads may count at once.
std::atomic<long> g_filesParsed{0};
}  // namespace

long SceneLoader::filesParsed() { return g_filesParsed.load(); }

json SceneLoader::ParseFile(const std::string& path) {
  ++g_filesParsed;
  // Binary mode keeps line endings as they are, so the NUL offset reported below is the byte's
  // true place in the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path, "", "cannot open the file");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  // The JSON reader stops at a NUL: whatever follows would pass unseen.
  if (auto nul = text.find('\0'); nul != std::string::npos)
    throw SceneError(path, "", "not valid JSON: a NUL byte at offset " + std::to_string(nul));
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    throw SceneError(path, "", "not valid JSON: " + what);
  }
}

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::string& path) const { return Load(ParseFile(path), path); }

// Only broken links are collected; any other error still throws, and `broken` may by then hold the
// links found before it.
std::unique_ptr<Scene> SceneLoader::LoadFileListingBrokenLinks(const std::string& path,
                                                               std::vector<SceneError>& broken) const {
  const json doc = ParseFile(path);
  try {
    return build(doc, path, &broken);
  } catch (const json::exception& e) {
    throw SceneError(path, "", e.what());
  }
}

}  // namespace fe
