-- Key: the key of a key event as scripts read and change it.
local expect = require "expect"

return {
    {"NewKeyAndItsFields", function()
        local key = Key()
        expect.eq(key.Code, 0) expect.eq(key.Char, "") expect.eq(key.Repeat, false)
        key.Code = KeyCode_Home
        expect.eq(key.Code, 224)
        key.Code = 65.75
        expect.eq(key.Code, 65)
        key.Char = "a" key.Repeat = true
        expect.eq(key.Char, "a") expect.eq(key.Repeat, true)
    end},
    {"KeyboardEventsAreItsMembers", function()
        local keyboard = Keyboard()
        expect.eq(swig_equals(keyboard.onKeyDown, keyboard.onKeyDown), true)
        expect.eq(swig_equals(keyboard.onKeyDown, keyboard.onKeyUp), false)
        keyboard.onKeyUp:connect(function() end)
    end},
}
