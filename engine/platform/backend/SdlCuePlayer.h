#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fe {

class World;

// Plays the world's sound cues one after another on an audio device of its
// own (so they sound over the camera's music), each cue's clips in order, at
// the cues' volume. Clips are WAV files of the content's audio folder, read
// once and kept in the device's format.
class SdlCuePlayer {
 public:
  ~SdlCuePlayer();
  void Update(World& world);

 private:
  bool open();
  const std::vector<uint8_t>* clip(World& world, const std::string& name);

  uint32_t device_ = 0;
  bool failed_ = false;
  std::map<std::string, std::vector<uint8_t>> clips_;  // an empty one could not be read
};

}  // namespace fe
