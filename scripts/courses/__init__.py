"""The generated scenes, one module each with build() -> the scene: the
courses, the park and the loading scene."""
from . import canyon_run, free_park, lagoon, lake, loading, snow_forest

ALL = [lake, lagoon, canyon_run, snow_forest, free_park, loading]
