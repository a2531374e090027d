# Runs one grammar program at build time, through a cache of its outputs.
#
# A grammar program reads nothing but its own code: what it writes is fixed by its binary and by
# the language it is asked for. So the outputs are kept under the SHA-256 of the binary and that
# language, and a later build whose program is the same binary (another checkout, a fresh build
# folder, a relink that changed nothing) copies them instead of running the program again, which
# takes minutes and gigabytes for the largest languages.
#
# cmake -DPROGRAM=<binary> -DLANGUAGE=<lang or empty> -DMEMBERS_DIR=<dir> -DOUTPUTS=<a;b>
#       -DCACHE_DIR=<dir or empty> [-DRUN_ENV=<NAME=value>] -P RunGrammarProgram.cmake
# CACHE_DIR empty runs the program alone.
cmake_minimum_required(VERSION 3.21)

foreach(required PROGRAM MEMBERS_DIR OUTPUTS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunGrammarProgram: ${required} is not set")
  endif()
endforeach()

# At most this many entries stay in the cache; the least recently used go first.
set(kept_entries 48)

set(arguments ${MEMBERS_DIR})
if(LANGUAGE)
  set(arguments ${LANGUAGE} ${MEMBERS_DIR})
endif()

function(run_program)
  set(prefix "")
  if(RUN_ENV)
    set(prefix ${CMAKE_COMMAND} -E env ${RUN_ENV})
  endif()
  execute_process(COMMAND ${prefix} ${PROGRAM} ${arguments} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The grammar program ${PROGRAM} ${arguments} failed: ${status}")
  endif()
endfunction()

if(NOT CACHE_DIR)
  run_program()
  return()
endif()

file(SHA256 ${PROGRAM} program_hash)
string(SHA256 key "${program_hash} ${LANGUAGE}")
set(entry ${CACHE_DIR}/${key})

set(complete TRUE)
foreach(output ${OUTPUTS})
  get_filename_component(name ${output} NAME)
  if(NOT EXISTS ${entry}/${name})
    set(complete FALSE)
  endif()
endforeach()

if(complete)
  foreach(output ${OUTPUTS})
    get_filename_component(name ${output} NAME)
    file(COPY_FILE ${entry}/${name} ${output}.part)
    file(RENAME ${output}.part ${output})
  endforeach()
  # Marked as used, so that the trimming below keeps it.
  file(TOUCH ${entry}/used)
  message(STATUS "Grammar members of ${PROGRAM} ${LANGUAGE} taken from ${entry}")
  return()
endif()

run_program()

# Stored whole or not at all: the entry is filled under a name of its own and renamed into place
# (a rename onto an entry another build stored meanwhile fails, as that folder is not empty),
# so a build that stops half way, or two builds storing the same entry, never leave a partial one.
string(RANDOM LENGTH 12 suffix)
set(staging ${CACHE_DIR}/.staging-${key}-${suffix})
# A cache folder that cannot be written leaves the build as it would be without one.
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${staging} RESULT_VARIABLE made
                OUTPUT_QUIET ERROR_QUIET)
if(NOT made EQUAL 0)
  message(WARNING "The grammar cache ${CACHE_DIR} cannot be written; nothing stored")
  return()
endif()
foreach(output ${OUTPUTS})
  get_filename_component(name ${output} NAME)
  file(COPY_FILE ${output} ${staging}/${name} RESULT copy_failed)
  if(copy_failed)
    file(REMOVE_RECURSE ${staging})
    message(WARNING "The grammar cache could not store ${name}: ${copy_failed}")
    return()
  endif()
endforeach()
file(TOUCH ${staging}/used)
file(RENAME ${staging} ${entry} RESULT rename_failed)
if(rename_failed)
  file(REMOVE_RECURSE ${staging})
endif()

file(GLOB entries LIST_DIRECTORIES true ${CACHE_DIR}/*)
list(FILTER entries EXCLUDE REGEX "/\\.staging-")
list(LENGTH entries count)
while(count GREATER kept_entries)
  set(oldest "")
  set(oldest_time "")
  foreach(candidate ${entries})
    file(TIMESTAMP ${candidate}/used time "%Y%m%d%H%M%S" UTC)
    if(oldest STREQUAL "" OR time STRLESS oldest_time)
      set(oldest ${candidate})
      set(oldest_time ${time})
    endif()
  endforeach()
  file(REMOVE_RECURSE ${oldest})
  list(REMOVE_ITEM entries ${oldest})
  math(EXPR count "${count} - 1")
endwhile()
