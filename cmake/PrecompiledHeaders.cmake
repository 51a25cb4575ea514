# Precompiled headers for clean builds (PARVEL_PCH, used by the test scripts): most of a clean build's time goes
# into parsing the same standard, Boost, foundation, engine and GoogleTest headers in every source. Each of our
# targets with enough C++ sources precompiles the headers it can reach once; a target with few sources would
# spend more on its header than it saves. Sources must still include what they use: the developer builds, which
# precompile nothing, keep them honest. A precompiled header counts as a system header, so the compiler keeps
# quiet about warnings in our headers it contains: parvel_pch_header_check compiles each of them alone, with
# our warnings.

set(PARVEL_PCH_MIN_SOURCES 4)

set(PARVEL_PCH_STANDARD
  <algorithm> <array> <atomic> <cstdint> <cstring> <functional> <map> <memory> <mutex> <optional> <set>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  <boost/intrusive_ptr.hpp> <boost/shared_ptr.hpp>)
set(PARVEL_PCH_FOUNDATION <tarnwell/event.h> <Bstrlib/BString.h>)
set(PARVEL_PCH_ENGINE <ondrel/Movie.h> <ondrel/Node.h>)
set(PARVEL_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h>)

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

function(parvel_precompile target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  list(LENGTH sources count)
  if(count LESS PARVEL_PCH_MIN_SOURCES)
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
  foreach(header ${PARVEL_PCH_FOUNDATION} ${PARVEL_PCH_ENGINE})
    string(REGEX REPLACE "[<>]" "" name "${header}")
    string(MAKE_C_IDENTIFIER "${name}" stem)
    set(source "${CMAKE_BINARY_DIR}/pch_header_check/${stem}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include ${header}\n")
    list(APPEND sources "${source}")
  endforeach()
  add_library(parvel_pch_header_check OBJECT ${sources})
  target_link_libraries(parvel_pch_header_check PRIVATE ondrel)
  parvel_warnings(parvel_pch_header_check)
endfunction()
