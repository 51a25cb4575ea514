/*
 * Swaps an empty set of met charsets in for the object's lifetime, then swaps the earlier set
 * back.
 */
#include "platform/FreshHostCharsets.h"

#include "CodePageTable.h"

namespace platform {

FreshHostCharsets::FreshHostCharsets() : before_(std::make_unique<codepage::MetCharsets>()) {
    codepage::ExchangeMetCharsets(*before_);
}

FreshHostCharsets::~FreshHostCharsets() { codepage::ExchangeMetCharsets(*before_); }

}  // namespace platform
