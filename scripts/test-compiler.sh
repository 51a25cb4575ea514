# Sourced by the scripts that build a test tree (sanitizers, valgrind, fuzzing): `test_cmake -S SOURCE -B BUILD
# ARGUMENTS...` configures it with clang 19, whose sanitizer runtime (libclang-rt-19-dev) the instrumented code
# must match. Debian 12's default clang 14 has a leak checker whose tracer crashes at exit in some test orders
# (docs/build.md). The compiler is named on the command line, not through CC and CXX. A tree configured before
# with another compiler is configured from nothing: CMake itself would drop its cache on the change and then
# configure with none of the options given here (no sanitizer, no unity batches, another build type).
TEST_CXX_COMPILER=clang++-19

test_cmake() {
  test_build=""
  test_previous=""
  for test_argument in "$@"; do
    [ "$test_previous" = "-B" ] && test_build=$test_argument
    test_previous=$test_argument
  done
  if [ -n "$test_build" ] && [ -f "$test_build/CMakeCache.txt" ] &&
     ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=.*/$TEST_CXX_COMPILER\$" "$test_build/CMakeCache.txt"; then
    rm -rf "$test_build/CMakeCache.txt" "$test_build/CMakeFiles"
  fi
  cmake -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER="$TEST_CXX_COMPILER" "$@"
}
