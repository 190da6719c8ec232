# Render tests: the real window under Xvfb (or SDL's offscreen driver when
# xvfb-run is missing), a screenshot, pixel checks.
if(TARGET fitengine_window)
  add_executable(render_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/RenderShot.cpp)
  target_include_directories(render_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(render_shot fitgame_game fitengine fitengine_window)
  add_executable(footprint_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/FootprintShot.cpp)
  target_include_directories(footprint_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(footprint_shot fitgame_game fitengine fitengine_window)
  add_executable(shadow_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/ShadowShot.cpp)
  target_include_directories(shadow_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(shadow_shot fitgame_game fitengine fitengine_window)
  add_executable(depth_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/DepthShot.cpp)
  target_include_directories(depth_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(depth_shot fitgame_game fitengine fitengine_window)
  add_executable(surface_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/SurfaceShot.cpp)
  target_include_directories(surface_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(surface_shot fitgame_game fitengine fitengine_window)
  add_executable(texture_shot ${CMAKE_CURRENT_SOURCE_DIR}/render/TextureShot.cpp)
  target_include_directories(texture_shot PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  fitgame_link_whole(texture_shot fitgame_game fitengine fitengine_window)

  find_program(XVFB_RUN xvfb-run)
  set(shot_dir ${CMAKE_BINARY_DIR}/screenshots)
  file(MAKE_DIRECTORY ${shot_dir})
  if(XVFB_RUN)
    set(render_prefix ${XVFB_RUN} -a -s "-screen 0 1280x720x24")
  else()
    set(render_prefix env DISPLAY= SDL_VIDEODRIVER=offscreen)
  endif()

  add_test(NAME render.labels_and_click
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/RenderLabels.json --frames 8
                   --out ${shot_dir}/render_labels.png --click CanvasMain/ButtonStart)
  # Escape is the back key; F1 opens the inspector and F2 the frame rate.
  add_test(NAME render.keys_and_inspector
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S1_OlympicStadium --frames 6
                   --out ${shot_dir}/stadium_inspector.png --key Escape --key F1 --key F2 --labels off)
  add_test(NAME render.stadium_workout_screen
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S1_OlympicStadium --frames 30
                   --out ${shot_dir}/stadium.png)
  # The park: its paths, runner and the turn buttons' captions (arrows too).
  add_test(NAME render.free_park_workout_screen
           COMMAND ${render_prefix} $<TARGET_FILE:render_shot> --scene S3_FreePark --frames 30
                   --out ${shot_dir}/free_park.png)
  add_test(NAME render.textured_mesh
           COMMAND ${render_prefix} $<TARGET_FILE:texture_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/TexturedPanel.json
                   --out ${shot_dir}/textured_panel.png)
  # A surface a few centimetres under another, far away, with a depth push.
  add_test(NAME render.depth_push
           COMMAND ${render_prefix} $<TARGET_FILE:depth_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/DepthPush.json --out ${shot_dir}/depth_push.png)
  # Without any display, the offscreen driver still draws.
  add_test(NAME render.offscreen_without_display
           COMMAND env DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER=offscreen $<TARGET_FILE:render_shot>
                   --scene ${CMAKE_CURRENT_SOURCE_DIR}/render/scenes/RenderLabels.json --frames 4
                   --out ${shot_dir}/labels_offscreen.png)
  # The runner's footprints show on every course, over the soft ground of
  # its footprint zone, and the runner stands on its shadow.
  set(course_shots)
  foreach(course S1_OlympicStadium S2_Demo_Scene_Lake S4_LagoonDemo S5_CanyonRun S6_SnowForest)
    foreach(check footprint shadow)
      add_test(NAME render.${check}s_${course}
               COMMAND ${render_prefix} $<TARGET_FILE:${check}_shot> --scene ${course}
                       --out ${shot_dir}/${check}s_${course}.png)
      list(APPEND course_shots render.${check}s_${course})
    endforeach()
  endforeach()
  # No large field of one flat colour is in view, at the start and mid-race,
  # running and (at 40 s) riding.
  foreach(course S1_OlympicStadium S2_Demo_Scene_Lake S4_LagoonDemo S5_CanyonRun S6_SnowForest)
    foreach(at 0 40 150)
      add_test(NAME render.surfaces_${course}_${at}s
               COMMAND ${render_prefix} $<TARGET_FILE:surface_shot> --scene ${course} --seconds ${at}
                       --out ${shot_dir}/surfaces_${course}_${at}s.png)
      list(APPEND course_shots render.surfaces_${course}_${at}s)
    endforeach()
    add_test(NAME render.surfaces_${course}_ride_40s
             COMMAND ${render_prefix} $<TARGET_FILE:surface_shot> --scene ${course} --seconds 40 --machine-type 2
                     --out ${shot_dir}/surfaces_${course}_ride_40s.png)
    list(APPEND course_shots render.surfaces_${course}_ride_40s)
  endforeach()
  add_test(NAME render.shadows_S3_FreePark
           COMMAND ${render_prefix} $<TARGET_FILE:shadow_shot> --scene S3_FreePark --runner FreeRunner
                   --out ${shot_dir}/shadows_S3_FreePark.png)
  list(APPEND course_shots render.shadows_S3_FreePark)
  set_tests_properties(render.labels_and_click render.keys_and_inspector render.stadium_workout_screen render.offscreen_without_display
                       render.textured_mesh render.depth_push render.free_park_workout_screen ${course_shots}
                       PROPERTIES TIMEOUT 120 LABELS render)
endif()
if(TARGET render_shot AND FITGAME_SANITIZE)
  # Mesa's GL driver and D-Bus keep allocations until exit from libraries that
  # are unloaded by then, so LeakSanitizer cannot even name them; our own
  # leaks are caught by the headless suites. Everything else stays checked.
  set_tests_properties(render.labels_and_click render.keys_and_inspector render.stadium_workout_screen
                       render.offscreen_without_display render.textured_mesh render.depth_push
                       render.free_park_workout_screen ${course_shots} PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
