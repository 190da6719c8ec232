#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/scenes/LoadingPage.h"

namespace fe {
class AsyncOperation;
}

// The loading scene's loader: in its first frame, when the host has asked
// for a scene (ReceiveMobelData::jumpToIndex is not 0), it loads that scene
// in the background, shows the progress in TextBFB and on the loading page
// once a frame, and lets the scene replace the loading scene once the
// engine's progress reaches 0.9. A load that fails is logged and the loading
// scene stays, with its receiver, for the host's next order.
class TestLoad : public fe::Component {
 public:
  fe::Ref<fe::Text> TextBFB;
  fe::Ref<LoadingPage> loadingPage;

  // The percentage shown for engine progress p: 0% to 100% over the first
  // tenth, "100%" from then on; and the page's value, likewise.
  static std::string PercentFor(float p);
  static float PageValueFor(float p);

  void Start() override;
  void Update() override;

 private:
  void LoadScene();
  void Report();
  std::shared_ptr<fe::AsyncOperation> op_;
};
