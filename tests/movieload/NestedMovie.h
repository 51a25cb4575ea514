#pragma once
// Movie documents whose one scene holds a chain of groups, each the only child of the one before, written
// without recursion (the builder's recursive writer would itself run out of stack at the depths tested).
// The innermost group is named "deepest".

#include "kit/DocumentBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace movieload {

// A binary movie document with `depth` nested groups.
std::vector<std::uint8_t> NestedGroupsBinary(int depth);
// The same document as XML (byte-order mark and UTF-16LE text).
std::vector<std::uint8_t> NestedGroupsXml(int depth);

}  // namespace movieload
