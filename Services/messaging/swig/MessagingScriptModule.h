#pragma once
// The messaging script module "messaging_svc": the mail store, the account list, mail queries, stored messages,
// conversations and the list generators over messages, accounts and conversation entries, as globals of the
// script state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_messaging_svc(lua_State* L);
