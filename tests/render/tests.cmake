# Render tests: the real window under Xvfb (or SDL's offscreen driver when
# xvfb-run is missing), a screenshot, pixel checks.
if(TARGET fitengine_window)
  # One program per kind of shot: tests/render/<Name>Shot.cpp becomes <name>_shot.
  foreach(shot Render Footprint Shadow Depth Surface Look Texture Cutout)
    string(TOLOWER ${shot} lower)
    add_executable(${lower}_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/${shot}Shot.cpp)
    target_include_directories(${lower}_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    fitgame_link_whole(${lower}_shot fitgame_game fitengine fitengine_window)
  endforeach()

  # A render check, and the same again with an OpenGL ES 3.0 context (the
  # tablets' API), its pictures kept apart.
  function(render_check name)
    cmake_parse_arguments(PARSE_ARGV 1 rc "" "" "COMMAND")
    add_test(NAME render.${name} COMMAND ${rc_COMMAND})
    string(REPLACE "${shot_dir}/" "${shot_dir}/es3_" es3 "${rc_COMMAND}")
    add_test(NAME render.es3.${name} COMMAND env SHOT_GL=es3 ${es3})
    set_property(GLOBAL APPEND PROPERTY fitgame_render_checks render.${name} render.es3.${name})
  endfunction()

  find_program(XVFB_RUN xvfb-run)
  set(shot_dir ${CMAKE_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${shot_dir})
  if(XVFB_RUN)
    set(render_prefix ${XVFB_RUN} -a -s "-screen 0 1280x720x24")
  else()
    set(render_prefix env DISPLAY= SDL_VIDEODRIVER=offscreen)
  endif()

  render_check(labels_and_click
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/RenderLabels.json --frames 8
                   --out ${shot_dir}/render_labels.png --click CanvasMain/ButtonStart)
  # Escape is the back key; F1 opens the inspector and F2 the frame rate.
  render_check(keys_and_inspector
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S1_OlympicStadium --frames 6
                   --out ${shot_dir}/stadium_inspector.png --key Escape --key F1 --key F2 --labels off)
  render_check(stadium_workout_screen
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S1_OlympicStadium --frames 30
                   --out ${shot_dir}/stadium.png)
  # The park: its paths, runner and the turn buttons' captions (arrows too).
  render_check(free_park_workout_screen
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S3_FreePark --frames 30
                   --out ${shot_dir}/free_park.png)
  render_check(textured_mesh
           COMMAND ${render_prefix} $<TARGET_FILE:texture_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/TexturedPanel.json
                   --out ${shot_dir}/textured_panel.png)
  # The sun shines through a picture's holes: a cut-out casts only its solid part.
  render_check(cutout_casts_its_shape
           COMMAND ${render_prefix} $<TARGET_FILE:cutout_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/CutoutRoof.json
                   --out ${shot_dir}/cutout_roof.png)
  # A surface a few centimetres under another, far away, with a depth push.
  render_check(depth_push
           COMMAND ${render_prefix} $<TARGET_FILE:depth_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/DepthPush.json --out ${shot_dir}/depth_push.png)
  # Without any display, the offscreen driver still draws.
  render_check(offscreen_without_display
           COMMAND env DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen $<TARGET_FILE:render_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/RenderLabels.json --frames 4
                   --out ${shot_dir}/labels_offscreen.png)
  # The runner's footprints show on every course, over the soft ground of
  # its footprint zone, and the runner stands on its shadow.
  foreach(course S1_OlympicStadium S2_Demo_Scene_Lake S4_LagoonDemo S5_CanyonRun S6_SnowForest)
    foreach(check footprint shadow)
      render_check(${check}s_${course}
               COMMAND ${render_prefix} $<TARGET_FILE:${check}_shot> --scene ${course}
                       --out ${shot_dir}/${check}s_${course}.png)
    endforeach()
  endforeach()
  # No large field of one flat colour is in view, at the start and mid-race,
  # running and (at 40 s) riding.
  foreach(course S1_OlympicStadium S2_Demo_Scene_Lake S4_LagoonDemo S5_CanyonRun S6_SnowForest)
    foreach(at 0 40 150)
      render_check(surfaces_${course}_${at}s
               COMMAND ${render_prefix} $<TARGET_FILE:surface_shot> --scene ${course} --seconds ${at}
                       --out ${shot_dir}/surfaces_${course}_${at}s.png)
    endforeach()
    render_check(surfaces_${course}_ride_40s
             COMMAND ${render_prefix} $<TARGET_FILE:surface_shot> --scene ${course} --seconds 40 --machine-type 2
                     --out ${shot_dir}/surfaces_${course}_ride_40s.png)
  endforeach()
  # The same on the boat and endless scenes: their water, banks, verges and
  # far ground carry patterns too.
  foreach(scene S7_BoatOld:DollyCart1 S8_KayakRiver:DollyCart1 S9_EndlessRoad:DollyCart1
          S10_PowerUpPark:FreeRunner S11_EndlessTrail:FreeRunner)
    string(REPLACE ":" ";" parts ${scene})
    list(GET parts 0 name)
    list(GET parts 1 runner)
    foreach(at 0 40 150)
      render_check(surfaces_${name}_${at}s
               COMMAND ${render_prefix} $<TARGET_FILE:surface_shot> --scene ${name} --seconds ${at} --runner ${runner}
                       --out ${shot_dir}/surfaces_${name}_${at}s.png)
    endforeach()
  endforeach()
  render_check(shadows_S3_FreePark
           COMMAND ${render_prefix} $<TARGET_FILE:shadow_shot> --scene S3_FreePark --runner FreeRunner
                   --out ${shot_dir}/shadows_S3_FreePark.png)
  # The sun's shadows (high tier) and smoothed line edges (both tiers).
  # (S2, S4, S5 and S6 have too few lines on their ground for the edge check.)
  foreach(course S1_OlympicStadium S2_Demo_Scene_Lake S4_LagoonDemo S5_CanyonRun S6_SnowForest S9_EndlessRoad)
    set(args --lines no)
    if(course MATCHES "S1_")
      set(args --lines yes)
    elseif(course MATCHES "S9_")
      set(args --lines yes --runner PlayerRunner)  # the endless road's runner stands on its own
    endif()
    render_check(look_${course}
                 COMMAND ${render_prefix} $<TARGET_FILE:look_shot> --scene ${course} ${args}
                         --out ${shot_dir}/look_${course}.png)
  endforeach()
  get_property(render_checks GLOBAL PROPERTY fitgame_render_checks)
  set_tests_properties(${render_checks} PROPERTIES TIMEOUT 120 LABELS render)
endif()
if(TARGET render_shot AND FITGAME_SANITIZE)
  # Mesa's GL driver and D-Bus keep allocations until exit from libraries that
  # are unloaded by then, so LeakSanitizer cannot even name them; our own
  # leaks are caught by the headless suites. Everything else stays checked.
  set_tests_properties(${render_checks} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
