#include "kit/ChildSpawn.h"

#include <signal.h>

#include <algorithm>
#include <mutex>

namespace testkit {

int SpawnChild(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions, char* const argv[],
               char* const envp[], const std::vector<int>& ignored, bool searchPath) {
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        if (std::find(ignored.begin(), ignored.end(), signal) == ignored.end()) sigaddset(&defaults, signal);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // A child can only inherit an ignored signal: this process ignores it for the moment of the spawn. One spawn
    // at a time, so no other spawn sees the borrowed disposition.
    static std::mutex spawning;
    const std::lock_guard<std::mutex> lock(spawning);
    std::vector<struct sigaction> kept(ignored.size());
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t index = 0; index < ignored.size(); ++index) ::sigaction(ignored[index], &ignore, &kept[index]);
    const int result = searchPath ? ::posix_spawnp(pid, path, actions, &attributes, argv, envp)
                                  : ::posix_spawn(pid, path, actions, &attributes, argv, envp);
    for (std::size_t index = 0; index < ignored.size(); ++index) ::sigaction(ignored[index], &kept[index], nullptr);
    posix_spawnattr_destroy(&attributes);
    return result;
}

}  // namespace testkit
