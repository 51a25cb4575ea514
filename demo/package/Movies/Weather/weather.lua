-- The weather page: a search of the demo's cities database, and the forecast of the first city found,
-- fetched from the forecast server that the settings name.
require 'weather_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

-- Kept in a global: the service cancels its requests when it goes.
weatherService = AccuWeather(_application:GetScopedLog("Weather"), _application:GetStore())

local found = weatherService:SearchCities("", 20)
local cityItems = LibraryGeneratorCity(found, _root:GetMovie(), "weather", 2)
demopage.fillRows(cities, cityItems, function(row, place)
    row.title.String = place.cityName .. ", " .. place.country
end)
cities:SetLayout(demopage.rows(448, 40))
cities:SetGenerator(cityItems)
summary.String = found:GetCount() .. " cities found"
demopage.report("weather", found:GetCount() .. " cities found")

local shown = found:GetItem(0)
city.String = shown.cityName .. ", " .. shown.country
condition.String = "Asking the forecast server..."
weatherService:BeginGetForecast(shown, true, function(failed, place)
    if failed then
        condition.String = "No forecast"
        demopage.report("weather", "no forecast for " .. place.cityName)
        return
    end
    local now = weatherService:GetForecast(place).currentConditions
    temperature.String = now.temperatureC .. "°C"
    condition.String = now.conditionString
    demopage.report("weather", place.cityName .. " " .. now.temperatureC .. " C, " .. now.conditionString)
end)
