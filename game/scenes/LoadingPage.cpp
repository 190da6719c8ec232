#include "game/scenes/LoadingPage.h"

#include "engine/core/TypeRegistration.h"
#include "engine/tween/Tween.h"
#include "game/host/WaitFunc.h"

namespace {
constexpr float kGlide = 1.f;  // seconds of every move and growth
}

void LoadingPage::SetSliderValue(float f) {
  if (car && !car->activeSelf()) StartCar();
  WaitFunc::Wait(1.f, [self = fe::Ref<LoadingPage>(this), f] {
    if (!self) return;
    for (size_t i = 0; i < self->allTree.size(); ++i) {
      fe::SceneObject* tree = self->allTree[i].get();
      if (tree && static_cast<float>(i) < f * 10 - 1 && tree->transform().localScale().x == 0)
        fe::tween::Scale(tree, {1, 1, 1}, kGlide);
    }
    if (self->car && self->carStopPos && self->carEndPos) {
      const glm::vec3 stop = self->carStopPos->transform().position();
      const glm::vec3 end = self->carEndPos->transform().position();
      fe::tween::Move(self->car.get(), stop + f * (end - stop), kGlide);
    }
    if (self->slider) self->slider->setValue(f);
    if (self->slider2) self->slider2->setValue(f);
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
