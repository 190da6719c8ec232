#pragma once

namespace fe {
class Transform;
}

// Stands the object on whatever lies below it along its own up axis: a ray
// from one unit above, without length limit; on a hit the object's world
// height becomes the hit's. Runners' own colliders sit on the layer ray
// casts skip. Returns false when nothing lies below.
bool SnapToGround(fe::Transform& tr);
