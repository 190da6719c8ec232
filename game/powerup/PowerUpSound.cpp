/*
 * Plays a power-up's sound by handing the clip name to the engine's cue player.
 */
#include "game/powerup/PowerUpSound.h"

#include "engine/audio/SoundCues.h"

void PlayPowerUpSound(const std::string& clip) { fe::PlayCue(clip); }
