-- Script events (ILuaEvent) and the boolean result slot (out_param_bool).
local expect = require "expect"

return {
    {"ConnectAndDisconnect", function()
        local collection = VectorNotifyint()
        local event = collection.ItemsAdded
        expect.eq(swig_type(event), "tarnwell::detail::ILuaEvent *")
        local seen = {}
        local function listener(index, count) seen[#seen + 1] = index .. "/" .. count end
        local function withContext(context, index) seen[#seen + 1] = context .. index end
        event:connect(listener)
        event:connect(withContext, "ctx")
        collection:push_back(1)
        event:disconnect(listener)
        event:disconnect(withContext, "ctx")
        collection:push_back(2)
        expect.eq(table.concat(seen, ","), "0/1,ctx0")
    end},
    {"EventHandleKeepsItsCollection", function()
        local event = VectorNotifystring().ItemsRemoved
        collectgarbage()
        event:connect(print)
        event:disconnect(print)
    end},
    {"BooleanSlot", function()
        local slot = new_bool_slot(false)
        expect.eq(swig_type(slot), "out_param< bool > *")
        expect.eq(slot.value, false)
        slot.value = 1
        expect.eq(slot_value(), true)
        expect.eq(slot:get(), true)
        slot:set(nil)
        expect.eq(slot_value(), false)
        finish_slots()
        expect.raises("out_param used after its event returned", slot.get, slot)
        expect.raises("out_param used after its event returned", slot.set, slot, true)
        expect.raises("Invalid argument 1", slot.get, Vector3())
    end},
}
