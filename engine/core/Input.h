#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/Event.h"

namespace fe {

// One input of a person as it took effect, for observers such as a recorder.
// `name` is the key, the axis, the element's object path or the GUI caption.
struct UserInput {
  enum class Kind { Key, Axis, PointerDown, PointerUp, Click, GuiPress };
  Kind kind = Kind::Key;
  std::string name;
  float value = 0;  // the axis value
};

// Keys pressed this frame and named axes. Devices (the window) and the line
// protocol feed it; game code reads it. Key names: "Escape" is the back key.
class Input {
 public:
  // Queue a key press for the next frame (it reads as down for one frame).
  void PressKey(const std::string& key) { queued_.insert(key); }
  void SetAxis(const std::string& axis, float v);

  // A device's key press and axis change: the same effect as PressKey and
  // SetAxis, and announced on onUserInput. The line protocol and code use
  // the plain calls, so what they feed is not announced twice.
  void UserPressKey(const std::string& key);
  void UserSetAxis(const std::string& axis, float v);
  // Announces an input a device routed itself (a pointer on an element).
  void ReportUserInput(const UserInput& in) const { onUserInput.Invoke(in); }
  Event<const UserInput&> onUserInput;

  bool GetKeyDown(const std::string& key) const { return down_.count(key) != 0; }
  bool BackKeyDown() const { return GetKeyDown("Escape"); }
  float GetAxis(const std::string& axis) const;

  // The pointer (mouse or touch) in canvas pixels from the top left. Devices
  // and the line protocol set it; UI elements read it. Down/up edges show
  // for the one frame after the change.
  void SetPointer(float x, float y) {
    pointerX_ = x;
    pointerY_ = y;
  }
  void SetPointerDown(bool down) { pointerQueued_ = down; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerPressedThisFrame() const { return pointerPressed_; }
  bool pointerReleasedThisFrame() const { return pointerReleased_; }
  float pointerX() const { return pointerX_; }
  float pointerY() const { return pointerY_; }

  void BeginFrame() {
    down_ = std::move(queued_);
    queued_.clear();
    pointerPressed_ = pointerQueued_ && !pointerHeld_;
    pointerReleased_ = !pointerQueued_ && pointerHeld_;
    pointerHeld_ = pointerQueued_;
  }

  static Input& Get();

 private:
  std::set<std::string> queued_, down_;
  std::map<std::string, float> axes_;
  float pointerX_ = 0, pointerY_ = 0;
  bool pointerQueued_ = false, pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
};

}  // namespace fe
