-- The music page: the artist tree of the audio program's library with its first artist opened, the songs of
-- that artist's first album, and that album playing: title, artist, position and album art as the audio
-- program reports them.
require 'melvane_svc'
require 'io_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

local movie = _root:GetMovie()

-- Kept in globals: the page's state holds them (and the player's event connections) while the page lives.
player = MusicPlayer_Instance()
library = player:Database()
artLoader = MusicAsyncImageLoader()

local function conditions(...)
    local list = MusicWhereConditions()
    for _, text in ipairs({...}) do list:AddCondition(text) end
    return list
end

-- Starts the audio program when it does not run yet and reads its labels for songs without artist or album,
-- which the tree and the groups leave out.
player:Hook()

-- The tree: one node per artist; the first one opened shows "AllSongs" and its albums right after it, indented
-- by their level.
local tree = MusicWhereConditions()
tree:AddIntCondition(VID_ARTISTS)
library:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, tree, nil)
local artistCount = library.CurTreeGroupList:GetCount()
local firstArtist = library.CurTreeGroupList:GetItem(0)
library:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, tree, firstArtist)
artistItems = LibraryGeneratorMusicTreeInfo(library.CurTreeGroupList, movie, "music", 5)
local TREE_INDENT = 12
demopage.fillRows(artists, artistItems, function(row, node)
    row.title.String = node.Title
    -- Rows are reused for other nodes, so each fill sets the indent (and keeps the text inside the row).
    local indent = TREE_INDENT * node.Level
    local position = row.title.Position.value
    position.x = 10 + indent
    row.title.Position.value = position
    row.title.Size.width = 200 - indent
end)
artists:SetLayout(demopage.rows(216, 40))
artists:SetGenerator(artistItems)

library:SelectGroup(VID_ALBUMS, FID_SONG_ALBUM, nil)
local albumCount = library.CurGroupList:GetCount()
local songCount = library:GetList(TID_SONG, nil):GetCount()

-- The first album below the opened artist (after "AllSongs"), in track order.
local album = library.CurTreeGroupList:GetItem(2).Title
library:Select(VID_SONGS_OF_ARTIST_ALBUM, conditions(firstArtist.Title, album))
albumHeading.String = album
songItems = LibraryGeneratorMusicInfo(library.CurMusicList, movie, "music", 5)
demopage.fillRows(songs, songItems, function(row, song) row.title.String = song.Title end)
songs:SetLayout(demopage.rows(216, 40))
songs:SetGenerator(songItems)

summary.String = artistCount .. " artists, " .. albumCount .. " albums, " .. songCount .. " songs"
demopage.report("music", summary.String .. "; " .. album .. " by " .. firstArtist.Title .. ": " .. library.Count ..
                " songs")

-- What plays: the song at the audio program's now-playing index of the album's list.
local function showSong(index)
    songTitle.String = player:GetSongTitle(index)
    songArtist.String = player:GetSongArtist(index)
    songAlbum.String = player:GetSongAlbum(index)
    artLoader:BeginLoadFile(player:GetSongAlbumArt(index))
end

artLoader.OnComplete:connect(function(loader, loaded)
    if loaded ~= 1 then
        demopage.report("music", "no album art")
        return
    end
    local image = loader.Image
    art:SetTexture(image)
    demopage.report("music", "album art " .. image:GetWidth() .. " x " .. image:GetHeight())
end)

local states = {[MP_STATUS_PLAYING] = "playing", [MP_STATUS_PAUSED] = "paused", [MP_STATUS_STOPPED] = "stopped"}
player.onPlayStatusChange:connect(function(status)
    local name = states[status]
    if not name then return end
    state.String = name
    local index = player:GetCurTrackIndex()
    -- A second visit plays the same first song again: its index does not change, so it is shown here too.
    if status == MP_STATUS_PLAYING then showSong(index) end
    demopage.report("music", name .. " " .. player:GetSongTitle(index) .. " by " .. player:GetSongArtist(index))
end)
player.onPlayingIndexChange:connect(showSong)
player.onPositionChange:connect(function(elapsed, remaining, fraction)
    position.String = elapsed .. "  " .. remaining
    progress.Size.width = 304 * fraction
end)

-- The album becomes the audio program's now-playing list, played from its first song.
library:SetPlayingList()
player:ReloadListPlay(0)
