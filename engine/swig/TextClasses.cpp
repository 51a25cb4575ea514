// GLESText: the node that shows a (localised) string, with its font, colour, alignment and box.

#include "Classes.h"
#include "MemberHandles.h"
#include "NativeTypes.h"
#include "OwnedAsset.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// Builds the SWIG class record through which Lua scripts create and use a GLESText. The method
// table serves calls such as text:SetColor(c) and the attribute table serves text.Color; both lead
// to the same native getters and setters. GLESText_class ties these tables to the constructor, the
// release function and the base list, and the type table's kClasses holds its address. Both tables
// end in a null row that has to stay last.
const swig_lua_method GLESText_methods[] = {{"GetString", Method<&GLESText::GetString>},
                                            {"SetString", Method<&GLESText::SetString>},
                                            {"GetColor", Method<&GLESText::GetColor>},
                                            {"SetColor", Method<&GLESText::SetColor>},
                                            {"GetFontName", Method<&GLESText::GetFontName>},
                                            {"SetFontName", Method<&GLESText::SetFontName>},
                                            {"GetFontPath", Method<&GLESText::GetFontPath>},
                                            {"SetFontPath", Method<&GLESText::SetFontPath>},
                                            {"GetFontSize", Method<&GLESText::GetFontSize>},
                                            {"SetFontSize", Method<&GLESText::SetFontSize>},
                                            {"GetVerticalAlignment", Method<&GLESText::GetVerticalAlignment>},
                                            {"SetVerticalAlignment", Method<&GLESText::SetVerticalAlignment>},
                                            {"GetHorizontalAlignment", Method<&GLESText::GetHorizontalAlignment>},
                                            {"SetHorizontalAlignment", Method<&GLESText::SetHorizontalAlignment>},
                                            {nullptr, nullptr}};
// A row is a script name, a getter and a setter. Size is built from GetSizeProperty alone and has
// no entry in the method table.
const swig_lua_attribute GLESText_attributes[] = {
    PropertyAttribute<&GLESText::GetSizeProperty>("Size"),
    {"String", Method<&GLESText::GetString>, Method<&GLESText::SetString>},
    {"Color", Method<&GLESText::GetColor>, Method<&GLESText::SetColor>},
    {"FontName", Method<&GLESText::GetFontName>, Method<&GLESText::SetFontName>},
    {"FontPath", Method<&GLESText::GetFontPath>, Method<&GLESText::SetFontPath>},
    {"FontSize", Method<&GLESText::GetFontSize>, Method<&GLESText::SetFontSize>},
    {"VerticalAlignment", Method<&GLESText::GetVerticalAlignment>, Method<&GLESText::SetVerticalAlignment>},
    {"HorizontalAlignment", Method<&GLESText::GetHorizontalAlignment>, Method<&GLESText::SetHorizontalAlignment>},
    {nullptr, nullptr, nullptr}};
// SWIG's Lua runtime fills each empty slot from the type name at the same index in the array
// below, so the two must keep equal length. The name has to match the readable form in the type
// table, including the space and star.
swig_lua_class* GLESText_bases[] = {nullptr, nullptr};
const char* GLESText_base_names[] = {"ondrel::Node *", nullptr};

}  // namespace

// The fields are positional. Destruction goes through ReleaseOwnedAsset, and the last field is the
// address of the class's static type holder.
swig_lua_class GLESText_class = {
    "GLESText",          &TypeSlot<GLESText>, Constructor<GLESText>, &ReleaseOwnedAsset<GLESText>, GLESText_methods,
    GLESText_attributes, GLESText_bases,      GLESText_base_names,   &GLESText::s_pvSwigType};

}  // namespace ondrel::script
