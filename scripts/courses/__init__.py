"""The generated scenes, one module each with build() -> the scene: the
courses, the park, the loading scene, home and the sample screen."""
from . import (boat_old, canyon_run, endless_road, endless_trail, free_park, home, kayak_river, lagoon, lake, loading,
               power_up_park, sample, snow_forest)

ALL = [lake, lagoon, canyon_run, snow_forest, free_park, loading, home, sample, boat_old, kayak_river, endless_road,
       endless_trail, power_up_park]
