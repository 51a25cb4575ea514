#pragma once
// Checks for the special push-mail clients the message pages may offer.

namespace Parvel::database {

class TSpecialMsgClient {
public:
    // Whether the device supports the Visto push-mail client: said so under "Software\Orvo\Parvel", or a
    // German (Germany) device with the client's key installed.
    static bool IsVistoSupport();
};

}  // namespace Parvel::database
