-- The status page: battery, signal, Wi-Fi and profile as the machine status reads them, shown again whenever
-- one of them changes, and the ring tones in a list.
require 'machine_status_svc'
local demopage = require 'demopage'

demopage.handOver(_request)
demopage.homeKey("Home")

local profiles = {[Profile_Normal] = "Normal", [Profile_Silent] = "Silent", [Profile_Vibrate] = "Vibrate",
                  [Profile_Automatic] = "Automatic"}

-- Kept in globals: the page's state holds them (and their watches) for as long as the page lives.
status = MachineStatus()
ringTones = RingToneManager()

local function wifiState()
    if status.WifiConnected.Value then return "connected" end
    return status.WifiOn.Value and "on" or "off"
end

local function show()
    local charging = status.BatteryCharging.Value and ", charging" or ""
    battery.String = "Battery " .. status.BatteryLife.Value .. " %" .. charging
    signal.String = "Signal " .. status.SignalStrength.Value .. " % on " .. status.MobileOperator.Value
    local wifiNow = wifiState()
    wifi.String = "Wi-Fi " .. wifiNow
    wifiOn._visible = wifiNow == "connected"
    wifiOff._visible = wifiNow ~= "connected"
    profile.String = "Profile " .. (profiles[status.ActiveProfile.Value] or "?")
    demopage.report("status", "battery " .. status.BatteryLife.Value .. ", signal " .. status.SignalStrength.Value ..
                    ", wifi " .. wifiNow .. ", profile " .. (profiles[status.ActiveProfile.Value] or "?"))
end

-- "WiFi" holds both the radio's and the connection's bit: one watch sees every change of it.
for _, value in ipairs({status.BatteryLife, status.SignalStrength, status.WifiConnected, status.ActiveProfile}) do
    value.OnValueChanged:connect(show)
end

local toneItems = LibraryGeneratorRingTone(ringTones:GetAllRingtones(), _root:GetMovie(), "status", 2)
demopage.fillRows(tones, toneItems, function(row, tone) row.title.String = tone.DisplayName end)
tones:SetLayout(demopage.rows(448, 40))
tones:SetGenerator(toneItems)
summary.String = toneItems:GetCount() .. " ring tones"
demopage.report("status", toneItems:GetCount() .. " ring tones")
show()
