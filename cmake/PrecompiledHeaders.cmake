# Precompiled headers for clean builds (PARVEL_PCH, used by the test scripts): most of a clean build's time goes
# into parsing the same standard, Boost, foundation, engine and GoogleTest headers in every source. In a unity build
# a target's batch is one translation unit, however many sources it holds, and a header precompiled for one unit
# is parsed once as it would be without it, then written and read back (a test area's batch: about 7 CPU-seconds
# for the header, the batch as long with it as without). So the test programs, the service libraries and the
# fuzz targets, one or two units each, share one precompiled header a kind (parvel_pch_host, below); any other
# target of ours that compiles enough units precompiles the headers it can reach for itself. Sources must still
# include what they use: the developer builds, which precompile nothing, keep them honest. A precompiled header
# counts as a system header, so the compiler keeps quiet about warnings in our headers it contains:
# parvel_pch_header_check compiles each of them alone, with our warnings.

set(PARVEL_PCH_MIN_UNITS 4)

set(PARVEL_PCH_STANDARD
  <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional> <set>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  <boost/intrusive_ptr.hpp> <boost/shared_ptr.hpp>)
set(PARVEL_PCH_FOUNDATION <tarnwell/event.h> <Bstrlib/BString.h>)
set(PARVEL_PCH_ENGINE <ondrel/Movie.h> <ondrel/Node.h>)
set(PARVEL_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)
set(PARVEL_PCH_SERVICES <Parvel/script/Conventions.h> <Parvel/script/RecordListClasses.h> <Parvel/Application.h>)

# Whether `target` links `wanted`, directly or through the libraries it links.
function(parvel_links result target wanted)
  set(${result} FALSE PARENT_SCOPE)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    string(REGEX REPLACE "^\\$<LINK_LIBRARY:[A-Z_]+,(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL wanted)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${current} ${property})
      if(linked)
        list(APPEND pending ${linked})
      endif()
    endforeach()
  endwhile()
endfunction()

# The translation units `target` compiles: its C++ sources, or in a unity build its batches and the sources
# kept out of them.
function(parvel_translation_units result target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources count)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT unity)
    set(${result} ${count} PARENT_SCOPE)
    return()
  endif()
  set(alone 0)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      math(EXPR alone "${alone} + 1")
    endif()
  endforeach()
  math(EXPR batched "${count} - ${alone}")
  get_target_property(batch_size ${target} UNITY_BUILD_BATCH_SIZE)
  if(batched EQUAL 0)
    set(batches 0)
  elseif(NOT batch_size OR batch_size EQUAL 0)
    set(batches 1)
  else()
    math(EXPR batches "(${batched} + ${batch_size} - 1) / ${batch_size}")
  endif()
  math(EXPR units "${alone} + ${batches}")
  set(${result} ${units} PARENT_SCOPE)
endfunction()

function(parvel_precompile target)
  get_target_property(type ${target} TYPE)
  get_target_property(shared ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" OR shared)
    return()
  endif()
  parvel_translation_units(units ${target})
  if(units LESS PARVEL_PCH_MIN_UNITS)
    return()
  endif()
  set(headers ${PARVEL_PCH_STANDARD})
  parvel_links(foundation ${target} foundation)
  parvel_links(engine ${target} ondrel)
  if(foundation OR engine OR target STREQUAL "foundation")
    list(APPEND headers ${PARVEL_PCH_FOUNDATION})
  endif()
  if(engine OR target STREQUAL "ondrel")
    list(APPEND headers ${PARVEL_PCH_ENGINE})
  endif()
  parvel_links(gtest ${target} GTest::gtest)
  if(gtest)
    list(APPEND headers ${PARVEL_PCH_TESTS})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Applies parvel_precompile to every target defined in `directory` and below.
function(parvel_precompile_all directory)
  parvel_targets_below(targets ${directory})
  foreach(target ${targets})
    parvel_precompile(${target})
  endforeach()
endfunction()

# Compiles each of our precompiled headers in a source of its own, without precompiled headers, so that their
# warnings still count.
function(parvel_pch_header_check)
  set(sources "")
  foreach(header ${PARVEL_PCH_FOUNDATION} ${PARVEL_PCH_ENGINE} ${PARVEL_PCH_SERVICES})
    string(REGEX REPLACE "[<>]" "" name "${header}")
    string(MAKE_C_IDENTIFIER "${name}" stem)
    set(source "${CMAKE_BINARY_DIR}/pch_header_check/${stem}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include ${header}\n")
    list(APPEND sources "${source}")
  endforeach()
  add_library(parvel_pch_header_check OBJECT ${sources})
  target_link_libraries(parvel_pch_header_check PRIVATE parvelshell)
  parvel_warnings(parvel_pch_header_check)
endfunction()

# Targets that compile one or two translation units with the same options share one precompiled header rather
# than each parsing the same headers for itself: the test programs (about a quarter of a test area's compile time),
# the service libraries that reach the engine and the fuzz targets. parvel_pch_host(name EXECUTABLE|LIBRARY
# [LINKS libraries...] [INCLUDES_OF libraries...] [HEADERS headers...]) defines the object library that
# precompiles the standard, foundation and engine headers and HEADERS besides, called in the sharing targets'
# folder so that the folder's options are its own; a target shares it with target_precompile_headers(REUSE_FROM
# name). The compiler refuses a precompiled header built with other options or macros than the source it is read
# into: the host links the engine and LINKS, the libraries the sharing targets' options come from, and compiles as
# their sources do (position independent as an executable's or a library's). INCLUDES_OF names libraries whose
# include folders it takes without linking them (one that itself links some of the sharing targets). A sharing
# target that links less than the host sees more declarations than it includes; the developer builds, which
# precompile nothing, keep its includes honest.
function(parvel_pch_host name kind)
  cmake_parse_arguments(HOST "" "" "LINKS;INCLUDES_OF;HEADERS" ${ARGN})
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Compiles nothing but the precompiled header.\n")
  add_library(${name} OBJECT "${source}")
  if(kind STREQUAL "EXECUTABLE")
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  elseif(NOT kind STREQUAL "LIBRARY")
    message(FATAL_ERROR "parvel_pch_host ${name}: EXECUTABLE or LIBRARY, not ${kind}")
  endif()
  target_link_libraries(${name} PRIVATE ondrel ${HOST_LINKS})
  foreach(library ${HOST_INCLUDES_OF})
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  parvel_warnings(${name})
  target_precompile_headers(${name} PRIVATE
    ${PARVEL_PCH_STANDARD} ${PARVEL_PCH_FOUNDATION} ${PARVEL_PCH_ENGINE} ${HOST_HEADERS})
endfunction()
