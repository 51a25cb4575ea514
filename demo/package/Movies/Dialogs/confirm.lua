-- The question dialog: the answer button closes it with OK, the rest of the panel with Cancel.
local dialog = _dialog
yes.onPress:connect(function() dialog:Exit(DialogExitType_OK) end)
panel.onPress:connect(function() dialog:Exit(DialogExitType_Cancel) end)
