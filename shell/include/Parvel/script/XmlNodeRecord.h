#pragma once
// XML nodes as list records (SimpleCollection<tarnwell::XmlNode> and the generators over it): an ItemCreated
// handler receives the node as its own copy, a small handle that shares the node's document. Include it
// wherever those generators are made.

#include "Parvel/script/RecordListClasses.h"

#include "tarnwell/XmlDocument.h"

namespace tarnwell {

template <>
struct ScriptArgument<XmlNode> : Parvel::script::RecordArgument<XmlNode> {};

}  // namespace tarnwell
