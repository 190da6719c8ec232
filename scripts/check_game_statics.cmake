# Fails on a static in the game that ResetGameState would not reach. Every
# piece of process-wide state registers its own reset (game/state/
# StaticState.h): a link is a StaticRef, an event list a StaticEvent, an
# installed service a StaticSlot, and plain values (a flag, a record) sit in
# a file whose source defines a StaticReset for them. A bare fe::Ref or
# fe::Event kept in a static, or a static value in a file with no
# StaticReset, would survive a reset unseen: one game's screen or handlers
# left in the next.
#
#   cmake -DGAME_DIR=<the game folder> -P scripts/check_game_statics.cmake
#
# game/state/ holds the kinds themselves and is not checked. Constants,
# functions and values at namespace scope that are neither links nor lists
# are not state this check can judge.

cmake_minimum_required(VERSION 3.25)

if(NOT GAME_DIR OR NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "check_game_statics: GAME_DIR is not a folder: '${GAME_DIR}'")
endif()
get_filename_component(GAME_DIR "${GAME_DIR}" ABSOLUTE)

set(faults 0)
file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(SORT sources)
foreach(source ${sources})
  if(source MATCHES "^state/")
    continue()
  endif()
  # A header and its source count as one file for where a StaticReset is.
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${source}")
  set(has_reset FALSE)
  foreach(ext h cpp)
    if(EXISTS "${GAME_DIR}/${stem}.${ext}")
      file(STRINGS "${GAME_DIR}/${stem}.${ext}" resets REGEX "StaticReset[ \t]+[A-Za-z_]")
      if(resets)
        set(has_reset TRUE)
      endif()
    endif()
  endforeach()

  file(STRINGS "${GAME_DIR}/${source}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    # A link or list defined at namespace scope (a member's definition, a
    # file's own).
    if(line MATCHES "^(fe::)?(Ref|Event)<[^;]*>[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*([={].*)?;")
      message(NOTICE "game/${source}:${n}: a bare ${CMAKE_MATCH_1}${CMAKE_MATCH_2} kept for the process: make it a Static${CMAKE_MATCH_2}")
      math(EXPR faults "${faults} + 1")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*static[ \t]")
      continue()
    endif()
    if(line MATCHES "^[ \t]*static[ \t]+(inline[ \t]+)?(constexpr|const|consteval)[ \t]")
      continue()
    endif()
    # What comes before its initialiser, with template arguments taken out,
    # holds a parameter list only when it declares a function.
    string(REGEX REPLACE "[={;].*$" "" head "${line}")
    set(before "")
    while(NOT head STREQUAL before)
      set(before "${head}")
      string(REGEX REPLACE "<[^<>]*>" "" head "${head}")
    endwhile()
    if(head MATCHES "\\(")
      continue()
    endif()
    if(line MATCHES "^[ \t]*static[ \t]+(StaticRef|StaticEvent|StaticSlot)<")
      continue()
    endif()
    if(line MATCHES "[ \t](fe::)?(Ref|Event)<")
      message(NOTICE "game/${source}:${n}: a bare ${CMAKE_MATCH_1}${CMAKE_MATCH_2} kept in a static: make it a Static${CMAKE_MATCH_2}")
      math(EXPR faults "${faults} + 1")
    elseif(NOT has_reset)
      string(STRIP "${line}" shown)
      message(NOTICE "game/${source}:${n}: '${shown}' is reset by nothing: make it a StaticSlot (a service), or define a StaticReset for it in game/${stem}.cpp")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "check_game_statics: ${faults} static(s) that ResetGameState does not reach")
endif()
message(STATUS "check_game_statics: every static in the game registers its reset")
