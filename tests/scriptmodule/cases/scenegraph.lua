-- The scene graph classes on objects that scripts make themselves (no movie around them).
local expect = require "expect"

return {
    {"PropertyAttributesAreTheNodesOwnMembers", function()
        local node = Group()
        local a, b = node.Position, node.Position
        expect.eq(swig_equals(a, b), true)
        a.x = 12
        expect.eq(b.x, 12)
        expect.eq(node.Position:GetX(), 12)
        expect.eq(swig_equals(node.Opacity, node.Opacity), true)
        expect.eq(swig_equals(node.Scale, node.Position), false)
    end},
    {"AssigningAPropertyCopiesIntoTheMember", function()
        local node = Node()
        local kept = node.Rotation
        node.Rotation = Vector3Property(Vector3(1, 2, 3))
        expect.eq(kept.z, 3)
        expect.eq(swig_equals(node.Rotation, kept), true)
        local half = FixedProperty()
        half:Set(50)
        node.Opacity = half
        expect.eq(node.Opacity.value, 50)
        expect.raises("Invalid argument 2", function() node.Position = RectFProperty() end)
    end},
    {"NodesIsANewListOfTheChildrenAtTheRead", function()
        local parent, first, second = Group(), Group(), Group()
        expect.eq(parent:Attach(first), true)
        local before = parent.Nodes
        expect.eq(parent:Attach(second), true)
        local after = parent.Nodes
        expect.eq(swig_equals(before, after), false)
        expect.eq(before:size(), 1)
        expect.eq(after:size(), 2)
        expect.eq(swig_equals(after[0], first), true)
        expect.eq(swig_equals(after[1], second), true)
        expect.eq(swig_equals(second._parent, parent), true)
        expect.eq(parent:Detach(second), true)
        expect.eq(parent:GetLuaNodes():size(), 1)
        expect.eq(second._parent, nil)
    end},
    {"TypeNamesOfScriptMadeObjects", function()
        local cases = {
            {Group(), "Group", {"Group", "Node"}},
            {Scene(), "Scene", {"Scene", "MovieClip"}},
            {ComponentClip(), "ComponentClip", {"ComponentClip", "MovieClip"}},
            {GLESOrthographicCamera(), "2D Camera", {"2D Camera"}},
        }
        for _, case in ipairs(cases) do
            local object, typeName, kinds = case[1], case[2], case[3]
            expect.eq(object.Type, typeName)
            for _, kind in ipairs(kinds) do expect.eq(object:TypeOf(kind), true, typeName .. " is " .. kind) end
            expect.eq(object:TypeOf("Sound"), false)
        end
    end},
    {"TagKeepsAnyScriptValue", function()
        local asset = Asset()
        expect.eq(asset.Tag, nil)
        local values = {{1, 2}, function() return 3 end, 42.5, "text", true}
        for _, value in ipairs(values) do
            asset.Tag = value
            expect.eq(asset.Tag, value)
            expect.eq(asset:GetTag(), value)
        end
        asset:SetTag(nil)
        expect.eq(asset.Tag, nil)
    end},
    {"PlainStateWritesThroughTheProperties", function()
        local node = Group()
        node.InFrame = 4 node:SetDuration(9) node._visible = false node.Focusable = true
        node.FocusUpName = "up" node:SetFocusLeftName("left")
        expect.eq(node:GetInFrame(), 4) expect.eq(node.Duration, 9) expect.eq(node:GetVisible(), false)
        expect.eq(node:GetFocusable(), true) expect.eq(node:GetFocusUpName(), "up") expect.eq(node.FocusLeftName, "left")
        expect.eq(node.InstanceName, "")
        expect.eq(node:GetMovie(), nil) expect.eq(node:GetMovieClip(), nil) expect.eq(node.Namespace, nil)
    end},
    {"SettingTheFrameOnlyOverwritesTheNumber", function()
        local clip = MovieClip()
        clip.Frame = 7
        expect.eq(clip:GetCurrentFrame(), 7)
        expect.eq(clip.IsPlaying, clip:GetPlaying())
        clip:SetCurrentFrame(2)
        expect.eq(clip.Frame, 2)
    end},
    {"EventsAreMembersOfTheirObject", function()
        local node = Group()
        expect.eq(swig_equals(node.onPress, node.onPress), true)
        expect.eq(swig_equals(node.onPress, node.onRelease), false)
        expect.eq(swig_type(node.onKeyDown), swig_type(node.onLoad))
        node.onFocusIn:connect(function() end)
    end},
    {"AnOwnedChildCollectedWhileAttachedStaysWithTheTree", function()
        local parent = Group()
        parent:Attach(Group())
        collectgarbage() collectgarbage()
        local children = parent.Nodes
        expect.eq(children:size(), 1)
        expect.eq(children[0].Type, "Group")
        expect.eq(children[0].Position.x, 0)
    end},
    {"AHandleOfADestroyedAssetRaises", function()
        local parent = Group()
        local child = Group()
        parent:Attach(child)
        swig_disown(child)
        local position = child.Position
        parent = nil
        collectgarbage() collectgarbage()
        expect.raises("Invalid argument 1 (the object no longer exists)", function() return child.Type end)
        expect.raises("Invalid argument 1 (the object no longer exists)", child.Attach, child, Group())
    end},
    {"ComponentWithoutContent", function()
        local component = Component()
        expect.eq(component:GetComponentClip(), nil)
        component:play() component:stop()
        expect.eq(component:SetComponentClipCharacter("nothing"), false)
        expect.raises("No matching function for overloaded 'Component_SetComponentClipCharacter'",
            component.SetComponentClipCharacter, component)
        expect.raises("No matching function for overloaded 'Component_SetComponentClipCharacter'",
            component.SetComponentClipCharacter, component, "a", "b", "c")
    end},
    {"CameraPropertiesAreMembers", function()
        local camera = GLESPerspectiveCamera()
        expect.eq(swig_equals(camera.Viewport, camera.Viewport), true)
        camera.ViewAngle.value = 30
        expect.eq(camera.ViewAngle:Get(), 30)
        camera.UpVector.y = 1
        expect.eq(camera.UpVector.y, 1)
        expect.eq(swig_equals(camera.CameraPosition, camera.LookAtPosition), false)
    end},
    {"SpriteSetTextureForms", function()
        local sprite = GLESSprite2D()
        local image = Image()
        -- An empty image gives no texture; an empty reference is taken as it is; a path needs a movie.
        expect.eq(sprite:SetTexture(image), false)
        expect.eq(sprite:SetTexture(image:GetTexture()), true)
        expect.eq(sprite:IsTextureSet(), false)
        expect.eq(sprite:SetTexture("missing.png"), false)
        expect.raises("No matching function for overloaded 'GLESSprite2D_SetTexture'", sprite.SetTexture, sprite)
        expect.raises("No matching function for overloaded 'GLESSprite2D_SetTexture'",
            sprite.SetTexture, sprite, image, image)
        local texture = GLESTexture()
        expect.eq(texture:SetTexture(image:GetTexture()), true)
        expect.raises("Invalid argument 2", texture.SetTexture, texture, "path.png")
        expect.raises("No matching function for overloaded 'GLESTexture_SetTexture'", texture.SetTexture, texture)
    end},
    {"SpriteColourIsACopyAndSizeAMember", function()
        local sprite = GLESSprite2D()
        expect.eq(swig_equals(sprite.Color, sprite.Color), false)
        expect.eq(swig_type(sprite:GetColor()), "ondrel::Color *")
        sprite.Color = sprite:GetColor()
        expect.eq(swig_equals(sprite.Size, sprite.Size), true)
        expect.eq(swig_equals(sprite.TextureCoords, sprite.TextureCoords), true)
    end},
    {"SoundWithoutAFile", function()
        local sound = Sound()
        expect.eq(sound:Play(), false)
        expect.eq(sound:Pause(), false)
        expect.eq(sound:IsPlaying(), false) expect.eq(sound:IsPaused(), false) expect.eq(sound:IsStopped(), false)
        expect.eq(sound:TypeOf("Sound"), true)
        expect.eq(swig_equals(sound.Volume, sound.Volume), true)
    end},
}
