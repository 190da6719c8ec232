/*
 * Runs one background load: LoadScene starts it with activation held back, and Update polls it
 * through Report until it fails or is done. A held op_ means that a load is under way.
 */
#include "game/scenes/TestLoad.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"
#include "game/host/ReceiveMobelData.h"

std::string TestLoad::PercentFor(float p) {
  if (p > 0.1f) return "100%";
  // The cast drops the fraction: 0.0625 gives 62%.
  return std::to_string(static_cast<int>(p * 1000)) + "%";
}

float TestLoad::PageValueFor(float p) { return p > 0.1f ? 1.f : p * 10; }

void TestLoad::Start() {
  if (ReceiveMobelData::jumpToIndex != 0) LoadScene();
}

void TestLoad::Update() {
  if (op_) Report();
}

void TestLoad::LoadScene() {
  const int index = ReceiveMobelData::jumpToIndex;
  op_ = fe::SceneManager::Get().LoadSceneAsync(index);
  // Must come before Report, which may already allow the activation.
  op_->allowSceneActivation = false;
  Report();
}

void TestLoad::Report() {
  // Tested before isDone, so that a failure is logged and not taken for a finished load.
  if (op_->failed()) {
    fe::log::Fromf(*this, "the scene at build index {} did not load; this scene stays for the host's next order",
                   ReceiveMobelData::jumpToIndex);
    op_.reset();
    return;
  }
  if (op_->isDone()) {
    op_.reset();
    return;
  }
  const float p = op_->progress();
  fe::log::Fromf(*this, "{}", p);
  if (TextBFB) TextBFB->text = PercentFor(p);
  if (loadingPage) loadingPage->SetSliderValue(PageValueFor(p));
  if (p >= 0.9f) op_->allowSceneActivation = true;
}

FE_REGISTER(TestLoad) { t.Field("TextBFB", &TestLoad::TextBFB).Field("loadingPage", &TestLoad::loadingPage); }
