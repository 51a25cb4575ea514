-- The out_param classes as engine events hand them to handlers, and the values lent for one firing (keys,
-- handled flags): they work while the firing runs and raise once it has returned.
local expect = require "expect"

local gone = "Invalid argument 1 (the object no longer exists)"
local returned = "out_param used after its event returned"

return {
    {"ValueSlotsCopyInAndLendTheEnginesValue", function()
        local cases = {
            {"Vector3", Vector3(1, 2, 3), "ondrel::Vector3 *"},
            {"Vector3F", Vector3F(1, 2, 3), "ondrel::Vector3F *"},
        }
        for _, c in ipairs(cases) do
            local kind, value, lent = c[1], c[2], c[3]
            local slot = new_slot(kind)
            expect.eq(swig_type(slot), "out_param< ondrel::" .. kind .. " > *", kind)
            slot.value = value
            expect.eq(slot_target(kind).y, 2, kind)
            value.y = 7
            expect.eq(slot_target(kind).y, 2, kind .. " copies")
            local working = slot:get()
            expect.eq(swig_type(working), lent, kind)
            working.z = 9
            expect.eq(slot_target(kind).z, 9, kind .. " lends the engine's value")
            expect.eq(slot.value.z, 9, kind)
            expect.raises("Invalid argument 2", slot.set, slot, Color())
            expect.raises("Invalid argument 2", slot.set, slot, nil)
            end_firing()
            expect.raises(returned, slot.get, slot)
            expect.raises(returned, slot.set, slot, value)
            expect.raises(gone, function() return working.z end)
        end
    end},
    {"RectanglePropertySlotAssignsThroughTheProperty", function()
        local slot = new_slot("RectFProperty")
        slot.value = RectFProperty(RectF(1, 2, 3, 4))
        local rectangle = slot_target("RectFProperty")
        expect.eq(rectangle.x, 1) expect.eq(rectangle.height, 4)
        local property = slot.value
        expect.eq(swig_type(property), "ondrel::RectFProperty *")
        property.width = 10
        expect.eq(slot_target("RectFProperty").width, 10)
        expect.raises("Invalid argument 2", slot.set, slot, RectF())
        end_firing()
        expect.raises(gone, function() return property.width end)
    end},
    {"FloatSlot", function()
        local slot = new_slot("float")
        slot.value = 2.5
        expect.eq(slot_target("float"), 2.5)
        slot:set(0.1)
        expect.eq(slot:get(), 0.1)
        end_firing()
        expect.raises(returned, slot.set, slot, 1)
    end},
    {"PointerSlotsConvertStrictlyAndNilStoresNull", function()
        local cases = {
            {"Nodep", Node(), "out_paramNodep_set", "ondrel::Node *"},
            {"IListItemp", ComponentListItem(), "out_paramIListItemp_set", "ondrel::IListItem *"},
        }
        for _, c in ipairs(cases) do
            local kind, object, set, expected = c[1], c[2], c[3], c[4]
            object.Tag = kind
            local slot = new_slot(kind)
            slot.value = object
            expect.eq(slot_target(kind).Tag, kind)
            local pointer = slot.value
            expect.eq(swig_type(pointer), expected .. "*", kind .. " gives a pointer to the slot")
            local message = "Error in " .. set .. ", expected a " .. expected .. " at argument number 2\n"
            expect.raises(message, slot.set, slot, Vector3())
            expect.raises(message, function() slot.value = "node" end)
            expect.eq(slot_target(kind).Tag, kind, kind .. " keeps the old value")
            slot.value = nil
            expect.eq(slot_target(kind), nil, kind)
            slot.value = object
            end_firing()
        end
    end},
    {"ANodeIsNoListItem", function()
        local slot = new_slot("IListItemp")
        expect.raises("Error in out_paramIListItemp_set, expected a ondrel::IListItem * at argument number 2\n",
                      slot.set, slot, Node())
    end},
    {"AnItemTheEngineTookIsNoLongerTheScripts", function()
        local slot = new_slot("IListItemp")
        local made = ComponentListItem()
        made.Tag = "given"
        slot.value = made
        end_firing()
        made = nil
        collectgarbage() collectgarbage()
        expect.eq(slot_target("IListItemp").Tag, "given")
    end},
    {"AnItemTheEngineDidNotTakeStaysTheScripts", function()
        -- Stored and then replaced, the first item is not taken: it lives on with its handle, which deletes it
        -- when collected (the sanitizers see a leak or a second deletion otherwise).
        local slot = new_slot("IListItemp")
        local kept, dropped = ComponentListItem(), ComponentListItem()
        slot.value = kept
        slot.value = dropped
        slot.value = nil
        end_firing()
        kept.Tag = "still mine"
        expect.eq(kept.Tag, "still mine")
        kept, dropped = nil, nil
        collectgarbage() collectgarbage()
    end},
    {"KeyHandlersGetTheKeyAndTheHandledFlag", function()
        local node = Node()
        local seen
        node.onKeyDown:connect(function(self, key, handled)
            seen = {key.Code, key.Char, swig_type(key), swig_type(handled)}
            key.Code = 5
            handled.value = true
            keptKey, keptFlag = key, handled
        end)
        expect.eq(key_down(node, 65), true)
        expect.eq(table.concat(seen, ","), "65,A,ondrel::Key *,out_param< bool > *")
        expect.raises(gone, function() return keptKey.Code end)
        expect.raises(returned, function() return keptFlag.value end)
        keptKey = nil
        keptFlag = nil
    end},
    {"AHandlerThatLeavesTheFlagDoesNotClaimTheKey", function()
        local node = Node()
        node.onKeyDown:connect(function(self, key, handled) end)
        expect.eq(key_down(node, 65), false)
    end},
    {"AHandlerMayDropTheObjectWhoseEventFires", function()
        local node = Node()
        local property = node.Position
        node.onKeyDown:connect(function(self, key, handled)
            node = nil
            property = nil
            collectgarbage() collectgarbage()
        end)
        -- A borrowed handle (list entries are), so that only the handler held the node. Unclaimed, the key
        -- goes on to the node's own key handling after the handler.
        local borrowed = new_object_list(node)[0]
        expect.eq(key_down(borrowed, 65), false)
        delete_waiting_assets()
        expect.raises(gone, function() return borrowed.Tag end)
    end},
    {"HandlesOfADestroyedAssetsMembersRaise", function()
        local group, child = Group(), Node()
        group:Attach(child)
        local position, press = child.Position, child.onPress
        child = nil
        group = nil
        collectgarbage() collectgarbage()
        expect.raises(gone, function() return position.x end)
        expect.raises(gone, press.connect, press, print)
    end},
}
