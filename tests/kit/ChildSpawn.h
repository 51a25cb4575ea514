#pragma once
// posix_spawn for the processes the tests start, with signal dispositions the test chooses rather than those the
// runner inherited: a suite started under nohup, or as a script's background job, ignores SIGINT and SIGHUP, and a
// child would inherit that. The child starts with no signal blocked and SIGTERM, SIGINT, SIGHUP and SIGPIPE at
// their default action, but for the signals named in `ignored`, which it starts with ignored.

#include <spawn.h>
#include <sys/types.h>

#include <vector>

namespace testkit {

// As posix_spawn (posix_spawnp when `searchPath`): 0, or the error number.
int SpawnChild(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions, char* const argv[],
               char* const envp[], const std::vector<int>& ignored = {}, bool searchPath = false);

}  // namespace testkit
