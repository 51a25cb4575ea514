# Sourced by the scripts that build a test tree (sanitizers, valgrind, fuzzing): `test_cmake ARGUMENTS...`
# configures it with clang 19, whose sanitizer runtime (libclang-rt-19-dev) the instrumented code must match.
# Debian 12's default clang 14 has a leak checker whose tracer crashes at exit in some test orders
# (docs/build.md). The compiler is named on the command line, not through CC and CXX, so a tree configured
# before with another compiler is configured afresh instead of keeping the one in its cache.
test_cmake() {
  cmake -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 "$@"
}
