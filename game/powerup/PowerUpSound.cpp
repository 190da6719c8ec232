/*
 * Looks the main camera up on each call and stays silent without one.
 */
#include "game/powerup/PowerUpSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"

void PlayPowerUpSound(const std::string& clip) {
  fe::Camera* cam = fe::Camera::main();
  if (auto* source = cam ? cam->GetComponent<fe::AudioSource>() : nullptr) source->PlayOneShot(clip);
}
