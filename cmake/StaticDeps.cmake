# The Linux build that ships: the libraries the installer carries come, static and
# position-independent, from scripts/linux-deps (a per-machine cache outside the clone), the C++
# runtime is linked in, and linking keeps only what is called. The shipped binaries then need
# nothing but the C library (kuv_shipped_binary).

if(DEFINED ENV{KUV_LINUX_DEPS})
  set(KUV_LINUX_DEPS_DIR "$ENV{KUV_LINUX_DEPS}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(KUV_LINUX_DEPS_DIR "$ENV{XDG_CACHE_HOME}/kuv-linux-deps")
else()
  set(KUV_LINUX_DEPS_DIR "$ENV{HOME}/.cache/kuv-linux-deps")
endif()
if(NOT EXISTS "${KUV_LINUX_DEPS_DIR}/linux-deps.cmake")
  message(FATAL_ERROR "The static Linux libraries are not built (no ${KUV_LINUX_DEPS_DIR}/linux-deps.cmake): "
                      "run scripts/linux-deps first.")
endif()
include("${KUV_LINUX_DEPS_DIR}/linux-deps.cmake")

# The cache's libraries before the system's: find_package and pkg-config look there first, and
# the cache holds static libraries only.
list(PREPEND CMAKE_PREFIX_PATH ${KUV_LINUX_DEPS_PREFIXES})
list(TRANSFORM KUV_LINUX_DEPS_PREFIXES APPEND /lib/pkgconfig OUTPUT_VARIABLE pkg_config_dirs)
if(DEFINED ENV{PKG_CONFIG_PATH} AND NOT "$ENV{PKG_CONFIG_PATH}" STREQUAL "")
  list(APPEND pkg_config_dirs "$ENV{PKG_CONFIG_PATH}")
endif()
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_PATH} "${pkg_config_dirs}")
set(ZLIB_USE_STATIC_LIBS ON)

# The music library's SDL, built for sound alone (src/music).
kuv_sound_only_sdl("${KUV_LINUX_DEPS_PREFIXES_libsdl2_audio}")
