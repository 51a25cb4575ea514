#pragma once
// A log manager with a recording sink for the input helpers' channels, and a hidden window for the driver.

#include "kit/ShellFixture.h"

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "platform/NavigationDriver.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shellinput {

class InputFixture : public testing::Test {
protected:
    void SetUp() override {
        manager.AddSink(&log, 0, Bstrlib::BString());
        platform::navigation_simulation::Reset();
    }
    void TearDown() override { manager.RemoveSink(&log); }

    Log::ScopedLogPtr Channel(const char16_t* name) { return Log::ScopedLogPtr(new Log::Logger(manager, Bstrlib::BString(name))); }

    Log::LogManager manager;
    testkit::RecordingLogSink log;
};

}  // namespace shellinput
