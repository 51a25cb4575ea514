-- The movie's locale and the languages that scripts link into it.
local expect = require "expect"

return {
    {"StringsComeFromTheLocaleOrAreTheId", function()
        expect.eq(Locale:GetString("greeting"), "Hello")
        expect.eq(Locale:GetString("missing"), "missing")
        expect.eq(Locale:GetString(""), "")
        local path = Locale:GetLanguagePath("strings")
        expect.eq(path:sub(-#"locales\\en-us\\strings.en-us.xml"), "locales\\en-us\\strings.en-us.xml")
        expect.raises("Invalid argument 2", Locale.Link, Locale, nil)
        expect.raises("Invalid argument 2", Locale.Link, Locale, Vector3())
    end},
    {"ALinkedLanguageLivesWhileAnyReferenceDoes", function()
        -- A reference made from the language handle shares the owner that Language_Create made, so the
        -- language outlives the first reference and the link ends only with the last one.
        local made = Language_Create("\\Movies\\Home\\extra.xml")
        expect.eq(Locale:Link(made), true)
        expect.eq(Locale:GetString("farewell"), "Goodbye")
        local language = made:__deref__()
        local joined = shared_ptrLanguage(language)
        made = nil
        test.gc()
        expect.eq(Locale:GetString("farewell"), "Goodbye")
        expect.eq(swig_equals(joined:__deref__(), language), true)
        joined = nil
        test.gc()
        expect.eq(Locale:GetString("farewell"), "farewell")
        expect.raises("Invalid argument 1 (the object no longer exists)", shared_ptrLanguage, language)
    end},
    {"ALanguageWithoutAPathIsReported", function()
        local empty = Language_Create()
        test.expect_assert("wszPath")
        expect.eq(empty:__deref__(), nil)
        expect.eq(Locale:Link(empty), true)
        local unreadable = Language_Create("\\Movies\\Home\\none.xml")
        expect.eq(Locale:Link(unreadable), true)
        expect.eq(Locale:GetString("greeting"), "Hello")
    end},
}
