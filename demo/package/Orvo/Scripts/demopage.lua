-- What every service page of the demo shares: the hand-over in both directions, the soft key back home, the
-- text of a list item's label, and the one line a page writes once its service has answered (the demo's
-- check reads these lines).
local demopage = {}

-- The page has nothing to animate: it hands over at once in both directions, so input comes back on.
function demopage.handOver(request)
    request.NavigateInFrom:connect(function() request:NavigateComplete() end)
    request.NavigateOutTo:connect(function() request:NavigateComplete() end)
end

function demopage.homeKey(text)
    _application:SetLeftSoftkey(Softkey(text, function() _application.Navigation:NavigateHome() end))
end

-- The first node named `name` at most `depth` levels below `node` (children are counted from 0).
local function find(node, name, depth)
    if node.InstanceName == name then return node end
    if depth == 0 or node.Nodes == nil then return nil end
    local children = node.Nodes
    for index = 0, children:size() - 1 do
        local found = find(children[index], name, depth - 1)
        if found then return found end
    end
    return nil
end

-- Sets the "text" label of a list item made from one of the page's row or tile components.
function demopage.setText(item, text)
    local label = find(item, "text", 3)
    if label then label.String = text end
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
