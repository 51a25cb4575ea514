-- The home page: a clock that follows the wall clock, tiles and soft keys that open the other pages.
local request = _request

-- The page has nothing to animate: it hands over at once in both directions, so input comes back on.
request.NavigateInFrom:connect(function() request:NavigateComplete() end)
request.NavigateOutTo:connect(function() request:NavigateComplete() end)

-- The clock wakes just after each minute begins and sets its text then: the shell draws a frame for every
-- wake of its timer, so a timer of one second would keep the screen at rest drawing.
clockTimer = timer(60)
local function showTime()
    local now = Time_GetNow()
    clock.String = now:GetTimeString(TimeFormatOptions_ExcludeTimeMarker)
    clockTimer.interval = 60.5 - tonumber(now:GetTimeString("ss"))
end
clockTimer.OnElapsed:connect(showTime)
showTime()

local function open(address)
    return function() _application.Navigation:Navigate(URL(address)) end
end

toLists.onPress:connect(open("Parvel://Lists.page"))
toDialogs.onPress:connect(open("Parvel://Dialogs.page"))
-- The row of tiles along the bottom: one a service page.
for _, page in ipairs({"Status", "Weather", "People", "Messages", "Album", "Launcher", "Music", "Ticker"}) do
    _G["to" .. page].onPress:connect(open("Parvel://" .. page .. ".page"))
end
_application:SetLeftSoftkey(Softkey(Locale:GetString("softkey_lists"), open("Parvel://Lists.page")))
_application:SetRightSoftkey(Softkey(Locale:GetString("softkey_dialogs"), open("Parvel://Dialogs.page")))
