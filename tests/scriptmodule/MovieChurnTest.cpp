// Script-made objects churned through a loaded movie: created, attached, disowned, dropped and detached
// inside events, then the movie destroyed with handles of every kind still held. Passing means no use after
// free and no leak under AddressSanitizer and LeakSanitizer, and the tree holding what the script left in it.

#include "MovieHarness.h"

#include <gtest/gtest.h>

namespace scriptmodule {
namespace {

// In each round `i % 7` picks the class and `i % 4` the fate. The two share no factor, so 28
// objects meet every pairing once. Five classes can be attached, each in two ways, which with
// `held` makes 11 a round and 33 in all. The constants added in the last checks are the fixture's
// own objects: Picture and Label in Panel, the groups Panel and Face, one text and one sound. The
// six texts detached from Camera never enter these counts.
const char* const kChurn = R"lua(
local expect = require "expect"
owned, borrowed = {}, {}
-- A group takes nodes only: the clips and plain assets stay outside (and are the script's).
local classes = {"Group", "Node", "GLESText", "GLESSprite2D", "MovieClip", "Sound", "Asset"}
local attached = {}
for round = 1, 3 do
    for i = 1, 28 do
        local class = classes[i % #classes + 1]
        local object = _G[class]()
        local way = i % 4
        if way == 0 and Panel:Attach(object) then
            swig_disown(object)                            -- the tree owns it
            attached[class] = (attached[class] or 0) + 1
        elseif way == 1 and Panel:Attach(object) then     -- attached, its owned handle dropped
            attached[class] = (attached[class] or 0) + 1
        elseif way == 2 then
            owned[#owned + 1] = object                     -- kept by the script, outside the tree
        end                                                -- otherwise dropped at once
    end
    -- Attached and still owned when the movie goes: the tree deletes it before the state closes.
    local held = GLESText()
    Panel:Attach(held)
    owned[#owned + 1] = held
    attached.GLESText = attached.GLESText + 1
    -- Detach, inside an event, the children whose owned handles the script still holds, then drop those.
    local leaving = {}
    for i = 1, 6 do
        local text = GLESText()
        Camera:Attach(text)
        leaving[#leaving + 1] = text
    end
    local detached = 0
    Camera.onUpdate:connect(function()
        for _, text in ipairs(leaving) do
            if Camera:Detach(text) then detached = detached + 1 end
        end
        leaving = {}
    end)
    test.step(2)
    expect.eq(detached, 6)
    leaving = nil
    test.gc()
end
for i = 0, Panel.Nodes:size() - 1 do borrowed[#borrowed + 1] = Panel.Nodes[i] end
borrowed[#borrowed + 1] = Panel.Position
borrowed[#borrowed + 1] = Panel.onUpdate
borrowed[#borrowed + 1] = Selection
borrowed[#borrowed + 1] = Language_Create("\\Movies\\Home\\extra.xml")
Locale:Link(borrowed[#borrowed])
Selection:Focus(Picture)
test.gc()
local total = 0
for _, count in pairs(attached) do total = total + count end
expect.eq(total, 33)
expect.eq(Panel.Nodes:size(), 2 + total)
expect.eq(test.live("Group"), 2 + attached.Group)
expect.eq(test.live("GLESText"), 1 + attached.GLESText)
expect.eq(test.live("Sound"), 1 + attached.Sound)
)lua";

TEST(MovieChurn, ScriptObjectsLeaveNothingBehind) {
    MovieHarness harness;
    EXPECT_EQ(harness.Run(kChurn, "churn"), "");
    // The globals `owned` and `borrowed` are still filled here, so the movie goes while scripts
    // hold objects inside and outside the tree, as well as a property, an event, the selection and
    // a linked language.
    harness.DestroyMovie();
    // The scene's script state went with the movie, so Run answers without executing the chunk.
    EXPECT_EQ(harness.Run("return 1"), "closed");
}

}  // namespace
}  // namespace scriptmodule
