"""Pieces the generated course scenes are made of: geometry helpers, the
objects and prefab instances they place, the course skeleton every course
shares, and the writer of the JSON files. scripts/gen_scenes.py runs it."""
