-- The people page: the favourites as tiles, every contact in a list, and the call log under its Missed filter.
require 'contacts_database_svc'
require 'call_log_database_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

local movie = _root:GetMovie()
local contactsStore = ContactDatabase_Instance()

-- The contacts' texts are optional: a missing or empty one reads as nil.
local function text(optional)
    local value = optional:HasValue() and optional:GetValue() or ""
    return value ~= "" and value or nil
end

local function showName(row, contact) row.title.String = text(contact.DisplayName) or text(contact.FileAs) or "" end

local favouriteItems = LibraryGeneratorPoomContact(contactsStore:GetFavorite(), movie, "people", 3)
demopage.fillRows(favourites, favouriteItems, showName)
local favouriteTiles = TileLayout()
favouriteTiles:SetItemSize(112, 96, 0)
favourites:SetLayout(favouriteTiles)
favourites:SetGenerator(favouriteItems)

local contactItems = LibraryGeneratorPoomContact(contactsStore:Select(nil, nil), movie, "people", 5)
demopage.fillRows(contacts, contactItems, showName)
contacts:SetLayout(demopage.rows(216, 40))
contacts:SetGenerator(contactItems)

local callLog = CallLogDatabase()
local missed = CallLogWhereCondition()
missed:SetCondition("Filter", Operator_Equals, CallLogWhereCondition_Missed)
local missedItems = LibraryGeneratorCallLogContact(callLog:Select(missed, nil), movie, "people", 5)
demopage.fillRows(calls, missedItems, function(row, call)
    row.title.String = text(call:GetName()) or text(call:GetNumber()) or "Number withheld"
end)
calls:SetLayout(demopage.rows(216, 40))
calls:SetGenerator(missedItems)

local allCalls = callLog:Select(nil, nil):GetCount()
local line = contactItems:GetCount() .. " contacts, " .. favouriteItems:GetCount() .. " favourites, " ..
             missedItems:GetCount() .. " missed of " .. allCalls .. " calls"
summary.String = line
demopage.report("people", line)
