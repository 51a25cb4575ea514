#pragma once
// The native types behind the core module's types. Types that nothing builds yet are declared here only:
// their records exist (handles of them are typed and can be held and passed back) but they take no casts
// until the native class is built.

#include "DatabaseTypes.h"
#include "HTTP/HttpFileDownloader.h"
#include "ISortBy.h"
#include "IWhereCondition.h"
#include "NumberUtilities.h"
#include "Time.h"

#include "Log/ScopedLog.h"
#include "Parvel/Application.h"
#include "Parvel/Dialog.h"
#include "Parvel/DialogItem.h"
#include "Parvel/DialogItemCollection.h"
#include "Parvel/DialogManager.h"
#include "Parvel/DialogRequest.h"
#include "Parvel/Glidex.h"
#include "Parvel/Navigation.h"
#include "Parvel/Navigator.h"
#include "Parvel/Page.h"
#include "Parvel/PageGroup.h"
#include "Parvel/Request.h"
#include "Parvel/SimpleCollection.h"
#include "Parvel/Services/Shell.h"
#include "Parvel/Services/ShellLocation.h"
#include "Parvel/Softkey.h"
#include "Parvel/WheelEvent.h"
#include "Parvel/script/XmlNodeRecord.h"
#include "Registry/BinarySerializable.h"
#include "Store/Store.h"
#include "ondrel/Component.h"
#include "ondrel/Group.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ICollectionNotify.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/URL.h"
#include "tarnwell/XmlDocument.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/optional.h"
#include "tarnwell/out_param.h"
#include "tarnwell/timer.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Parvel {

// The kinds of on-screen input panel scripts may ask for.
struct InputPanel {
    enum Value { Keyboard = 0 };
};

// The display's orientation as Application.GetOrientation answers it.
struct ScreenOrientation {
    enum Value { Portrait = 0, Landscape = 1 };
};

template <class T>
class SimplePtrCollection;

namespace script {

// A script function handed back to scripts as an opaque handle: the value of a soft key's `connect`.
struct LuaFunction {
    tarnwell::LuaObjectRef function;
};

// Optional values as the XML nodes answer them.
using OptionalString = tarnwell::optional<Bstrlib::BString>;
using OptionalBool = tarnwell::optional<bool>;

}  // namespace script
}  // namespace Parvel
