#pragma once
#include <string>

// The short sound of a power-up starting, played once through the main
// camera's audio source (content/audio/<clip>.wav, made by
// scripts/gen_sounds.py). A scene whose camera has no audio source is silent.
void PlayPowerUpSound(const std::string& clip);
