#pragma once
// For stories that bind something for the life of the process that runs them (a plug-in library, a script
// module's type records): the story runs in a process of its own, so it holds whatever ran before it in this
// process, shuffled or repeated.

#include <functional>

namespace testkit {

// Runs `story` in the test program started afresh for the current test alone (GoogleTest's "threadsafe"
// death-test style) and fails the test when the story failed there. The failure's message holds each of the
// story's failures (file, line and message), on any of its threads.
void InFreshProcess(const std::function<void()>& story);

}  // namespace testkit
