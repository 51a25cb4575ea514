// TolvaneStatus reaches the machine status's members through its script base only when "machine_status_svc"
// was opened before "tolvane_svc".

#include "tolvanescript/TolvaneScriptState.h"

#include "kit/ScriptSurface.h"

#include <gtest/gtest.h>

namespace {

// Without "machine_status_svc" opened first, the base class is unknown to the state. The modules opened in a
// process form one ring (and the first module to declare a type keeps its record), so this runs in a process
// of its own.
class TolvaneAloneTest : public tolvanescript::TolvaneScriptState {};

TEST_F(TolvaneAloneTest, MachineStatusMembersNeedTheMachineStatusModuleFirst) {
    ASSERT_EQ(testkit::ModuleDeclaringClass(L(), "MachineStatus"), nullptr) << "no module declared it yet";
    EXPECT_EQ(Run(R"(
        require 'tolvane_svc'
        local s = TolvaneStatus()
        assert(s.WifiOn == nil, "no machine status member")
        assert(s.ClockType ~= nil)
    )"),
              "");
}

}  // namespace
