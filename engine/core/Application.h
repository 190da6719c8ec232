#pragma once
#include "engine/core/Event.h"
#include "engine/core/Platform.h"

namespace fe {

// Settings that game code writes and the window honours.
struct Application {
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  Platform platform = Platform::Desktop;
  int targetFrameRate = -1;  // -1: the platform default (vsync)
  int sleepTimeout = kSystemSetting;
  bool quitRequested = false;
  bool unloadRequested = false;

  // Requests are logged once and announced through the events (the line
  // protocol's "event quit" / "event unload"); the frame loop stops on quit.
  void Quit();
  void Unload();
  Event<> onQuit;
  Event<> onUnload;
  bool isAndroid() const { return platform == Platform::Android; }

  static Application& Get();
};

}  // namespace fe
