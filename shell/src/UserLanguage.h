#pragma once
// The user's interface language as a locale identifier, from the environment (LC_ALL, LC_MESSAGES, then LANG,
// such as "ru_RU.UTF-8"), matched against the engine's locale table; 0x0409 (English, United States) when none
// is set or the table has no such language.

#include <cstdint>

namespace Parvel {

std::int32_t GetUserDefaultUILanguage();

}  // namespace Parvel
