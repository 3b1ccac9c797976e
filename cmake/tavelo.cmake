# Shared build rules: warnings, sanitizers, one static library per subsystem folder.
add_compile_options(-Wall -Wextra)
# Coverage instrumentation of the whole program for the libFuzzer targets (clang only; see
# scripts/fuzz).
if(TAVELO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(TAVELO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tavelo_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR (not recursing
# into subfolders that are libraries of their own), public include root = the repository.
function(tavelo_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tavelo_test_dir(NAME [LIBS ...]): one GoogleTest program of every .cpp in the current folder,
# its cases registered with CTest.
function(tavelo_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tavelo_test_support GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # The test environment is set on the discovered cases by a file CTest reads after the
  # discovery's own: a list given through the discovery's PROPERTIES is split at its
  # semicolons, so only its first variable reached the tests (and they ran outside test
  # mode, in the user's save directory).
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${env_file} "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT "
                         "\"SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;SDL_NO_SIGNAL_HANDLERS=1;TAVELO_TEST=1\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()
