-- Image and its texture reference.
local expect = require "expect"

return {
    {"EmptyImage", function()
        local image = Image()
        expect.eq(image:GetWidth(), 0) expect.eq(image.Height, 0) expect.eq(image.Depth, 0)
        expect.eq(image:FlipHorizontal(), false)
        expect.eq(image:Crop(0, 0, 1, 1), false)
        expect.eq(image:LoadFile("\\no\\such\\file.png"), false)
        image:Clear()
    end},
    {"RescaleFormsByCount", function()
        local image = Image()
        expect.eq(image:Rescale(64, Image_FilterBox), false)
        expect.eq(image:Rescale(64, 32, Image_FilterBilinear), false)
        expect.raises("No matching function for overloaded 'Image_Rescale'", image.Rescale, image, 1)
        expect.raises("No matching function for overloaded 'Image_Rescale'", image.Rescale, image, 1, 2, 3, 4)
    end},
    {"TextureOfAnEmptyImageIsAnEmptyReference", function()
        local texture = Image():GetTexture()
        expect.eq(texture ~= nil, true)
        expect.eq(swig_type(texture), "ondrel::SPTextureResource *")
    end},
    {"ReadOnlyAttributes", function()
        local image = Image()
        for _, name in ipairs({"Width", "Height", "Depth"}) do
            expect.raises("Attempt to set immutable variable: " .. name, function() image[name] = 1 end)
        end
    end},
}
