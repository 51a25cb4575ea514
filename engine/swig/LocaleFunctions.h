#pragma once
// The module function that makes a language: Language_Create(path) gives a new owned shared_ptrLanguage.

#include "tarnwell/swig/Runtime.h"

namespace ondrel::script {

int LanguageCreate(lua_State* L);

}  // namespace ondrel::script
