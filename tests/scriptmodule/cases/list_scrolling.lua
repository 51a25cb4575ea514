-- A page-like script that drags and flings a long grouped list (globals as in listviews.lua).
local expect = require "expect"

return {
    {"ADraggedAndFlungGroupedListStaysBoundedAndRests", function()
        local entries = VectorNotifyint()
        for i = 0, 9999 do entries:push_back(i) end
        local g = SequentialLibraryGeneratorint(entries, movie, "home", 3)
        g:SetHeaderComponent(movie, "home", 3)
        g.GroupFunction:connect(function(data, previous)
            return math.floor(data / 10) ~= math.floor(previous / 10)
        end)
        g.RecycleItems = true
        local layout = SequentialLayout()
        layout:SetItemSize(0, 40, 0)
        layout:SetHeaderSize(0, 20, 0)
        sequence:SetLayout(layout)
        sequence:SetGenerator(g)
        step(2)
        local most = 0
        local function frames(n)
            for _ = 1, n do
                step(1)
                most = math.max(most, g:GetRealizedItemCount())
            end
        end
        -- Drags: a finger moving up by 30 a frame, then a fling.
        for _ = 1, 20 do
            sequence:ApplyScrollDelta(Vector3F(0, 30, 0))
            frames(1)
        end
        sequence:ApplyMomentum(Vector3F(0, 80, 0))
        frames(200)
        expect.eq(sequence:IsScrolling(), false, "the list rests")
        -- The window (about a dozen entries of 40 and 20) and the entries that wait for the clean-up.
        expect.eq(most <= 48, true, "realized entries stay bounded, at most " .. most)
        local function first() return g:RealizedIndexToCollectionIndex(0) end
        local head = first()
        expect.eq(head > 20, true, "the list moved, to entry " .. head)
        frames(40)
        expect.eq(first(), head, "at rest the list stays")
        expect.eq(g:GetRealizedItemCount() <= 14, true, "after the idle clean-up, the window: " .. g:GetRealizedItemCount())
    end},
}
