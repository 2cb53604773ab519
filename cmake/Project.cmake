# Helpers shared by every module.

if(KUV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Windows' C library declares M_PI and the other constants only when asked.
if(WIN32)
  add_compile_definitions(_USE_MATH_DEFINES)
endif()

# Builds in different folders give the same bytes: no folder names in the debugging information,
# file-name macros or assertions.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# The builds that ship (Windows, and Linux with KUV_STATIC_DEPS) put each function and datum in a
# section of its own, so that linking a shipped binary keeps only what it calls.
set(KUV_SHIPS_STATIC OFF)
if(WIN32 OR KUV_STATIC_DEPS)
  set(KUV_SHIPS_STATIC ON)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# kuv_sound_only_sdl(prefix): the imported library kuv_sdl2_audio, the static SDL in prefix that
# was built for sound alone (scripts/linux-deps, scripts/windows-deps). Nothing without a prefix.
function(kuv_sound_only_sdl prefix)
  if(prefix AND NOT TARGET kuv_sdl2_audio)
    add_library(kuv_sdl2_audio STATIC IMPORTED GLOBAL)
    set_target_properties(kuv_sdl2_audio PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/libSDL2.a
      INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include;${prefix}/include/SDL2")
    # The system libraries static SDL names (sdl2.pc); only what it calls is imported.
    if(WIN32)
      set(system_libraries "user32;gdi32;winmm;imm32;ole32;oleaut32;version;uuid;advapi32;setupapi;shell32")
    else()
      set(system_libraries "m;dl;pthread;rt")
    endif()
    set_target_properties(kuv_sdl2_audio PROPERTIES INTERFACE_LINK_LIBRARIES "${system_libraries}")
  endif()
endfunction()

# kuv_shipped_binary(target): a binary the installer carries to the user's machine. Linked without
# what nothing calls; on Linux (KUV_STATIC_DEPS) also with the C++ runtime inside, and with the
# few C library functions newer than glibc 2.34 bound to its own definitions.
function(kuv_shipped_binary target)
  if(KUV_SHIPS_STATIC)
    # The link map tells what each library costs (bench/size/library-costs).
    target_link_options(${target} PRIVATE -Wl,--gc-sections -Wl,-Map=$<TARGET_FILE:${target}>.map)
  endif()
  if(KUV_STATIC_DEPS AND NOT WIN32)
    # glibc 2.34 took libdl, libpthread and librt into libc: a library named only for them is dropped.
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed)
    target_link_libraries(${target} PRIVATE kuv_glibc_baseline)
  endif()
endfunction()

# Warnings are errors on our own code only.
function(kuv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# kuv_headers(target [HEADERS ...]) : lets target, and whatever links it, include the headers of the
# current source folder as "<folder>/Name.h", <folder> being its path below src/ (or tests/, tools/).
# Each target gets an include root of its own in the build tree that holds only a link to that
# folder, or with HEADERS only links to those files (for folders that hold more than one library).
# No target sees src/ as a whole, so a header of a library that is not linked does not compile.
function(kuv_headers target)
  cmake_parse_arguments(arg "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[^/]+/(.+)$" folder ${folder})
  set(folder ${CMAKE_MATCH_1})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  if(arg_HEADERS)
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS arg_HEADERS)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# kuv_library(name [SHARED] SOURCES ... [LIBS ...] [PUBLIC_LIBS ...] [HEADERS ...]) : a module
# library with our warnings and its own include root (see kuv_headers).
function(kuv_library name)
  cmake_parse_arguments(arg "SHARED" "" "SOURCES;LIBS;PUBLIC_LIBS;HEADERS" ${ARGN})
  if(arg_SHARED)
    add_library(${name} SHARED ${arg_SOURCES})
  else()
    add_library(${name} STATIC ${arg_SOURCES})
  endif()
  kuv_headers(${name} HEADERS ${arg_HEADERS})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} PUBLIC ${arg_PUBLIC_LIBS})
  kuv_warnings(${name})
endfunction()

# kuv_test(name SOURCES ... [LIBS ...]) : one GoogleTest executable, its cases registered with CTest
# (the executable as a whole when cross-compiled).
function(kuv_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KUV_SHARED_DIR="${KUV_SHARED_DIR}"
    KUV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KUV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  kuv_warnings(${name})
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) every start of a program costs a quarter of a second or more, most
    # of the run time when each case is a test of its own; there the executable is one test, and
    # its output names the cases that failed.
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# kuv_fuzz(name SOURCES ... [LIBS ...]) : a libFuzzer target, fuzz_<name> with `-` written `_`.
# With KUV_FUZZ (clang) it is a real fuzzer; otherwise it is built with a small driver that replays
# the saved inputs in fuzz/corpus/<name>/ as a regression test. The name is that of the target's
# folder under fuzz/, which scripts/fuzz-long and scripts/fuzz-smoke rely on.
function(kuv_fuzz name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  string(MAKE_C_IDENTIFIER ${name} identifier)
  set(target fuzz_${identifier})
  if(KUV_FUZZ)
    add_executable(${target} ${arg_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/common/ReplayMain.cpp)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    add_test(NAME fuzz_replay_${identifier} COMMAND ${target} ${corpus})
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  kuv_warnings(${target})
endfunction()
