# quillory_compiled_qml(<target>)
#   Links into <target> the QML files that each resource file among its sources lists, compiled
#   at build time by qmlcachegen: each file's byte code, and C++ for the bindings and functions
#   whose types it can see. An engine that loads such a file from the resource takes it as it is,
#   instead of compiling it from its source (for every new engine, so at every window's opening).
#   The QML files stay in the resource. The files are compiled once, as one unit, into the object
#   library <qrc name>_compiled that every target listing the same resource links. The code that
#   registers the resource calls Q_INIT_RESOURCE(<qrc name>_compiled) beside
#   Q_INIT_RESOURCE(<qrc name>), which also keeps the compiled files in the programs that take them
#   from a static library.
function(quillory_compiled_qml target)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(source MATCHES "\\.qrc$")
      quillory_compiled_qrc(${target} ${source})
    endif()
  endforeach()
endfunction()

# One resource file's part of quillory_compiled_qml.
function(quillory_compiled_qrc target qrc)
  get_filename_component(name ${qrc} NAME_WE)
  set(library ${name}_compiled)
  if(NOT TARGET ${library})
    find_package(Qt6 REQUIRED COMPONENTS Qml QmlTools)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
    file(READ ${qrc} listing)
    string(REGEX MATCH "prefix=\"([^\"]*)\"" prefix_attribute "${listing}")
    string(REGEX REPLACE "/$" "" prefix "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "<file>[^<]*\\.qml</file>" entries "${listing}")
    if(NOT entries)
      return()
    endif()
    get_filename_component(folder ${qrc} DIRECTORY)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${library})
    set(compiled)
    set(resource_paths)
    foreach(entry ${entries})
      string(REGEX REPLACE "^<file>(.*)</file>$" "\\1" file "${entry}")
      set(resource_path ${prefix}/${file})
      string(REGEX REPLACE "[/.]" "_" stem "${file}")
      set(output ${out}/${stem}.cpp)
      add_custom_command(OUTPUT ${output}
        COMMAND Qt6::qmlcachegen --resource-path ${resource_path} --resource ${qrc} -o ${output} ${folder}/${file}
        DEPENDS Qt6::qmlcachegen ${folder}/${file} ${qrc}
        COMMENT "Compiling ${resource_path}" VERBATIM)
      list(APPEND compiled ${output})
      list(APPEND resource_paths ${resource_path})
    endforeach()
    # What registers the compiled files with the engine, under the resource paths they answer for.
    string(JOIN "\n" listed ${resource_paths})
    file(GENERATE OUTPUT ${out}/resource-paths.rsp CONTENT "${listed}\n")
    set(loader ${out}/${library}_qmlcache_loader.cpp)
    add_custom_command(OUTPUT ${loader}
      COMMAND Qt6::qmlcachegen --resource-name ${library} -o ${loader} @${out}/resource-paths.rsp
      DEPENDS Qt6::qmlcachegen ${out}/resource-paths.rsp
      COMMENT "Listing the compiled QML of ${name}" VERBATIM)
    # One unit for them all, as a generated file alone spends most of its time on the same headers
    # (they share no name outside their own namespaces).
    set(unit ${out}/${library}.cpp)
    set(includes)
    foreach(file ${compiled} ${loader})
      string(APPEND includes "#include \"${file}\"\n")
    endforeach()
    file(GENERATE OUTPUT ${unit} CONTENT "${includes}")
    set_source_files_properties(${compiled} ${loader} PROPERTIES HEADER_FILE_ONLY ON)
    add_library(${library} OBJECT ${unit} ${compiled} ${loader})
    # Linked into the windows' module as into the static libraries.
    set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${library} PRIVATE Qt6::Qml)
  endif()
  if(TARGET ${library})
    target_link_libraries(${target} PRIVATE ${library})
  endif()
endfunction()
