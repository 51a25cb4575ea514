#pragma once
// The native types behind the module's script classes. Classes that the engine does not build yet are
// declared only: their records exist (handles of them are typed) but take no casts until they are built.

#include "ondrel/Asset.h"
#include "ondrel/Behavior.h"
#include "ondrel/Color.h"
#include "ondrel/Component.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/ElapsedTimer.h"
#include "ondrel/FilepathProperty.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESText.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/Group.h"
#include "ondrel/INamespace.h"
#include "ondrel/Image.h"
#include "ondrel/Input.h"
#include "ondrel/Interpolate.h"
#include "ondrel/Keyboard.h"
#include "ondrel/Language.h"
#include "ondrel/Library.h"
#include "ondrel/Locale.h"
#include "ondrel/Mouse.h"
#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/Scene.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/Selection.h"
#include "ondrel/Sound.h"
#include "ondrel/TextureResource.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/ComponentListItem.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ICollectionNotify.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/lists/ListView.h"
#include "ondrel/lists/PathLayout.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/SequentialLayout.h"
#include "ondrel/lists/SequentialLibraryGenerator.h"
#include "ondrel/lists/TileLayout.h"
#include "ondrel/lists/VectorNotify.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/URL.h"
#include "tarnwell/URLParameters.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ondrel {

// A texture reference as scripts hold it.
using SPTextureResource = boost::shared_ptr<TextureResource>;

// Enumerations that scripts know only by their constants.
struct Alignment;

class ObjectNamespace;
class LUAObjectNamespace;

}  // namespace ondrel
