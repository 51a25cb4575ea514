-- Checks shared by the case files. Each raises with a message naming what differed; a case passes when it
-- runs to its end.
local expect = {}

local function show(value)
    if type(value) == "string" then
        return string.format("%q", value)
    end
    return tostring(value)
end

function expect.eq(actual, expected, what)
    if actual ~= expected then
        error(string.format("%sexpected %s, got %s", what and (what .. ": ") or "", show(expected), show(actual)), 2)
    end
end

function expect.near(actual, expected, tolerance)
    if type(actual) ~= "number" or math.abs(actual - expected) > (tolerance or 1e-4) then
        error(string.format("expected about %s, got %s", show(expected), show(actual)), 2)
    end
end

-- f(...) must raise exactly the error value `message`.
function expect.raises(message, f, ...)
    local ok, err = pcall(f, ...)
    if ok then
        error(string.format("expected the error %s, but the call succeeded", show(message)), 2)
    end
    if err ~= message then
        error(string.format("expected the error %s, got %s", show(message), show(err)), 2)
    end
end

return expect
