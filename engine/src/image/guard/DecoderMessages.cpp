/*
 * Counts FreeImage's messages per thread; an object compares the count with the one at its
 * construction.
 */
#include "image/guard/DecoderMessages.h"

#include <FreeImage.h>

#include <mutex>

namespace ondrel::image {
namespace {

// Messages arrive on the thread that decodes.
thread_local unsigned t_messages = 0;

void DLL_CALLCONV CountMessage(FREE_IMAGE_FORMAT, const char*) { ++t_messages; }

}  // namespace

DecoderMessages::DecoderMessages() {
    static std::once_flag installed;
    std::call_once(installed, [] { FreeImage_SetOutputMessage(CountMessage); });
    // The counter is not reset, so an enclosing object's comparison still holds.
    before_ = t_messages;
}

// Ask on the constructing thread: another reads its own t_messages.
bool DecoderMessages::any() const { return t_messages != before_; }

}  // namespace ondrel::image
