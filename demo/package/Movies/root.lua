-- The root movie's title bar shows the title of the page on screen.
local navigation = _application.Navigation

local function showTitle()
    title.String = navigation:GetTitle()
end

navigation.OnTitleChanged:connect(showTitle)
showTitle()
