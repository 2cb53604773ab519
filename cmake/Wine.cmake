# Windows programs built on Linux run under Wine: the tests through CTest. Wine keeps its state in a
# prefix (about 700 MB), made once per machine beside the Windows dependencies and shared by every
# build tree, as one Windows machine would be; its first start takes several seconds.
# WINEDEBUG=-all keeps Wine's own messages out of the tests' output.
find_program(KUV_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
find_program(KUV_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine REQUIRED)
set(KUV_WINE_PREFIX ${KUV_WINDOWS_DEPS_DIR}/wine-prefix)
set(KUV_WINE_ENV WINEPREFIX=${KUV_WINE_PREFIX} WINEDEBUG=-all)

file(LOCK ${KUV_WINDOWS_DEPS_DIR}/wine-prefix.lock TIMEOUT 300)
if(NOT EXISTS ${KUV_WINE_PREFIX}/system.reg)
  message(STATUS "Making the Wine prefix ${KUV_WINE_PREFIX}")
  # No Mono or Gecko: the tests need neither, and installing them would ask on screen.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${KUV_WINE_ENV} WINEDLLOVERRIDES=mscoree,mshtml= ${KUV_WINE} wineboot -i
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  # wineboot returns before the server has written the registry to disk.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${KUV_WINE_ENV} ${KUV_WINESERVER} -w)
  if(NOT status EQUAL 0 OR NOT EXISTS ${KUV_WINE_PREFIX}/system.reg)
    message(FATAL_ERROR "Could not make the Wine prefix ${KUV_WINE_PREFIX} with ${KUV_WINE} wineboot -i")
  endif()
endif()
file(LOCK ${KUV_WINDOWS_DEPS_DIR}/wine-prefix.lock RELEASE)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${KUV_WINE_ENV} ${KUV_WINE})
