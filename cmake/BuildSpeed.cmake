# What keeps a cold build short on a small machine: a faster linker, line tables instead of full
# debug information where nobody steps through the code, the heavy library headers parsed once per
# layer (precompiled headers), and the files of a target compiled in batches (unity builds).

# Batches and precompiled headers hide a file that misses an include or clashes with a
# neighbour's name: a build with both off (the fuzz pass) compiles every file on its own.
option(TARVI_UNITY "Compile the files of each layer and test program in batches" ON)
set(TARVI_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch")
option(TARVI_PCH "Precompile the library headers each layer uses most" ON)

# full: -g, for stepping through in a debugger. lines: -g1, file and line in crash, sanitizer
# and profiler stacks, at a fraction of the compile and link time (CI and scripts/test).
set(TARVI_DEBUG_INFO full CACHE STRING "Debug information: full (-g) or lines (-g1)")
set_property(CACHE TARVI_DEBUG_INFO PROPERTY STRINGS full lines)
if(TARVI_DEBUG_INFO STREQUAL "lines")
  foreach(language C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2"
      CMAKE_${language}_FLAGS_RELWITHDEBINFO "${CMAKE_${language}_FLAGS_RELWITHDEBINFO}")
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2"
      CMAKE_${language}_FLAGS_DEBUG "${CMAKE_${language}_FLAGS_DEBUG}")
  endforeach()
elseif(NOT TARVI_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TARVI_DEBUG_INFO is full or lines, not '${TARVI_DEBUG_INFO}'")
endif()

# mold, else lld: either links the test programs several times faster than GNU ld.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX "-fuse-ld=${linker}" TARVI_LINKER_${linker})
  if(TARVI_LINKER_${linker})
    add_link_options("-fuse-ld=${linker}")
    break()
  endif()
endforeach()

# A precompiled header is found in the shared compiler cache only when ccache may ignore the
# __DATE__ and __TIME__ it could hold and the macros defined before it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher "${CMAKE_COMMAND}" -E env CCACHE_SLOPPINESS=pch_defines,time_macros "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
endif()

# The standard headers the layers lean on; each layer adds the libraries of its own.
set(tarvi_standard_headers
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstring> <filesystem> <functional>
  <limits> <map> <memory> <mutex> <optional> <set> <stop_token> <string> <string_view>
  <unordered_map> <utility> <vector>)

# Compiles the target's sources in batches, and with the given headers precompiled or with the
# precompiled headers of another target (REUSE_FROM other), whose compile flags must be the same.
function(tarvi_build_fast target)
  if(TARVI_UNITY)
    tarvi_unity_batches(${target})
    # GCC takes every file of a batch for a header and warns of each of its types that uses the
    # file's anonymous namespace; -Wsubobject-linkage stays on in the builds of single files.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(TARVI_PCH AND ARGN)
    target_precompile_headers(${target} ${ARGN})
  endif()
endfunction()

# CMake's own unity files include each source by its absolute path, which would make every
# clone at another path miss the shared compiler cache: these include them from the repository
# root instead. Batches never cross a folder, so that a file added to one folder leaves the
# batches of every other folder as they were. A file with compile definitions of its own, or
# marked SKIP_UNITY_BUILD_INCLUSION, is compiled alone.
function(tarvi_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/.*\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_BINARY_DIR}/")
  set(batched "")
  foreach(source ${sources})
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    get_source_file_property(alone "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(NOT definitions AND NOT alone)
      list(APPEND batched "${source}")
    endif()
  endforeach()
  list(SORT batched)
  set(batch 0)
  set(content "")
  set(in_batch 0)
  set(folder "")
  foreach(source ${batched} "")
    get_filename_component(source_folder "${source}" DIRECTORY)
    if(in_batch EQUAL TARVI_UNITY_BATCH_SIZE OR (in_batch GREATER 0 AND NOT source_folder STREQUAL folder))
      set(unity "${CMAKE_BINARY_DIR}/unity/${target}_${batch}.cpp")
      file(CONFIGURE OUTPUT "${unity}" CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE "${unity}")
      math(EXPR batch "${batch} + 1")
      set(content "")
      set(in_batch 0)
    endif()
    if(source)
      file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
      string(APPEND content "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      set(folder "${source_folder}")
    endif()
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
