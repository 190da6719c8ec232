#pragma once
#include <string>
#include <vector>

namespace fe {
class SceneManager;
}

namespace fitgame {

struct ContentProblem {
  std::string scene;
  std::string objectPath;
  std::string what;
};

struct ContentReport {
  int scenesChecked = 0;
  int scenesListed = 0;
  bool interrupted = false;  // a stop signal came before every scene was checked
  std::vector<ContentProblem> problems;
};

// Loads every scene of the build list (without running any of its scripts)
// and lists what is missing: scene files, links, the children a component
// needs.
ContentReport CheckContent(fe::SceneManager& scenes);

}  // namespace fitgame
