// Class records of the two name space classes: they add no members to INamespace, so their records carry only
// their names, bases and type holders, which type their handles and convert them to their bases.

#include "Classes.h"
#include "NativeTypes.h"
#include "tarnwell/swig/Types.h"

namespace ondrel::script {
namespace {

using tarnwell::swig::TypeSlot;

}  // namespace

// ObjectNamespace
swig_lua_class* ObjectNamespace_bases[] = {nullptr, nullptr};
const char* ObjectNamespace_base_names[] = {"ondrel::INamespace *", nullptr};
swig_lua_class ObjectNamespace_class = {
    "ObjectNamespace",     &TypeSlot<ondrel::ObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    ObjectNamespace_bases, ObjectNamespace_base_names,         nullptr};

// LUAObjectNamespace
swig_lua_class* LUAObjectNamespace_bases[] = {nullptr, nullptr};
const char* LUAObjectNamespace_base_names[] = {"ondrel::ObjectNamespace *", nullptr};
swig_lua_class LUAObjectNamespace_class = {
    "LUAObjectNamespace",     &TypeSlot<ondrel::LUAObjectNamespace>, nullptr, nullptr, kNoMethods, kNoAttributes,
    LUAObjectNamespace_bases, LUAObjectNamespace_base_names,         nullptr};

}  // namespace ondrel::script
