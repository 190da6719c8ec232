#pragma once

// What a route follower knows of whoever lays its routes: told when a route
// has been walked to its end, it lays the next tile. The follower needs no
// more of the tile generator, so the two do not include each other.
class RouteSupplier {
 public:
  virtual ~RouteSupplier() = default;
  virtual void ToNext() = 0;
};
