// The engine's own instantiations of the list templates, made once here and exported, so that every module
// of the process shares their code, virtual tables and type information.

#include "Bstrlib/BString.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/lists/ListHookArguments.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/SequentialLibraryGenerator.h"
#include "ondrel/lists/VectorNotify.h"
#include "tarnwell/LuaObjectRef.h"

namespace ondrel {

template class ICollection<int>;
template class ICollection<Bstrlib::BString>;
template class ICollection<tarnwell::LuaObjectRef>;

template class VectorNotify<int>;
template class VectorNotify<Bstrlib::BString>;
template class VectorNotify<tarnwell::LuaObjectRef>;

template class ItemGeneratorBase<int>;
template class ItemGeneratorBase<Bstrlib::BString>;
template class ItemGeneratorBase<tarnwell::LuaObjectRef>;

template class LibraryGenerator<int>;
template class LibraryGenerator<Bstrlib::BString>;
template class LibraryGenerator<tarnwell::LuaObjectRef>;

template class SequentialItemGeneratorBase<int>;
template class SequentialItemGeneratorBase<tarnwell::LuaObjectRef>;

template class SequentialLibraryGenerator<int>;
template class SequentialLibraryGenerator<tarnwell::LuaObjectRef>;

template class LUASequentialGenerator<int>;
template class LUASequentialGenerator<tarnwell::LuaObjectRef>;

}  // namespace ondrel
