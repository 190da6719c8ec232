/*
 * Loads each scene named in the build list and gathers everything broken into one report, so one
 * bad scene does not hide the faults of the next. Bad links come back from the loader in a list,
 * while a load that fails arrives as an exception; both become problems under the scene's name. A
 * scene that loads is then searched object by object for absent children and dead links.
 */
#include "app/ContentCheck.h"

#include "app/LineSource.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/PlainName.h"
#include "engine/scene/SceneManager.h"

namespace fitgame {

ContentReport CheckContent(fe::SceneManager& scenes) {
  ContentReport report;
  const auto& build = scenes.buildList();
  if (build.empty()) {
    report.problems.push_back({"build.json", "", "the build list is empty or unreadable"});
    return report;
  }
  report.scenesListed = static_cast<int>(build.size());
  for (const std::string& name : build) {
    if (g_stopRequested) {  // SIGINT/SIGTERM: within a scene's load
      report.interrupted = true;
      break;
    }
    // Counted before the load, so a scene that fails to load is still a checked one. A stop seen
    // before the third of five scenes leaves scenesChecked at 2 and scenesListed at 5.
    ++report.scenesChecked;
    if (!fe::IsPlainName(name)) {
      report.problems.push_back({"build.json", name, "not a plain scene name: it would name a file outside scenes/"});
      continue;
    }
    std::unique_ptr<fe::Scene> scene;
    std::vector<fe::SceneError> broken;
    auto add = [&](const fe::SceneError& e) {
      // The problem is listed under the scene, so an error from another file needs that file's
      // name in front of its reason.
      const bool inScene = e.file == scenes.FileOf(name);
      report.problems.push_back({name, e.objectPath, inScene ? e.reason : e.file + ": " + e.reason});
    };
    try {
      scene = scenes.loader().LoadFileListingBrokenLinks(scenes.FileOf(name), broken);
    } catch (const fe::SceneError& e) {
      add(e);
      continue;
    } catch (const std::exception& e) {
      // A value out of range, a component that refused its field: one
      // problem of this scene; the check goes on to the next.
      report.problems.push_back({name, "", e.what()});
      continue;
    }
    for (const auto& e : broken) add(e);
    for (fe::SceneObject* obj : scene->AllObjects()) {
      for (const auto& c : obj->components()) {
        const fe::TypeInfo& type = c->type();
        for (const std::string& child : type.requiredChildren)
          if (!obj->Find(child)) report.problems.push_back({name, obj->path(), type.name + " needs a child " + child});
        for (const fe::FieldInfo& f : type.fields)
          if (f.linkMissing && f.linkMissing(*c))
            report.problems.push_back(
                {name, obj->path(), type.name + "." + f.name + " links to an object that is gone"});
      }
    }
  }
  return report;
}

}  // namespace fitgame
