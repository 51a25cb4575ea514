-- vector_SwigScriptObject, as a scene query hands one over.
local expect = require "expect"

return {
    {"EntriesAndIndexing", function()
        local a, b = Vector3(1, 2, 3), RectF(4, 5, 6, 7)
        local list = new_object_list(a, b)
        expect.eq(swig_type(list), "std::vector< tarnwell::SwigScriptObject > *")
        expect.eq(list:size(), 2) expect.eq(list:max_size(), 21845) expect.eq(list:empty(), false)
        expect.eq(swig_equals(list[0], a), true)
        expect.eq(list[1].height, 7)
        expect.eq(swig_equals(list:front(), a), true) expect.eq(swig_equals(list:back(), b), true)
        expect.raises("SWIG_IndexError:in vector::__getitem__()", function() return list[2] end)
        expect.raises("SWIG_IndexError:in vector::__getitem__()", function() return list[-1] end)
        expect.eq(list.nothing, nil)
    end},
    {"PushSetAndRemove", function()
        local a = Vector3(1, 2, 3)
        local list = new_object_list()
        expect.eq(list:empty(), true)
        list:push_back(a)
        list:push_back(nil)
        expect.eq(list:size(), 2)
        expect.eq(list[1], nil)
        list[1] = a
        expect.eq(swig_equals(list[1], a), true)
        list[0] = nil
        expect.eq(list[0], nil)
        expect.raises("SWIG_IndexError:in vector::__setitem__()", function() list[2] = a end)
        expect.raises("Invalid argument 2", list.push_back, list, 5)
        expect.raises("Invalid argument 2", list.push_back, list, {})
        list:pop_back()
        expect.eq(list:size(), 1)
        list:clear()
        expect.eq(list:size(), 0)
        expect.eq(a.y, 2)
    end},
    {"EmptyListErrors", function()
        local list = new_object_list()
        expect.raises("SWIG_IndexError:in vector::pop_back()", list.pop_back, list)
        expect.raises("SWIG_IndexError:in vector::front()", list.front, list)
        expect.raises("SWIG_IndexError:in vector::back()", list.back, list)
    end},
    {"EntriesAreBorrowed", function()
        local a = Vector3(1, 2, 3)
        local list = new_object_list(a, a)
        for _ = 1, 3 do
            local entry = list[0]
            entry = list:back()
        end
        collectgarbage()
        collectgarbage()
        expect.eq(a.z, 3)
    end},
}
