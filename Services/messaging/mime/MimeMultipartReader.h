#pragma once
// Splits a multipart body at its delimiter ("--" and the boundary) and reads each part between delimiters with
// a part reader of its own. The delimiter is matched anywhere in the content, so the line break before it
// reaches the part as content; the preamble and everything after the closing delimiter are skipped.
//
// The outermost multipart of a piece of content looks for the delimiters of every multipart inside it at once
// (MultipartLevels.h): bytes reach it, and it hands each to the reader it belongs to, however deep.

#include "mime/IMimeHandler.h"
#include "mime/IMimeReader.h"
#include "mime/MimePartReader.h"
#include "mime/MultipartLevels.h"

#include <memory>
#include <string>

namespace Parvel::Services::Messaging {

class MimeMultipartReader final : public IMimeReader {
public:
    // boundary: the content type's "boundary" parameter, not empty. enclosing: the levels of the multipart this
    // one is nested in, or null for an outermost multipart.
    MimeMultipartReader(IMimeHandler& handler, MimePart& part, std::string_view boundary,
                        MultipartLevels* enclosing);
    ~MimeMultipartReader() override;

    // Content of the multipart. Only an outermost multipart is fed: the bytes of nested ones come through it.
    FeedResult Feed(char byte) override;
    void FeedRun(std::string_view bytes) override;
    void End() override;

    // ---- for MultipartLevels ---------------------------------------------------------------------------------
    std::string_view Delimiter() const { return delimiter_; }
    // Whether the level looks for its delimiter (in its preamble or inside a part).
    bool LooksForDelimiter() const { return state_ == State::Preamble || state_ == State::InPart; }
    // Whether content passes on to the current part.
    bool PassesContentOn() const { return state_ == State::InPart; }
    MimePartReader& Part() { return *childReader_; }
    void DelimiterFound() { state_ = State::AfterBoundary; }
    // A byte that reached this level and is no delimiter: the preamble and the epilogue drop it, a line break
    // after a delimiter starts the next part, whose first byte it then is.
    FeedResult Take(char byte);

private:
    enum class State { Preamble, AfterBoundary, AfterCrOrDash, Closed, InPart, NewPart };

    void EndChild();

    IMimeHandler& handler_;
    MimePart& part_;
    const std::string delimiter_;
    State state_ = State::Preamble;
    std::unique_ptr<MultipartLevels> ownLevels_;  // an outermost multipart's
    MultipartLevels& levels_;
    const std::size_t index_;
    // Declared in this order so that the child part outlives its reader.
    std::unique_ptr<MimePart> childPart_;
    std::unique_ptr<MimePartReader> childReader_;
};

}  // namespace Parvel::Services::Messaging
