-- The lists page: a grid of tiles over twelve numbers, and thirty rows in groups of ten under headers. Every
-- tile and row shows its item's number (counted from 1) and every row and header its group.
local demopage = require 'demopage'

local request = _request
request.NavigateInFrom:connect(function() request:NavigateComplete() end)
request.NavigateOutTo:connect(function() request:NavigateComplete() end)

local movie = _root:GetMovie()

local function numbers(count)
    local collection = VectorNotifyint()
    for i = 0, count - 1 do collection:push_back(i) end
    return collection
end

local function groupOf(data) return math.floor(data / 10) + 1 end

local grid = TileLayout()
grid:SetItemSize(104, 100, 0)
tiles:SetLayout(grid)
local tileItems = LibraryGeneratorint(numbers(12), movie, "lists", 2)
demopage.fillRows(tiles, tileItems, function(tile, data)
    tile.title.String = string.format(Locale:GetString("tile"), data + 1)
end)
tiles:SetGenerator(tileItems)

local groups = SequentialLibraryGeneratorint(numbers(30), movie, "lists", 3)
groups:SetHeaderComponent(movie, "lists", 4)
groups.GroupFunction:connect(function(data, previous)
    return groupOf(data) ~= groupOf(previous)
end)
demopage.fillRows(rows, groups, function(row, data)
    row.title.String = string.format(Locale:GetString("row"), data + 1, groupOf(data))
end)
-- A header's entry is the first item of its group.
demopage.fillRows(rows, groups, function(header, data)
    header.title.String = string.format(Locale:GetString("group"), groupOf(data))
end, "HeaderCreated")
local stack = SequentialLayout()
stack:SetItemSize(0, 40, 0)
stack:SetHeaderSize(0, 20, 0)
rows:SetLayout(stack)
rows:SetGenerator(groups)

_application:SetLeftSoftkey(Softkey(Locale:GetString("softkey_home"), function()
    _application.Navigation:NavigateHome()
end))
