-- The colour menu: the dialog's tree gives the heading, and its children are the rows of the list "choices",
-- shown by a generator over them (a tree's collection is read only through a generator); a tapped row closes
-- the dialog with the colour's name, a tap elsewhere cancels it.
local demopage = require 'demopage'

local dialog = _dialog
local tree = _application.DialogManager:GetDialogTree(dialog:GetDialog())
heading.String = tree:GetTitle()

local rows = LibraryGeneratorDialogItem(tree:GetChildren(), _root:GetMovie(), "dialogs", 4)
demopage.fillRows(choices, rows, function(row, item)
    row.title.String = item:GetTitle()
    row.face.onPress:connect(function()
        dialog:GetResult():SetUserValue(item:GetName())
        dialog:Exit(DialogExitType_Other)
    end)
end)
choices:SetLayout(demopage.rows(320, 56))
choices:SetGenerator(rows)
demopage.report("dialogs", string.format("menu of %d colours", rows.Collection:GetCount()))
panel.onPress:connect(function() dialog:Exit(DialogExitType_Cancel) end)
