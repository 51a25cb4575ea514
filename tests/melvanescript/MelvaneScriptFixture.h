#pragma once
// The root movie state of a live application in which "melvane_svc" is registered and required, with the
// audio program's mailbox key in place; the player is released after each test, as the application's shutdown
// does.

#include "shellscript/ShellScriptFixture.h"

#include "MelvaneScriptModule.h"
#include "MusicLibrary.h"
#include "Parvel/ShellScriptModule.h"
#include "audio/CommandMailbox.h"
#include "platform/Registry.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ProcessWide.h"

#include <cstdint>

namespace melvanescript {

class MelvaneScriptFixture : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        Parvel::RegisterServiceScriptModule("melvane_svc", &luaopen_melvane_svc);
        ShellScriptFixture::SetUp();
        CreateMailbox();
        ASSERT_EQ(Run("require 'melvane_svc'"), "");
    }
    void TearDown() override {
        tarnwell::process_wide::EndAll();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("melvane_svc", nullptr);
    }

    // Lets the broker deliver the published values and the UI thread run the player's handlers.
    void settle() {
        platform::WaitForRegistryNotifications();
        application->GetMainDispatcher().ProcessAll();
    }
    static platform::DWORD commandValue() {
        platform::DWORD value = 0;
        platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, Parvel::Services::Media::kInformationKey,
                                   u"command_value", &value);
        return value;
    }
    static std::uint16_t lastCommand() {
        platform::DWORD value = 0;
        platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, Parvel::Services::Media::kInformationKey, u"command",
                                   &value);
        return static_cast<std::uint16_t>(value & 0xFFFF);
    }
};

}  // namespace melvanescript
