#pragma once
#include <string>

// The short sound of a power-up starting, played once as a cue
// (content/audio/<clip>.wav, made by scripts/gen_sounds.py).
void PlayPowerUpSound(const std::string& clip);
