#pragma once
// The module's class records (each defined beside its wrappers), kClasses and the constants.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::IO::script {

// TaskClasses.cpp
extern swig_lua_class AsyncTask_class;
extern swig_lua_class TaskPriority_class;
extern swig_lua_class EncoderType_class;
// LoaderClasses.cpp
extern swig_lua_class AsyncImageLoader_class;
extern swig_lua_class MusicAsyncImageLoader_class;
// FactoryLoaderClass.cpp
extern swig_lua_class AsyncImageFactoryLoader_class;
// FileOperationClass.cpp
extern swig_lua_class FileOperation_class;

extern swig_lua_class* const kClasses[];
extern const swig_lua_const_info kConstants[];

// The module record (TypeTable.cpp); the same record for every state of the process.
swig_module_info* TypeTable();

}  // namespace Parvel::IO::script
