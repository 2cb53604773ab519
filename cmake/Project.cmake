# Helpers shared by every module.

if(KUV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors on our own code only.
function(kuv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# kuv_library(name [SHARED] SOURCES ... [LIBS ...]) : a module library with our warnings.
function(kuv_library name)
  cmake_parse_arguments(arg "SHARED" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  if(arg_SHARED)
    add_library(${name} SHARED ${arg_SOURCES})
  else()
    add_library(${name} STATIC ${arg_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} PUBLIC ${arg_PUBLIC_LIBS})
  kuv_warnings(${name})
endfunction()

# kuv_test(name SOURCES ... [LIBS ...]) : one GoogleTest executable, its cases registered with CTest.
function(kuv_test name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KUV_SHARED_DIR="${KUV_SHARED_DIR}"
    KUV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KUV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  kuv_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# kuv_fuzz(name SOURCES ... [LIBS ...]) : a libFuzzer target.
# With KUV_FUZZ (clang) it is a real fuzzer; otherwise it is built with a small driver that replays
# the saved inputs in fuzz/corpus/<name>/ as a regression test.
function(kuv_fuzz name)
  cmake_parse_arguments(arg "" "" "SOURCES;LIBS" ${ARGN})
  set(target fuzz_${name})
  if(KUV_FUZZ)
    add_executable(${target} ${arg_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${arg_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/common/ReplayMain.cpp)
    set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    add_test(NAME fuzz_replay_${name} COMMAND ${target} ${corpus})
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  kuv_warnings(${target})
endfunction()
