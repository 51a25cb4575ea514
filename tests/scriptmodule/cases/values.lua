-- Vector2, Vector3, Vector3F, RectF and Color.
local expect = require "expect"

return {
    {"Vector3", function()
        local v = Vector3()
        expect.eq(v.x, 0) expect.eq(v.y, 0) expect.eq(v.z, 0)
        v = Vector3(1.5, -2, 0.1)
        expect.eq(v:GetX(), 1.5) expect.eq(v.y, -2) expect.eq(v.z, 0.1)
        v:SetY(7) v.z = -0.25
        expect.eq(v.y, 7) expect.eq(v:GetZ(), -0.25)
    end},
    {"NumbersReadBackAsStored", function()
        -- A 16.16 or float value reads back as the shortest decimal that converts to the same stored value.
        local cases = {{0.1, 0.1}, {-0.1, -0.1}, {1 / 3, 0.33333}, {-32767.5, -32767.5}, {1e-5, 0},
                       {0 / 0, 0}, {math.huge, 32768}, {-math.huge, -32768}}
        for _, case in ipairs(cases) do
            expect.eq(Vector3(case[1], 0, 0).x, case[2], tostring(case[1]))
        end
        expect.eq(RectF(0.3, 0, 0, 0).x, 0.3)
        expect.eq(Vector3F(0.1, 0, 0).x, 0.1)
        expect.eq(Vector3F(1 / 3, 0, 0).x, 0.33333334)
        expect.eq(Vector3F(0 / 0, 0, 0):Length(), 0)
    end},
    {"Vector3F", function()
        local v = Vector3F(3, 4, 0)
        expect.eq(v:LengthSquared(), 25)
        expect.eq(v:Length(), 5)
        local unit = v:Normalize()
        expect.eq(unit.x, 0.6) expect.eq(unit.y, 0.8) expect.eq(unit.z, 0)
        expect.eq(v.x, 3)
        expect.eq(swig_type(unit), "ondrel::Vector3F *")
        expect.eq(Vector3F().x, 0)
    end},
    {"Vector3FComponentWriteToNilDoesNothing", function()
        local v = Vector3F()
        local _ = v.x
        local setters = rawget(getmetatable(v), ".set")
        setters.x(nil, 5)
        setters.x(v, 2.5)
        expect.eq(v.x, 2.5)
        expect.raises("Invalid argument 1", setters.y, Vector3(), 1)
    end},
    {"RectF", function()
        local r = RectF()
        expect.eq(r.x + r.y + r.width + r.height, 0)
        r:set(1, 2, 3, 4)
        expect.eq(r:GetX(), 1) expect.eq(r:GetY(), 2) expect.eq(r:GetWidth(), 3) expect.eq(r:GetHeight(), 4)
        r:SetWidth(10) r.height = 20
        expect.eq(r.width, 10) expect.eq(r:GetHeight(), 20)
        expect.eq(RectF(5, 6, 7, 8).height, 8)
    end},
    {"ValuesAreOwnedByTheirHandles", function()
        for _ = 1, 100 do
            Vector2(1, 2) Vector3(1, 2, 3) Vector3F(1, 2, 3) RectF(1, 2, 3, 4) Color(1, 2, 3)
        end
        collectgarbage()
    end},
}
