/*
 * Registers the light's colour, strength, ambient and fog fields by name under the type Light.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeRegistration.h"

using fe::Light;
FE_REGISTER(Light) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("ambient", &Light::ambient)
      .Field("fogColor", &Light::fogColor)
      .Field("fogStart", &Light::fogStart)
      .Field("fogEnd", &Light::fogEnd);
}
