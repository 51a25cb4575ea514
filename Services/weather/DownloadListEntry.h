#pragma once
// DownloadListEntry: one script request that waits for a forecast download: the callback to run and the city
// it asked for. It listens to the city's status item for its owner.

#include "City.h"

#include "tarnwell/LuaObjectRef.h"

namespace Parvel::Services::Weather {

class AccuWeather;

struct DownloadListEntry {
    AccuWeather* owner;
    tarnwell::LuaObjectRef callback;
    CitiesDatabase::City city;

    // The status item's listener.
    void OnStatusChanged();
};

}  // namespace Parvel::Services::Weather
