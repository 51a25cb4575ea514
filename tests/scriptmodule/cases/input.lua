-- Mouse and Selection objects that scripts make themselves: nothing but the script changes them.
local expect = require "expect"

return {
    {"AScriptMadeMouseStaysAtTheOrigin", function()
        local mouse = Mouse()
        expect.eq(mouse.x, 0) expect.eq(mouse.y, 0) expect.eq(mouse:GetX(), 0) expect.eq(mouse:GetY(), 0)
        expect.raises("Attempt to set immutable variable: x", function() mouse.x = 5 end)
        for _, name in ipairs({"onDown", "onUp", "onDoubleClick", "onMove"}) do
            expect.eq(swig_equals(mouse[name], mouse[name]), true, name)
            mouse[name]:connect(function() end)
        end
        expect.eq(swig_equals(mouse.onDown, mouse.onUp), false)
    end},
    {"AScriptMadeSelectionMovesItsOwnFocus", function()
        local selection = Selection()
        expect.eq(selection:GetFocus(), nil)
        local changes = {}
        selection.onFocusChange:connect(function() changes[#changes + 1] = true end)
        local refusing, taking = Group(), Group()
        taking.Focusable = true
        expect.eq(selection:Focus(refusing), false)
        expect.eq(selection:GetFocus(), nil)
        expect.eq(selection:Focus(taking), true)
        expect.eq(swig_equals(selection:GetFocus(), taking), true)
        expect.eq(swig_type(selection:GetFocus()), "ondrel::Node *")
        expect.eq(taking:HasFocus(), true)
        expect.eq(#changes, 1)
        expect.eq(selection:Focus(nil), false)
        expect.eq(selection:GetFocus(), nil)
        expect.eq(taking:HasFocus(), false)
        expect.raises("Invalid argument 2", selection.Focus, selection, Vector3())
    end},
    {"ASelectionForgetsAHolderThatIsGone", function()
        local selection = Selection()
        local holder = Group()
        holder.Focusable = true
        expect.eq(selection:Focus(holder), true)
        holder = nil
        collectgarbage() collectgarbage()
        expect.eq(selection:GetFocus(), nil)
        local next = Group()
        next.Focusable = true
        expect.eq(selection:Focus(next), true)
        expect.eq(swig_equals(selection:GetFocus(), next), true)
    end},
}
