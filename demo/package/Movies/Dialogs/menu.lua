-- The colour menu: the dialog's tree gives the heading and one row for each colour (the movie has three rows);
-- a tapped row closes the dialog with the colour's name, a tap elsewhere cancels it.
local dialog = _dialog
local tree = _application.DialogManager:GetDialogTree(dialog:GetDialog())
heading.String = tree:GetTitle()

local rows = {choice0, choice1, choice2}
local choices = tree:GetChildren()
for index, row in ipairs(rows) do
    if index <= choices:GetCount() then
        local item = choices:GetItem(index - 1)
        row.String = item:GetTitle()
        row.onPress:connect(function()
            dialog:GetResult():SetUserValue(item:GetName())
            dialog:Exit(DialogExitType_Other)
        end)
    end
end
panel.onPress:connect(function() dialog:Exit(DialogExitType_Cancel) end)
