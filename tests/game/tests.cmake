# The game's subsystems include only downwards (scripts/check_game_layers.cmake).
add_test(NAME game.layers
         COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${CMAKE_SOURCE_DIR}/game -P ${CMAKE_SOURCE_DIR}/scripts/check_game_layers.cmake)
# The check itself, on a small tree with one of each fault and includes it
# must let through (course/Runner.cpp, endless/Road.cpp).
add_test(NAME game.layers_check_finds_each_fault
         COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/layers/game
                 -P ${CMAKE_SOURCE_DIR}/scripts/check_game_layers.cmake)
set_tests_properties(game.layers_check_finds_each_fault PROPERTIES
  PASS_REGULAR_EXPRESSION "game/course/Gather.cpp includes game/GameState.h: course is below it\ngame/extra/ has no place in the order training < host < workout < course < endless < powerup < scenes[^\n]*\ngame/host/Screen.h includes game/workout/MainUI.h: host is below it\ngame/endless/Maker and game/endless/Walker include each other\n.*4 fault"
  FAIL_REGULAR_EXPRESSION "Runner.cpp|Road")
