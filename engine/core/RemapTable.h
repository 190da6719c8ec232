#pragma once
#include <map>

#include "engine/core/Ref.h"

namespace fe {

// Instantiate's map from originals to copies.
struct RemapTable {
  std::map<const Object*, Object*> map;
  Object* find(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

}  // namespace fe
