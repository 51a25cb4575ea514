// The module's constants: task priorities and encoder types, as global numbers in install order.

#include "Classes.h"

namespace Parvel::IO::script {
namespace {

constexpr swig_lua_const_info Constant(const char* name, long value) {
    return {SWIG_LUA_INT, name, value, 0, nullptr, nullptr};
}

}  // namespace

const swig_lua_const_info kConstants[] = {
    Constant("TaskPriority_TimeCritical", 0),
    Constant("TaskPriority_Highest", 1),
    Constant("TaskPriority_AboveNormal", 2),
    Constant("TaskPriority_Normal", 3),
    Constant("TaskPriority_BelowNormal", 4),
    Constant("TaskPriority_Lowest", 5),
    Constant("TaskPriority_AboveIdle", 6),
    Constant("TaskPriority_Idle", 7),
    Constant("EncoderType_BMP", 0),
    Constant("EncoderType_JPEG", 1),
    Constant("EncoderType_GIF", 2),
    Constant("EncoderType_TIFF", 3),
    Constant("EncoderType_PNG", 4),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::IO::script
