// The module's type table, sorted by mangled name (types are found by binary search), each type with its cast
// list. The engine's types (images, rectangles, events, out-parameters) keep the engine module's mangled names,
// so a state's modules share one record each and the engine's classes serve them.

#include "Classes.h"

#include "AsyncImageFactoryLoader.h"
#include "AsyncImageLoader.h"
#include "EncoderType.h"
#include "FileOperation.h"
#include "MusicAsyncImageLoader.h"

#include "ondrel/Image.h"
#include "ondrel/RectF.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::IO::script {
namespace {

using namespace tarnwell::swig;

swig_type_info type_AsyncImageFactoryLoader = MakeType<AsyncImageFactoryLoader>(
    "_p_Parvel__IO__AsyncImageFactoryLoader", "Parvel::IO::AsyncImageFactoryLoader *");
swig_type_info type_AsyncImageLoader =
    MakeType<AsyncImageLoader>("_p_Parvel__IO__AsyncImageLoader", "Parvel::IO::AsyncImageLoader *");
swig_type_info type_AsyncTask = MakeType<AsyncTask>("_p_Parvel__IO__AsyncTask", "Parvel::IO::AsyncTask *");
swig_type_info type_EncoderType = MakeType<EncoderType>("_p_Parvel__IO__EncoderType", "Parvel::IO::EncoderType *");
swig_type_info type_FileOperation =
    MakeType<FileOperation>("_p_Parvel__IO__FileOperation", "Parvel::IO::FileOperation *");
swig_type_info type_MusicAsyncImageLoader =
    MakeType<MusicAsyncImageLoader>("_p_Parvel__IO__MusicAsyncImageLoader", "Parvel::IO::MusicAsyncImageLoader *");
swig_type_info type_TaskPriority =
    MakeType<TaskPriority>("_p_Parvel__IO__TaskPriority", "Parvel::IO::TaskPriority *");
ForeignType<ondrel::Image> type_Image;
swig_type_info type_RectF = MakeType<ondrel::RectF>("_p_ondrel__RectF", "ondrel::RectF *");
ForeignType<tarnwell::out_param<bool>> type_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> type_ILuaEvent;

swig_cast_info casts_AsyncImageFactoryLoader[] = {CastFrom(type_AsyncImageFactoryLoader), CastEnd()};
swig_cast_info casts_AsyncImageLoader[] = {CastFrom(type_AsyncImageLoader), CastEnd()};
swig_cast_info casts_AsyncTask[] = {CastFrom(type_AsyncTask),
                                    CastFrom<AsyncImageLoader, AsyncTask>(type_AsyncImageLoader),
                                    CastFrom<MusicAsyncImageLoader, AsyncTask>(type_MusicAsyncImageLoader),
                                    CastFrom<AsyncImageFactoryLoader, AsyncTask>(type_AsyncImageFactoryLoader),
                                    CastEnd()};
swig_cast_info casts_EncoderType[] = {CastFrom(type_EncoderType), CastEnd()};
swig_cast_info casts_FileOperation[] = {CastFrom(type_FileOperation), CastEnd()};
swig_cast_info casts_MusicAsyncImageLoader[] = {CastFrom(type_MusicAsyncImageLoader), CastEnd()};
swig_cast_info casts_TaskPriority[] = {CastFrom(type_TaskPriority), CastEnd()};
swig_cast_info casts_RectF[] = {CastFrom(type_RectF), CastEnd()};

const swig_type_entry kTypes[] = {
    TypeEntry<AsyncImageFactoryLoader>(type_AsyncImageFactoryLoader, casts_AsyncImageFactoryLoader),
    TypeEntry<AsyncImageLoader>(type_AsyncImageLoader, casts_AsyncImageLoader),
    TypeEntry<AsyncTask>(type_AsyncTask, casts_AsyncTask),
    TypeEntry<EncoderType>(type_EncoderType, casts_EncoderType),
    TypeEntry<FileOperation>(type_FileOperation, casts_FileOperation),
    TypeEntry<MusicAsyncImageLoader>(type_MusicAsyncImageLoader, casts_MusicAsyncImageLoader),
    TypeEntry<TaskPriority>(type_TaskPriority, casts_TaskPriority),
    type_Image.Entry(),
    TypeEntry<ondrel::RectF>(type_RectF, casts_RectF),
    type_out_param_bool.Entry(),
    type_ILuaEvent.Entry(),
};

ModuleRecord module(kTypes);

}  // namespace

swig_module_info* TypeTable() { return module.get(); }

// out_param_bool, Image, RectF and the events are the engine module's classes: their types are declared here
// without a class, so the records keep the engine's classes whichever module opens last.
swig_lua_class* const kClasses[] = {&AsyncImageFactoryLoader_class,
                                    &AsyncImageLoader_class,
                                    &AsyncTask_class,
                                    &EncoderType_class,
                                    &FileOperation_class,
                                    &MusicAsyncImageLoader_class,
                                    &TaskPriority_class,
                                    nullptr};

}  // namespace Parvel::IO::script
