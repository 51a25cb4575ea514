-- The generators that scripts make, outside any list view.
local expect = require "expect"
local listkit = require "listkit"

local ints = listkit.ints

return {
    {"CleanupSettingsAndTheirDefaults", function()
        for _, g in ipairs({LUASequentialGeneratorint(ints(2)), LibraryGeneratorint(ints(2), nil, "", -1)}) do
            expect.eq(g.ForceImmediateCleanup, false)
            expect.eq(g.MaximumItemsPendingCleanup, 10)
            expect.eq(g.CleanupIdleDelay, 1000)
            g.MaximumItemsPendingCleanup = 3
            g:SetCleanupIdleDelay(250)
            expect.eq(g:GetMaximumItemsPendingCleanup(), 3)
            expect.eq(g.CleanupIdleDelay, 250)
        end
    end},
    {"GetDataIsAPointerIntoTheCollectionOrNil", function()
        local numbers = LibraryGeneratorint(ints(5), nil, "", -1)
        local texts = VectorNotifystring()
        texts:push_back("a")
        local named = LibraryGeneratorstring(texts, nil, "", -1)
        expect.eq(swig_type(numbers:GetData(0)), "int *")
        expect.eq(swig_type(named:GetData(0)), "string *")
        expect.eq(numbers:GetData(5), nil, "past the end")
        expect.eq(numbers:GetData(-1), nil, "negative")
        expect.eq(named:GetData(1), nil)
        expect.eq(numbers:GetDataForItem(Node()), nil, "a node of no item")
        expect.eq(numbers:GetDataForItem(nil), nil)
        local sequential = LUASequentialGeneratorint(ints(5))
        expect.eq(sequential:GetDataByRealizedIndex(0), nil, "nothing realized without a view")
        expect.eq(sequential:GetRealizedItemCount(), 0)
        expect.eq(sequential:RealizedIndexToCollectionIndex(0), -1)
        expect.eq(sequential:GetItem(-1), nil)
    end},
    {"CollectionHandlesAreCounted", function()
        local c = ints(5)
        local g = LUASequentialGeneratorint(c)
        c = nil
        local a, b = g.Collection, g:GetCollectionSwig()
        expect.eq(swig_type(a), "ICollection< int > *")
        expect.eq(swig_equals(a, b), true)
        g = nil
        collectgarbage()
        expect.eq(a:GetCount(), 5, "the collection outlives its generator")
        a = nil
        collectgarbage()
        expect.eq(b:GetCount(), 5)
        local item = LibraryGeneratorint(ints(2), nil, "", -1)
        item.Collection = nil
        expect.eq(item.Collection, nil)
        expect.eq(item:GetCount(), 0)
        item:SetCollectionSwig(b)
        expect.eq(item:GetCount(), 5)
        expect.raises("Invalid argument 2", item.SetCollectionSwig, item, VectorNotifystring())
    end},
    {"SelectIndexFiresOnChangesOnly", function()
        local g = LibraryGeneratorint(ints(5), nil, "", -1)
        local log = {}
        g.SelectedIndexChanged:connect(function(old, new) log[#log + 1] = old .. ">" .. new end)
        g:SelectIndex(2)
        g:SelectIndex(2)
        g.SelectedIndex = 7
        g:SelectIndex(-1)
        expect.eq(table.concat(log, " "), "-1>2 2>-1")
        expect.eq(g.SelectedIndex, -1)
    end},
    {"SetHeaderComponentNeedsFourArguments", function()
        local numbers = SequentialLibraryGeneratorint(ints(2), nil, "", -1)
        local values = SequentialLibraryGeneratorLuaObject(VectorNotifyLuaObject(), nil, "", -1)
        numbers:SetHeaderComponent(nil, "lib", 3)
        numbers:SetHeaderComponent(nil, "lib", "Header")
        expect.raises("No matching function for overloaded 'SequentialLibraryGeneratorint_SetHeaderComponent'",
                      numbers.SetHeaderComponent, numbers, nil, "lib")
        expect.raises("No matching function for overloaded 'SequentialLibraryGeneratorLuaObject_SetHeaderComponent'",
                      values.SetHeaderComponent, values, nil, "lib", 3, 4)
    end},
    {"EventsAreReadOnlyMembers", function()
        local g = LUASequentialGeneratorint(ints(1))
        for _, name in ipairs({"ItemCreated", "ItemDestroyed", "HeaderCreated", "HeaderDestroyed", "GroupFunction",
                               "ExtendCanCreateHeaders", "ExtendInternalCreateHeader", "ExtendInternalCreateNode",
                               "ExtendInternalGetHeaderSize", "ExtendInternalGetItemSize"}) do
            expect.eq(swig_type(g[name]), "tarnwell::detail::ILuaEvent *", name)
            expect.raises("Attempt to set immutable variable: " .. name, function() g[name] = 1 end)
        end
        local item = LibraryGeneratorstring(VectorNotifystring(), nil, "", -1)
        for _, name in ipairs({"SelectedIndexChanged", "ItemCreated", "ItemDestroyed", "HeadItemCreated",
                               "HeadItemDestroyed", "TailItemCreated", "TailItemDestroyed"}) do
            expect.eq(swig_equals(item[name], item["Get" .. name](item)), true, name)
        end
    end},
    {"CreateComponentFromLibraryNeedsAView", function()
        local g = LUASequentialGeneratorint(ints(1))
        expect.eq(g:CreateComponentFromLibrary(nil, "lib", 3), nil)
    end},
}
