#pragma once
// FreeImage reports decoder warnings and errors (libjpeg's "premature end", libpng's errors, its own plugins'
// complaints) only through one process-wide message callback, often while still handing back a bitmap. A
// DecoderMessages counts the messages its thread receives while it lives, so that a decode which drew any
// complaint is refused. The engine owns that callback: nothing else in the process may set it.

namespace ondrel::image {

class DecoderMessages {
public:
    // Installs the engine's callback (once per process) and starts counting on this thread.
    DecoderMessages();
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // Whether the decoder said anything since construction.
    bool any() const;

private:
    unsigned before_;
};

}  // namespace ondrel::image
