-- The animatable properties and FilepathProperty.
local expect = require "expect"

local function recorder()
    local calls = {}
    return calls, function(argument) calls[#calls + 1] = argument == nil and "nil" or argument end
end

return {
    {"FixedPropertyConstructionAndValue", function()
        expect.raises("Invalid argument 1", FixedProperty, 2)
        local p = FixedProperty()
        expect.eq(p:Get(), 0)
        p:Set(2)
        expect.eq(p:Get(), 2)
        p.value = 0.1
        expect.eq(p.value, 0.1)
        local copy = FixedProperty(p)
        expect.eq(copy.value, 0.1)
        copy.value = 5
        expect.eq(p.value, 0.1)
    end},
    {"ValuePropertiesCopyTheirValues", function()
        local r = RectFProperty(RectF(1, 2, 3, 4))
        expect.eq(r.x, 1) expect.eq(r:GetYFixed(), 2) expect.eq(r.width, 3) expect.eq(r:GetHeightFixed(), 4)
        local value = r:Get()
        expect.eq(swig_type(value), "ondrel::RectF *")
        value.x = 9
        expect.eq(r.x, 1)
        r:set(5, 6, 7, 8)
        expect.eq(r.value.height, 8)
        r:SetX(-1) r.width = 0.5
        expect.eq(r.x, -1) expect.eq(r:GetWidthFixed(), 0.5)
        expect.raises("Invalid argument 2", r.Set, r, Vector3())
        expect.raises("Invalid argument 2", r.Set, r, nil)
        expect.eq(RectFProperty(r).y, 6)

        local v2 = Vector2Property(Vector2(1, 2))
        expect.eq(v2.x, 1) expect.eq(v2:GetY(), 2)
        v2:SetX(3)
        expect.eq(Vector2Property(v2).x, 3)
        expect.eq(Vector2Property().y, 0)

        local v3 = Vector3Property(Vector3(1, 2, 3))
        expect.eq(v3.z, 3)
        v3.value = Vector3(4, 5, 6)
        expect.eq(v3:GetX(), 4) expect.eq(v3:Get().y, 5)
        v3:SetZ(-7)
        expect.eq(v3.value.z, -7)
        expect.raises("Invalid argument 1", Vector3Property, RectF())
    end},
    {"SizePassesThroughSinglePrecision", function()
        local size = Size()
        expect.eq(size.width, 0)
        size.width = 1.5
        size:SetHeightFloat(-20.25)
        expect.eq(size:GetWidthFloat(), 1.5)
        expect.eq(size.height, -20.25)
        -- Above 256 a float keeps 15 fraction bits: the lowest bit of the 16.16 value is lost.
        size.width = 300 + 1 / 65536
        expect.eq(size.width, 300)
        expect.eq(Vector3(300 + 1 / 65536, 0, 0).x, 300.00002)
    end},
    {"FixedInterpolateFormsByCount", function()
        local calls, callback = recorder()
        local forms = {
            -- {arguments after the object, value after one update, callback arguments seen}
            {{10, 0, 0, Interpolate_Linear}, 10, 0},
            {{10, 0, 0, 0, callback}, 10, 1},
            {{5, 10, 4, 0, 0}, 5, 0},
            {{5, 10, 0, 0, 0, callback}, 10, 1},
            {{10, 0, 0, 0, callback, "argument"}, 10, 1},
            {{nil, 10, 0, 0, nil, tostring}, 10, 0},
            {{5, 10, 0, 0, 0, callback, "argument"}, 10, 1},
        }
        for index, form in ipairs(forms) do
            local p = FixedProperty()
            local before = #calls
            p:Interpolate(unpack(form[1], 1, table.maxn(form[1])))
            update_property(p)
            expect.eq(p.value, form[2], "form " .. index)
            expect.eq(#calls - before, form[3], "form " .. index)
        end
        expect.eq(calls[1], "nil") expect.eq(calls[2], "nil") expect.eq(calls[3], "argument")
        expect.eq(calls[4], "argument")
    end},
    {"VectorInterpolateFormsByCount", function()
        local calls, callback = recorder()
        local one, two = Vector3(1, 1, 1), Vector3(2, 2, 2)
        local forms = {
            {{two, 0, 0, 0}, 2, 0},
            {{one, two, 4, 0, 0}, 1, 0},
            {{two, 0, 0, 0, callback}, 2, 1},
            {{one, two, 0, 0, 0, callback}, 2, 1},
            {{two, 0, 0, 0, callback, "argument"}, 2, 1},
            {{one, two, 0, 0, 0, callback, "argument"}, 2, 1},
        }
        for index, form in ipairs(forms) do
            local p = Vector3Property()
            local before = #calls
            p:Interpolate(unpack(form[1], 1, table.maxn(form[1])))
            update_property(p)
            expect.eq(p.x, form[2], "form " .. index)
            expect.eq(#calls - before, form[3], "form " .. index)
        end
        expect.eq(calls[4], "argument")
        local p = RectFProperty()
        expect.raises("Invalid argument 2", p.Interpolate, p, Vector3(), 0, 0, 0)
        expect.raises("Invalid argument 3", p.Interpolate, p, RectF(), Vector3(), 0, 0, 0, nil, nil)
        p:Interpolate(RectF(0, 0, 4, 4), 0, 0, 0)
        update_property(p)
        expect.eq(p.width, 4)
    end},
    {"ClearInterpolateDropsTheCallback", function()
        local calls, callback = recorder()
        local p = Vector2Property()
        p:Interpolate(Vector2(8, 8), 2, 0, 0, callback, "argument")
        update_property(p)
        p:ClearInterpolate()
        p:ClearInterpolate()
        update_property(p) update_property(p) update_property(p)
        expect.eq(#calls, 0)
        expect.eq(p.x < 8, true)
    end},
    {"InterpolateReplacesARunningTween", function()
        local calls, callback = recorder()
        local p = FixedProperty()
        p:Interpolate(10, 5, 0, 0, callback, "first")
        p:Interpolate(3, 0, 0, 0, callback, "second")
        update_property(p)
        expect.eq(p.value, 3)
        expect.eq(#calls, 1) expect.eq(calls[1], "second")
    end},
    {"FilepathProperty", function()
        local p = FilepathProperty()
        expect.eq(p:Get(), "")
        p:Set("\\Windows\\a.png")
        expect.eq(p.value, "\\Windows\\a.png")
        p.value = "b"
        expect.eq(p:Get(), "b")
    end},
}
