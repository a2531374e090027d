# Finds ONNX Runtime's C/C++ API and creates the imported targets ONNXRuntime::ONNXRuntime (the
# library linked) and ONNXRuntime::Headers (the API's headers and the library's folder in the run
# path, for code that opens the library itself, whose SONAME is in ONNXRuntime_SONAME).
# A system installation (headers under include/onnxruntime, libonnxruntime in the linker path) is
# preferred; otherwise the per-machine install of scripts/setup.d/onnxruntime.sh is used
# (ONNXRUNTIME_ROOT, default /opt/onnxruntime-1.30).

set(ONNXRUNTIME_ROOT "/opt/onnxruntime-1.30" CACHE PATH "Fallback ONNX Runtime prefix")

find_path(ONNXRuntime_INCLUDE_DIR onnxruntime_cxx_api.h PATH_SUFFIXES onnxruntime)
find_library(ONNXRuntime_LIBRARY NAMES onnxruntime)
if(NOT ONNXRuntime_INCLUDE_DIR OR NOT ONNXRuntime_LIBRARY)
  unset(ONNXRuntime_INCLUDE_DIR CACHE)
  unset(ONNXRuntime_LIBRARY CACHE)
  find_path(ONNXRuntime_INCLUDE_DIR onnxruntime_cxx_api.h
    PATHS ${ONNXRUNTIME_ROOT}/include PATH_SUFFIXES onnxruntime NO_DEFAULT_PATH)
  find_library(ONNXRuntime_LIBRARY NAMES onnxruntime libonnxruntime.so.1
    PATHS ${ONNXRUNTIME_ROOT}/lib NO_DEFAULT_PATH)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ONNXRuntime REQUIRED_VARS ONNXRuntime_LIBRARY ONNXRuntime_INCLUDE_DIR)

if(ONNXRuntime_FOUND AND NOT TARGET ONNXRuntime::ONNXRuntime)
  add_library(ONNXRuntime::ONNXRuntime SHARED IMPORTED GLOBAL)
  set_target_properties(ONNXRuntime::ONNXRuntime PROPERTIES
    IMPORTED_LOCATION "${ONNXRuntime_LIBRARY}"
    IMPORTED_NO_SONAME FALSE
    INTERFACE_INCLUDE_DIRECTORIES "${ONNXRuntime_INCLUDE_DIR}")
  # The fallback prefix is not in the loader's path: record it in the programs that link it, except
  # those that set QUILLORY_OWN_RUN_PATH and order their run path themselves.
  get_filename_component(_ort_libdir "${ONNXRuntime_LIBRARY}" DIRECTORY)
  set(_ort_rpath "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QUILLORY_OWN_RUN_PATH>>>:LINKER:-rpath,${_ort_libdir}>")
  set_property(TARGET ONNXRuntime::ONNXRuntime APPEND PROPERTY INTERFACE_LINK_OPTIONS "${_ort_rpath}")
  add_library(ONNXRuntime::Headers INTERFACE IMPORTED GLOBAL)
  set_target_properties(ONNXRuntime::Headers PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ONNXRuntime_INCLUDE_DIR}"
    INTERFACE_LINK_OPTIONS "${_ort_rpath}")
  quillory_soname(ONNXRuntime_SONAME "${ONNXRuntime_LIBRARY}")
  set(ONNXRuntime_SONAME "${ONNXRuntime_SONAME}" CACHE INTERNAL "")
endif()
mark_as_advanced(ONNXRuntime_INCLUDE_DIR ONNXRuntime_LIBRARY)
