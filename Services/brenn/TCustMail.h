#pragma once
// The Brenn edition's mail add-on: asks the registry whether Ferrel Mail and BlackBerry are installed and
// set up, and starts the programs that install or set them up. Keeps no state; UI thread.

#include <string>

namespace Parvel::Operators::Brenn {

// The edition's page for getting BlackBerry, opened in the browser launcher.
inline constexpr const char16_t* kDefaultBbcPageAddress = u"https://www.blackberry.com/";

class TCustMail {
public:
    explicit TCustMail(std::u16string bbcPageAddress = kDefaultBbcPageAddress);

    // True when HKEY_CURRENT_USER "Software\Brenn\Ferrel Mail Settings" opens.
    bool IsGetFerrel() const;
    // True when that key's DWORD "registered" exists and is not 0.
    bool IsConfigFerrel() const;
    // Each starts its program and answers whether it started; a failure writes its line with the error code.
    bool GoGetFerrel() const;
    bool GoConfigFerrel() const;
    // True when HKEY_LOCAL_MACHINE "Software\Research In Motion\BlackBerry" has a non-empty "InstallDir".
    bool IsGetBbc() const;
    // BlackBerry's setup is never detected.
    bool IsConfigBbc() const { return false; }
    // Opens the page address in the browser launcher; answers whether it started.
    bool GoGetBbc() const;
    bool GoConfigBbc() const;

private:
    std::u16string bbcPageAddress_;
};

}  // namespace Parvel::Operators::Brenn
