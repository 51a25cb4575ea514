-- The change-notifying collections.
local expect = require "expect"

local function watch(collection)
    local log = {}
    collection.ItemsAdded:connect(function(index, count) log[#log + 1] = "added " .. index .. " " .. count end)
    collection.ItemsRemoved:connect(function(index, count) log[#log + 1] = "removed " .. index .. " " .. count end)
    return log
end

return {
    {"VectorNotifyintEvents", function()
        local c = VectorNotifyint()
        local log = watch(c)
        c:push_back(5)
        c:insert(0, 7)
        c:remove(1)
        c:pop_back()
        expect.eq(table.concat(log, ","), "added 0 1,added 0 1,removed 1 1,removed 0 1")
        expect.eq(c:GetCount(), 0)
    end},
    {"OutOfRangeChangesNothing", function()
        local c = VectorNotifystring()
        local log = watch(c)
        c:pop_back()
        c:remove(0)
        c:remove(-1)
        c:insert(1, "x")
        c:insert(-1, "x")
        c:push_back("a")
        c:remove(-1)
        expect.eq(c:GetItem(1), nil)
        expect.eq(c:GetItem(-1), nil)
        expect.eq(table.concat(log, ","), "added 0 1")
        expect.eq(c:GetCount(), 1)
    end},
    {"GetItemIsAPointerHandle", function()
        local ints, texts, values = VectorNotifyint(), VectorNotifystring(), VectorNotifyLuaObject()
        ints:push_back(1) texts:push_back("t") values:push_back({})
        expect.eq(swig_type(ints:GetItem(0)), "int *")
        expect.eq(swig_type(texts:GetItem(0)), "string *")
        expect.eq(swig_type(values:GetItem(0)), "LuaObjectRef *")
    end},
    {"ItemHandlesOutliveGrowthAndTheirCollectionHandle", function()
        local c = VectorNotifyLuaObject()
        c:push_back({}) c:push_back(nil)
        local item = c:GetItem(0)
        c = nil
        collectgarbage()
        expect.eq(swig_type(item), "LuaObjectRef *")
    end},
}
