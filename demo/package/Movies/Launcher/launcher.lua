-- The launcher page: the previews of the home screen's pages, the Start Menu's shortcuts, the program slots, the
-- web favourites of the browser's hotlist, and a strip with what the audio program plays.
require 'launcher_svc'
require 'favorites_svc'
local demopage = require 'demopage'

demopage.homeKey("Home")

local movie = _root:GetMovie()

pageItems = ParvelManager_Instance():GetLaunchItems()
local previews = {preview0, preview1, preview2, preview3, preview4, preview5, preview6, preview7, preview8}
for index = 0, math.min(pageItems:GetCount(), #previews) - 1 do
    pageItems:GetItem(index):Attach(previews[index + 1])
end

local programItems = ProgramFolderLibraryGenerator(ProgramFolderManager_Instance():GetLaunchItems(), movie,
                                                   "launcher", 6)

-- Each program's icon comes from the icon loader, which has had the Start Menu's icons in its cache since the
-- home screen's first frame; the page keeps each task. Once every program shows its icon, one line says so.
iconTasks = {}
local iconsShown = 0
demopage.fillRows(programs, programItems, function(row, program)
    row.title.String = program:GetName()
    row.icon._visible = false
    local task = AsyncIconLoader()
    iconTasks[#iconTasks + 1] = task
    task.OnComplete:connect(function(done, loaded)
        if not loaded then return end
        row.icon:SetTexture(done.Image)
        row.icon._visible = true
        iconsShown = iconsShown + 1
        if iconsShown == programItems:GetCount() then
            demopage.report("launcher", iconsShown .. " program icons")
        end
    end)
    task:BeginLoadIcon(program:GetPath())
end)
programs:SetLayout(demopage.rows(216, 40))
programs:SetGenerator(programItems)

local slotItems = ProgramLibraryGenerator(ProgramManager_Instance():GetLaunchItems(), movie, "launcher", 5)
demopage.fillRows(slots, slotItems, function(row, program) row.title.String = program:GetName() end)
slots:SetLayout(demopage.rows(216, 40))
slots:SetGenerator(slotItems)

local favouriteItems = LibraryGeneratorWebFavorite(
    OperaFavoriteLoader("\\Application Data\\Parvel\\hotlist.adr"):Load(), movie, "launcher", 5)
demopage.fillRows(favourites, favouriteItems, function(row, favourite) row.title.String = favourite.Name end)
favourites:SetLayout(demopage.rows(216, 40))
favourites:SetGenerator(favouriteItems)

local line = pageItems:GetCount() .. " pages, " .. programItems:GetCount() .. " programs, " ..
             slotItems:GetCount() .. " slots, " .. favouriteItems:GetCount() .. " favourites"
summary.String = line
demopage.report("launcher", line)

-- The player controller follows the audio program's title and artist as it publishes them.
player = PlayerController_Instance()
local function showNowPlaying()
    if not player.Title.Exists then
        nowPlayingText.String = "Nothing playing"
        return
    end
    nowPlayingText.String = player.Title.Value .. " - " .. player.ArtistName.Value
    demopage.report("launcher", "now playing " .. player.Title.Value .. " by " .. player.ArtistName.Value)
end
player.Title.OnValueChanged:connect(showNowPlaying)
player.ArtistName.OnValueChanged:connect(showNowPlaying)
showNowPlaying()

-- The item whose title is the given one, or nil.
local function pageItem(title)
    for index = 0, pageItems:GetCount() - 1 do
        local item = pageItems:GetItem(index)
        if item:GetName() == title then return item end
    end
    return nil
end

-- An address "Parvel://Launcher.page?open=<title>" opens the page of that title through its item once the
-- launcher page has arrived, as a tap on the item would.
local opening = _request.URL:ToString():match("[?&]open=([^&]+)")
_request.NavigateInFrom:connect(function()
    _request:NavigateComplete()
    if opening then
        local item = pageItem(opening)
        demopage.report("launcher", "opening " .. opening .. ": " .. tostring(item ~= nil and item:Launch()))
    end
end)
_request.NavigateOutTo:connect(function() _request:NavigateComplete() end)
