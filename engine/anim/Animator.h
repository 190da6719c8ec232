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
  // Where a parameter's value lives, for readers that come every frame and
  // would rather not look its name up each time: parameters are never
  // removed, so it stays valid as long as the animator. Null while nothing
  // has been set under the name.
  const float* FloatSlot(std::string_view name) const { return Slot(floats_, name); }
  const bool* BoolSlot(std::string_view name) const { return Slot(bools_, name); }

  float speed = 1;  // playback rate of the drivers

 private:
  template <class T>
  static void Set(std::map<std::string, T, std::less<>>& m, std::string_view name, T v) {
    if (auto it = m.find(name); it != m.end())
      it->second = v;
    else
      m.emplace(name, v);
  }
  template <class T>
  static const T* Slot(const std::map<std::string, T, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
  }
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace fe
