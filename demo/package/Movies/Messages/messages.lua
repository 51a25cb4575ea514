-- The messages page: the text-message inbox, newest last, and the conversation with the first sender in a
-- sequential list with a header before each day.
require 'messaging_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

local movie = _root:GetMovie()
texts = MailDatabase("SMS", nil)

local inboxItems = LibraryGeneratorMailMessage(texts:Select(nil, nil), movie, "messages", 2)
demopage.fillRows(inbox, inboxItems, function(row, message)
    row.title.String = message:GetSender() .. ": " .. message:GetSubject()
end)
inbox:SetLayout(demopage.rows(448, 40))
inbox:SetGenerator(inboxItems)

-- The conversation is kept in a global: the list follows it while the page lives.
local first = inboxItems.Collection:GetItem(0)
thread = MessageThreader(first:GetSender(), first:GetSenderAddress(), nil)
local threadItems = SequentialLibraryGeneratorIThreadedMessage(thread, movie, "messages", 2)
threadItems:SetHeaderComponent(movie, "messages", 4)
demopage.fillRows(conversation, threadItems, function(row, entry) row.title.String = entry:GetMessageBody() end)
demopage.fillRows(conversation, threadItems, function(row, entry)
    local day = entry:GetReceivedTime()
    row.title.String = string.format("%04d-%02d-%02d", day.Year, day.Month, day.Day)
end, "HeaderCreated")
threadItems.GroupFunction:connect(function(entry, previous)
    return entry:GetReceivedTime():GetDay() ~= previous:GetReceivedTime():GetDay()
end)
local stack = SequentialLayout()
stack:SetItemSize(0, 40, 0)
stack:SetHeaderSize(0, 24, 0)
conversation:SetLayout(stack)
conversation:SetGenerator(threadItems)

-- The conversation reads the store on the dispatcher: its count is reported once it has arrived.
local line = inboxItems:GetCount() .. " in the inbox, " .. texts:GetUnreadMessageCount() .. " unread"
summary.String = line .. "; with " .. first:GetSender()
reportTimer = timer(1)
reportTimer.OnElapsed:connect(function()
    reportTimer:Stop()
    demopage.report("messages", line .. ", " .. thread:GetCount() .. " in the conversation with " .. first:GetSender())
end)
