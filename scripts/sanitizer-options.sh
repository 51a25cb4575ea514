# Sourced by scripts/test (before its test stage), scripts/test-tsan and scripts/test-repeat: the sanitizers'
# options for running the test areas, each taken from the environment when it is set there.
#
# Stack-use-after-return stays checked, in a fake stack of 64 KiB a size class rather than 1 MiB: the runtime sweeps
# the whole fake stack after every thrown exception, and the script tests' Lua errors are exceptions, so at the
# default the script sweeps spent about four fifths of their time there (scriptmodule: 91 CPU-seconds against
# 19). Only frames deeper than that fake stack go unchecked for a use after return.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:max_uar_stack_size_log=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}"
