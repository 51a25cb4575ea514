// Every member of the dialog classes called on live dialog objects, on other objects, on nil and on handles of
// requests that have been cleaned up, with awkward values in each position: each call returns or raises a text
// error (the sanitizers watch memory while the calls show, exit and hand requests over in any order).

#include "DialogScriptFixture.h"

namespace shellscript {
namespace {

using DialogSweepScriptTest = DialogScriptFixture;

const char* const kDialogSweep = R"lua(
local values = {false, true, 0, -1, 2.5, 1e300, -1e300, 0/0, "x", "", {}, print, URL("Confirm.dialog"), dialogs}
local function objects()
    local custom = dialogs:GetDialog(URL("Confirm.dialog"))
    local simple = dialogs:GetDialog(URL("Menus\\Options.dialog"))
    local root = dialogs:GetDialogTree(simple:GetDialog())
    return {DialogManager = dialogs, DialogRequest = custom, DialogResult = custom.Result,
            Dialog = custom:GetDialog(), DialogItem = root, DialogItemCollection = root:GetChildren()}
end
local failures = {}
local function sweep(set)
    for class, object in pairs(set) do
        -- A class's member tables are built on the first member access of one of its handles.
        pcall(function() return object.anything end)
        local metatable = getmetatable(object)
        for _, kind in ipairs({".fn", ".get", ".set"}) do
            for name, member in pairs(metatable[kind]) do
                for _, self in ipairs({object, false, dialogs, set.DialogItem, 5}) do
                    for count = 0, 3 do
                        for _, value in ipairs(values) do
                            local arguments = {}
                            for i = 1, count do arguments[i] = value end
                            local ok, failure = pcall(member, self or nil, unpack(arguments, 1, count))
                            if not ok and type(failure) ~= "string" then
                                failures[#failures + 1] = class .. kind .. "." .. name
                            end
                        end
                    end
                end
            end
        end
    end
end
-- The first pass's objects are kept: later passes sweep them again once their requests have been cleaned up.
kept = kept or objects()
sweep(objects())
sweep(kept)
return table.concat(failures, " ")
)lua";

TEST_F(DialogSweepScriptTest, EveryMemberReturnsOrRaisesATextError) {
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(testkit::Eval(state, kDialogSweep), "") << "pass " << pass;
        Settle();
    }
}

}  // namespace
}  // namespace shellscript
