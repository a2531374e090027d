# Runs one grammar program at build time, through a cache of its outputs.
#
# A grammar program reads nothing but its own code and the shared libraries it loads (OpenFst,
# ICU, zlib, the C++ runtime): what it writes is fixed by those. So the outputs are kept under a
# key of the program's code and of every library the loader gives it, and a later build whose
# program is the same (another checkout, another build folder, a relink that changed nothing)
# copies them instead of running the program again, which takes minutes and gigabytes for the
# largest languages. A relink that changed nothing leaves the outputs untouched, so nothing built
# from them is built again.
#
# cmake -DPROGRAM=<binary> -DMEMBERS_DIR=<dir> -DOUTPUTS=<a;b> -DCACHE_DIR=<dir or empty>
#       -P RunGrammarProgram.cmake
# CACHE_DIR empty runs the program without a cache. Several builds may share one cache folder:
# every read and change of it is made under its lock, entries are stored whole, and a build
# that needs a program another build is running waits for that one's members.
cmake_minimum_required(VERSION 3.21)

foreach(required PROGRAM MEMBERS_DIR OUTPUTS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunGrammarProgram: ${required} is not set")
  endif()
endforeach()

# At most this many entries stay in the cache; the least recently used go first.
set(kept_entries 48)
# How long a build waits for another to finish with the cache (a copy or store of a few
# megabytes) before it runs the program without the cache.
set(lock_seconds 600)
# How long a build waits for another that runs the same program before it runs it too.
set(run_wait_seconds 3600)

get_filename_component(program_name ${PROGRAM} NAME)
# The key of the outputs now in MEMBERS_DIR, written once they are all in place.
set(stamp ${MEMBERS_DIR}/${program_name}.key)

# The program's code without its debugging sections (which name the folders it was built in,
# and change nothing it does), or the whole file for a program that is not an object file.
# Always binutils' objcopy, whatever the build's own tools: another tool lays out the stripped
# file otherwise, and the key of the same program would differ between builds.
function(program_code_hash out)
  set(stripped ${MEMBERS_DIR}/${program_name}.code)
  execute_process(COMMAND objcopy --strip-debug --remove-section=.note.gnu.build-id ${PROGRAM} ${stripped}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    file(SHA256 ${PROGRAM} hash)
  else()
    file(SHA256 ${stripped} hash)
  endif()
  file(REMOVE ${stripped})
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

# Every shared library the loader resolves for the program, by the hash of its file: an upgrade
# of OpenFst or ICU is another program.
function(library_hashes out)
  execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE listing RESULT_VARIABLE failed ERROR_QUIET)
  set(hashes "")
  if(NOT failed)
    string(REGEX MATCHALL "(=> )?/[^ \n]+ \\(0x" paths "${listing}")
    foreach(line ${paths})
      string(REGEX REPLACE "^(=> )?(/[^ ]+) \\(0x$" "\\2" path "${line}")
      file(REAL_PATH ${path} resolved)
      file(SHA256 ${resolved} hash)
      get_filename_component(name ${path} NAME)
      string(APPEND hashes "${name}=${hash}\n")
    endforeach()
  endif()
  set(${out} "${hashes}" PARENT_SCOPE)
endfunction()

program_code_hash(code)
library_hashes(libraries)
# The key holds the outputs' names, not their folder, so that two builds share an entry.
set(names "")
foreach(output ${OUTPUTS})
  get_filename_component(name ${output} NAME)
  list(APPEND names ${name})
endforeach()
string(SHA256 key "${code}\n${libraries}${names}")

set(current TRUE)
if(EXISTS ${stamp})
  file(READ ${stamp} stamped)
  if(NOT stamped STREQUAL key)
    set(current FALSE)
  endif()
else()
  set(current FALSE)
endif()
foreach(output ${OUTPUTS})
  if(NOT EXISTS ${output})
    set(current FALSE)
  endif()
endforeach()
if(current)
  message(STATUS "Grammar members of ${program_name} are current")
  return()
endif()
file(REMOVE ${stamp})

function(run_program)
  execute_process(COMMAND ${PROGRAM} ${MEMBERS_DIR} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The grammar program ${PROGRAM} ${MEMBERS_DIR} failed: ${status}")
  endif()
  file(WRITE ${stamp} "${key}")
endfunction()

if(NOT CACHE_DIR)
  run_program()
  return()
endif()

# writable(<file> <ok>): whether this build may write <file> (made when missing). file(LOCK) and
# file(TOUCH) stop the build on a file they cannot open for writing, whatever RESULT_VARIABLE
# says, so a cache on a read-only mount or made by another user is found out first.
function(writable file ok)
  execute_process(COMMAND ${CMAKE_COMMAND} -E touch ${file} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    set(${ok} FALSE PARENT_SCOPE)
  else()
    set(${ok} TRUE PARENT_SCOPE)
  endif()
endfunction()

# lock_cache(<got>): takes the cache's lock; <got> false when the folder cannot be written or
# another build holds it for too long, and the build goes on as without a cache.
macro(lock_cache got)
  set(${got} FALSE)
  set(cache_refusal "it cannot be written")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${CACHE_DIR} RESULT_VARIABLE made
                  OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND test -w ${CACHE_DIR} RESULT_VARIABLE folder_refused OUTPUT_QUIET ERROR_QUIET)
  if(made EQUAL 0 AND folder_refused EQUAL 0)
    writable(${CACHE_DIR}/.lock lock_writable)
    if(lock_writable)
      file(LOCK ${CACHE_DIR}/.lock GUARD PROCESS TIMEOUT ${lock_seconds} RESULT_VARIABLE lock_failed)
      if(lock_failed)
        set(cache_refusal "another build holds its lock")
      else()
        set(${got} TRUE)
      endif()
    endif()
  endif()
endmacro()

set(entry ${CACHE_DIR}/${key})

# take_from_cache(<taken> <usable>): copies the entry's members into place when it is complete.
# <usable> false when the cache cannot be locked, and cache_refusal then says why.
function(take_from_cache taken usable)
  set(${taken} FALSE PARENT_SCOPE)
  lock_cache(locked)
  set(${usable} ${locked} PARENT_SCOPE)
  set(cache_refusal "${cache_refusal}" PARENT_SCOPE)
  if(NOT locked)
    return()
  endif()
  foreach(name ${names})
    if(NOT EXISTS ${entry}/${name})
      file(LOCK ${CACHE_DIR}/.lock RELEASE)
      return()
    endif()
  endforeach()
  # Marked as used first, so that a trim of a build after this one keeps it (an entry another
  # user stored stays unmarked); copied beside the outputs, then put in place together, so that a
  # failed copy leaves every output as it was.
  writable(${entry}/used marked)
  foreach(output ${OUTPUTS})
    get_filename_component(name ${output} NAME)
    file(COPY_FILE ${entry}/${name} ${output}.part RESULT copy_failed)
    if(copy_failed)
      file(LOCK ${CACHE_DIR}/.lock RELEASE)
      message(WARNING "The grammar cache entry ${entry} could not be read: ${copy_failed}")
      foreach(part ${OUTPUTS})
        file(REMOVE ${part}.part)
      endforeach()
      return()
    endif()
  endforeach()
  file(LOCK ${CACHE_DIR}/.lock RELEASE)
  foreach(output ${OUTPUTS})
    file(RENAME ${output}.part ${output})
  endforeach()
  file(WRITE ${stamp} "${key}")
  message(STATUS "Grammar members of ${program_name} taken from ${entry}")
  set(${taken} TRUE PARENT_SCOPE)
endfunction()

take_from_cache(taken usable)
if(taken)
  return()
endif()
if(NOT usable)
  message(NOTICE "The grammar cache ${CACHE_DIR} cannot be used (${cache_refusal}); ${program_name} runs without it")
  run_program()
  return()
endif()
# A build that runs the same program holds its running lock: this one waits for it and takes
# what it stored, rather than running the program (minutes and gigabytes) a second time. A
# running lock another user left is no one's to wait on.
set(running ${CACHE_DIR}/.running-${key})
writable(${running} running_writable)
set(running_failed TRUE)
if(running_writable)
  file(LOCK ${running} GUARD PROCESS TIMEOUT ${run_wait_seconds} RESULT_VARIABLE running_failed)
endif()
if(NOT running_failed)
  take_from_cache(taken usable)
  if(taken)
    file(REMOVE ${running})
    return()
  endif()
endif()

run_program()

lock_cache(locked)
if(NOT locked)
  message(NOTICE "The grammar cache ${CACHE_DIR} cannot be used (${cache_refusal}); nothing stored")
  return()
endif()
# The running lock files of entries now stored are no one's to wait on (a killed build's among
# them).
file(GLOB running_files ${CACHE_DIR}/.running-*)
foreach(lock_file ${running_files})
  string(REGEX REPLACE "^.*/\\.running-" "" running_key ${lock_file})
  if(EXISTS ${CACHE_DIR}/${running_key} AND NOT lock_file STREQUAL running)
    file(REMOVE ${lock_file})
  endif()
endforeach()
# A staging folder is only ever filled under the lock: one found now is a killed build's.
file(GLOB stale LIST_DIRECTORIES true ${CACHE_DIR}/.staging-*)
if(stale)
  file(REMOVE_RECURSE ${stale})
endif()
# Stored whole or not at all: the entry is filled under a name of its own and renamed into place,
# so a build killed half way leaves no partial entry. An entry another build stored meanwhile is
# kept.
if(NOT EXISTS ${entry})
  set(staging ${CACHE_DIR}/.staging-${key})
  file(MAKE_DIRECTORY ${staging})
  set(stored TRUE)
  foreach(output ${OUTPUTS})
    get_filename_component(name ${output} NAME)
    file(COPY_FILE ${output} ${staging}/${name} RESULT copy_failed)
    if(copy_failed)
      set(stored FALSE)
      message(WARNING "The grammar cache could not store ${name}: ${copy_failed}")
      break()
    endif()
  endforeach()
  if(stored)
    file(TOUCH ${staging}/used)
    file(RENAME ${staging} ${entry})
  else()
    file(REMOVE_RECURSE ${staging})
  endif()
endif()

file(GLOB entries LIST_DIRECTORIES true ${CACHE_DIR}/*)
list(FILTER entries EXCLUDE REGEX "/\\.[^/]*$")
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
file(LOCK ${CACHE_DIR}/.lock RELEASE)
if(NOT running_failed)
  file(LOCK ${running} RELEASE)
  file(REMOVE ${running})
endif()
