#pragma once
// A program started with a standard descriptor closed (`2>&-`, as some launchers and service managers start
// programs) would give that number to the first file or socket it opens, and its output would go into that file.

namespace platform {

// Opens each of standard input, output and error that is closed on /dev/null (where /dev/null cannot be opened:
// on the root folder, which every read and write refuses). Call first thing in main, before anything opens a
// descriptor and before a second thread starts.
void OpenClosedStandardDescriptors();

}  // namespace platform
