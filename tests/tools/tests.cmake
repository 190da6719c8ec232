# scene_tree: prints what a scene file loads to (scripts/compare_scene_trees
# diffs two content folders with it).
add_executable(scene_tree ${CMAKE_CURRENT_SOURCE_DIR}/tools/SceneTree.cpp)
fitgame_link_whole(scene_tree fitgame_game fitengine)
