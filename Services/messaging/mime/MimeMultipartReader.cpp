#include "mime/MimeMultipartReader.h"

namespace Parvel::Services::Messaging {

MimeMultipartReader::MimeMultipartReader(IMimeHandler& handler, MimePart& part, std::string_view boundary)
    : handler_(handler), part_(part), delimiter_("--" + std::string(boundary)) {}

FeedResult MimeMultipartReader::Feed(char byte) {
    switch (state_) {
    case State::Preamble:
        if (byte == delimiter_[matched_]) {
            if (++matched_ == delimiter_.size()) {
                state_ = State::AfterBoundary;
                matched_ = 0;
            }
        } else {
            matched_ = byte == delimiter_[0] ? 1 : 0;
        }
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
        EndChild();
        childPart_ = std::make_unique<MimePart>(&part_);
        childReader_ = std::make_unique<MimePartReader>(handler_, *childPart_);
        state_ = State::InPart;
        matched_ = 0;
        return childReader_->Feed(byte);
    case State::InPart:
        if (byte == delimiter_[matched_]) {
            if (++matched_ == delimiter_.size()) {
                state_ = State::AfterBoundary;
                matched_ = 0;
            }
            return FeedResult::Continue;
        }
        ReleaseHeld();
        if (byte == delimiter_[0]) {
            matched_ = 1;
            return FeedResult::Continue;
        }
        return childReader_->Feed(byte);
    }
    return FeedResult::Continue;
}

void MimeMultipartReader::FeedRun(std::string_view bytes) {
    while (!bytes.empty() && state_ != State::Closed) {
        // Inside a part, everything before the next possible start of a delimiter goes to the part as it is.
        if (state_ == State::InPart && matched_ == 0) {
            const std::size_t run = std::min(bytes.find(delimiter_[0]), bytes.size());
            if (run > 0) {
                childReader_->FeedRun(bytes.substr(0, run));
                bytes.remove_prefix(run);
                continue;
            }
        }
        Feed(bytes.front());
        bytes.remove_prefix(1);
    }
}

void MimeMultipartReader::End() {
    if (state_ == State::InPart) ReleaseHeld();
    EndChild();
}

void MimeMultipartReader::ReleaseHeld() {
    for (std::size_t i = 0; i < matched_; ++i) childReader_->Feed(delimiter_[i]);
    matched_ = 0;
}

void MimeMultipartReader::EndChild() {
    if (childReader_) childReader_->End();
    childReader_.reset();
    childPart_.reset();
}

}  // namespace Parvel::Services::Messaging
