"""The build list: one module a scene, in build order. Each module declares
its ENTRY (build index, scene name, the hosts' line about it and, for a scene
the home screen offers, its Chinese title and card colours); a module with a
build() -> the scene generates it, one without keeps a scene made by hand.
Adding a scene is one new module plus its line here."""
from . import (boat_old, canyon_run, endless_road, endless_trail, free_park, home, kayak_river, lagoon, lake, loading,
               olympic_stadium, power_up_park, sample, snow_forest)

BUILD_LIST = [
    loading,
    olympic_stadium,
    lake,
    lagoon,
    canyon_run,
    snow_forest,
    free_park,
    home,
    sample,
    boat_old,
    kayak_river,
    endless_road,
    endless_trail,
    power_up_park,
]
