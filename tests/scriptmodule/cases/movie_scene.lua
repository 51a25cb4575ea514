-- The scene graph classes on the objects of a loaded movie (the fixture of MovieHarness.h).
local expect = require "expect"

return {
    {"FixtureObjectsHaveTheirClasses", function()
        local cases = {
            {_root, "ondrel::Scene *", "Scene"},
            {Camera, "ondrel::GLESOrthographicCamera *", "2D Camera"},
            {Panel, "ondrel::Group *", "Group"},
            {Picture, "ondrel::GLESSprite2D *", "GLESSprite2D"},
            {Label, "ondrel::GLESText *", "GLESText"},
            {Widget, "ondrel::Component *", "Component"},
            {Widget:GetComponentClip(), "ondrel::ComponentClip *", "ComponentClip"},
            {Chime, "ondrel::Sound *", "Sound"},
        }
        for _, case in ipairs(cases) do
            local object, class, typeName = unpack(case)
            expect.eq(swig_type(object), class)
            expect.eq(object.Type, typeName, class)
        end
        expect.eq(swig_equals(Picture._parent, Panel), true)
        expect.eq(swig_equals(Panel:GetMovieClip(), _root), true)
        expect.eq(Label.String, "[[greeting]]")
        expect.eq(test.live("Group"), 2)
        expect.eq(test.live("GLESText"), 1)
    end},
    {"FindNameOfAnUnknownNameIsNil", function()
        local names = Panel.Namespace
        expect.eq(names:FindName("nothing"), nil)
        expect.eq(names:FindName(""), nil)
        expect.eq(swig_equals(names:FindName("Picture"), Picture), true)
        expect.eq(swig_type(names:FindName("Label")), "ondrel::GLESText *")
    end},
    {"CamerasAnswerTheirTypeNames", function()
        -- A 2D camera answers its own type name and its base's; a 3D camera's own type name is not in its
        -- list of type names.
        local cases = {
            {Camera, "2D Camera", {["2D Camera"] = true, GLESBaseCamera = true, ["3D Camera"] = false}},
            {GLESPerspectiveCamera(), "3D Camera",
             {GLESPerspectiveCamera = true, GLESBaseCamera = true, ["3D Camera"] = false, ["2D Camera"] = false}},
        }
        for _, case in ipairs(cases) do
            local camera, typeName, answers = unpack(case)
            expect.eq(camera.Type, typeName)
            for name, answer in pairs(answers) do expect.eq(camera:TypeOf(name), answer, typeName .. " is " .. name) end
        end
    end},
    {"ScriptMadeObjectsJoinTheTree", function()
        local text = GLESText()
        text.String = "made"
        expect.eq(Panel:Attach(text), true)
        swig_disown(text)
        local group = Group()
        expect.eq(Camera:Attach(group), true)
        test.step(2)
        expect.eq(test.live("GLESText"), 2)
        expect.eq(test.live("Group"), 3)
        expect.eq(swig_equals(Panel.Nodes[2], text), true)
        expect.eq(Camera:Detach(group), true)
        group = nil
        test.gc()
        expect.eq(test.live("Group"), 2)
    end},
    {"TheSoundPlaysThroughThePlatform", function()
        local calls = test.sound_calls()
        expect.eq(calls[1], "open \\Movies\\Home\\chime.wav")
        expect.eq(calls[2], "play \\Movies\\Home\\chime.wav 0")
        expect.eq(Chime:Play(), true)
        expect.eq(Chime:Stop(), true)
        expect.eq(Chime:Pause(), false)
        calls = test.sound_calls()
        expect.eq(#calls, 2)
        expect.eq(calls[1], "play \\Movies\\Home\\chime.wav 0")
        expect.eq(calls[2], "stop process")
    end},
}
