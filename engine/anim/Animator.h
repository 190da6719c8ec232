#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace fe {

// Named float and bool parameters. Model drivers read them each frame (legs
// swing with "Speed", arms go up with "Win", a gate opens with "Open").
class Animator : public Component {
 public:
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const;
  bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }

  float speed = 1;  // playback rate of the drivers

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
};

}  // namespace fe
