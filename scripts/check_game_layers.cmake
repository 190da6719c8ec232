# Fails when a game subsystem includes one above it, so the subsystems never
# include each other in a circle. A lower one that needs a higher one declares
# a small interface the higher one implements (see game/host/WorkoutScreen.h).
# Within a subsystem, two files (a header and its source count as one) that
# include each other fail too: one of them declares what it needs of the
# other instead (see game/endless/RouteSupplier.h).
#
#   cmake -DGAME_DIR=<the game folder> -P scripts/check_game_layers.cmake
#
# Every folder under GAME_DIR must be in the order below. The files directly
# in GAME_DIR gather all of them (GameState.cpp), so no subsystem includes
# those.

cmake_minimum_required(VERSION 3.25)

# Lowest first.
set(layers state training host workout course endless powerup scenes)
string(REPLACE ";" " < " order "${layers}")

if(NOT GAME_DIR OR NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "check_game_layers: GAME_DIR is not a folder: '${GAME_DIR}'")
endif()
get_filename_component(GAME_DIR "${GAME_DIR}" ABSOLUTE)

set(violations 0)
# "from>to" for each include between two files of one subsystem.
set(inner)
file(GLOB subs LIST_DIRECTORIES true RELATIVE "${GAME_DIR}" "${GAME_DIR}/*")
foreach(sub ${subs})
  if(NOT IS_DIRECTORY "${GAME_DIR}/${sub}")
    continue()
  endif()
  list(FIND layers "${sub}" rank)
  if(rank LESS 0)
    message(NOTICE "game/${sub}/ has no place in the order ${order}: add it to scripts/check_game_layers.cmake")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/${sub}/*.h" "${GAME_DIR}/${sub}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${GAME_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" target "${line}")
      if(target MATCHES "^game/([^/]+)/")
        list(FIND layers "${CMAKE_MATCH_1}" target_rank)
        if(target_rank EQUAL rank)
          string(REGEX REPLACE "\\.[^./]*$" "" from "game/${source}")
          string(REGEX REPLACE "\\.[^./]*$" "" to "${target}")
          if(NOT from STREQUAL to)
            list(APPEND inner "${from}>${to}")
          endif()
        endif()
        if(target_rank LESS 0 OR target_rank LESS_EQUAL rank)
          continue()
        endif()
      endif()
      message(NOTICE "game/${source} includes ${target}: ${sub} is below it")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES inner)
foreach(edge ${inner})
  string(REPLACE ">" ";" ends "${edge}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  if(from STRLESS to AND "${to}>${from}" IN_LIST inner)
    message(NOTICE "${from} and ${to} include each other")
    math(EXPR violations "${violations} + 1")
  endif()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check_game_layers: ${violations} fault(s) against the order ${order}")
endif()
message(STATUS "check_game_layers: every include goes down the order ${order}")
