# Sourced by scripts/test after scripts/test-compiler.sh: stops the run at once, with one line saying why, when a
# sanitizer report of the test builds' compiler would name no function and no line. Its runtime (ASan, UBSan and
# TSan alike) runs Debian's llvm-symbolizer of its own version, shipped in llvm-N (scripts/install-deps); without
# it every report is a list of bare addresses. A deliberate heap overflow, built as the test builds are, shows it
# in a second.
symbolizer_folder=$(mktemp -d)
symbolizer_version=${TEST_CXX_COMPILER##*-}
printf '%s\n' 'int ReadPastTheEnd(const int* block) { return block[4]; }' \
  'int main() { int* block = new int[4](); const int value = ReadPastTheEnd(block); delete[] block; return value; }' \
  >"$symbolizer_folder/overflow.cpp"
symbolizer_problem=""
if ! "$TEST_CXX_COMPILER" -gline-tables-only -fsanitize=address -o "$symbolizer_folder/overflow" \
     "$symbolizer_folder/overflow.cpp" 2>/dev/null; then
  symbolizer_problem="$TEST_CXX_COMPILER cannot build a program with AddressSanitizer (scripts/install-deps)"
elif ! ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=0:detect_leaks=0" \
       "$symbolizer_folder/overflow" 2>&1 | grep -q ' in ReadPastTheEnd(.*overflow\.cpp:1:'; then
  symbolizer_problem="sanitizer reports would name no function or line: $TEST_CXX_COMPILER's runtime finds no\
 llvm-symbolizer-$symbolizer_version (package llvm-$symbolizer_version; scripts/install-deps installs it)"
fi
rm -rf "$symbolizer_folder"
if [ -n "$symbolizer_problem" ]; then
  echo "$symbolizer_problem" >&2
  exit 1
fi
