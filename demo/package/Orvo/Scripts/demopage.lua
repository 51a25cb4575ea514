-- What every service page of the demo shares: the hand-over in both directions, the soft key back home, row
-- layouts, and the one line a page writes once its service has answered (the demo's check reads these lines).
local demopage = {}

-- The page has nothing to animate: it hands over at once in both directions, so input comes back on.
function demopage.handOver(request)
    request.NavigateInFrom:connect(function() request:NavigateComplete() end)
    request.NavigateOutTo:connect(function() request:NavigateComplete() end)
end

function demopage.homeKey(text)
    _application:SetLeftSoftkey(Softkey(text, function() _application.Navigation:NavigateHome() end))
end

-- The page's line in the shell's output: "Demo <page>: <what the service gave>".
function demopage.report(page, text)
    trace("Demo " .. page .. ": " .. text)
end

-- A layout of rows of the given size.
function demopage.rows(width, height)
    local layout = TileLayout()
    layout:SetItemSize(width, height, 0)
    return layout
end

return demopage
