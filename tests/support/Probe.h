#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace fe::test {

// Records its lifecycle steps as "label.Step" into the running Trace, and
// runs an optional hook on a step, so a test can act from inside any step.
// Registered as "Probe" with fields label, count, other (a link) and others
// (a list of links).
class Probe : public Component {
 public:
  std::string label = "p";
  int count = 0;
  Ref<SceneObject> other;
  std::vector<Ref<Probe>> others;

  // Step name -> what to do there ("Update", "OnEnable", ...).
  std::function<void(Probe&, const std::string& step)> hook;

  void Awake() override { rec("Awake"); }
  void OnEnable() override { rec("OnEnable"); }
  void Start() override { rec("Start"); }
  void Update() override { rec("Update"); }
  void OnDisable() override { rec("OnDisable"); }
  void OnDestroy() override { rec("OnDestroy"); }

 private:
  void rec(const std::string& step);
};

// The steps recorded while it lives (one at a time).
class Trace {
 public:
  Trace();
  ~Trace();
  std::vector<std::string> steps;
  // Returns the steps so far and starts afresh.
  std::vector<std::string> take();
  static Trace* current();
};

}  // namespace fe::test
