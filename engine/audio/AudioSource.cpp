/*
 * Registers the source's settings and its play, pause and stop calls by name; PlayOneShot and the
 * shot count are left out.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/TypeRegistration.h"

using fe::AudioSource;
FE_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("Stop", &AudioSource::Stop);
}
