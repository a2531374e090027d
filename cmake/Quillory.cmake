# Build conventions shared by every area.
#
# quillory_area(<target> [QT] [EXECUTABLE] DEPS <libs...> TEST_DEPS <libs...> [DESKTOP_TEST_DEPS <libs...>]
#               [SOURCES <extra...>] [EXCLUDE <files...>])
#   Builds every *.cpp of the calling folder (except test files and the EXCLUDE files, such as a
#   program's entry built on its own) into one static library (or an executable with EXECUTABLE).
#   Test files beside the code become test programs:
#     *Test.cpp         -> <target>_tests          label "unit"
#     *DesktopTest.cpp  -> <target>_desktop_tests  label "desktop" (needs the desktop harness)
#     *SlowTest.cpp     -> <target>_slow_tests     label "slow"
#   TEST_DEPS are linked by every test program; DESKTOP_TEST_DEPS only by the desktop and slow
#   ones (the Linux backends and the desktop harness: unit tests link no backend).
#   QT turns on moc/rcc for the target; the QML files of its resource files are compiled at build
#   time (cmake/CompiledQml.cmake).

set(QUILLORY_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# Several algorithms promise exact float results: no contraction into FMA, no fast-math.
set(QUILLORY_FLOAT_FLAGS -ffp-contract=off -fno-fast-math)

if(QUILLORY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUILLORY_FUZZ needs clang (the \"fuzz\" preset sets it)")
  endif()
  # Everything is instrumented for coverage; only the harnesses link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUILLORY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  # Debian's compiler drops --as-needed when a sanitizer is on: without it every library on the
  # link line would be loaded at start (Qt Quick among them), unlike the program users run.
  add_link_options(-fsanitize=address,undefined -Wl,--as-needed)
endif()

function(quillory_apply_conventions target)
  target_compile_options(${target} PRIVATE ${QUILLORY_WARNINGS} ${QUILLORY_FLOAT_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QUILLORY_PRECOMPILED_TARGETS ${target})
endfunction()

# The C libraries whose headers define macros that break Qt's headers after them (Xlib's Bool,
# Status, None, KeyPress; ...) or that Qt's own macros break (GLib's "signals").
set(QUILLORY_MACRO_HEADERS "^(X11|xcb|glib|gio|gobject|gtk|gdk|atspi|pulse|libsecret|wayland-)")

# Sets <out> when <file> includes one of QUILLORY_MACRO_HEADERS, directly or through a header of
# the tree (remembered per header for the rest of the configure run).
function(quillory_sees_macro_headers out file)
  get_property(known GLOBAL PROPERTY "QUILLORY_MACRO_HEADERS_${file}" SET)
  if(known)
    get_property(found GLOBAL PROPERTY "QUILLORY_MACRO_HEADERS_${file}")
    set(${out} ${found} PARENT_SCOPE)
    return()
  endif()
  # Not yet known while its own includes are read: an include cycle ends here.
  set_property(GLOBAL PROPERTY "QUILLORY_MACRO_HEADERS_${file}" OFF)
  set(found OFF)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(header MATCHES "${QUILLORY_MACRO_HEADERS}")
      set(found ON)
      break()
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    foreach(candidate ${folder}/${header} ${PROJECT_SOURCE_DIR}/${header})
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        quillory_sees_macro_headers(nested ${candidate})
        if(nested)
          set(found ON)
        endif()
        break()
      endif()
    endforeach()
    if(found)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "QUILLORY_MACRO_HEADERS_${file}" ${found})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# With QUILLORY_UNITY_BUILD, compiles the C++ sources of <target> eight to a unit: most of a
# file's time goes to parsing the headers it shares with its neighbours. A file that sees a C
# library's macros is compiled alone, and so are C and assembler sources (generated ones) and, by
# CMake's own rule, a source with options of its own.
function(quillory_unity_build target)
  if(NOT QUILLORY_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    set(alone ON)
    if(source MATCHES "\\.cpp$")
      quillory_sees_macro_headers(alone ${source})
    endif()
    if(alone)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Compiles <targets> and every library of the tree they link one file at a time, whatever
# QUILLORY_UNITY_BUILD says.
function(quillory_without_unity_build)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    set_target_properties(${item} PROPERTIES UNITY_BUILD OFF)
    get_target_property(links ${item} LINK_LIBRARIES)
    if(links)
      list(APPEND pending ${links})
    endif()
  endwhile()
endfunction()

function(quillory_add_test_program name label sources)
  add_executable(${name} ${sources})
  quillory_apply_conventions(${name})
  set_target_properties(${name} PROPERTIES QUILLORY_TEST_PROGRAM ON)
  quillory_unity_build(${name})
  target_compile_options(${name} PRIVATE ${QUILLORY_TEST_OPTIMISATION})
  target_link_libraries(${name} PRIVATE ${ARGN} quillory_test_support GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT 600)
  if(QUILLORY_SANITIZE AND ONNXRuntime_LIBRARY)
    # The sanitizer's dlopen looks a library up from its own run path, not the program's, so the
    # runtime that LazyLibrary opens by its SONAME is found through the loader's path instead.
    get_filename_component(ort_libdir "${ONNXRuntime_LIBRARY}" DIRECTORY)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_LIBRARY_PATH=${ort_libdir}")
  endif()
endfunction()

function(quillory_area target)
  cmake_parse_arguments(A "QT;EXECUTABLE;INTERFACE" "" "DEPS;TEST_DEPS;DESKTOP_TEST_DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "Test\\.cpp$")
  foreach(excluded ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  list(APPEND srcs ${A_SOURCES})
  if(A_EXECUTABLE)
    add_executable(${target} ${srcs})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  quillory_apply_conventions(${target})
  quillory_unity_build(${target})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  if(A_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    quillory_compiled_qml(${target})
  endif()

  if(NOT QUILLORY_BUILD_TESTS)
    return()
  endif()
  file(GLOB all_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  set(unit ${all_tests})
  list(FILTER unit EXCLUDE REGEX "(Desktop|Slow)Test\\.cpp$")
  set(desktop ${all_tests})
  list(FILTER desktop INCLUDE REGEX "DesktopTest\\.cpp$")
  set(slow ${all_tests})
  list(FILTER slow INCLUDE REGEX "SlowTest\\.cpp$")
  set(under_test ${target})
  if(A_EXECUTABLE)
    set(under_test "")
  endif()
  foreach(kind unit desktop slow)
    if(${kind})
      if(kind STREQUAL "unit")
        set(name ${target}_tests)
      else()
        set(name ${target}_${kind}_tests)
      endif()
      set(deps ${A_TEST_DEPS})
      if(NOT kind STREQUAL "unit")
        list(APPEND deps ${A_DESKTOP_TEST_DEPS})
      endif()
      quillory_add_test_program(${name} ${kind} "${${kind}}" ${under_test} ${deps})
      if(kind STREQUAL "unit")
        # Unit tests never put windows on the shared test display, where they could take the
        # focus from a desktop test running at the same time.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
      else()
        # Desktop and sound tests share one X display, one session bus and one sound server:
        # they run one at a time.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK test_desktop)
      endif()
      if(A_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
      endif()
    endif()
  endforeach()
endfunction()

# quillory_test_with_libraries_hidden(<unit test program> <gtest filter> <sonames...>)
#   Runs the filtered tests of a unit test program once more, as <program>_without_libraries,
#   where the dynamic loader cannot open the sonames (an empty file of each name comes first on
#   its path), for what a library opened at its first use does when it is missing. The tests read
#   the sonames from QUILLORY_TEST_HIDDEN_LIBRARIES (`testing::hiddenLibraries()`) and skip
#   themselves in the ordinary run.
function(quillory_test_with_libraries_hidden program filter)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/hidden-libraries)
  foreach(soname ${ARGN})
    file(WRITE ${folder}/${soname} "")
  endforeach()
  string(JOIN " " sonames ${ARGN})
  add_test(NAME ${program}_without_libraries COMMAND ${program} --gtest_filter=${filter})
  set_tests_properties(${program}_without_libraries PROPERTIES LABELS unit TIMEOUT 600
    ENVIRONMENT "LD_LIBRARY_PATH=${folder};QUILLORY_TEST_HIDDEN_LIBRARIES=${sonames};QT_QPA_PLATFORM=offscreen")
endfunction()

# Adds every direct subfolder of the calling folder that has a CMakeLists.txt, in name order,
# so that a new area needs no edit of its parent.
function(quillory_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# quillory_soname(<var> <library file>)
#   Sets <var> to the SONAME recorded in a shared library (what a program that links it would
#   ask the loader for), so that code opening the library later (LazyLibrary) names the version
#   it was compiled against.
function(quillory_soname var library)
  get_filename_component(resolved "${library}" REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${resolved}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^\n ]+)" found "${dump}")
  if(failed OR NOT CMAKE_MATCH_1)
    message(FATAL_ERROR "No SONAME in ${library}")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# quillory_top_level_domains(<target> <file name>)
#   Writes the top-level domains of Debian's publicsuffix list (tools/make_top_level_domains.py)
#   as <file name> in the target's generated folder, which the target's sources include.
function(quillory_top_level_domains target name)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  add_custom_command(
    OUTPUT ${generated}/${name}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3
            ${PROJECT_SOURCE_DIR}/tools/make_top_level_domains.py ${generated}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_top_level_domains.py
    COMMENT "Top-level domains from the public suffix list")
  target_sources(${target} PRIVATE ${generated}/${name})
  target_include_directories(${target} PRIVATE ${generated})
endfunction()
