-- The ticker page: the news ticker's entries as its ticker program publishes them in the registry, the entry
-- there now at once, then each one the program announces while the page is on screen.
require 'RSSReader_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

-- Kept in a global: the page's state holds the reader, and with it the watch of the ticker's entries.
ticker = RSSReader_Registry()
local entries = 0

ticker.onMessageInfoChange:connect(function(entry)
    entries = entries + 1
    channel.String = entry.strTitle
    story.String = entry.strDescription
    published.String = entry.strOtherInfo
    summary.String = "Entry " .. entries .. " from the ticker"
    demopage.report("ticker", "entry " .. entries .. ", " .. entry.strTitle .. ": " .. entry.strDescription)
end)

-- Started before Init, so the entry that Init reads reaches the page too; Init also starts the ticker program.
ticker:Start()
ticker:Init()

-- Off screen the page shows no ticker: the program learns it from "Enable".
_request.NavigateOutTo:connect(function() ticker:Stop() end)
