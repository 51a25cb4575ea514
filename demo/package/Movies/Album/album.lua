-- The album page: once the album's indexer has listed the pictures and videos, the first four thumbnails and
-- the list of every file.
require 'camera_album_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

-- Each album service holds one thumbnail image, which a sprite shows: one service a thumbnail, kept with the
-- page's state. A service reads the list when it starts, so the list is read by a fresh one each time.
albumService = OrvoCameraAlbum()
albumList = nil
thumbnailServices = {}
local indexes = VectorNotifyint()
local sprites = {thumb0, thumb1, thumb2, thumb3}

local function showThumbnail(index)
    local service = OrvoCameraAlbum()
    service:Init(0)
    thumbnailServices[index + 1] = service
    local image
    if albumList:GetImageFileType(index) == 1 then
        image = service:GetVideoThumbnail(albumList:GetImageFilePath(index))
    else
        image = service:GetThumbnailImage(index)
    end
    sprites[index + 1]:SetTexture(image)
end

local function show()
    albumList = OrvoCameraAlbum()
    albumList:Init(0)
    local count = albumList:GetImageCount()
    local playable = 0
    while indexes:GetCount() > 0 do indexes:pop_back() end
    for index = 0, count - 1 do
        indexes:push_back(index)
        if albumList:IsItemPlayable(index) then playable = playable + 1 end
    end
    for index = 0, math.min(count, #sprites) - 1 do showThumbnail(index) end
    local line = count .. " pictures and videos, " .. playable .. " playable"
    summary.String = line
    demopage.report("album", line)
end

local fileItems = LibraryGeneratorint(indexes, _root:GetMovie(), "album", 2)
demopage.fillRows(files, fileItems, function(row, index)
    row.title.String = albumList:GetImageFilePath(index):match("[^\\]*$")
end)
files:SetLayout(demopage.rows(448, 40))
files:SetGenerator(fileItems)

-- The indexer runs when the album starts it and announces each later list with an update; the list it wrote
-- while starting is read at once.
albumService.OnDBUpdate:connect(show)
albumService:Init(2)
show()
