# Extra wiring for app_tests (its sources are globbed by tests/CMakeLists.txt).
if(TARGET app_tests)
  # Some tests run the real executable.
  add_dependencies(app_tests fitgame)
  target_compile_definitions(app_tests PRIVATE FITGAME_EXE="$<TARGET_FILE:fitgame>"
                             FITGAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The export tests decode our FIT files with Garmin's FIT SDK for
  # JavaScript, which scripts/setup installs with npm outside the sources.
  find_program(FITGAME_NODE node)
  if(NOT FITGAME_NODE)
    set(FITGAME_NODE "")
  endif()
  set(FITGAME_FITSDK_DIR "$ENV{HOME}/.cache/fitgame/fitsdk" CACHE PATH "Where npm installed @garmin/fitsdk")
  target_compile_definitions(app_tests PRIVATE FITGAME_NODE="${FITGAME_NODE}" FITGAME_FITSDK_DIR="${FITGAME_FITSDK_DIR}")
  # The C interface must compile as C.
  add_library(app_c_header_check OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/app/CApiCompilesAsC.c)
  target_include_directories(app_c_header_check PRIVATE ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(app_c_header_check PROPERTIES C_STANDARD 99 C_EXTENSIONS OFF)
  target_compile_options(app_c_header_check PRIVATE -pedantic)
  add_dependencies(app_tests app_c_header_check)
endif()

# The Java side of the JNI test, compiled with javac at build time.
if(TARGET app_tests AND FITGAME_JNI)
  find_package(Java REQUIRED COMPONENTS Development)
    set(_java_out ${CMAKE_CURRENT_BINARY_DIR}/app-java-classes)
    set(_java_src ${CMAKE_SOURCE_DIR}/java/com/company/product/FitGame.java
                  ${CMAKE_CURRENT_SOURCE_DIR}/app/java/com/company/product/OverrideStageActivity.java
                  ${CMAKE_CURRENT_SOURCE_DIR}/app/java/com/company/product/TypedFieldHosts.java)
    add_custom_command(OUTPUT ${_java_out}/.stamp
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${_java_out}
                       COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d ${_java_out} ${_java_src}
                       COMMAND ${CMAKE_COMMAND} -E touch ${_java_out}/.stamp
                       DEPENDS ${_java_src}
                       COMMENT "javac: the JNI test's Java host")
    add_custom_target(app_java_classes DEPENDS ${_java_out}/.stamp)
    add_dependencies(app_tests app_java_classes)
    target_compile_definitions(app_tests PRIVATE FITGAME_TEST_JAVA_CLASSES="${_java_out}")
endif()

# The embedding library from the host developer's side: install, build the
# example against the install tree, run it. An instrumented library cannot be
# linked by a plain C build, so the sanitizer build leaves this out.
if(TARGET fitgame_shared AND NOT FITGAME_SANITIZE)
  add_test(NAME embed.example_links_the_installed_library
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-embed-example ${CMAKE_BINARY_DIR})
  set_tests_properties(embed.example_links_the_installed_library PROPERTIES TIMEOUT 300)
endif()
