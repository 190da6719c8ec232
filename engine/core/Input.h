#pragma once
#include <map>
#include <set>
#include <string>

namespace fe {

// Keys pressed this frame and named axes. Devices (the window) and the line
// protocol feed it; game code reads it. Key names: "Escape" is the back key.
class Input {
 public:
  // Queue a key press for the next frame (it reads as down for one frame).
  void PressKey(const std::string& key) { queued_.insert(key); }
  void SetAxis(const std::string& axis, float v);

  bool GetKeyDown(const std::string& key) const { return down_.count(key) != 0; }
  bool BackKeyDown() const { return GetKeyDown("Escape"); }
  float GetAxis(const std::string& axis) const;

  void BeginFrame() {
    down_ = std::move(queued_);
    queued_.clear();
  }

  static Input& Get();

 private:
  std::set<std::string> queued_, down_;
  std::map<std::string, float> axes_;
};

enum class Platform { Desktop, Android };

// Settings that game code writes and the window honours.
struct Application {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  Platform platform = Platform::Desktop;
  int targetFrameRate = -1;  // -1: the platform default (vsync)
  int sleepTimeout = kSystemSetting;
  bool quitRequested = false;
  bool unloadRequested = false;

  void Quit();
  void Unload();
  bool isAndroid() const { return platform == Platform::Android; }

  static Application& Get();
};

}  // namespace fe
