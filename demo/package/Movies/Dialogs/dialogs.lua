-- The dialogs page: one button opens the custom question, the other the menu of colours; the page shows how
-- the last one closed, and the swatch takes the colour picked from the menu. Opened as
-- "Parvel://Dialogs.page?open=Confirm" (or "?open=Colours"), the page opens that dialog once it has navigated
-- in, as a tap on its button would.
local demopage = require 'demopage'

local request = _request
local opening = request.URL:ToString():match("[?&]open=([^&]+)")
local openable = {Confirm = true, Colours = true}

local exitNames = {[DialogExitType_OK] = "OK", [DialogExitType_Cancel] = "Cancel", [DialogExitType_Other] = "Other"}
-- The menu's colours by their items' names (parvel.xml).
local colours = {amber = Color(240, 170, 40), teal = Color(40, 150, 150), violet = Color(140, 80, 200)}

local function show(address)
    local dialog = _application.DialogManager:GetDialog(URL(address))
    dialog.OnShow:connect(function() demopage.report("dialogs", address .. " open") end)
    dialog.OnExit:connect(function(closed)
        local result = closed:GetResult()
        local value = result:GetUserValue()
        local how = value ~= "" and value or exitNames[result:GetExitType()] or "?"
        status.String = string.format(Locale:GetString("result"), how)
        if colours[value] then swatch.Color = colours[value] end
        demopage.report("dialogs", address .. " closed with " .. how)
    end)
    dialog:Show()
end

request.NavigateInFrom:connect(function()
    request:NavigateComplete()
    if openable[opening] then show(opening .. ".dialog") end
end)
request.NavigateOutTo:connect(function() request:NavigateComplete() end)

openConfirm.onPress:connect(function() show("Confirm.dialog") end)
openMenu.onPress:connect(function() show("Colours.dialog") end)
_application:SetLeftSoftkey(Softkey(Locale:GetString("softkey_home"), function()
    _application.Navigation:NavigateHome()
end))
