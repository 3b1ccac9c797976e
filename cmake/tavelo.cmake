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

# tavelo_program_tests(TARGET): CTest cases that run a program built on plat::run with each kind
# of bad input its common flags can get, and with the outputs it must report, checking the
# message, the exit status and the files left (tests/support/expect_run.sh).
function(tavelo_program_tests target)
  set(run sh ${PROJECT_SOURCE_DIR}/tests/support/expect_run.sh)
  set(exe $<TARGET_FILE:${target}>)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_cases)
  set(quick --headless --frames 2 --dt 0.0166)
  set(bad -s 2 -n "running headless|frames written")
  set(cases)
  macro(program_case name)
    add_test(NAME ${target}_${name} COMMAND ${run} -r ${dir}/${name} -C ${dir}/${name} ${ARGN})
    list(APPEND cases ${target}_${name})
  endmacro()
  set(d ${dir}/input_missing)
  program_case(input_missing ${bad} -o "there is no file ${d}/none.txt"
    -o "cannot use the input script ${d}/none.txt" -- ${exe} ${quick} --input none.txt)
  set(d ${dir}/input_folder)
  program_case(input_folder ${bad} -o "${d}/sub is a folder, not a file"
    -p ${d}/sub/x:x -- ${exe} ${quick} --input sub)
  set(d ${dir}/input_malformed)
  program_case(input_malformed ${bad} -o "${d}/in.txt:2: unknown key 'NOKEY'"
    -o "${d}/in.txt:3: a line starts with its frame number"
    -o "cannot use the input script ${d}/in.txt"
    -p "${d}/in.txt:# a comment\\n1 key_press NOKEY\\nclick 4 4\\n" -- ${exe} ${quick} --input in.txt)
  set(d ${dir}/screenshot_unwritable)
  program_case(screenshot_unwritable ${bad}
    -o "cannot write the screenshot ${d}/file/shot.png: ${d}/file is not a folder"
    -p ${d}/file:x -- ${exe} ${quick} --screenshot file/shot.png)
  set(d ${dir}/screenshot_folder)
  program_case(screenshot_folder ${bad}
    -o "cannot write the screenshot ${d}/sub: it is a folder, not a file"
    -p ${d}/sub/x:x -- ${exe} ${quick} --screenshot sub)
  set(d ${dir}/frames_dir_unwritable)
  program_case(frames_dir_unwritable ${bad}
    -o "cannot write frames to ${d}/file/frames: ${d}/file is not a folder"
    -p ${d}/file:x -- ${exe} ${quick} --frames-dir file/frames)
  set(d ${dir}/audio_out_unwritable)
  program_case(audio_out_unwritable ${bad}
    -o "cannot write the sound ${d}/file/a.wav: ${d}/file is not a folder"
    -p ${d}/file:x -- ${exe} ${quick} --audio-out file/a.wav)
  program_case(bad_flag ${bad} -o "--frames wants a whole number" -o "usage: "
    -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -- ${exe} --frames ten)
  program_case(help -s 0 -o "usage: " -n "running headless"
    -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -- ${exe} --help)
  # A display that cannot be opened: the run goes on headless, says so and writes its frames.
  set(d ${dir}/display_unavailable)
  program_case(display_unavailable -s 0
    -o "cannot open the display ':4071' .*. running headless .1/60 s each.$"
    -o "ran 4 frames headless. frames written to ${d}/out/frames"
    -f ${d}/out/frames/frame_000003.png
    -e DISPLAY=:4071 -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -- ${exe} --frames 4)
  # Relative paths from the working folder, every output reported where it went, the frame size
  # from --size, and the frames of an earlier run gone (other files kept).
  set(d ${dir}/outputs)
  program_case(outputs -s 0
    -o "ran 3 frames headless. frames written to ${d}/f .last: ${d}/f/frame_000002.png.$"
    -o "screenshot written to ${d}/shot.png" -o "sound written to ${d}/a.wav"
    -p ${d}/f/frame_000007.png:old -p ${d}/f/notes.txt:kept
    -f ${d}/f/frame_000002.png -f ${d}/f/notes.txt -g ${d}/f/frame_000007.png
    -f ${d}/a.wav -z ${d}/shot.png:320x180 -z ${d}/f/frame_000002.png:320x180
    -- ${exe} --headless --frames 3 --dt 0.0166 --size 320x180 --frames-dir f
    --screenshot shot.png --audio-out a.wav)
  set_tests_properties(${cases} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;SDL_NO_SIGNAL_HANDLERS=1")
endfunction()
