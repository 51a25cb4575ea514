# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Reproducible arithmetic: 16.16 curves and float conversions must give the same
# results on every machine, so no fast-math anywhere.
add_compile_options(-fno-fast-math -fno-strict-aliasing)

set(PARVEL_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual)
if(PARVEL_WARNINGS_AS_ERRORS)
  list(APPEND PARVEL_WARNING_FLAGS -Werror)
endif()

if(PARVEL_SANITIZE AND PARVEL_TSAN)
  message(FATAL_ERROR "PARVEL_SANITIZE and PARVEL_TSAN cannot be combined")
endif()
if(PARVEL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(PARVEL_FUZZ AND NOT (PARVEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
  message(FATAL_ERROR "PARVEL_FUZZ needs clang (CC=clang-19 CXX=clang++-19) and PARVEL_SANITIZE")
endif()
if(PARVEL_FUZZ)
  # Coverage hooks in every library, so the fuzz targets linked into this build see what they reach; test
  # programs run with the sanitizer runtime's empty hooks.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(PARVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# clang 19 reports libstdc++'s own use of a function it deprecates in every source that sorts stably; the header
# read first quiets that one use and nothing else.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_CURRENT_LIST_DIR}/QuietTemporaryBuffer.h>")
endif()

# The sanitizer builds link over a hundred large test programs; lld links them several times faster than the
# default linker. Release builds with other compilers keep their default. Asked of the compiler rather than looked
# up on the path: clang 19 finds its own lld (lld-19 installs ld.lld-19 and no ld.lld), and a path's ld.lld may
# belong to another clang.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld PARVEL_CLANG_LINKS_WITH_LLD)
  if(PARVEL_CLANG_LINKS_WITH_LLD)
    add_link_options(-fuse-ld=lld)
    # The sanitizers' metadata gives a sanitized program about two million pointers that the loader relocates at
    # every start (the shell alone 1.44 million, 34 MB of relocation entries); the tests start thousands of such
    # processes. Packed relative relocations (glibc 2.36 reads them) shrink those entries to a bitmap of a few
    # hundred kilobytes, read and applied faster.
    check_linker_flag(CXX "-fuse-ld=lld;-Wl,-z,pack-relative-relocs" PARVEL_LLD_PACKS_RELATIVE_RELOCATIONS)
    if(PARVEL_LLD_PACKS_RELATIVE_RELOCATIONS)
      add_link_options(-Wl,-z,pack-relative-relocs)
    endif()
  endif()
endif()

# Leaves libFuzzer's coverage hooks out of the targets of the calling folder and below: only the libraries the
# fuzz targets reach need them, and they cost a clean sanitizer build about a seventh of each test source's
# compile time.
function(parvel_without_fuzzer_hooks)
  get_directory_property(options COMPILE_OPTIONS)
  list(REMOVE_ITEM options -fsanitize=fuzzer-no-link)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()

# Applies the project's warning flags to a target of our own (never to dependencies).
function(parvel_warnings target)
  target_compile_options(${target} PRIVATE ${PARVEL_WARNING_FLAGS})
endfunction()

# Sets `result` to every target defined in `directory` and the folders below it.
function(parvel_targets_below result directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(child ${children})
    parvel_targets_below(below ${child})
    list(APPEND targets ${below})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()
