-- List views in a movie (globals list, sequence, other, movie and step; see ListsMovie.h). Each case runs in
-- a fresh movie.
local expect = require "expect"
local listkit = require "listkit"

local ints = listkit.ints

local rows = listkit.rows

local function vector(v)
    return v and string.format("%g,%g,%g", v.x, v.y, v.z) or "nil"
end

-- The header entries of the sequential generator's run, as "h" and "-" marks.
local function marks(g)
    local out = {}
    for i = 0, g:GetRealizedItemCount() - 1 do
        out[#out + 1] = g:IsRealizedItemAHeader(i) and "h" or "-"
    end
    return table.concat(out)
end

return {
    {"TheViewsAndTheirItemComponent", function()
        expect.eq(swig_type(list), "ondrel::ListView *")
        expect.eq(swig_type(sequence), "ondrel::SequentialListView *")
        expect.eq(list:HasComponent(), true)
        expect.eq(list.ComponentLibraryName, "home")
        expect.eq(sequence:GetComponentLibraryID(), 3)
        expect.eq(bare:HasComponent(), false)
        expect.eq(bare:GetComponentLibraryName(), "", "no component")
        expect.eq(bare.ComponentLibraryID, -1, "no component")
        expect.eq(list:GetIndexAtPoint(10, -10), -1, "no layout")
        expect.eq(list:HasGenerator(), false)
        expect.eq(list:GetGenerator(), nil)
        expect.eq(list:GetLayout(), nil)
        expect.raises("Attempt to set immutable variable: ComponentLibraryID", function() list.ComponentLibraryID = 1 end)
    end},
    {"GetIndexAtMousePointWithoutACamera", function()
        -- No update has reached the view yet, so it knows no camera.
        expect.eq(list:GetIndexAtMousePoint(10, 10), -1)
    end},
    {"TheViewportAttribute", function()
        expect.eq(vector(sequence.Viewport.value), "240,320,0")
        local property = Vector3Property(Vector3(200, 300, 0))
        sequence.Viewport = property
        property.value = Vector3(1, 1, 1)
        expect.eq(vector(sequence.Viewport.value), "200,300,0", "assigning copies the value")
        expect.eq(swig_equals(sequence.Viewport, sequence.Viewport), true, "the view's own property")
    end},
    {"GeneratorAndLayoutAreRecordedTypedAndOwnedByTheView", function()
        local g = LUASequentialGeneratorint(ints(5))
        local layout = rows()
        sequence:SetGenerator(g)
        sequence:SetLayout(layout)
        expect.eq(sequence:HasGenerator(), true)
        expect.eq(sequence:HasLayout(), true)
        expect.eq(swig_type(sequence:GetGenerator()), "ondrel::LUASequentialGenerator< int > *")
        expect.eq(swig_equals(sequence:GetGenerator(), g), true)
        expect.eq(swig_type(sequence:GetLayout()), "ondrel::SequentialLayout *")
        expect.eq(g:IsInitialized(), true)
        expect.eq(layout:IsInitialized(), true)
        g, layout = nil, nil
        collectgarbage()
        local kept = sequence:GetGenerator()
        expect.eq(kept:GetCount(), 5, "collecting the making handle deleted nothing")
        expect.eq(sequence:GetLayout():IsInitialized(), true)
    end},
    {"ReplacedCompanionsAreDeletedAndTheirHandlesRaise", function()
        local first, firstLayout = LibraryGeneratorint(ints(5), movie, "home", 3), TileLayout()
        firstLayout:SetItemSize(240, 60, 0)
        list:SetGenerator(first)
        list:SetLayout(firstLayout)
        step(2)
        local destroyed = 0
        first.ItemDestroyed:connect(function(item) destroyed = destroyed + 1 end)
        local created = 0
        first.ItemCreated:connect(function(data, item) created = created + 1 end)
        expect.eq(first:GetItem(0) ~= nil, true, "items are realized")
        local live = 0
        for i = 0, 4 do live = live + (first:GetItem(i) and 1 or 0) end
        list:SetGenerator(LibraryGeneratorint(ints(2), movie, "home", 3))
        expect.eq(destroyed, live, "the first generator's items are destroyed with it")
        expect.raises("Invalid argument 1 (the object no longer exists)", first.GetCount, first)
        list:SetLayout(TileLayout())
        expect.raises("Invalid argument 1 (the object no longer exists)", firstLayout.IsInitialized, firstLayout)
        list:SetGenerator(nil)
        expect.eq(list:HasGenerator(), false)
        expect.eq(list:GetGenerator(), nil)
        list:SetLayout(nil)
        expect.eq(list:GetLayout(), nil)
    end},
    {"ACompanionOfAnotherViewIsRefused", function()
        local g, layout = LibraryGeneratorint(ints(3), movie, "home", 3), TileLayout()
        list:SetGenerator(g)
        list:SetLayout(layout)
        expect.raises("Invalid argument 2", other.SetGenerator, other, g)
        expect.raises("Invalid argument 2", other.SetLayout, other, layout)
        expect.eq(other:HasGenerator(), false)
        expect.eq(other:HasLayout(), false)
        expect.raises("Invalid argument 2", sequence.SetLayout, sequence, TileLayout())
        -- A refused owned handle still owns its layout: collecting it deletes it.
        local mine = TileLayout()
        list:SetLayout(mine)
        expect.raises("Invalid argument 2", other.SetLayout, other, mine)
        expect.eq(mine:IsInitialized(), true)
    end},
    {"AllowScrollToEndReachesTheCurrentLayoutOnly", function()
        local g, first = LUASequentialGeneratorint(ints(5)), rows()
        sequence:SetLayout(first)
        sequence:SetGenerator(g)
        sequence.AllowScrollToEnd = true
        expect.eq(first:GetAllowScrollToEnd(), true)
        local second = rows()
        sequence:SetLayout(second)
        expect.eq(second:GetAllowScrollToEnd(), false, "SetLayout does not pass the view's flag")
        sequence:SetGenerator(LUASequentialGeneratorint(ints(2)))
        expect.eq(second:GetAllowScrollToEnd(), true, "SetGenerator does")
        sequence:SetAllowScrollToEnd(false)
        expect.eq(second.GetAllowScrollToEnd(second), false)
        expect.eq(sequence:GetAllowScrollToEnd(), false)
    end},
    {"NoCreateNodeHandlerMakesNoItems", function()
        local g = LUASequentialGeneratorint(ints(5))
        local created = 0
        g.ItemCreated:connect(function() created = created + 1 end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(3)
        expect.eq(created, 0)
        expect.eq(g:GetItem(0), nil)
    end},
    {"CreateNodeIsAskedForEveryVisibleEntry", function()
        local g = LUASequentialGeneratorint(ints(8))
        local asked = {}
        g.ExtendInternalCreateNode:connect(function(data, item, handled) asked[#asked + 1] = data end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(1)
        -- 320 / 60: six entries meet the viewport. An entry that got no item is asked again later.
        expect.eq(table.concat(asked, ",", 1, 6), "10,20,30,40,50,60")
        expect.eq(g:GetDataByRealizedIndex(0), 10)
        expect.eq(g:GetDataByRealizedIndex(99), nil)
    end},
    {"AReplyingCreateNodeHandlerIsAskedOncePerVisibleEntry", function()
        local g = LUASequentialGeneratorint(ints(8))
        local asked, created = {}, {}
        g.ExtendInternalCreateNode:connect(function(data, node, handled)
            asked[#asked + 1] = data
            local item = g:CreateComponentFromLibrary(movie, "home", 3)
            item.Tag = "item " .. data
            node.value = item
            handled.value = true
        end)
        g.ItemCreated:connect(function(data, item) created[#created + 1] = data .. "=" .. item.Tag end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(3)
        collectgarbage()
        step(1)
        -- 320 / 60: six entries meet the viewport, each asked once; the collected handles left the items to
        -- the generator, which deletes them with itself.
        expect.eq(table.concat(asked, ","), "10,20,30,40,50,60")
        expect.eq(table.concat(created, ","),
                  "10=item 10,20=item 20,30=item 30,40=item 40,50=item 50,60=item 60")
        expect.eq(g:GetItem(5).Tag, "item 60")
    end},
    {"AnItemRepliedWithoutTheHandledFlagStaysWithItsHandle", function()
        -- Made by the generator or by the constructor, an item stored without the handled flag is not taken:
        -- its handle deletes it when collected, and an item the generator took is deleted once, by the
        -- generator (the sanitizers see a leak or a second deletion otherwise).
        for _, make in ipairs({"library", "constructor"}) do
            local g = LUASequentialGeneratorint(ints(3))
            local kept = {}
            g.ExtendInternalCreateNode:connect(function(data, node, handled)
                local item = make == "library" and g:CreateComponentFromLibrary(movie, "home", 3) or ComponentListItem()
                node.value = item
                if data == 20 then
                    kept[#kept + 1] = item
                else
                    handled.value = true
                end
            end)
            sequence:SetGenerator(g)
            sequence:SetLayout(rows())
            step(2)
            collectgarbage()
            step(1)
            expect.eq(g:GetItem(0) ~= nil, true, make)
            expect.eq(g:GetItem(1), nil, make .. ": the unhandled entry has no item")
            expect.eq(kept[1]:GetParent(), nil, make .. ": the unhandled item stands nowhere")
            kept = nil
            collectgarbage()
            sequence:SetGenerator(nil)
            collectgarbage()
        end
    end},
    {"PathLayoutRepliesPlaceTheItems", function()
        -- Each path hook replies through its holder; only replies with the handled flag count (the scale's
        -- does not: the items keep the default scale).
        local g, layout = LibraryGeneratorint(ints(3), movie, "home", 3), PathLayout()
        layout:SetItemSize(240, 60, 0)
        layout.UsePositionPath, layout.UseOpacityPath, layout.UseScalePath = true, true, true
        layout.PositionSmoothFactor, layout.OpacitySmoothFactor, layout.ScaleSmoothFactor = 0, 0, 0
        local asked = {}
        layout.ExtendGetPositionAtPoint:connect(function(index, position, point, value, handled)
            asked[index] = true
            value.value = Vector3F(index * 10, 5, 0)
            handled.value = true
        end)
        layout.ExtendGetOpacityAtPoint:connect(function(index, position, point, value, handled)
            value.value = 50
            handled:set(true)
        end)
        layout.ExtendGetScaleAtPoint:connect(function(index, position, point, value, handled)
            value.value = Vector3F(2, 2, 1)
        end)
        list:SetGenerator(g)
        list:SetLayout(layout)
        step(2)
        for index = 0, 2 do
            local item = g:GetItem(index)
            expect.eq(asked[index], true, "asked for item " .. index)
            expect.eq(vector(item.Position.value), string.format("%d,5,0", index * 10), "item " .. index)
            expect.eq(item.Opacity.value, 50, "item " .. index)
            expect.eq(vector(item.Scale.value), "1,1,1", "item " .. index)
        end
    end},
    {"ANodeHandlerThatRaisesAfterReplyingGivesNoItem", function()
        -- A handler that raises counts as not replying: what it wrote before is not taken.
        local g = LUASequentialGeneratorint(ints(3))
        local created = 0
        g.ExtendInternalCreateNode:connect(function(data, node, handled)
            node.value = g:CreateComponentFromLibrary(movie, "home", 3)
            handled.value = true
            error("after replying")
        end)
        g.ItemCreated:connect(function() created = created + 1 end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(2)
        collectgarbage()
        step(1)
        expect.eq(g:GetItem(0), nil, "no entry has an item")
        expect.eq(created, 0)
    end},
    {"ASizeHandlerThatRaisesAfterReplyingLeavesTheLayoutsSize", function()
        local g = LUASequentialGeneratorint(ints(3))
        g.ExtendInternalCreateNode:connect(function(data, node, handled)
            node.value = g:CreateComponentFromLibrary(movie, "home", 3)
            handled.value = true
        end)
        g.ExtendInternalGetItemSize:connect(function(viewport, itemSize, headerSize, index, size, handled)
            size.value = Vector3F(40, 60, 0)
            handled.value = true
            error("after replying")
        end)
        local layout = SequentialLayout()
        layout:SetItemSize(0, 100, 0)
        sequence:SetGenerator(g)
        sequence:SetLayout(layout)
        step(2)
        expect.eq(vector(g:GetItem(1).Position.value), "0,-100,0", "item 1 below an item of the layout's size")
    end},
    {"APathHandlerThatRaisesAfterReplyingLeavesTheRepliesBeforeIt", function()
        -- On `list` the only handler raises: the tile position holds. On `other` a handler replies +5 first;
        -- the one after it writes +10 and raises: the +5 holds.
        local function raising(index, position, point, value, handled)
            value.value = Vector3F(position.x + 10, position.y, 0)
            handled.value = true
            error("after replying")
        end
        local function replying(index, position, point, value, handled)
            value.value = Vector3F(position.x + 5, position.y, 0)
            handled.value = true
        end
        for _, case in ipairs({{list, {raising}, 0}, {other, {replying, raising}, 5}}) do
            local view, handlers, x = case[1], case[2], case[3]
            local g, layout = LibraryGeneratorint(ints(3), movie, "home", 3), PathLayout()
            layout:SetItemSize(240, 60, 0)
            layout.UsePositionPath = true
            layout.PositionSmoothFactor = 0
            for _, handler in ipairs(handlers) do layout.ExtendGetPositionAtPoint:connect(handler) end
            view:SetGenerator(g)
            view:SetLayout(layout)
            step(2)
            expect.eq(g:GetItem(0).Position.value.x, x, #handlers .. " handlers")
        end
    end},
    {"SizeHooksSeeTheEffectiveSizes", function()
        local g = LUASequentialGeneratorint(ints(2))
        local seen = {}
        g.ExtendInternalGetItemSize:connect(function(viewport, itemSize, headerSize, index, size, handled)
            seen[#seen + 1] = vector(viewport) .. " " .. vector(itemSize) .. " " .. vector(headerSize) .. " " .. index
        end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(2)
        expect.eq(seen[1], "240,320,0 240,60,0 240,20,0 0")
        expect.eq(seen[2], "240,320,0 240,60,0 240,20,0 1")
        expect.eq(#seen, 2, "each entry asks once while it stays realized")
    end},
    {"GroupFunctionAnswers", function()
        -- Header marks of the run for each answer of the group function: true or a number other than 0 starts
        -- a group, and a header stands before item 0 whenever headers are in use.
        local cases = {
            {"true", function() return true end, "h-h-h-h-"},
            {"1", function() return 1 end, "h-h-h-h-"},
            {"0", function() return 0 end, "h-----"},
            {"nil", function() end, "h-----"},
            {"no handler", nil, "------"},
        }
        for _, case in ipairs(cases) do
            local name, answer, expected = case[1], case[2], case[3]
            local g = SequentialLibraryGeneratorint(ints(6), movie, "home", 3)
            g:SetHeaderComponent(movie, "home", 3)
            local seen = {}
            if answer then
                g.GroupFunction:connect(function(data, previous)
                    seen[#seen + 1] = data .. "/" .. previous
                    return answer()
                end)
            end
            sequence:SetGenerator(g)
            sequence:SetLayout(rows())
            step(2)
            expect.eq(marks(g):sub(1, #expected), expected, name)
            if answer then
                expect.eq(seen[1], "20/10", name .. ": (data, previous data)")
            end
        end
    end},
    {"HeadersNeedTheHandledFlagOfExtendCanCreateHeaders", function()
        for _, handled in ipairs({false, true}) do
            local g = LUASequentialGeneratorint(ints(6))
            local headers = {}
            g.ExtendCanCreateHeaders:connect(function(flag)
                if handled then flag.value = true end
                return true
            end)
            g.GroupFunction:connect(function() return 1 end)
            g.ExtendInternalCreateHeader:connect(function(data, header, flag) headers[#headers + 1] = data end)
            sequence:SetGenerator(g)
            sequence:SetLayout(rows())
            step(1)
            expect.eq(headers[1], handled and 10 or nil, handled and "item 0 has a header" or "no headers")
        end
    end},
    {"ShowSelectorWithAndWithoutTheHandledFlag", function()
        for _, takeOver in ipairs({false, true}) do
            local g, layout = LibraryGeneratorint(ints(5), movie, "home", 3), TileLayout()
            layout:SetItemSize(240, 60, 0)
            local shown = 0
            layout.ExtendShowSelector:connect(function(node, handled)
                shown = shown + 1
                if takeOver then handled.value = true end
            end)
            layout.ExtendHideSelector:connect(function(node, handled)
                if takeOver then handled.value = true end
            end)
            list:SetGenerator(g)
            list:SetLayout(layout)
            local selector = Node()
            swig_disown(selector)
            layout.SelectionNode = selector
            selector._visible = false
            step(1)
            g:SelectIndex(1)
            expect.eq(shown, 1)
            expect.eq(selector:GetVisible(), not takeOver, takeOver and "the script shows it" or "the layout shows it")
        end
    end},
    {"ItemsFromTheLibraryBelongToTheirHandleUntilTaken", function()
        local g = LUASequentialGeneratorint(ints(3))
        expect.eq(g:CreateComponentFromLibrary(movie, "home", 3), nil, "no view yet")
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        sequence.Duration = 7
        local item = g:CreateComponentFromLibrary(movie, "home", 3)
        expect.eq(swig_type(item), "ondrel::ComponentListItem *")
        expect.eq(item.Duration, 7, "the view's Duration")
        -- Attached by the script, the item belongs to the tree: collecting its handle leaves it to the group,
        -- which deletes it with itself (a second deletion would show under the sanitizers).
        local holder = Group()
        holder:Attach(item)
        item = nil
        collectgarbage()
        holder = nil
        collectgarbage()
        -- An item nobody took goes with its handle (the sanitizers see a leak otherwise).
        g:CreateComponentFromLibrary(movie, "home", 3)
        collectgarbage()
    end},
    {"AHostedSelectionNodeIsNoLongerTheScripts", function()
        local g, layout = LibraryGeneratorint(ints(5), movie, "home", 3), TileLayout()
        layout:SetItemSize(240, 60, 0)
        -- On a layout without a view the node stays its handle's: collecting the handle deletes it (the
        -- sanitizers see a leak otherwise).
        TileLayout().SelectionNode = Node()
        collectgarbage()
        list:SetGenerator(g)
        list:SetLayout(layout)
        local selector = Node()
        selector.Tag = "selector"
        layout:SetSelectionNode(selector)
        -- Taken out of the view while the layout still shows it, the node outlives its owned handle.
        list:Detach(selector)
        selector = nil
        collectgarbage()
        g:SelectIndex(2)
        step(1)
        expect.eq(layout.SelectionNode.Tag, "selector")
        expect.eq(layout.SelectionNode:GetVisible(), true)
        -- Hosted again, the view deletes it with itself.
        layout.SelectionNode = layout.SelectionNode
    end},
    {"AViewCannotBeItsOwnLayoutsSelectionNode", function()
        local layout = TileLayout()
        list:SetGenerator(LibraryGeneratorint(ints(3), movie, "home", 3))
        list:SetLayout(layout)
        layout.SelectionNode = list
        expect.eq(layout.SelectionNode, nil)
        expect.eq(layout:IsInitialized(), true, "the view stays where it is, its layout bound")
        step(1)
    end},
    {"ChangesFromInsideAGeneratorsOwnEventsWait", function()
        -- A sequential generator given a new collection from its own ItemCreated.
        local g = SequentialLibraryGeneratorint(ints(9), movie, "home", 3)
        local replaced = false
        g.ItemCreated:connect(function(data, item)
            if not replaced then
                replaced = true
                g.Collection = ints(2)
            end
        end)
        sequence:SetLayout(rows())
        sequence:SetGenerator(g)
        step(3)
        expect.eq(g:GetCount(), 2)
        local counts = {}
        for i = 1, 5 do step(1) counts[#counts + 1] = g:GetRealizedItemCount() end
        expect.eq(table.concat(counts, ","), "2,2,2,2,2")

        -- An item generator reset, and then replaced by its view, from its own ItemCreated.
        local first = LibraryGeneratorint(ints(9), movie, "home", 3)
        local second = LibraryGeneratorint(ints(4), movie, "home", 3)
        local layout = TileLayout()
        layout:SetItemSize(240, 60, 0)
        local done = false
        first.ItemCreated:connect(function(data, item)
            if not done then
                done = true
                first:Reset()
                first:SetCollectionSwig(ints(1))
                list:SetGenerator(second)
            end
        end)
        list:SetLayout(layout)
        list:SetGenerator(first)
        step(3)
        expect.eq(swig_equals(list:GetGenerator(), second), true)
        expect.raises("Invalid argument 1 (the object no longer exists)", first.GetCount, first)
        expect.eq(second:GetItem(3) ~= nil, true, "the new generator's items are made")
    end},
}
