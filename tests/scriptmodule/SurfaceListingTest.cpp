// The module's script surface against the listing kept in data/surface.txt. A class, member, function or
// constant that appears, disappears or changes access shows as a difference.

#include "ModuleState.h"

#include "kit/ScriptSurface.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

TEST(SurfaceListing, MatchesTheKeptListing) {
    ModuleState state;
    // The test helpers are globals of their own, not the module's.
    ASSERT_EQ(state.Run("advance_clock, new_object_list, new_bool_slot, finish_slots, slot_value, update_property ="
                        " nil"),
              "");
    ASSERT_EQ(state.Run("new_slot, slot_target, end_firing, key_down, delete_waiting_assets = nil"),
              "");
    testkit::ExpectModuleListing(state.L(), "Node", testkit::BareGlobalNames(),
                                 std::string(PARVEL_TEST_DATA) + "/surface.txt", false);
}

}  // namespace
}  // namespace scriptmodule
