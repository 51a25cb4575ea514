-- Languages and the references through which scripts hold them, without a movie or string files.
local expect = require "expect"

return {
    {"ReferenceForms", function()
        local empty = shared_ptrLanguage()
        expect.eq(empty:__deref__(), nil)
        expect.eq(shared_ptrLanguage(nil):__deref__(), nil)
        local made = Language_Create("\\missing.xml")
        local language = made:__deref__()
        expect.eq(swig_type(language), "ondrel::Language *")
        local joined = shared_ptrLanguage(language)
        expect.eq(swig_equals(joined:__deref__(), language), true)
        local copy = shared_ptrLanguage(made)
        expect.eq(swig_equals(copy:__deref__(), language), true)
        expect.eq(swig_type(made:Create("\\other.xml")), "boost::shared_ptr< ondrel::Language > *")
        expect.raises("Invalid argument 1", shared_ptrLanguage, 5)
        expect.raises("Invalid argument 1", shared_ptrLanguage, Vector3())
        expect.raises("No matching function for overloaded 'new_shared_ptrLanguage'", shared_ptrLanguage, made, made)
    end},
    {"AReferenceToALanguageSharesItsOwner", function()
        -- The language lives while any reference does, whichever made it; once the last goes its handles
        -- stop reaching it.
        local made = Language_Create("\\missing.xml")
        local language = made:__deref__()
        local joined = shared_ptrLanguage(language)
        made = nil
        collectgarbage() collectgarbage()
        expect.eq(swig_equals(joined:__deref__(), language), true)
        joined = nil
        collectgarbage() collectgarbage()
        expect.raises("Invalid argument 1 (the object no longer exists)", shared_ptrLanguage, language)
    end},
    {"CreateWithoutAPathGivesAnEmptyReference", function()
        expect.eq(Language_Create():__deref__(), nil)
        expect.eq(Language_Create(12):__deref__(), nil)
    end},
}
