# A source check of the game folder (a script of scripts/): `game.<name>` runs
# it on game/, and `game.<name>_check_finds_each_fault` on its small fixture
# tree (tests/fixtures/<name>/game), which holds one of each fault the check
# must report (`found`, in order) and what it must let through (`passed`).
function(fitgame_game_check name script found passed)
  add_test(NAME game.${name}
           COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${CMAKE_SOURCE_DIR}/game -P ${CMAKE_SOURCE_DIR}/scripts/${script})
  add_test(NAME game.${name}_check_finds_each_fault
           COMMAND ${CMAKE_COMMAND} -DGAME_DIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/${name}/game
                   -P ${CMAKE_SOURCE_DIR}/scripts/${script})
  set_tests_properties(game.${name}_check_finds_each_fault PROPERTIES
    PASS_REGULAR_EXPRESSION "${found}" FAIL_REGULAR_EXPRESSION "${passed}")
endfunction()

# The game's subsystems include only downwards (scripts/check_game_layers.cmake).
# Its fixture's course/Runner.cpp and endless/Road.cpp include as they may.
fitgame_game_check(layers check_game_layers.cmake
  "game/course/Gather.cpp includes game/GameState.h: course is below it\ngame/extra/ has no place in the order state < training < host < workout < course < endless < powerup < scenes[^\n]*\ngame/host/Screen.h includes game/workout/MainUI.h: host is below it\ngame/endless/Maker and game/endless/Walker include each other\n.*4 fault"
  "Runner.cpp|Road")

# Every static in the game registers its own reset (scripts/check_game_statics.cmake).
# Its fixture lets through the registered kinds, constants, functions, plain
# values beside a StaticReset (host/Record) and game/state/ itself.
fitgame_game_check(statics check_game_statics.cmake
  "game/course/Flags.h:3: 'static bool debug.' is reset by nothing[^\n]*\ngame/course/Flags.h:5: 'static std::shared_ptr<Flags> s.' is reset by nothing[^\n]*\ngame/host/Screen.cpp:3: a bare fe::Ref[^\n]*\ngame/host/Screen.cpp:4: a bare fe::Event[^\n]*\ngame/host/Screen.cpp:9: a bare fe::Event[^\n]*\ngame/host/Screen.h:4: a bare fe::Ref kept in a static: make it a StaticRef\ngame/host/Screen.h:5: a bare fe::Event kept in a static: make it a StaticEvent\n.*7 static"
  "Record|Kinds|Screen.h:([6-9]|1[0-9])|Screen.cpp:[5-8]")
