"""The generated courses, one module each with build() -> the scene."""
from . import canyon_run, lagoon, lake, snow_forest

ALL = [lake, lagoon, canyon_run, snow_forest]
