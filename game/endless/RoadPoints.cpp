/*
 * Registers the route's points and parRoot by name.
 */
#include "game/endless/RoadPoints.h"

#include "engine/core/TypeRegistration.h"

FE_REGISTER(RoadPoints) { t.Field("points", &RoadPoints::points).Field("parRoot", &RoadPoints::parRoot); }
