/*
 * Turns each progress report into a delayed update of trees, car and sliders. A report that finds
 * the car inactive also starts it at once, outside the delay.
 */
#include "game/scenes/LoadingPage.h"

#include "engine/core/TypeRegistration.h"
#include "engine/tween/Tween.h"
#include "game/host/WaitFunc.h"

namespace {
constexpr float kGlide = 1.f;  // seconds of every move and growth
}

void LoadingPage::SetSliderValue(float f) {
  if (car && !car->activeSelf()) StartCar();
  // The wait is as long as the car's first glide, so the car is sent on from about its stop point.
  WaitFunc::Wait(*this, 1.f, [f](LoadingPage& page) {
    for (size_t i = 0; i < page.allTree.size(); ++i) {
      fe::SceneObject* tree = page.allTree[i].get();
      // At f = 0.5 the bound is 4, so trees 0 to 3 grow; at 1 it is 9. The test for a scale of 0
      // keeps a later report from growing a tree again.
      if (tree && static_cast<float>(i) < f * 10 - 1 && tree->transform().localScale().x == 0)
        fe::tween::Scale(tree, {1, 1, 1}, kGlide);
    }
    if (page.car && page.carStopPos && page.carEndPos) {
      const glm::vec3 stop = page.carStopPos->transform().position();
      const glm::vec3 end = page.carEndPos->transform().position();
      fe::tween::Move(page.car.get(), stop + f * (end - stop), kGlide);
    }
    if (page.slider) page.slider->setValue(f);
    if (page.slider2) page.slider2->setValue(f);
  });
}

void LoadingPage::StartCar() {
  if (!car) return;
  car->SetActive(true);
  if (carStartPos) car->transform().setPosition(carStartPos->transform().position());
  if (carStopPos) fe::tween::Move(car.get(), carStopPos->transform().position(), kGlide);
}

FE_REGISTER(LoadingPage) {
  t.Field("slider", &LoadingPage::slider)
      .Field("slider2", &LoadingPage::slider2)
      .Field("car", &LoadingPage::car)
      .Field("carStartPos", &LoadingPage::carStartPos)
      .Field("carStopPos", &LoadingPage::carStopPos)
      .Field("carEndPos", &LoadingPage::carEndPos)
      .Field("allTree", &LoadingPage::allTree);
}
