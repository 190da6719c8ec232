# Extra wiring for app_tests (its sources are globbed by tests/CMakeLists.txt).
if(TARGET app_tests)
  # Some tests run the real executable.
  add_dependencies(app_tests fitgame)
  target_compile_definitions(app_tests PRIVATE FITGAME_EXE="$<TARGET_FILE:fitgame>")
  # The C interface must compile as C.
  add_library(app_c_header_check OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/app/CApiCompilesAsC.c)
  target_include_directories(app_c_header_check PRIVATE ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(app_c_header_check PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
  target_compile_options(app_c_header_check PRIVATE -pedantic)
  add_dependencies(app_tests app_c_header_check)
endif()
