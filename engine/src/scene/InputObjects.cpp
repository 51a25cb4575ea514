// Script types of the movie's input objects and of keys, stored by the engine's script module when it opens.

#include "ondrel/Keyboard.h"
#include "ondrel/Mouse.h"

namespace ondrel {

void* Mouse::s_pvSwigType = nullptr;
void* Keyboard::s_pvSwigType = nullptr;
void* Key::s_pvSwigType = nullptr;

}  // namespace ondrel
