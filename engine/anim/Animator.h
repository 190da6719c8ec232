#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace fe {

// Named float and bool parameters. Model drivers read them each frame (legs
// swing with "Speed", arms go up with "Win", a gate opens with "Open").
// Names are looked up as they are given (drivers read theirs every frame).
class Animator : public Component {
 public:
  void SetFloat(std::string_view name, float v) { Set(floats_, name, v); }
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool v) { Set(bools_, name, v); }
  bool GetBool(std::string_view name) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

  float speed = 1;  // playback rate of the drivers

 private:
  template <class T>
  static void Set(std::map<std::string, T, std::less<>>& m, std::string_view name, T v) {
    if (auto it = m.find(name); it != m.end())
      it->second = v;
    else
      m.emplace(name, v);
  }
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace fe
