# kuv_include_deps_cache(linux | windows): reads the list of prefixes that scripts/<system>-deps
# wrote into its per-machine cache, the folder $KUV_<SYSTEM>_DEPS, or else kuv-<system>-deps in
# $XDG_CACHE_HOME (~/.cache), and sets KUV_<SYSTEM>_DEPS_DIR to that folder. A macro, so that the
# list's variables are the caller's.
macro(kuv_include_deps_cache system)
  string(TOUPPER ${system} kuv_system)
  if(DEFINED ENV{KUV_${kuv_system}_DEPS})
    set(KUV_${kuv_system}_DEPS_DIR "$ENV{KUV_${kuv_system}_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KUV_${kuv_system}_DEPS_DIR "$ENV{XDG_CACHE_HOME}/kuv-${system}-deps")
  else()
    set(KUV_${kuv_system}_DEPS_DIR "$ENV{HOME}/.cache/kuv-${system}-deps")
  endif()
  if(NOT EXISTS "${KUV_${kuv_system}_DEPS_DIR}/${system}-deps.cmake")
    message(FATAL_ERROR "The ${system} libraries are not built (no ${KUV_${kuv_system}_DEPS_DIR}/${system}-deps.cmake): "
                        "run scripts/${system}-deps first.")
  endif()
  include("${KUV_${kuv_system}_DEPS_DIR}/${system}-deps.cmake")
endmacro()
