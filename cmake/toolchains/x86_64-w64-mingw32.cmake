# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (the posix-thread variant, for
# std::thread). Programs and libraries are linked statically against the compiler's runtime, so a
# program is one .exe. The third-party libraries come from scripts/windows-deps, which builds them
# once per machine into a cache outside the clone.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KUV_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KUV_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KUV_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${KUV_MINGW_HOST}-windres)

# No link time in the PE header: the same sources give the same bytes.
set(kuv_mingw_link "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${kuv_mingw_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kuv_mingw_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kuv_mingw_link}")

# Only the static zlib: Debian's mingw zlib also ships an import library for a DLL.
set(ZLIB_USE_STATIC_LIBS ON)

# While scripts/windows-deps builds the dependencies themselves, their cache is not there yet.
if(DEFINED ENV{KUV_WINDOWS_DEPS_BUILDING})
  set(CMAKE_FIND_ROOT_PATH /usr/${KUV_MINGW_HOST})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
  return()
endif()

# The same cache folder as scripts/windows-deps uses.
if(DEFINED ENV{KUV_WINDOWS_DEPS})
  set(KUV_WINDOWS_DEPS_DIR "$ENV{KUV_WINDOWS_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(KUV_WINDOWS_DEPS_DIR "$ENV{XDG_CACHE_HOME}/kuv-windows-deps")
else()
  set(KUV_WINDOWS_DEPS_DIR "$ENV{HOME}/.cache/kuv-windows-deps")
endif()
if(NOT EXISTS "${KUV_WINDOWS_DEPS_DIR}/windows-deps.cmake")
  message(FATAL_ERROR "The Windows dependencies are not built (no ${KUV_WINDOWS_DEPS_DIR}/windows-deps.cmake): "
                      "run scripts/windows-deps first.")
endif()
include("${KUV_WINDOWS_DEPS_DIR}/windows-deps.cmake")

# Libraries, headers, packages and pkg-config files come only from the dependencies' prefixes; the
# compiler finds its own Windows headers and import libraries.
set(CMAKE_FIND_ROOT_PATH ${KUV_WINDOWS_DEPS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

list(TRANSFORM KUV_WINDOWS_DEPS_PREFIXES APPEND /lib/pkgconfig OUTPUT_VARIABLE pkg_config_dirs)
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
