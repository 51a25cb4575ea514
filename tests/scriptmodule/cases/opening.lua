-- What opening the module puts into a state.
local expect = require "expect"

return {
    {"ConstructorsFunctionsAndConstantsAreGlobals", function()
        for _, name in ipairs({"Vector2", "Vector3", "Vector3F", "RectF", "Color", "Image", "FixedProperty",
                               "RectFProperty", "Size", "Vector2Property", "Vector3Property", "FilepathProperty",
                               "URL", "WebURL", "ElapsedTimer", "VectorNotifyint", "VectorNotifystring",
                               "VectorNotifyLuaObject", "Language_Create", "URL_GetCurrentModuleUrl",
                               "URL_MakeAbsolute", "URL_GetRelationship", "URL_MakeRelative", "swig_type",
                               "swig_equals", "swig_disown"}) do
            expect.eq(type(rawget(_G, name)), "function", name)
        end
        expect.eq(KeyCode_Home, 224)
    end},
    {"ClassesWithoutConstructorAndTheModuleHaveNoGlobal", function()
        for _, name in ipairs({"Movie", "INamespace", "ILayout", "IListItem", "ILuaEvent", "URLParameters",
                               "out_param_bool", "ICollectionint", "vector_SwigScriptObject", "KeyCode",
                               "ondrel", "ondrelluabindings"}) do
            expect.eq(rawget(_G, name), nil, name)
        end
    end},
    {"SwigType", function()
        expect.eq(swig_type(Vector3()), "ondrel::Vector3 *")
        expect.eq(swig_type(WebURL()), "tarnwell::WebURL *")
        expect.eq(swig_type(5), "number")
        expect.eq(swig_type("x"), "string")
        expect.eq(swig_type(newproxy()), "userdata (unknown type)")
    end},
    {"SwigEqualsComparesObjects", function()
        local address = URL("http://host/")
        expect.eq(swig_equals(address.Parameters, address:GetParametersForSWIG()), true)
        expect.eq(swig_equals(Vector3(), Vector3()), false)
        expect.eq(swig_equals(Vector3(), 5), nil)
    end},
    {"WrongObjectArgumentsReportTheirPosition", function()
        local image = Image()
        expect.raises("Invalid argument 2", image.LoadFromDesktop, image, Vector3())
        expect.raises("Invalid argument 2", image.LoadFromDesktop, image, nil)
        expect.raises("Invalid argument 1", image.LoadFromDesktop, Vector3(), RectF())
        expect.raises("Invalid argument 1", Vector3().GetX, nil)
        expect.raises("Invalid argument 1", URL_MakeAbsolute, nil, URL("a", URLType_Relative))
        expect.raises("Invalid argument 2", URL_MakeAbsolute, URL("http://a/"), Vector3())
    end},
    {"ReadOnlyAndUnknownMembers", function()
        local image = Image()
        expect.raises("Attempt to set immutable variable: Width", function() image.Width = 3 end)
        expect.raises(nil, function() image.NoSuchMember = 3 end)
        expect.eq(image.NoSuchMember, nil)
    end},
    {"OverloadMissesNameTheGeneratedFunction", function()
        local event = VectorNotifyint().ItemsAdded
        local misses = {
            {function() return Vector2(1) end, "new_Vector2"},
            {function() return Vector3(1, 2) end, "new_Vector3"},
            {function() return Vector3F(1) end, "new_Vector3F"},
            {function() return RectF(1, 2, 3) end, "new_RectF"},
            {function() return Color(1, 2) end, "new_Color"},
            {function() return Color(1, 2, 3, 4, 5) end, "new_Color"},
            {function() return Image():Rescale() end, "Image_Rescale"},
            {function() return FixedProperty(1, 2) end, "new_FixedProperty"},
            {function() return FixedProperty():Interpolate(1) end, "FixedProperty_Interpolate"},
            {function() return RectFProperty(1, 2) end, "new_RectFProperty"},
            {function() return RectFProperty():Interpolate(RectF()) end, "RectFProperty_Interpolate"},
            {function() return Vector2Property(1, 2) end, "new_Vector2Property"},
            {function() return Vector2Property():Interpolate(1, 2, 3, 4, 5, 6, 7, 8) end,
             "Vector2Property_Interpolate"},
            {function() return Vector3Property(1, 2) end, "new_Vector3Property"},
            {function() return Vector3Property():Interpolate() end, "Vector3Property_Interpolate"},
            {function() return event:connect() end, "ILuaEvent_connect"},
            {function() return event:disconnect(print, 1, 2) end, "ILuaEvent_disconnect"},
            {function() return URL() end, "new_URL"},
            {function() return URL("a", 1, 2) end, "new_URL"},
            {function() return URL("a"):ToString(1, 2) end, "URL_ToString"},
            {function() return WebURL(1, 2) end, "new_WebURL"},
        }
        for _, miss in ipairs(misses) do
            expect.raises("No matching function for overloaded '" .. miss[2] .. "'", miss[1])
        end
    end},
    {"NativeExceptionsBecomeScriptErrors", function()
        expect.raises("URL::MakeAbsolute was passed a relative URL as the 'absolute' parameter.",
                      URL_MakeAbsolute, URL("a", URLType_Relative), URL("b", URLType_Relative))
    end},
}
