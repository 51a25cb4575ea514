#pragma once
// Converting an XML file straight into a script table (scripts call it as XmlDocument_ToLuaTable).
//
// The root element becomes table[rootName]; every element becomes a table with "_value" (its text,
// empty when it has none), "_attribs" (name -> text, only when it has attributes) and one entry per
// child element name: a table for a name that occurs once under its parent, or a list
// {_count = n, [1] = ..., [n] = ...} in document order for a name that occurs n > 1 times. Elements
// named "_value", "_attribs" or "_count" are left out, since they would overwrite those entries.

#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/URL.h"

namespace tarnwell {

class XmlNode;

// Fills `table` with the document in `file`. Does nothing when `table` does not refer to a script table
// or the file cannot be loaded (see XmlDocument::Create). A failure during the conversion (exhausted
// memory or script stack) leaves the table filled as far as the conversion went. Never throws.
void XmlToLuaTable(const URL& file, const LuaObjectRef& table);

// The same for a document already loaded: `root` is its root element.
void XmlToLuaTable(const XmlNode& root, const LuaObjectRef& table);

}  // namespace tarnwell
