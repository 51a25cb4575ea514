-- The layouts that scripts make, outside any list view.
local expect = require "expect"

local function vector(v)
    return string.format("%g,%g,%g", v.x, v.y, v.z)
end

-- The settings every layout reads back, as one text per layout.
local function settings(layout, names)
    local out = {}
    for _, name in ipairs(names) do
        local value = layout[name]
        out[#out + 1] = name .. "=" .. (type(value) == "userdata" and vector(value) or tostring(value))
    end
    return table.concat(out, " ")
end

local common = {"ItemSize", "BringSelectedIntoView", "DisableScrollClamping", "DragValue", "Elasticity",
                "MaxElasticity", "DampenFactor", "DampenDistance"}
local commonDefaults = "ItemSize=0,0,0 BringSelectedIntoView=true DisableScrollClamping=false DragValue=90 "
    .. "Elasticity=30 MaxElasticity=50 DampenFactor=35 DampenDistance=100"

return {
    {"DefaultsOfEveryLayout", function()
        local sequential = {unpack(common)}
        sequential[#sequential + 1] = "HeaderSize"
        expect.eq(settings(SequentialLayout(), sequential), commonDefaults .. " HeaderSize=0,0,0")
        local tile = {unpack(common)}
        tile[#tile + 1] = "RenderSelectionFirst"
        tile[#tile + 1] = "ScrollBehavior"
        for _, make in ipairs({TileLayout, PathLayout}) do
            expect.eq(settings(make(), tile), commonDefaults .. " RenderSelectionFirst=true ScrollBehavior=0")
        end
        expect.eq(settings(PathLayout(), {"UsePositionPath", "UseOpacityPath", "UseScalePath", "UseRotationPath",
                                          "SmoothPosition", "SmoothOpacity", "SmoothScale", "SmoothRotation",
                                          "PositionSmoothFactor", "OpacitySmoothFactor", "ScaleSmoothFactor",
                                          "RotationSmoothFactor"}),
                  "UsePositionPath=false UseOpacityPath=false UseScalePath=false UseRotationPath=false "
                  .. "SmoothPosition=false SmoothOpacity=false SmoothScale=false SmoothRotation=false "
                  .. "PositionSmoothFactor=12 OpacitySmoothFactor=12 ScaleSmoothFactor=12 RotationSmoothFactor=12")
        local layout = SequentialLayout()
        expect.eq(layout:IsInitialized(), false)
        expect.eq(layout:GetAllowScrollToEnd(), false)
        expect.eq(layout.DisableVirtualization, false)
    end},
    {"ItemSizeFormsAndCopies", function()
        for _, case in ipairs({{SequentialLayout, "SetItemSize", "SequentialLayout_SetItemSize"},
                               {SequentialLayout, "SetHeaderSize", "SequentialLayout_SetHeaderSize"},
                               {TileLayout, "SetItemSize", "TileLayout_SetItemSize"},
                               {PathLayout, "SetItemSize", "TileLayout_SetItemSize"}}) do
            local make, setter, overload = case[1], case[2], case[3]
            local getter = "G" .. setter:sub(2)
            local numbers, vectors = make(), make()
            numbers[setter](numbers, 10, 20, 0)
            vectors[setter](vectors, Vector3F(10, 20, 0))
            expect.eq(vector(numbers[getter](numbers)), "10,20,0", setter)
            expect.eq(vector(vectors[getter](vectors)), "10,20,0", setter)
            numbers[setter](numbers, 1.5, nil, nil)
            expect.eq(vector(numbers[getter](numbers)), "1.5,0,0", "missing numbers read as 0")
            expect.raises("No matching function for overloaded '" .. overload .. "'", numbers[setter], numbers, 10, 20)
            expect.raises("No matching function for overloaded '" .. overload .. "'", numbers[setter], numbers)
            local copy = vectors[getter](vectors)
            copy.x = 99
            expect.eq(vector(vectors[getter](vectors)), "10,20,0", "a copy changes nothing")
        end
        local layout = TileLayout()
        layout.ItemSize = Vector3F(3, 4, 5)
        local read = layout.ItemSize
        read.y = 40
        expect.eq(vector(layout.ItemSize), "3,4,5")
    end},
    {"FloatSettingsCrossAsDoubles", function()
        for _, make in ipairs({SequentialLayout, TileLayout, PathLayout}) do
            local layout = make()
            layout.DragValue = 0.1
            layout:SetElasticity(12.25)
            expect.eq(layout:GetDragValue(), 0.1)
            expect.eq(layout.Elasticity, 12.25)
        end
        local path = PathLayout()
        path.OpacitySmoothFactor = 2.5
        path.UseScalePath = true
        expect.eq(path.OpacitySmoothFactor, 2.5)
        expect.eq(path.UseScalePath, true)
        local tile = TileLayout()
        tile.ScrollBehavior = ScrollBehavior_Snake
        expect.eq(tile:GetScrollBehavior(), ScrollBehavior_Snake)
    end},
    {"JumpToIndexForms", function()
        for _, make in ipairs({SequentialLayout, TileLayout, PathLayout}) do
            local layout = make()
            layout:JumpToIndex(3)
            layout:JumpToIndex(3, ListAlignment_Top, ListAlignmentOptions_Animate)
            expect.raises("No matching function for overloaded 'ILayout_JumpToIndex'", layout.JumpToIndex, layout, 3,
                          ListAlignment_Top)
            expect.raises("No matching function for overloaded 'ILayout_JumpToIndex'", layout.JumpToIndex, layout)
        end
    end},
    {"EventsAreReadOnlyHandles", function()
        local path = PathLayout()
        for _, name in ipairs({"ExtendShowSelector", "ExtendHideSelector", "onMomentumFinish",
                               "ExtendGetRealizedViewport", "ExtendGetPositionAtPoint", "ExtendGetOpacityAtPoint",
                               "ExtendGetScaleAtPoint", "ExtendGetRotationAtPoint", "OnItemArranged"}) do
            expect.eq(swig_type(path[name]), "tarnwell::detail::ILuaEvent *", name)
            expect.eq(swig_equals(path[name], path[name]), true, name)
            expect.raises("Attempt to set immutable variable: " .. name, function() path[name] = function() end end)
        end
        path.ExtendShowSelector:connect(function() end)
    end},
    {"LayoutsAreAcceptedAsTheirBases", function()
        local path = PathLayout()
        expect.eq(swig_type(path), "ondrel::PathLayout *")
        -- A path layout is a tile layout: the tile layout's members take it as their object.
        path:SetRenderSelectionFirst(false)
        expect.eq(path.RenderSelectionFirst, false)
        path:SetAllowScrollToEnd(true)
        expect.eq(path:GetAllowScrollToEnd(), true)
        expect.raises("Invalid argument 1", path.GetRenderSelectionFirst, SequentialLayout())
        expect.raises("Invalid argument 1", path.IsInitialized, SequentialLayout())
        expect.eq(path:GetIndexAtPoint(12.5, 40), -1, "not initialized")
    end},
    {"SelectionNodeIsBorrowed", function()
        local tile = TileLayout()
        expect.eq(tile.SelectionNode, nil)
        local node = Node()
        tile.SelectionNode = node
        expect.eq(swig_equals(tile:GetSelectionNode(), node), true)
    end},
}
