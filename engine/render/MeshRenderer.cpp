#include "engine/render/MeshRenderer.h"

#include "engine/core/Reflection.h"

using fe::AudioSource;
using fe::MeshRenderer;
FE_REGISTER(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("size", &MeshRenderer::size)
      .Field("color", &MeshRenderer::color)
      .Field("visible", &MeshRenderer::visible)
      .Field("unlit", &MeshRenderer::unlit);
}
FE_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume);
}
