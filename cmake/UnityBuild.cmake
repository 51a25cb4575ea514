# Unity builds for the clean test builds (PARVEL_UNITY, used by the test scripts): a clean sanitizer build spent
# most of its time parsing the same headers and instantiating the same templates (GoogleTest's, the engine's
# lists, the script bindings) once per source. Compiled in batches, each of our targets does that work once a
# batch. Developer and release builds compile each source alone, so a source that forgets an include still fails
# there; a name that two sources of one target both define at file scope (even in an unnamed namespace) fails
# here, so such helpers carry names of their own.

# Sources that define a file-scope helper under a name another source of their target defines too (a `State()`
# of another type, a `kOne` of another value): they compile alone. A new source that collides so fails the
# unity build with a redefinition; give its helpers names of their own, or list it here.
set(PARVEL_UNITY_ALONE
  Services/launcher/player/PlayerController.cpp
  Services/launcher/readers/ProgramLauncherReader.cpp
  Services/launcher/readers/SlotReaders.cpp
  Services/machine_status/SoundOperations.cpp
  Services/machine_status/swig/RingToneClasses.cpp
  Services/machine_status/swig/SettingsClasses.cpp
  Services/media/library/SongRecords.cpp
  Services/media/music/MusicPlayer.cpp
  Services/media/songs/SongTables.cpp
  Services/media/songs/Views.cpp
  Services/messaging/store/MailMessage.cpp
  Services/messaging/store/MailStoreNotifier.cpp
  demo/generator/LauncherSeeds.cpp
  engine/src/render/GLESSprite2D.cpp
  engine/src/render/GLESTexture.cpp
  engine/src/scene/SceneGraphObject.cpp
  engine/src/text/GLESText.cpp
  platform/src/Scan.cpp
  platform/src/contactstore/Simulation.cpp
  platform/src/devices/Display.cpp
  platform/src/devices/Keyboard.cpp
  platform/src/devices/NavigationDriver.cpp
  platform/src/devices/Phone.cpp
  platform/src/devices/PhoneUtility.cpp
  platform/src/devices/Radio.cpp
  platform/src/devices/ShellLibrary.cpp
  platform/src/devices/Sim.cpp
  platform/src/events/EventLine.cpp
  platform/src/gdi/Gdi.cpp
  platform/src/machine/DeviceManagement.cpp
  platform/src/machine/ShellSound.cpp
  platform/src/machine/Telephony.cpp
  platform/src/machine/WirelessDevices.cpp
  platform/src/memory/CriticalSection.cpp
  platform/src/memory/FileMapping.cpp
  platform/src/personal/KeepStoreFileAside.cpp
  platform/src/power/Power.cpp
  platform/src/registry/NotificationBroker.cpp
  platform/src/shellfiles/ShellIcons.cpp
  platform/src/textdraw/Font.cpp
  platform/src/time/WallClock.cpp
  platform/src/window/Painting.cpp
  platform/src/window/sharing/Listener.cpp
  platform/src/window/sharing/Remote.cpp
  platform/src/window/sharing/Wire.cpp
  tests/devices/DeviceEventsTest.cpp
  tests/devices/RecordingDevicesTest.cpp
  tests/media/ModelTest.cpp
  tests/media/MusicSettingsTest.cpp
  tests/media/SongTablesTest.cpp
  tests/media/ViewsTest.cpp
  tests/shellapp/PageTest.cpp
  tests/shellapp/ShellOutTest.cpp
)

# Sources that include the X11 headers stay out of the batches: Xlib defines macros such as `None`, `Bool` and
# `Status` that would leak into the sources after them.
function(parvel_unity_exclusions target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    if(NOT EXISTS "${source}")
      continue()
    endif()
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    file(STRINGS "${source}" x11 REGEX "^#include <X11/" LIMIT_COUNT 1)
    if(x11 OR relative IN_LIST PARVEL_UNITY_ALONE)
      set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Applies parvel_unity_exclusions to every target defined in `directory` and below.
function(parvel_unity_all directory)
  parvel_targets_below(targets ${directory})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      parvel_unity_exclusions(${target})
    endif()
  endforeach()
endfunction()
