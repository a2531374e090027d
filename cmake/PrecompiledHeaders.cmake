# Precompiled headers: the system headers most of our files include (the standard library,
# nlohmann/json, Qt Core, Google Test) are parsed once per kind of target instead of once per file.
#
# Every target of quillory_apply_conventions reuses the header of its kind, made by a small
# object library of its own ("quillory_pch_<kind>") with the same flags, so that the compiler can
# take it:
#   - the C++ standard (the normaliser is C++17, the rest C++20);
#   - a test program or not (test programs add Google Test and are compiled at -Og);
#   - Qt: a target that links Qt takes Qt Core too (and Qt compiles it position independent);
#     one that also sees GLib's headers does not, since Qt's keywords ("signals") break them;
#   - position independent code (libraries, and programs linking Qt) or not (other programs).
# A source with options of its own, and every C source, is compiled without.
# quillory_precompile_headers() runs once every target is defined (the top folder defers it).

option(QUILLORY_PRECOMPILED_HEADERS "Parse the common system headers once per kind of target" ON)

# Tests are the scaffolding around the code under test, which keeps the preset's optimisation:
# their own code (expanded Google Test and Mock macros) costs a third less to compile at -Og.
set(QUILLORY_TEST_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-Og>)

set(QUILLORY_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <exception> <filesystem> <fstream> <functional> <iostream> <limits> <map>
  <memory> <mutex> <numeric> <optional> <random> <set> <sstream> <stdexcept> <string>
  <string_view> <thread> <tuple> <unordered_map> <unordered_set> <utility> <variant> <vector>
  <nlohmann/json.hpp>)
set(QUILLORY_PCH_QT
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QMap> <QMetaObject> <QObject> <QPointer> <QString>
  <QStringList> <QTimer> <QUrl> <QVariant>)
set(QUILLORY_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>)

# Sets <out_qt> when <target> links Qt and <out_glib> when it sees GLib's headers, through
# everything it links.
function(quillory_pch_link_closure target out_qt out_glib)
  set(qt OFF)
  set(glib OFF)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    # Imported targets of a folder (Qt's, pkg-config's) are not visible here: they are known by name.
    if(item MATCHES "^Qt6::")
      set(qt ON)
      continue()
    endif()
    if(item MATCHES "^PkgConfig::.*(GLIB|GIO|GOBJECT|ATSPI|SECRET)")
      set(glib ON)
      continue()
    endif()
    if(item IN_LIST seen OR NOT TARGET ${item})
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    set(links "")
    set(includes "")
    if(NOT imported)
      get_target_property(own ${item} LINK_LIBRARIES)
      if(own)
        list(APPEND links ${own})
      endif()
      if(item STREQUAL target)
        get_target_property(includes ${item} INCLUDE_DIRECTORIES)
      endif()
    endif()
    get_target_property(interface_includes ${item} INTERFACE_INCLUDE_DIRECTORIES)
    if("${includes};${interface_includes}" MATCHES "glib-2\\.0")
      set(glib ON)
    endif()
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    list(APPEND pending ${links})
  endwhile()
  set(${out_qt} ${qt} PARENT_SCOPE)
  set(${out_glib} ${glib} PARENT_SCOPE)
endfunction()

# The object library holding the precompiled header of one kind of target.
function(quillory_pch_owner owner standard test qt pic)
  if(TARGET ${owner})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/precompiled/${owner}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The precompiled header's own translation unit.\n")
  add_library(${owner} OBJECT ${source})
  target_compile_options(${owner} PRIVATE ${QUILLORY_WARNINGS} ${QUILLORY_FLOAT_FLAGS})
  set_target_properties(${owner} PROPERTIES CXX_STANDARD ${standard} POSITION_INDEPENDENT_CODE ${pic})
  if(NOT pic)
    # As CMake compiles a program's files.
    target_compile_options(${owner} PRIVATE -fPIE)
  endif()
  set(headers ${QUILLORY_PCH_STANDARD})
  if(qt)
    target_link_libraries(${owner} PRIVATE Qt6::Core)
    list(APPEND headers ${QUILLORY_PCH_QT})
  endif()
  if(test)
    target_link_libraries(${owner} PRIVATE GTest::gmock GTest::gtest)
    target_compile_options(${owner} PRIVATE ${QUILLORY_TEST_OPTIMISATION})
    list(APPEND headers ${QUILLORY_PCH_TEST})
  endif()
  target_precompile_headers(${owner} PRIVATE ${headers})
endfunction()

function(quillory_precompile_headers)
  if(NOT QUILLORY_PRECOMPILED_HEADERS OR QUILLORY_FUZZ)
    return()
  endif()
  get_property(targets GLOBAL PROPERTY QUILLORY_PRECOMPILED_TARGETS)
  list(REMOVE_DUPLICATES targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(standard ${target} CXX_STANDARD)
    if(NOT standard)
      set(standard ${CMAKE_CXX_STANDARD})
    endif()
    get_target_property(test ${target} QUILLORY_TEST_PROGRAM)
    if(NOT test)
      set(test OFF)
    endif()
    quillory_pch_link_closure(${target} links_qt sees_glib)
    set(qt OFF)
    if(links_qt AND NOT sees_glib)
      set(qt ON)
    endif()
    set(pic ON)
    if(type STREQUAL "EXECUTABLE" AND NOT links_qt)
      set(pic OFF)
    endif()
    set(owner quillory_pch_cxx${standard})
    foreach(flag test qt pic)
      if(${flag})
        string(APPEND owner "_${flag}")
      endif()
    endforeach()
    quillory_pch_owner(${owner} ${standard} ${test} ${qt} ${pic})
    target_precompile_headers(${target} REUSE_FROM ${owner})
    # Sources compiled with options of their own, and C sources, parse their headers themselves.
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source ${sources})
      get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
      if(options OR source MATCHES "\\.(c|S)$")
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()
