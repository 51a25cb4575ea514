#pragma once
// BStringList: an ordered list of BString values (declared with BString).

#include "Bstrlib/BString.h"
