-- GLESText made by scripts: its settings read back as written, its box is a member, its colour a copy.
local expect = require "expect"

return {
    {"SettingsReadBackThroughAttributesAndMethods", function()
        local text = GLESText()
        expect.eq(text.Type, "GLESText")
        expect.eq(text:TypeOf("Node"), true)
        local cases = {
            {"String", "GetString", "SetString", "hello", "hello"},
            {"String", "GetString", "SetString", 42, "42"},
            {"FontName", "GetFontName", "SetFontName", "Sans", "Sans"},
            {"FontPath", "GetFontPath", "SetFontPath", "\\Fonts\\a.ttf", "\\Fonts\\a.ttf"},
            {"FontSize", "GetFontSize", "SetFontSize", 17, 17},
            {"VerticalAlignment", "GetVerticalAlignment", "SetVerticalAlignment", Alignment_Bottom, 8},
            {"HorizontalAlignment", "GetHorizontalAlignment", "SetHorizontalAlignment", Alignment_Right, 2},
        }
        for _, case in ipairs(cases) do
            local attribute, get, set, written, read = unpack(case)
            text[attribute] = written
            expect.eq(text[get](text), read, attribute)
            text[set](text, written)
            expect.eq(text[attribute], read, set)
        end
    end},
    {"ColourIsACopyAndMustBeAColour", function()
        local text = GLESText()
        text.Color = Color(10, 20, 30, 40)
        expect.eq(swig_type(text:GetColor()), "ondrel::Color *")
        expect.eq(swig_equals(text.Color, text.Color), false)
        expect.raises("Invalid argument 2", text.SetColor, text, nil)
        expect.raises("Invalid argument 2", text.SetColor, text, Vector3())
    end},
    {"SizeIsAMemberAndAssignmentCopies", function()
        local text = GLESText()
        local kept = text.Size
        expect.eq(swig_equals(kept, text.Size), true)
        local given = Size()
        given.width = 100 given.height = 20
        text.Size = given
        expect.eq(kept.width, 100) expect.eq(kept.height, 20)
        rawget(getmetatable(text), ".set").Size(nil, given)
        expect.raises("Invalid argument 2", function() text.Size = Vector3() end)
    end},
}
