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

-- The parts of a realized row by instance name. An item event hands over the item as an `IListItem`, which
-- does not reach its component clip; the view's own children are the same items as the `ComponentListItem`s they
-- are, so the row is the child whose index (`indexOf`) is the item's.
local function partsOf(view, indexOf, item)
    local index = indexOf(item)
    local children = view.Nodes
    for i = 0, children:size() - 1 do
        local child = children[i]
        if indexOf(child) == index then
            local parts = {}
            local nodes = child:GetComponentClip().Nodes
            for n = 0, nodes:size() - 1 do parts[nodes[n].InstanceName] = nodes[n] end
            return parts
        end
    end
    return nil
end

-- Fills every row the generator realizes in the view: fill(parts, data) gets the row's parts by instance name
-- (its text "title" among them) and the row's entry. `event` is "ItemCreated" (the default) or, for the group
-- headers of a sequential generator, "HeaderCreated". Connect before the view gets the generator, so the first
-- rows are filled too.
function demopage.fillRows(view, generator, fill, event)
    local indexOf = function(node)
        if generator.GetRealizedIndexForItem then return generator:GetRealizedIndexForItem(node) end
        return generator:GetIndexForItem(node)
    end
    generator[event or "ItemCreated"]:connect(function(data, item)
        local parts = partsOf(view, indexOf, item)
        if parts then fill(parts, data) end
    end)
end

-- A layout of rows of the given size.
function demopage.rows(width, height)
    local layout = TileLayout()
    layout:SetItemSize(width, height, 0)
    return layout
end

return demopage
