/*
 * Defines the defaulted destructors of the asset, character and platform plugin classes out of
 * line.
 */
#include "ondrel/AssetPlugin.h"
#include "ondrel/CharacterPlugin.h"
#include "ondrel/PlatformPlugin.h"

namespace ondrel {

AssetPlugin::~AssetPlugin() = default;
CharacterPlugin::~CharacterPlugin() = default;
PlatformPlugin::~PlatformPlugin() = default;

}  // namespace ondrel
