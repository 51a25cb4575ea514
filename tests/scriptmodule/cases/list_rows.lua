-- Filling a realized row from a script (globals list, sequence, movie and step; see ListsMovie.h). The item an
-- item event hands over is an `IListItem`, which has no way to its component clip; the view's own `Nodes` hold
-- the same items as the `ComponentListItem`s they are, whose clip holds the row's texts. Component 4 ("LabelRow")
-- holds one text, "label".
local expect = require "expect"
local listkit = require "listkit"

local function texts(...)
    local c = VectorNotifystring()
    for _, text in ipairs({...}) do c:push_back(text) end
    return c
end

local ints = listkit.ints

local function tiles(height)
    local layout = TileLayout()
    layout:SetItemSize(240, height, 0)
    return layout
end

local rows = listkit.rows

-- The view's child that is the item at `index` of the generator (a list index, or a realized index for a
-- sequential generator).
local function rowAt(view, g, index)
    local indexOf = g.GetRealizedIndexForItem or g.GetIndexForItem
    local nodes = view.Nodes
    for i = 0, nodes:size() - 1 do
        local node = nodes[i]
        if indexOf(g, node) == index then return node end
    end
    return nil
end

-- The row's text named "label".
local function label(row)
    local nodes = row:GetComponentClip().Nodes
    for i = 0, nodes:size() - 1 do
        if nodes[i].InstanceName == "label" then return nodes[i] end
    end
    return nil
end

return {
    {"TheItemOfAnItemEventIsAnIListItemWithoutItsClip", function()
        local g = LibraryGeneratorstring(texts("alpha"), movie, "home", 4)
        local given
        g.ItemCreated:connect(function(data, item) given = item end)
        list:SetGenerator(g)
        list:SetLayout(tiles(60))
        step(1)
        expect.eq(swig_type(given), "ondrel::IListItem *")
        expect.eq(given.GetComponentClip, nil)
        expect.raises("Invalid argument 1", Component().GetComponentClip, given)
        local row = rowAt(list, g, 0)
        expect.eq(swig_type(row), "ondrel::ComponentListItem *")
        expect.eq(swig_type(row:GetComponentClip()), "ondrel::ComponentClip *")
        expect.eq(swig_type(label(row)), "ondrel::GLESText *")
    end},
    {"AnItemCreatedHandlerFillsItsRowsText", function()
        local g = LibraryGeneratorstring(texts("alpha", "beta", "gamma"), movie, "home", 4)
        g.ItemCreated:connect(function(data, item)
            local index = g:GetIndexForItem(item)
            label(rowAt(list, g, index)).String = data
        end)
        list:SetGenerator(g)
        list:SetLayout(tiles(60))
        step(2)
        for index, text in ipairs({"alpha", "beta", "gamma"}) do
            local row = rowAt(list, g, index - 1)
            expect.eq(label(row).String, text)
            expect.eq(swig_equals(g:GetChildNodeFromObject(label(row)), g:GetItem(index - 1)), true,
                      "the text lies inside the item")
        end
    end},
    {"ARecycledRowIsFilledAgainWithItsNewEntry", function()
        -- Rows of 160 in a view of 320: two or three at a time. Jumping far away reuses the pooled items, and
        -- each reuse fires ItemCreated with the new entry.
        local entries = {}
        for i = 1, 40 do entries[i] = "entry " .. i end
        local g = LibraryGeneratorstring(texts(unpack(entries)), movie, "home", 4)
        g.RecycleItems = true
        g.ForceImmediateCleanup = true
        local made, reused = 0, 0
        g.ItemCreated:connect(function(data, item)
            made = made + 1
            if item.Tag then reused = reused + 1 end
            item.Tag = true
            label(rowAt(list, g, g:GetIndexForItem(item))).String = data
        end)
        list:SetGenerator(g)
        local layout = tiles(160)
        list:SetLayout(layout)
        step(2)
        local first = made
        layout:JumpToIndex(30)
        step(2)
        expect.eq(made > first, true, "the jump realized new entries")
        expect.eq(reused > 0, true, "the jump reused pooled items")
        local nodes, shown = list.Nodes, {}
        for i = 0, nodes:size() - 1 do
            local index = g:GetIndexForItem(nodes[i])
            expect.eq(label(nodes[i]).String, entries[index + 1])
            shown[index] = true
        end
        expect.eq(shown[30], true, "the entry jumped to is shown")
        expect.eq(shown[0], nil, "the first entries are gone")
    end},
    {"ASequentialListFillsItsRowsAndHeaders", function()
        -- Entries 10 to 120 grouped by their fifties, a header (also component 4) before each group.
        local g = SequentialLibraryGeneratorint(ints(12), movie, "home", 4)
        g:SetHeaderComponent(movie, "home", 4)
        g.GroupFunction:connect(function(data, previous) return math.floor(data / 50) ~= math.floor(previous / 50) end)
        g.ItemCreated:connect(function(data, item)
            label(rowAt(sequence, g, g:GetRealizedIndexForItem(item))).String = "entry " .. data
        end)
        g.HeaderCreated:connect(function(data, header)
            label(rowAt(sequence, g, g:GetRealizedIndexForItem(header))).String = "from " .. data
        end)
        sequence:SetGenerator(g)
        sequence:SetLayout(rows())
        step(2)
        local shown = {}
        for index = 0, g:GetRealizedItemCount() - 1 do
            shown[#shown + 1] = label(rowAt(sequence, g, index)).String
        end
        expect.eq(table.concat(shown, ",", 1, 7), "from 10,entry 10,entry 20,entry 30,entry 40,from 50,entry 50")
    end},
}
