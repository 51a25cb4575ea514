-- What the list case files build alike: a collection of numbers and a sequential layout.
local listkit = {}

-- A collection of `count` numbers: 10, 20, 30, ...
function listkit.ints(count)
    local c = VectorNotifyint()
    for i = 1, count do c:push_back(i * 10) end
    return c
end

-- A sequential layout whose items are 60 high and headers 20, as wide as the view (240 × 320).
function listkit.rows()
    local layout = SequentialLayout()
    layout:SetItemSize(0, 60, 0)
    layout:SetHeaderSize(0, 20, 0)
    return layout
end

return listkit
