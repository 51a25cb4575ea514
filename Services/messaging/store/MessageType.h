#pragma once

namespace Parvel::database {

// What a message is, from its message class.
enum class MessageType { Email = 0, SMS = 1, MMS = 2, Other = 3 };

}  // namespace Parvel::database
