#pragma once
// Platform: the movie's factories. It creates the stage, the assets and the characters of a movie by their
// type names through its plug-ins, and opens the engine's script module in a clip's script state.
// The platform owns its plug-ins; Initialize registers them, and lookups ask them in registration order.

#include "Bstrlib/BString.h"
#include "ondrel/AssetPlugin.h"
#include "ondrel/CharacterPlugin.h"
#include "ondrel/Export.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

struct lua_State;

namespace ondrel {

class Asset;
class BaseCharacter;
class Stage;

class ONDREL_API Platform {
public:
    using AssetPlugins = std::vector<std::unique_ptr<AssetPlugin>>;
    using CharacterPlugins = std::vector<std::unique_ptr<CharacterPlugin>>;
    // The engine's script module: opens it in the state (a `luaopen_` function of the Lua C API).
    using ScriptModuleOpener = int (*)(lua_State*);

    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    virtual ~Platform();

    // Registers the plug-ins; true.
    virtual bool Initialize();
    // A new stage (240 by 320, not initialised) in `out`; false for a null `out` or when none can be made.
    virtual bool CreateStage(Stage** out);
    // Asks the asset plug-ins in order; true at the first that accepts the name and yields an object, which
    // the caller then owns.
    virtual bool CreateAsset(const Bstrlib::BString& typeName, Asset** out);
    // Asks the character plug-ins by type name in order, likewise.
    virtual bool CreateCharacter(const Bstrlib::BString& typeName, boost::intrusive_ptr<BaseCharacter>& out);
    // Opens the engine's script module in the state, then the module added by the host (when one is set),
    // leaving the state's stack as it was; true.
    virtual bool OpenScriptModule(lua_State* state);

    const AssetPlugins& GetAssetPlugins() const { return assetPlugins_; }
    const CharacterPlugins& GetCharacterPlugins() const { return characterPlugins_; }

    // Process-wide: a module that OpenScriptModule opens after the engine's own from now on (null: none).
    static void SetScriptModuleOpener(ScriptModuleOpener opener);

protected:
    Platform();

    // Appends a plug-in to the lookup order; the platform owns it from now on. A null plug-in (one that
    // could not be allocated) is left out.
    void Register(std::unique_ptr<AssetPlugin> plugin);
    void Register(std::unique_ptr<CharacterPlugin> plugin);

private:
    CharacterPlugins characterPlugins_;
    AssetPlugins assetPlugins_;
};

}  // namespace ondrel
