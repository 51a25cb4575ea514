-- The movie's own input objects (the globals Mouse, Keyboard and Selection) following injected input.
local expect = require "expect"

return {
    {"TheGlobalMouseFollowsThePointer", function()
        local heard = {}
        for _, name in ipairs({"onMove", "onDown", "onUp"}) do
            Mouse[name]:connect(function() heard[#heard + 1] = name end)
        end
        expect.eq(Mouse.x, 0) expect.eq(Mouse.y, 0)
        local steps = {
            {test.mouse_move, 30, 40, "onMove"},
            {test.mouse_down, 150, 160, "onDown"},
            {test.mouse_up, 7, 8, "onUp"},
        }
        for i, step in ipairs(steps) do
            local inject, x, y, event = unpack(step)
            inject(x, y)
            expect.eq(Mouse.x, x, event) expect.eq(Mouse:GetY(), y, event)
            expect.eq(heard[i], event)
        end
    end},
    {"PointerEventsReachTheNodeUnderThePointer", function()
        local presses = 0
        Picture.onPress:connect(function() presses = presses + 1 end)
        test.step()
        test.mouse_down(50, 50)
        test.mouse_up(50, 50)
        test.mouse_down(200, 200)
        test.mouse_up(200, 200)
        expect.eq(presses, 1)
    end},
    {"SelectionMovesTheFocus", function()
        local changes = 0
        Selection.onFocusChange:connect(function() changes = changes + 1 end)
        expect.eq(Selection:Focus(Label), false)
        expect.eq(Selection:Focus(Picture), true)
        expect.eq(swig_equals(Selection:GetFocus(), Picture), true)
        expect.eq(Picture:HasFocus(), true)
        expect.eq(Selection:Focus(Picture), true)
        expect.eq(changes, 1)
        expect.eq(Selection:Focus(Label), false)
        expect.eq(swig_equals(Selection:GetFocus(), Picture), true)
    end},
    {"KeysGoToTheKeyboardAndTheFocusedNode", function()
        local heard = {}
        Keyboard.onKeyDown:connect(function() heard[#heard + 1] = "keyboard" end)
        Picture.onKeyDown:connect(function() heard[#heard + 1] = "picture" end)
        test.key_down(KeyCode_Home)
        expect.eq(#heard, 1)
        Selection:Focus(Picture)
        test.key_down(KeyCode_Home)
        expect.eq(table.concat(heard, ","), "keyboard,keyboard,picture")
    end},
}
