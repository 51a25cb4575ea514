// Every member of the list classes (layouts, generators, list views) called with awkward arguments on
// objects inside list views of a movie, on script-made ones, and on handles of generators and layouts that a
// view replaced and deleted: each call returns or raises a text error, and the movie goes on updating (the
// sanitizers watch memory).

#include "ListsMovie.h"

#include "kit/ScriptSweep.h"

#include "tarnwell/swig/Runtime.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

// Matches a part anywhere in the name, with case, so interfaces, bases and typed variants all
// count: SequentialLibraryGeneratorint is taken for "Generator", while VectorNotifyint is left
// out.
bool IsListClass(const std::string& name) {
    for (const char* part : {"Layout", "Generator", "ListView"}) {
        if (name.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Expects a list of {class, name, function} entries as its one argument. Each member meets 16
// values, each repeated as 0 to 4 arguments, once on a fitting object and once with the value
// itself as the object: 16 * 5 * 2 = 160 calls. Values sit in small tables because ipairs would
// stop at a bare nil, and unpack gets explicit bounds for the same reason. make() restores the
// views before every call, since a swept setter may have emptied them. A text error is accepted;
// an error value of another type is recorded, and the script raises the whole list at the end.
const char* const kSweep = R"lua(
local members = ...
local function ints(n) local c = VectorNotifyint() for i = 1, n do c:push_back(i) end return c end
local function texts() local c = VectorNotifystring() c:push_back("a") return c end

-- Gives each view a generator and a layout again (the sweep may have taken them away).
local function equip()
    if not list:HasGenerator() then list:SetGenerator(LibraryGeneratorint(ints(40), movie, "home", 3)) end
    if not list:HasLayout() then local l = TileLayout() l:SetItemSize(80, 60, 0) list:SetLayout(l) end
    if not other:HasGenerator() then other:SetGenerator(LibraryGeneratorstring(texts(), movie, "home", 3)) end
    if not other:HasLayout() then other:SetLayout(PathLayout()) end
    if not sequence:HasGenerator() then
        local g = SequentialLibraryGeneratorint(ints(40), movie, "home", 3)
        g:SetHeaderComponent(movie, "home", 3)
        g.GroupFunction:connect(function(a, b) return a % 4 == 0 end)
        sequence:SetGenerator(g)
    end
    if not sequence:HasLayout() then local l = SequentialLayout() l:SetItemSize(0, 50, 0) sequence:SetLayout(l) end
end

-- An object of the class inside a view where one is there, else a new one (outside any view).
local inside = {
    ListView = function() return list end,
    ListViewBase_IItemGenerator_IListLayout = function() return other end,
    SequentialListView = function() return sequence end,
    ListViewBase_ISequentialItemGenerator_ISequentialListLayout = function() return sequence end,
    ILayout = function() return list:GetLayout() end,
    IListLayout = function() return list:GetLayout() end,
    TileLayout = function() return list:GetLayout() end,
    PathLayout = function() return other:GetLayout() end,
    ISequentialListLayout = function() return sequence:GetLayout() end,
    SequentialLayout = function() return sequence:GetLayout() end,
    IGenerator = function() return list:GetGenerator() end,
    IItemGenerator = function() return list:GetGenerator() end,
    ILibraryGenerator = function() return list:GetGenerator() end,
    ItemGeneratorBaseint = function() return list:GetGenerator() end,
    LibraryGeneratorint = function() return list:GetGenerator() end,
    ItemGeneratorBasestring = function() return other:GetGenerator() end,
    LibraryGeneratorstring = function() return other:GetGenerator() end,
    ISequentialItemGenerator = function() return sequence:GetGenerator() end,
    SequentialItemGeneratorBaseint = function() return sequence:GetGenerator() end,
    SequentialLibraryGeneratorint = function() return sequence:GetGenerator() end,
}
local function make(class)
    equip()
    if inside[class] then return inside[class]() end
    local constructor = rawget(_G, class)
    return type(constructor) == "function" and constructor() or nil
end

-- Handles of a generator and a layout that a view replaced and deleted.
local function dead()
    equip()
    local g, l = sequence:GetGenerator(), sequence:GetLayout()
    sequence:SetGenerator(LUASequentialGeneratorint(ints(3)))
    sequence:SetLayout(SequentialLayout())
    return g, l
end

local failures = {}
local function try(label, f, ...)
    local ok, err = pcall(f, ...)
    if not ok and type(err) ~= "string" then
        failures[#failures + 1] = label .. ": error value of type " .. type(err)
    end
end

local swept = 0
for _, entry in ipairs(members) do
    local class, name, f = entry[1], entry[2], entry[3]
    local deadGenerator, deadLayout = dead()
    local values = {{}, {nil}, {0}, {-1}, {1e9}, {0 / 0}, {""}, {"x"}, {{}}, {function() end}, {movie},
                    {deadGenerator}, {deadLayout}, {list}, {sequence:GetGenerator()}, {Vector3F(1, 2, 3)}}
    for _, value in ipairs(values) do
        local label = class .. "." .. name
        for count = 0, 4 do
            local arguments = {}
            for i = 1, count do arguments[i] = value[1] end
            try(label, f, make(class), unpack(arguments, 1, count))
            try(label, f, value[1], unpack(arguments, 1, count))
        end
        swept = swept + 1
    end
    step(1)
    collectgarbage()
end
assert(swept > 0)
if #failures > 0 then error(table.concat(failures, "\n")) end
)lua";

// The script uses the globals list, other, sequence, movie and step without defining them, so the
// fixture's state has to provide them.
class ListSweep : public ListsMovie {};

TEST_F(ListSweep, EveryListMemberTakesAwkwardArgumentsInsideAndOutsideViews) {
    // Leaves the compiled chunk on the stack, under the name "sweep" that its error messages
    // carry. Without it there is nothing to call, hence the assertion.
    ASSERT_EQ(luaL_loadbuffer(L(), kSweep, std::char_traits<char>::length(kSweep), "sweep"), 0);
    // Has to come after the load, because lua_pcall expects the argument above the function.
    // Should the filter match no class, the script's assert(swept > 0) fails the test rather than
    // letting an empty sweep pass.
    testkit::PushMembers(L(), IsListClass);
    // One argument, no results and no message handler, so on failure the raw error value is left
    // on top of the stack for the message below.
    const bool ok = lua_pcall(L(), 1, 0, 0) == 0;
    // lua_tostring gives null for an error value that is neither text nor number, so that case
    // gets a text of its own. A failure does not end the test here, and the steps below still run.
    EXPECT_TRUE(ok) << (lua_tostring(L(), -1) != nullptr ? lua_tostring(L(), -1) : "non-text error");
    // The script steps once after each member; these further steps update the movie in the state
    // the last calls left behind.
    Step(3);
}

}  // namespace
}  // namespace scriptmodule
