-- The dialogs page: one button opens the custom question, the other the menu of colours; the page shows how
-- the last one closed. Opened as "Parvel://Dialogs.page?open=Confirm", the page opens the question once it has
-- navigated in, as a tap on its button would.
local demopage = require 'demopage'

local request = _request
local opening = request.URL:ToString():match("[?&]open=([^&]+)")

local exitNames = {[DialogExitType_OK] = "OK", [DialogExitType_Cancel] = "Cancel", [DialogExitType_Other] = "Other"}

local function show(address)
    local dialog = _application.DialogManager:GetDialog(URL(address))
    dialog.OnShow:connect(function() demopage.report("dialogs", address .. " open") end)
    dialog.OnExit:connect(function(closed)
        local result = closed:GetResult()
        local value = result:GetUserValue()
        local how = value ~= "" and value or exitNames[result:GetExitType()] or "?"
        status.String = string.format(Locale:GetString("result"), how)
    end)
    dialog:Show()
end

request.NavigateInFrom:connect(function()
    request:NavigateComplete()
    if opening == "Confirm" then show("Confirm.dialog") end
end)
request.NavigateOutTo:connect(function() request:NavigateComplete() end)

openConfirm.onPress:connect(function() show("Confirm.dialog") end)
openMenu.onPress:connect(function() show("Colours.dialog") end)
_application:SetLeftSoftkey(Softkey(Locale:GetString("softkey_home"), function()
    _application.Navigation:NavigateHome()
end))
