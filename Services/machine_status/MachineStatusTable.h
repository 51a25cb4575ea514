/*
 * Describes the watched registry state as rows that hand their columns to a macro X chosen by the
 * user of the table. The same row can thus become a member declaration, a constructor initialiser
 * or a +1 in a compile-time count. An item names its key by number, which is the key row's
 * position, so a key inserted in the middle shifts the target of every later number; a new key
 * belongs at the end. Converters, setters and registry roots are bare names looked up where the
 * table is expanded, so that place must have them in scope.
 */
#pragma once
// The one table of the machine status: its 38 registry keys and its 97 items, as X-macros so that the class,
// its construction and the script attributes are all generated from the same rows.
//
// PARVEL_MACHINE_STATUS_KEYS(X): X(index, root, path), in key order.
// PARVEL_MACHINE_STATUS_ITEMS(X): X(kind, name, key index, value name, default stored value, converter,
// unconverter, setter), in member order; {} is a function that is not given.

#define PARVEL_MACHINE_STATUS_KEYS(X)                                                 \
    X(0, HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\RingTone0")                       \
    X(1, HKEY_CURRENT_USER, u"ControlPanel\\Volume")                                  \
    X(2, HKEY_CURRENT_USER, u"ControlPanel\\Profiles")                                \
    X(3, HKEY_LOCAL_MACHINE, u"System\\GDI\\Rotation")                                \
    X(4, HKEY_CURRENT_USER, u"System\\State\\Phone")                                  \
    X(5, HKEY_LOCAL_MACHINE, u"System\\State\\Phone")                                 \
    X(6, HKEY_LOCAL_MACHINE, u"System\\State\\Hardware")                              \
    X(7, HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Control\\Power\\State")     \
    X(8, HKEY_LOCAL_MACHINE, u"System\\State\\Battery")                               \
    X(9, HKEY_CURRENT_USER, u"System\\State\\Messages\\TotalEmail\\Unread")           \
    X(10, HKEY_CURRENT_USER, u"System\\State\\Messages\\SMS\\Unread")                 \
    X(11, HKEY_CURRENT_USER, u"System\\State\\Messages\\MMS\\Unread")                 \
    X(12, HKEY_CURRENT_USER, u"System\\State\\Messages\\VMail\\Total\\Unread")        \
    X(13, HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell")                           \
    X(14, HKEY_LOCAL_MACHINE, u"System\\State\\DateTime")                             \
    X(15, HKEY_LOCAL_MACHINE, u"nls\\Overrides")                                      \
    X(16, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Clock\\0")                       \
    X(17, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Clock\\1")                       \
    X(18, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Clock\\2")                       \
    X(19, HKEY_CURRENT_USER, u"System\\State\\Appointments\\Event")                   \
    X(20, HKEY_CURRENT_USER, u"System\\State\\Appointments\\Current")                 \
    X(21, HKEY_CURRENT_USER, u"System\\State\\Appointments\\Next")                    \
    X(22, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Orvo\\Parvel\\Update")                      \
    X(23, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Orvo\\Parvel\\Update")                      \
    X(24, HKEY_LOCAL_MACHINE, u"SOFTWARE\\Orvo\\Parvel\\Update")                      \
    X(25, HKEY_LOCAL_MACHINE, u"System\\State\\ActiveSync")                           \
    X(26, HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel")                               \
    X(27, HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel")                              \
    X(28, HKEY_CURRENT_USER, u"ControlPanel\\OrvoSTK")                                \
    X(29, HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Dravik")                              \
    X(30, HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel")                              \
    X(31, HKEY_LOCAL_MACHINE, u"System\\StorageManager\\Profiles\\moviNAND")          \
    X(32, HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Keypad")                   \
    X(33, HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel\\Brisquel")                    \
    X(34, HKEY_LOCAL_MACHINE, u"\\Drivers\\BuiltIn\\Camera")                          \
    X(35, HKEY_LOCAL_MACHINE, u"Software\\OEM\\Keybd")                                \
    X(36, HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Quinset\\Parvel")                     \
    X(37, HKEY_CURRENT_USER, u"System\\State\\Messages\\OtherEmail\\Unread")

// Shorthands of the rows: a DWORD or a text seen as stored and written unchanged, a read-only text, a
// read-only DWORD flag.
#define PARVEL_MS_DWORD(X, name, key, value) \
    X(DwordItem, name, key, value, 0u, &IdentityConverter<DWORD>, &IdentityUnconverter<DWORD>, {})
// With both function columns empty, such a row gives its item no way to turn a new value into a
// stored one and no setter to run. An absent value reads as the empty text. A text that pages may
// also write has to be spelled out in full with an unconverter, as CachedBackgroundPath is. X is
// passed along as an argument so that the shorthand expands with whatever macro the table was
// given. The default Bstrlib::BString() remains one column because its parentheses hold no comma;
// a bare comma inside a column would shift all the columns after it.
#define PARVEL_MS_TEXT(X, name, key, value) \
    X(TextItem, name, key, value, Bstrlib::BString(), &IdentityConverter<Bstrlib::BString>, {}, {})
// The converter is a column because flags are stored in two ways: NonZero takes the whole value as
// one flag, BitSet picks one bit of a value that several items share. If "Status" under key 5
// holds 0x10200, RoamingStatus (0x200) and IncomingCallRequest (0x10000) are true, while
// OutgoingCallRequest (0x20000) and NoServiceStatus (0x200000) are false. An absent value arrives
// as 0, so both converters give false. PhoneRadioOn tests the same value with BitClear, so for it
// an absent value means true; it is written out in full because it also has a setter.
#define PARVEL_MS_FLAG(X, name, key, value, converter) X(DwordFlagItem, name, key, value, 0u, converter, {}, {})

// Row order is member order, so it also fixes construction and destruction order. Several items
// may decode one value: "Main" = 0x00500002 gives BatteryLife 80 and BatteryCharging true. Rows
// such as WifiOn have a setter but no unconverter, ScreenVolume has the reverse, and SystemVolume
// has both. CurrentTime ignores the stored bytes, so its value matters only as a sign of change.
// FadeColor's default 255 sets the blue byte alone, which avoids the special meaning of 0. Line
// comments cannot go between rows: the trailing backslash would pull the following rows into them.
#define PARVEL_MACHINE_STATUS_ITEMS(X)                                                                               \
    X(DwordItem, SystemVolume, 1, u"Volume", 0u, &VolumeToPercent, &PercentToVolume, &ApplySystemVolume)            \
    X(DwordItem, RingVolume, 1, u"Ringer", 0u, &ReadRingVolume, &PercentToVolume, &ApplyRingVolume)                 \
    X(VolumeLevelItem, ScreenVolume, 1, u"Screen", 0u, &VolumeToLevel, &LevelToVolume, {})                          \
    X(VolumeLevelItem, KeyboardVolume, 1, u"Key", 0u, &VolumeToLevel, &LevelToVolume, {})                           \
    X(DwordFlagItem, EventSoundsOn, 1, u"Mute", 0u, &BitSet<0x4>, &EventSoundsToMute, &ApplyEventSounds)            \
    X(RingModeItem, RingMode, 0, u"Script", Bstrlib::BString(), &RingScriptToMode, &RingModeToScript,               \
      &ResetSoundToNormal)                                                                                          \
    PARVEL_MS_TEXT(X, CurrentRingtonePath, 0, u"Sound")                                                             \
    X(ProfileItem, ActiveProfile, 2, u"ActiveProfile", Bstrlib::BString(), &ProfileFromText, &ProfileToText,        \
      &ApplyProfileSound)                                                                                           \
    PARVEL_MS_DWORD(X, DisplayRotation, 3, u"Angle")                                                                \
    PARVEL_MS_DWORD(X, MissedCalls, 4, u"Missed Call Count")                                                        \
    PARVEL_MS_TEXT(X, MobileOperator, 5, u"Current Operator Name")                                                  \
    PARVEL_MS_DWORD(X, SignalStrength, 5, u"Signal Strength Raw")                                                   \
    X(DwordFlagItem, PhoneRadioOn, 5, u"Status", 0u, &BitClear<0x10>, {}, &SetPhoneRadio)                           \
    PARVEL_MS_FLAG(X, IncomingCallRequest, 5, u"Status", &BitSet<0x10000>)                                          \
    PARVEL_MS_FLAG(X, OutgoingCallRequest, 5, u"Status", &BitSet<0x20000>)                                          \
    X(NetworkTypeItem, AvailableNetwork, 5, u"Cellular System Available", 0u, &NetworkTypeFromFlags, {}, {})        \
    X(NetworkTypeItem, ConnectedNetwork, 5, u"Cellular System Available", 0u, &NetworkTypeFromFlags, {}, {})        \
    X(DwordFlagItem, DataRadioOn, 5, u"DataServicesDisabled", 0u, &NonZero, {}, &TurnDataRadioOff)                  \
    PARVEL_MS_FLAG(X, Cradled, 6, u"Cradled", &NonZero)                                                             \
    PARVEL_MS_FLAG(X, CameraPresent, 6, u"Camera", &NonZero)                                                        \
    PARVEL_MS_FLAG(X, CameraActive, 6, u"CameraEnabled", &NonZero)                                                  \
    X(DwordFlagItem, WifiOn, 6, u"WiFi", 0u, &BitSet<0x2>, {}, &SetWifiRadio)                                       \
    PARVEL_MS_FLAG(X, WifiConnected, 6, u"WiFi", &BitSet<0x10>)                                                     \
    PARVEL_MS_FLAG(X, BluetoothPresent, 6, u"Bluetooth", &BitSet<0x8>)                                              \
    X(BluetoothStatusItem, BluetoothStatus, 6, u"Bluetooth", 0u, &BluetoothStatusFromFlags, {}, &SetBluetoothMode)  \
    X(DwordFlagItem, FlightModeOff, 7, u"Wireless", 0u, &ReadFlightModeOff, {}, &SetFlightMode)                     \
    X(DwordItem, BatteryLife, 8, u"Main", 0u, &HighWord, {}, {})                                                    \
    PARVEL_MS_FLAG(X, BatteryCharging, 8, u"Main", &BitSet<0x2>)                                                    \
    PARVEL_MS_DWORD(X, EmailUnread, 9, u"Count")                                                                    \
    PARVEL_MS_DWORD(X, SMSUnread, 10, u"Count")                                                                     \
    PARVEL_MS_DWORD(X, MMSUnread, 11, u"Count")                                                                     \
    PARVEL_MS_DWORD(X, VoicemailUnread, 12, u"Count")                                                               \
    PARVEL_MS_FLAG(X, KeyboardPresent, 13, u"HasKeyboard", &NonZero)                                                \
    X(BinaryTimeItem, CurrentTime, 14, u"Time", BinaryRegistryData(), &CurrentLocalTime, {}, {})                    \
    PARVEL_MS_DWORD(X, TimeZone, 14, u"Timezone Bias")                                                              \
    PARVEL_MS_DWORD(X, TwentyFourHourTime, 15, u"ITime")                                                            \
    X(BinaryFlagItem, AlarmOn_0, 16, u"AlarmFlags", BinaryRegistryData(), &AlarmFlagOn, {}, {})                     \
    X(BinaryFlagItem, AlarmOn_1, 17, u"AlarmFlags", BinaryRegistryData(), &AlarmFlagOn, {}, {})                     \
    X(BinaryFlagItem, AlarmOn_2, 18, u"AlarmFlags", BinaryRegistryData(), &AlarmFlagOn, {}, {})                     \
    X(BinaryTimeItem, AlarmTime_0, 16, u"AlarmTime", BinaryRegistryData(), &AlarmMinutesToTime, {}, {})             \
    X(BinaryTimeItem, AlarmTime_1, 17, u"AlarmTime", BinaryRegistryData(), &AlarmMinutesToTime, {}, {})             \
    X(BinaryTimeItem, AlarmTime_2, 18, u"AlarmTime", BinaryRegistryData(), &AlarmMinutesToTime, {}, {})             \
    X(BinaryByteItem, AlarmDays_0, 16, u"AlarmDays", BinaryRegistryData(), &AlarmDays, {}, {})                      \
    X(BinaryByteItem, AlarmDays_1, 17, u"AlarmDays", BinaryRegistryData(), &AlarmDays, {}, {})                      \
    X(BinaryByteItem, AlarmDays_2, 18, u"AlarmDays", BinaryRegistryData(), &AlarmDays, {}, {})                      \
    PARVEL_MS_TEXT(X, AllDayAppointmentSubject, 19, u"Subject")                                                     \
    PARVEL_MS_TEXT(X, AllDayAppointmentLocation, 19, u"Location")                                                   \
    X(BusyStatusItem, AllDayAppointmentBusyStatus, 19, u"Busy Status", 0u, &BusyStatusFromValue, {}, {})            \
    PARVEL_MS_TEXT(X, CurrentAppointmentSubject, 20, u"Subject")                                                    \
    PARVEL_MS_TEXT(X, CurrentAppointmentLocation, 20, u"Location")                                                  \
    X(BinaryTimeItem, CurrentAppointmentStartTime, 20, u"Start Time", BinaryRegistryData(), &AppointmentTimeToLocal, \
      {}, {})                                                                                                       \
    X(BinaryTimeItem, CurrentAppointmentEndTime, 20, u"End Time", BinaryRegistryData(), &AppointmentTimeToLocal,    \
      {}, {})                                                                                                       \
    X(BusyStatusItem, CurrentAppointmentBusyStatus, 20, u"Busy Status", 0u, &BusyStatusFromValue, {}, {})           \
    PARVEL_MS_TEXT(X, NextAppointmentSubject, 21, u"Subject")                                                       \
    PARVEL_MS_TEXT(X, NextAppointmentLocation, 21, u"Location")                                                     \
    X(BinaryTimeItem, NextAppointmentStartTime, 21, u"Start Time", BinaryRegistryData(), &AppointmentTimeToLocal,   \
      {}, {})                                                                                                       \
    X(BinaryTimeItem, NextAppointmentEndTime, 21, u"End Time", BinaryRegistryData(), &AppointmentTimeToLocal, {},   \
      {})                                                                                                           \
    PARVEL_MS_TEXT(X, VersionNumber, 30, u"Version")                                                                \
    PARVEL_MS_DWORD(X, UpdateState, 22, u"UpdateState")                                                             \
    PARVEL_MS_DWORD(X, DoNotShowInstallDialogOnLoad, 23, u"NoInstallDlgOnLoad")                                     \
    PARVEL_MS_DWORD(X, DoNotShowDownloadDialogOnLoad, 24, u"NoDownloadDlgOnLoad")                                   \
    X(DwordFlagItem, Synchronizing, 25, u"Synchronizing", 0u, &NonZero, {}, &StartOrStopSync)                       \
    PARVEL_MS_TEXT(X, HomeBackgroundPath, 26, u"HomeBackgroundPath")                                                \
    X(TextItem, CachedBackgroundPath, 26, u"CachedBackgroundPath", Bstrlib::BString(),                              \
      &IdentityConverter<Bstrlib::BString>, &IdentityUnconverter<Bstrlib::BString>, {})                             \
    X(DwordFlagItem, PushMailOn, 26, u"PushMailOn", 0u, &NonZero, &FlagToDword, &ApplyPushMailSetting)              \
    PARVEL_MS_FLAG(X, SyncConfigured, 26, u"ActiveSyncConfigured", &NonZero)                                        \
    PARVEL_MS_TEXT(X, HomeLSKText, 27, u"HomeLSKText")                                                              \
    PARVEL_MS_TEXT(X, HomeLSKPath, 27, u"HomeLSKPath")                                                              \
    PARVEL_MS_TEXT(X, HomeLSKArguments, 27, u"HomeLSKArguments")                                                    \
    PARVEL_MS_TEXT(X, HomeRSKText, 27, u"HomeRSKText")                                                              \
    PARVEL_MS_TEXT(X, HomeRSKPath, 27, u"HomeRSKPath")                                                              \
    PARVEL_MS_TEXT(X, HomeRSKArguments, 27, u"HomeRSKArguments")                                                    \
    PARVEL_MS_TEXT(X, LandscapeMenuLSKText, 27, u"LandscapeMenuLSKText")                                            \
    PARVEL_MS_TEXT(X, LandscapeMenuLSKPath, 27, u"LandscapeMenuLSKPath")                                            \
    PARVEL_MS_TEXT(X, LandscapeMenuLSKArguments, 27, u"LandscapeMenuLSKArguments")                                  \
    PARVEL_MS_TEXT(X, LandscapeMenuRSKText, 27, u"LandscapeMenuRSKText")                                            \
    PARVEL_MS_TEXT(X, LandscapeMenuRSKPath, 27, u"LandscapeMenuRSKPath")                                            \
    PARVEL_MS_TEXT(X, LandscapeMenuRSKArguments, 27, u"LandscapeMenuRSKArguments")                                  \
    PARVEL_MS_TEXT(X, Locale, 26, u"Locale")                                                                        \
    X(DwordItem, DoNotShowWireless, 26, u"DoNotShowWireless", 0u, &OneWhenNonZero, {}, {})                          \
    X(ColorItem, FadeColor, 26, u"FadeColor", 255u, &ColorFromValue, &ColorToValue, {})                             \
    PARVEL_MS_DWORD(X, FenwarHomeZone, 29, u"Type")                                                                 \
    PARVEL_MS_TEXT(X, FenwarHomeZoneString, 29, u"Tag")                                                             \
    PARVEL_MS_DWORD(X, QuorrelAndVexoHomeZone, 28, u"Enable_IdleModePlugIn")                                        \
    PARVEL_MS_TEXT(X, QuorrelAndVexoHomeZoneString, 28, u"IdleModeText")                                            \
    PARVEL_MS_TEXT(X, MoviNandFolder, 31, u"Folder")                                                                \
    PARVEL_MS_DWORD(X, IsSlideOut, 32, u"IsSlideOut")                                                               \
    PARVEL_MS_TEXT(X, BrisquelBrowser, 33, u"Browser")                                                              \
    PARVEL_MS_TEXT(X, BrisquelUrlPath, 33, u"UrlPath")                                                              \
    PARVEL_MS_FLAG(X, HideInternetBannerUrl, 26, u"HideInternetBannerUrl", &NonZero)                                \
    PARVEL_MS_DWORD(X, CameraSensorType, 34, u"SensorType")                                                         \
    PARVEL_MS_FLAG(X, NotShowVoicemail, 27, u"NotShowVoicemail", &NonZero)                                          \
    PARVEL_MS_DWORD(X, PublicModeSetting, 35, u"PublicModeSetting")                                                 \
    PARVEL_MS_FLAG(X, RoamingStatus, 5, u"Status", &BitSet<0x200>)                                                  \
    PARVEL_MS_FLAG(X, NoServiceStatus, 5, u"Status", &BitSet<0x200000>)                                             \
    PARVEL_MS_DWORD(X, QuintelUnread, 36, u"FlagNotification")                                                      \
    X(TextFlagItem, IsArcMsgAdded, 37, u"Text", Bstrlib::BString(), &ContainsArcMessage, {}, {})
