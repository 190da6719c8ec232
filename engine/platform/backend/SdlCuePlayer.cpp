/*
 * Plays short sounds by pushing samples into an SDL queue instead of serving a callback. Update
 * takes the world's pending cues, opens the device on first need and asks clip() for the samples
 * of each name. clip() reads a file once and converts it to the device's format, so playing it
 * later only needs a volume-scaled copy. A failed open or load is remembered, so it is logged once
 * and not tried again.
 */
#include "engine/platform/backend/SdlCuePlayer.h"

#include <SDL.h>

#include <filesystem>

#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace fe {
namespace {

// The content's sounds are written at this rate, mono, 16 bits.
constexpr int kRate = 22050;
// More than this much queued means the device is not draining: older
// cues are dropped rather than heard late.
constexpr Uint32 kMaxQueuedBytes = kRate * 2 * 10;

}  // namespace

SdlCuePlayer::~SdlCuePlayer() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlCuePlayer::open() {
  if (device_) return true;
  if (failed_) return false;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Linef("audio: no audio device for the cues ({}); they stay silent", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  // With no callback set, the device plays what SDL_QueueAudio gives it. Allowing no format
  // changes makes SDL keep to the wanted format, which clip() converts to.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) {
    log::Linef("audio: could not open an audio device for the cues: {}", SDL_GetError());
    failed_ = true;
    return false;
  }
  // SDL opens devices paused; without this the queue would never drain.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

const std::vector<uint8_t>* SdlCuePlayer::clip(World& world, const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.empty() ? nullptr : &it->second;
  // The empty entry is made before the checks, so each failing return below leaves it behind as
  // the mark of an unusable clip.
  std::vector<uint8_t>& data = clips_[name];
  // A cue names a plain file of the content's audio folder, nothing else.
  const bool plain =
      !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
  const auto path = std::filesystem::path(world.scenes().contentDir()) / "audio" / (name + ".wav");
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!plain || !SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len)) {
    log::Linef("audio: cue sound \"{}\" is not a WAV file of the content's audio folder; it stays silent", name);
    return nullptr;
  }
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, kRate);
  if (built < 0) {
    log::Linef("audio: cue sound \"{}\" cannot be converted: {}", name, SDL_GetError());
    SDL_FreeWAV(buf);
    return nullptr;
  }
  data.assign(buf, buf + len);
  SDL_FreeWAV(buf);
  if (built > 0) {
    cvt.len = static_cast<int>(len);
    // The conversion works in place and may need len_mult times the room on the way; len_cvt is
    // the size that counts afterwards. 16-bit stereo at 44100 Hz ends at about a quarter of its
    // bytes.
    data.resize(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult));
    cvt.buf = data.data();
    SDL_ConvertAudio(&cvt);
    data.resize(static_cast<size_t>(cvt.len_cvt));
  }
  return data.empty() ? nullptr : &data;
}

void SdlCuePlayer::Update(World& world) {
  SoundCues& cues = world.sounds();
  // Taken before the checks below, so cues that come while muted or without a device are dropped,
  // not played later.
  std::vector<SoundCue> due = cues.TakePending();
  if (due.empty() || cues.muted || cues.volume() == 0 || !open()) return;
  if (SDL_GetQueuedAudioSize(device_) > kMaxQueuedBytes) SDL_ClearQueuedAudio(device_);
  // From percent to SDL's 0 to 128 scale: 50 gives 64.
  const int volume = cues.volume() * SDL_MIX_MAXVOLUME / 100;
  std::vector<uint8_t> mixed;
  for (const SoundCue& cue : due)
    for (const std::string& name : cue.clips) {
      const std::vector<uint8_t>* data = clip(world, name);
      if (!data) continue;
      // SDL mixes into what the buffer holds, so it starts as silence; the cached clip stays
      // unscaled.
      mixed.assign(data->size(), 0);
      SDL_MixAudioFormat(mixed.data(), data->data(), AUDIO_S16SYS, static_cast<Uint32>(data->size()), volume);
      SDL_QueueAudio(device_, mixed.data(), static_cast<Uint32>(mixed.size()));
    }
}

}  // namespace fe
