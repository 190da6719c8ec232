# Source lists are globbed per folder so that adding a file needs no CMake edit.
# CONFIGURE_DEPENDS re-runs the glob on every build.
function(fitgame_glob out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The engine, game and app libraries are OBJECT libraries: their objects
# register component types at static-init time, so every object file must be
# linked. Object files reach only direct dependents, so list every layer.
function(fitgame_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
