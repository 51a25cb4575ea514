/*
 * Builds the label-to-number tables for the render options: depth, culling, blending, texture
 * environments and combiner inputs. Each function holds its table in a function-local static, so
 * the table is made on the first call and later calls return a reference to that same object. The
 * numbers are the OpenGL constants the labels name, with 0 for "Disabled", so a chosen value needs
 * no further translation.
 */
#include "ondrel/OptionIntProperty.h"

namespace ondrel {

const OptionTable& DepthWriteOptions() {
    static const OptionTable table{{u"Disabled", 0},          {u"Never", 0x200},   {u"Less", 0x201},
                                   {u"Equal", 0x202},         {u"Less Equal", 0x203}, {u"Greater", 0x204},
                                   {u"Not Equal", 0x205},     {u"Greater Equal", 0x206}, {u"Always", 0x207}};
    return table;
}

// The reference stays valid until static objects are destroyed at exit, so a caller can keep it
// without a copy.
const OptionTable& CullFaceOptions() {
    static const OptionTable table{{u"Disabled", 0}, {u"Front", 0x404}, {u"Back", 0x405}, {u"Font And Back", 0x408}};
    return table;
}

// "Source Alpha Saturate" is offered here and not in the destination table, which has the two
// destination alpha factors instead.
const OptionTable& SourceBlendOptions() {
    static const OptionTable table{{u"Zero", 0},
                                   {u"One", 1},
                                   {u"Source Color", 0x300},
                                   {u"One Minus Source Color", 0x301},
                                   {u"Destination Color", 0x306},
                                   {u"One Minus Destination Color", 0x307},
                                   {u"Source Alpha", 0x302},
                                   {u"One Minus Source Alpha", 0x303},
                                   {u"Source Alpha Saturate", 0x308}};
    return table;
}

// The factors shared with the source table carry the same numbers: "Source Alpha" is 0x302 in
// both.
const OptionTable& DestBlendOptions() {
    static const OptionTable table{{u"Zero", 0},
                                   {u"One", 1},
                                   {u"Source Color", 0x300},
                                   {u"One Minus Source Color", 0x301},
                                   {u"Destination Color", 0x306},
                                   {u"One Minus Destination Color", 0x307},
                                   {u"Source Alpha", 0x302},
                                   {u"One Minus Source Alpha", 0x303},
                                   {u"Destination Alpha", 0x304},
                                   {u"One Minus Destination Alpha", 0x305}};
    return table;
}

const OptionTable& EnvironmentModeOptions() {
    static const OptionTable table{{u"Replace", 0x1E01}, {u"Combine", 0x8570}, {u"Modulate", 0x2100},
                                   {u"Decal", 0x2101},   {u"Blend", 0xBE2},    {u"Add", 0x104}};
    return table;
}

// Holds the environment modes plus "Interpolate" (0x8575), which is a combiner function and no
// mode of its own.
const OptionTable& CombineOptions() {
    static const OptionTable table{{u"Replace", 0x1E01},     {u"Combine", 0x8570}, {u"Modulate", 0x2100},
                                   {u"Interpolate", 0x8575}, {u"Decal", 0x2101},   {u"Blend", 0xBE2},
                                   {u"Add", 0x104}};
    return table;
}

const OptionTable& CombineSourceOptions() {
    static const OptionTable table{
        {u"Texture", 0x1702}, {u"Previous", 0x8578}, {u"Color", 0x8577}, {u"Constant", 0x8576}};
    return table;
}

const OptionTable& RgbOperandOptions() {
    static const OptionTable table{{u"Source Color", 0x300}, {u"One Minus Source Color", 0x301}};
    return table;
}

// An alpha operand can read alpha alone, so the colour choices of the RGB table are absent.
const OptionTable& AlphaOperandOptions() {
    static const OptionTable table{{u"Source Alpha", 0x302}, {u"One Minus Source Alpha", 0x303}};
    return table;
}

}  // namespace ondrel
