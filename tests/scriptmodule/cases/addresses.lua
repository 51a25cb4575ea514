-- URL, WebURL, URLParameters and the address functions.
local expect = require "expect"

return {
    {"ToStringWithAndWithoutMask", function()
        local address = URL("http://server/folder/page.html?b=2&a=1")
        expect.eq(address:ToString(URLParts_Parameters), "http://server/folder/page.html")
        expect.eq(address:ToString(), address:ToString(URLParts_None))
        expect.eq(address:ToString():find("^http://server/folder/page.html%?") ~= nil, true)
    end},
    {"GivenTypeIsKept", function()
        local relative = URL("http://looks/absolute", URLType_Relative)
        expect.raises("URL::MakeAbsolute was passed a relative URL as the 'absolute' parameter.",
                      URL_MakeAbsolute, relative, URL("x", URLType_Relative))
        expect.raises("URL::MakeAbsolute was passed an absolute URL as the 'relative' parameter.",
                      URL_MakeAbsolute, URL("http://a/"), URL("http://b/"))
    end},
    {"ParametersInNameOrder", function()
        local address = URL("http://server/")
        local parameters = address.Parameters
        expect.eq(swig_type(parameters), "tarnwell::URLParameters *")
        expect.eq(parameters:ToString(), "")
        parameters:AddParameter("b", "2")
        parameters:AddParameter("a", "1")
        expect.eq(parameters:ToString(), "?a=1&b=2")
        local other = URL("http://other/"):GetParametersForSWIG()
        other:AddParameter("a", "9")
        other:AddParameter("c", "3")
        parameters:AppendParameters(other)
        expect.eq(parameters:ToString(), "?a=1&b=2&c=3")
        expect.eq(parameters:GetParameter("c"), "3")
        expect.eq(parameters:GetParameter("zz"), "")
        parameters:AddParameter("a", "replaced")
        expect.eq(parameters:GetParameter("a"), "replaced")
        expect.raises("Invalid argument 2", parameters.AppendParameters, parameters, nil)
        parameters:Clear()
        expect.eq(parameters:ToString(), "")
    end},
    {"ParametersKeepTheirAddress", function()
        local parameters = URL("http://server/?x=1").Parameters
        collectgarbage()
        expect.eq(parameters:GetParameter("x"), "1")
    end},
    {"PathEditing", function()
        local address = URL("file://\\root\\folder")
        address:AppendToPath("leaf")
        expect.eq(address:ToString():sub(-5), "\\leaf")
        address:PushRootDirectory("top")
        expect.eq(address:PopRootDirectory(), "top")
    end},
    {"WebURL", function()
        local empty = WebURL()
        expect.eq(empty:GetPort(), 80)
        expect.eq(empty:GetServer(), "") expect.eq(empty:GetUsername(), "") expect.eq(empty:GetPassword(), "")
        local web = WebURL("http://user:secret@example.com:8080/a/b?x=1")
        expect.eq(web:GetServer(), "example.com")
        expect.eq(web:GetPort(), 8080)
        expect.eq(web:GetUsername(), "user")
        expect.eq(web:GetPassword(), "secret")
        expect.eq(web:GetPath(), "/a/b?x=1")
        expect.eq(URL_GetRelationship(web, web), URL_GetRelationship(URL(web:ToString()), URL(web:ToString())))
    end},
    {"CustomProtocol", function()
        local address = URL("Parvel://Home\\Page")
        expect.eq(address:GetCustomProtocolName():find("^Parvel") ~= nil, true)
        expect.eq(address.CustomProtocolName, address:GetCustomProtocolName())
        expect.raises("Attempt to set immutable variable: CustomProtocolName",
                      function() address.CustomProtocolName = "x" end)
    end},
    {"AbsoluteAndRelative", function()
        local joined = URL_MakeAbsolute(URL("\\a\\b\\c.xml"), URL("d\\e.png"))
        expect.eq(joined:ToString(), "\\a\\b\\d\\e.png")
        local folder = URL("\\a\\b\\")
        expect.eq(URL_GetRelationship(folder, joined), URLRelationships_Descendant)
        expect.eq(URL_GetRelationship(joined, folder), URLRelationships_Ancestor)
        expect.eq(URL_GetRelationship(joined, joined), 1)
        expect.raises("URL::MakeRelative was passed two urls that could not be made relative",
                      URL_MakeRelative, URL("http://a/"), URL("\\x"))
    end},
    {"CurrentModuleUrlIsOneObject", function()
        local first, second = URL_GetCurrentModuleUrl(), URL_GetCurrentModuleUrl()
        expect.eq(swig_equals(first, second), true)
        expect.eq(swig_type(first), "tarnwell::URL *")
    end},
}
