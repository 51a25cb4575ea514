// XML documents and nodes, and the optional text of an attribute: XmlDocument (the functions XmlDocument_Create
// and XmlDocument_ToLuaTable stand for it), XmlNode and optionalstring.

#include "Classes.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using tarnwell::XmlDocument;
using tarnwell::XmlNode;

using Walk = XmlNode (XmlNode::*)() const;
using NamedWalk = XmlNode (XmlNode::*)(const BString&) const;
using FillFromFile = void (*)(const tarnwell::URL&, const tarnwell::LuaObjectRef&);

// The flag and value in one object that the script owns; the type has no class, so scripts only hold it.
OptionalBool AttributeAsBool(const XmlNode& node, BString name) {
    bool flag = false;
    if (!node.GetAttributeAsBool(name, flag)) return OptionalBool();
    return OptionalBool(flag);
}

// Argument 2 is the name; a value that is neither text nor a number reads as the empty name, which walks
// every node as the form without a name does.
constexpr char kGetChild[] = "XmlNode_GetChild";
constexpr char kGetNextSibling[] = "XmlNode_GetNextSibling";
const swig_lua_method XmlNode_methods[] = {
    {"GetName", Method<&XmlNode::GetName>},
    {"GetValue", Method<&XmlNode::GetValue>},
    {"GetChild", Overloaded<kGetChild, Form<1, Method<static_cast<Walk>(&XmlNode::GetChild)>>,
                            Form<2, Method<static_cast<NamedWalk>(&XmlNode::GetChild)>>>},
    {"GetNextSibling", Overloaded<kGetNextSibling, Form<1, Method<static_cast<Walk>(&XmlNode::GetNextSibling)>>,
                                  Form<2, Method<static_cast<NamedWalk>(&XmlNode::GetNextSibling)>>>},
    {"IsValid", Method<&XmlNode::IsValid>},
    {"GetAttributeAsString", Method<&XmlNode::GetAttributeAsString>},
    {"GetAttributeAsBool", Function<&AttributeAsBool>},
    {nullptr, nullptr}};
const swig_lua_attribute XmlNode_attributes[] = {{"Name", Method<&XmlNode::GetName>, nullptr},
                                                 {"Value", Method<&XmlNode::GetValue>, nullptr},
                                                 {nullptr, nullptr, nullptr}};

const swig_lua_method optionalstring_methods[] = {{"HasValue", Getter<&OptionalString::HasValue>},
                                                  {"GetValue", Getter<&OptionalString::Value>},
                                                  {nullptr, nullptr}};

}  // namespace

int XmlDocument_Create(lua_State* L) { return Function<&XmlDocument::Create>(L); }

int XmlDocument_ToLuaTable(lua_State* L) {
    return Function<static_cast<FillFromFile>(&XmlDocument::ToLuaTable)>(L);
}

swig_lua_class XmlDocument_class = MemberlessClass("XmlDocument", &TypeSlot<XmlDocument>);

// Nodes are values: every node a script holds is its own copy, sharing the document.
swig_lua_class XmlNode_class = {"XmlNode",
                                &TypeSlot<XmlNode>,
                                nullptr,
                                Destructor<XmlNode>,
                                XmlNode_methods,
                                XmlNode_attributes,
                                kNoBases,
                                kNoBaseNames,
                                nullptr};

swig_lua_class optionalstring_class = {"optionalstring",
                                       &TypeSlot<OptionalString>,
                                       nullptr,
                                       Destructor<OptionalString>,
                                       optionalstring_methods,
                                       kNoAttributes,
                                       kNoBases,
                                       kNoBaseNames,
                                       nullptr};

}  // namespace Parvel::script
