// FileOperation: an object without state whose methods work on device paths.

#include "Classes.h"

#include "FileOperation.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::IO::script {
namespace {

using namespace Parvel::script;

// Each method goes straight to the C++ member, so scripts see its plain results: false for a
// failed Move, -1 for a failed FileSize. The null pair ends the table.
const swig_lua_method FileOperation_methods[] = {{"FindFile", Method<&FileOperation::FindFile>},
                                                 {"DelDir", Method<&FileOperation::DelDir>},
                                                 {"DelFile", Method<&FileOperation::DelFile>},
                                                 {"Move", Method<&FileOperation::Move>},
                                                 {"FileSize", Method<&FileOperation::FileSize>},
                                                 {nullptr, nullptr}};

}  // namespace

// This class is no task: it takes the plain Constructor and Destructor where the loaders take the
// task versions, has no bases, and ends in null because it has no s_pvSwigType slot.
swig_lua_class FileOperation_class = {"FileOperation",       &TypeSlot<FileOperation>, Constructor<FileOperation>,
                                      Destructor<FileOperation>, FileOperation_methods, kNoAttributes,
                                      kNoBases,                kNoBaseNames,             nullptr};

}  // namespace Parvel::IO::script
