#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

class World;

// Plays the main camera's AudioSource: its clip is a WAV file in the content's
// audio/ folder. Play and pause follow the component's state every frame; with
// no clip or no audio device it stays silent.
class SdlAudio {
 public:
  ~SdlAudio();
  void Update(World& world);

 private:
  bool load(const std::string& path);
  void close();

  std::string clip_;
  uint32_t device_ = 0;
  std::vector<uint8_t> samples_;
  bool playing_ = false;
  bool failed_ = false;
  unsigned shots_ = 0;
};

}  // namespace fe
