# The generated content against its generators: a course, a piece, a sound or
# the build list changed without running the generator fails here, on a
# developer's machine as well as in CI. The generators' own unit tests too.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME content.generated_scenes_match
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_scenes.py --check)
add_test(NAME content.generated_sounds_match
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/gen_sounds.py --check)
file(GLOB _script_tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/scripts/tests/test_*.py")
foreach(t ${_script_tests})
  get_filename_component(_name ${t} NAME_WE)
  add_test(NAME scripts.${_name} COMMAND ${Python3_EXECUTABLE} ${t})
endforeach()
