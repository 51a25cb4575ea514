#pragma once
// Starting an outside ticker program through the launch stand-in: the application is the program's path, the
// command line is given; nothing waits for it and a failure to start is not reported.

#include "Bstrlib/BString.h"

namespace Orvo::Services::RSSReader {

void StartTickerProgram(const Bstrlib::BString& application, const char16_t* commandLine);

}  // namespace Orvo::Services::RSSReader
