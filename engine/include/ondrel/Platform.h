#pragma once
// Platform: the movie's factories. It creates the stage, the assets and the characters of a movie by their
// type names through its plug-ins, and opens the engine's script module in a clip's script state.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"

#include <boost/intrusive_ptr.hpp>

struct lua_State;

namespace ondrel {

class Asset;
class BaseCharacter;
class Stage;

class ONDREL_API Platform {
public:
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform();

    virtual bool Initialize();
    virtual bool CreateStage(Stage** out);
    // Asks the asset plug-ins in order; true at the first that accepts the name and yields an object.
    virtual bool CreateAsset(const Bstrlib::BString& typeName, Asset** out);
    virtual bool CreateCharacter(const Bstrlib::BString& typeName, boost::intrusive_ptr<BaseCharacter>& out);
    virtual bool OpenScriptModule(lua_State* state);

protected:
    Platform();
};

}  // namespace ondrel
