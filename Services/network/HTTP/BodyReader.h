#pragma once
// Reads a response body: takes what the transport holds for a transfer in reads of one fixed size and writes it
// to the submitter's stream, inflated on the way when the server compressed it. Both HTTP clients read their
// bodies through it; they differ in the read size and in what each outcome means to their requests.

#include "HTTP/BodyDecoder.h"

#include "platform/HttpTransport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace Parvel::Services::HTTP {

class BodyReader {
public:
    enum class Outcome {
        Pending,      // every waiting byte was written; the transport reports again when more arrive
        End,          // the whole body was written and the stream flushed
        ReadFailed,   // the transfer broke off: the body is incomplete
        WriteFailed,  // the data could not be inflated, or the stream refused bytes
    };

    explicit BodyReader(std::size_t readSize);

    // Inflates what is read from now on. Throws std::runtime_error when zlib cannot start.
    void Inflate();
    // Writes what is read from now on as it comes; an earlier response's decoder is dropped.
    void Reset() { decoder_.reset(); }
    // Whether the body being inflated needed the decoder's missing-header work-around.
    bool WorkedAround() const { return decoder_ && decoder_->WorkedAround(); }

    // Reads and writes until nothing waits, the body ends, or a read or a write fails. body must not call back
    // into the client whose request this is.
    Outcome ReadWaiting(platform::http::HttpTransport& transport, platform::http::TransferId transfer,
                        std::ostream& body);

private:
    bool Write(std::size_t bytes, std::ostream& body);

    std::vector<std::uint8_t> block_;
    std::unique_ptr<BodyDecoder> decoder_;
};

}  // namespace Parvel::Services::HTTP
