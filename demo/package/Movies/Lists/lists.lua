-- The lists page: a grid of tiles over twelve numbers, and thirty rows in groups of ten under headers.
local request = _request
request.NavigateInFrom:connect(function() request:NavigateComplete() end)
request.NavigateOutTo:connect(function() request:NavigateComplete() end)

local movie = _root:GetMovie()

local function numbers(count)
    local collection = VectorNotifyint()
    for i = 0, count - 1 do collection:push_back(i) end
    return collection
end

local grid = TileLayout()
grid:SetItemSize(104, 100, 0)
tiles:SetLayout(grid)
tiles:SetGenerator(LibraryGeneratorint(numbers(12), movie, "lists", 2))

local groups = SequentialLibraryGeneratorint(numbers(30), movie, "lists", 3)
groups:SetHeaderComponent(movie, "lists", 4)
groups.GroupFunction:connect(function(data, previous)
    return math.floor(data / 10) ~= math.floor(previous / 10)
end)
local stack = SequentialLayout()
stack:SetItemSize(0, 40, 0)
stack:SetHeaderSize(0, 20, 0)
rows:SetLayout(stack)
rows:SetGenerator(groups)

_application:SetLeftSoftkey(Softkey(Locale:GetString("softkey_home"), function()
    _application.Navigation:NavigateHome()
end))
