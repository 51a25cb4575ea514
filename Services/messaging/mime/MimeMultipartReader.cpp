/*
 * Splits multipart content into child parts, each with a part reader of its own. Fed bytes go to
 * the shared levels, which call back: DelimiterFound stops content going to the current part, and
 * Take then steps through the bytes after the delimiter until a new part starts.
 */
#include "mime/MimeMultipartReader.h"

namespace Parvel::Services::Messaging {

// The levels read Delimiter() and the state while this constructor still runs, so delimiter_ and
// state_ must stay declared before ownLevels_ and index_.
MimeMultipartReader::MimeMultipartReader(IMimeHandler& handler, MimePart& part, std::string_view boundary,
                                         MultipartLevels* enclosing)
    : handler_(handler),
      part_(part),
      delimiter_("--" + std::string(boundary)),
      ownLevels_(enclosing == nullptr ? std::make_unique<MultipartLevels>(*this) : nullptr),
      levels_(enclosing == nullptr ? *ownLevels_ : *enclosing),
      index_(enclosing == nullptr ? 0 : enclosing->Open(*this)) {}

MimeMultipartReader::~MimeMultipartReader() {
    // Inner levels go first, innermost first.
    childReader_.reset();
    childPart_.reset();
    if (!ownLevels_) levels_.Close(*this);
}

FeedResult MimeMultipartReader::Feed(char byte) {
    levels_.Feed({&byte, 1});
    return FeedResult::Continue;
}

void MimeMultipartReader::FeedRun(std::string_view bytes) { levels_.Feed(bytes); }

void MimeMultipartReader::End() {
    // A held run that began no whole delimiter is content, so it must reach the child before the
    // child ends.
    if (ownLevels_) ownLevels_->End();
    EndChild();
}

FeedResult MimeMultipartReader::Take(char byte) {
    switch (state_) {
    case State::Preamble:
    case State::InPart:  // content of a part never reaches its level
        return FeedResult::Continue;
    case State::AfterBoundary:
        if (byte == '\n') {
            state_ = State::NewPart;
        } else if (byte == '\r' || byte == '-') {
            state_ = State::AfterCrOrDash;
        } else {
            return FeedResult::Rejected;
        }
        return FeedResult::Continue;
    case State::AfterCrOrDash:
        if (byte == '\n') {
            state_ = State::NewPart;
        } else if (byte == '-') {
            state_ = State::Closed;
        } else {
            return FeedResult::Rejected;
        }
        return FeedResult::Continue;
    case State::Closed:
        return FeedResult::Rejected;
    case State::NewPart:
        // The previous part ends only now, not at its delimiter, and levels nested in it close
        // with it. InPart must be set before PartStarted, which asks this level whether it passes
        // content on.
        EndChild();
        childPart_ = std::make_unique<MimePart>(&part_);
        childReader_ = std::make_unique<MimePartReader>(handler_, *childPart_, &levels_);
        state_ = State::InPart;
        levels_.PartStarted(index_);
        return childReader_->Feed(byte);
    }
    return FeedResult::Continue;
}

void MimeMultipartReader::EndChild() {
    if (childReader_) childReader_->End();
    childReader_.reset();
    childPart_.reset();
}

}  // namespace Parvel::Services::Messaging
