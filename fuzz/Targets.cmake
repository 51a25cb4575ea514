# The libFuzzer targets, shared by the fuzz build of its own (fuzz/CMakeLists.txt) and the main build with
# PARVEL_FUZZ on. Expects PARVEL_ROOT, the libraries and PARVEL_SERVICE_LIBRARIES to be defined.

# The builder writes the document readers' generated seeds.
add_executable(document_seeds ${PARVEL_ROOT}/fuzz/document_seeds.cpp ${PARVEL_ROOT}/tests/kit/DocumentBuilder.cpp)
target_include_directories(document_seeds PRIVATE ${PARVEL_ROOT}/tests)
target_link_libraries(document_seeds PRIVATE platform foundation)

if(PARVEL_PCH)
  # One source a target: they share one precompiled header (cmake/PrecompiledHeaders.cmake).
  parvel_pch_host(parvel_fuzz_pch EXECUTABLE INCLUDES_OF parvelshell HEADERS ${PARVEL_PCH_SERVICES})
endif()
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${PARVEL_ROOT}/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(target ${source} NAME_WE)
  add_executable(${target} ${source})
  target_include_directories(${target} PRIVATE ${PARVEL_ROOT}/tests)
  target_link_libraries(${target} PRIVATE ondrel parvelshell ${PARVEL_SERVICE_LIBRARIES})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  if(PARVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM parvel_fuzz_pch)
  endif()
endforeach()
