/*
 * Plays one WAV clip through an SDL audio queue, following the AudioSource on the camera that
 * MainCameraOf picks. Update does all the driving: when the clip name changes it closes the device
 * and loads the new file, then it refills the queue and pauses or resumes the device. The device
 * is opened in the format of the loaded file, so device_ and samples_ are made and dropped
 * together. After a failed load device_ stays 0 and Update returns early until the name changes.
 */
#include "engine/platform/backend/SdlAudio.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameSetup.h"
#include "engine/scene/SceneManager.h"

namespace fe {

SdlAudio::~SdlAudio() { close(); }

void SdlAudio::close() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  samples_.clear();
  playing_ = false;
}

// Opens the device with the file's own spec, so the raw bytes in samples_ can be queued as they
// are; the null for the obtained spec leaves any conversion to SDL.
bool SdlAudio::load(const std::string& path) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Linef("audio: no audio device ({}); the game stays silent", SDL_GetError());
    return false;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) {
    log::Linef("audio: {} is not a WAV file SDL can read: {}", path, SDL_GetError());
    return false;
  }
  samples_.assign(buf, buf + len);
  SDL_FreeWAV(buf);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  if (!device_) {
    log::Linef("audio: could not open an audio device: {}", SDL_GetError());
    samples_.clear();
    return false;
  }
  return true;
}

void SdlAudio::Update(World& world) {
  const Camera* cam = MainCameraOf(world.activeScene());
  auto* src = cam ? cam->GetComponent<AudioSource>() : nullptr;
  const std::string clip = src && src->isActiveAndEnabled() ? src->clip : std::string();
  if (clip != clip_) {
    close();
    // Remembered even when loading fails below, so a bad clip is tried and logged once, not every
    // frame.
    clip_ = clip;
    failed_ = false;
    if (!clip.empty()) {
      // A clip names a file inside the content's audio folder, nothing else.
      const std::filesystem::path rel(clip);
      // Normalising first catches detours: "a/../b" becomes "b" and passes, "a/../../b" becomes
      // "../b" and is refused.
      const bool plain = !rel.is_absolute() && rel.lexically_normal().string().rfind("..", 0) != 0;
      const auto path = std::filesystem::path(world.scenes().contentDir()) / "audio" /
                        (rel.has_extension() ? rel : std::filesystem::path(clip + ".wav"));
      if (!plain || !std::filesystem::is_regular_file(path)) {
        log::Fromf(*src, "clip \"{}\" not found in the content's audio folder; the camera's audio stays silent", clip);
        failed_ = true;
      } else {
        failed_ = !load(path.string());
      }
    }
  }
  if (!device_ || failed_) return;
  if (src && src->shots() != shots_) {
    // A new one-shot restarts the clip, whatever is still queued.
    shots_ = src->shots();
    SDL_ClearQueuedAudio(device_);
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size()));
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
  const bool play = src && src->isPlaying();
  // A looping clip of 1000 bytes is queued again once fewer than 500 are left, so the queue does
  // not run dry between frames.
  if (play && SDL_GetQueuedAudioSize(device_) < samples_.size() / 2 && (src->loop || !playing_))
    SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(samples_.size()));
  if (play != playing_) SDL_PauseAudioDevice(device_, play ? 0 : 1);
  playing_ = play;
}

}  // namespace fe
