"""The generated courses, one module each with build() -> the scene."""
from . import canyon_run, free_park, lagoon, lake, snow_forest

ALL = [lake, lagoon, canyon_run, snow_forest, free_park]
