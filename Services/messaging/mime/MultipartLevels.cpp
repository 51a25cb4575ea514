#include "mime/MultipartLevels.h"

#include "mime/MimeMultipartReader.h"

#include <algorithm>

namespace Parvel::Services::Messaging {
namespace {

constexpr char kDelimiterStart = '-';  // every delimiter is "--" and a boundary

unsigned char At(std::string_view text, std::size_t index) { return static_cast<unsigned char>(text[index]); }

}  // namespace

MultipartLevels::MultipartLevels(MimeMultipartReader& outermost) : levels_{&outermost} { Reconsider(); }

std::size_t MultipartLevels::Open(MimeMultipartReader& level) {
    levels_.push_back(&level);
    Reconsider();
    return levels_.size() - 1;
}

void MultipartLevels::Close(const MimeMultipartReader& level) {
    if (levels_.empty() || levels_.back() != &level) return;  // levels close innermost first
    levels_.pop_back();
    firstStopped_ = std::min(firstStopped_, levels_.size());
    SetLookingLevels(std::min(looking_, levels_.size()));
    ++generation_;
}

void MultipartLevels::PartStarted(std::size_t index) {
    // The levels inside the ended part went with it, so every level now passes content on.
    firstStopped_ = std::max(firstStopped_, index + 1);
    Reconsider();
}

void MultipartLevels::Reconsider() {
    while (firstStopped_ < levels_.size() && levels_[firstStopped_]->PassesContentOn()) ++firstStopped_;
    const bool stoppedLooks = firstStopped_ < levels_.size() && levels_[firstStopped_]->LooksForDelimiter();
    SetLookingLevels(firstStopped_ + (stoppedLooks ? 1 : 0));
    ++generation_;
}

void MultipartLevels::SetLookingLevels(std::size_t count) {
    const auto before = [](const Entry& a, const Entry& b) {
        return a.delimiter < b.delimiter || (a.delimiter == b.delimiter && a.level < b.level);
    };
    for (; looking_ > count; --looking_) {
        const std::size_t gone = looking_ - 1;
        entries_.erase(std::find_if(entries_.begin(), entries_.end(),
                                    [gone](const Entry& entry) { return entry.level == gone; }));
    }
    for (; looking_ < count; ++looking_) {
        const Entry added{levels_[looking_]->Delimiter(), looking_};
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), added, before), added);
    }
}

void MultipartLevels::DelimiterFound(std::size_t level) {
    levels_[level]->DelimiterFound();
    firstStopped_ = level;
    SetLookingLevels(level);
    ++generation_;
}

void MultipartLevels::Feed(std::string_view bytes) {
    for (;;) {
        while (!replay_.empty()) {
            const std::string again = std::move(replay_);
            replay_.clear();
            const std::size_t used = Scan(again);
            replay_.append(again, used, std::string::npos);
        }
        if (bytes.empty()) return;
        bytes.remove_prefix(Scan(bytes));
    }
}

void MultipartLevels::End() {
    while (!run_.empty()) {
        Settle();
        Feed({});
    }
}

std::size_t MultipartLevels::Scan(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (run_.empty()) {
            // Content up to the next byte that could start a delimiter goes on in one piece.
            const std::size_t next =
                looking_ == 0 ? bytes.size() : std::min(bytes.find(kDelimiterStart, at), bytes.size());
            if (next > at) {
                const std::size_t taken = Deliver(bytes.substr(at, next - at));
                at += taken;
                if (at < next) return at;
                continue;
            }
            run_.assign(1, kDelimiterStart);
            first_ = 0;
            last_ = entries_.size();
            foundLevel_ = kNone;
            ++at;
            continue;
        }
        if (Extend(bytes[at])) {
            ++at;
            // A run that only whole delimiters go on with is settled at once.
            if (entries_[last_ - 1].delimiter.size() == run_.size()) {
                Settle();
                return at;
            }
            continue;
        }
        // No delimiter goes on with the run: it is settled and this byte looked at again.
        const std::uint64_t generation = generation_;
        Settle();
        if (!replay_.empty() || generation != generation_) return at;
    }
    return at;
}

bool MultipartLevels::Extend(char byte) {
    const std::size_t length = run_.size();
    // Delimiters equal to the run come first in the range; the others are ordered by their next byte.
    const auto end = entries_.begin() + static_cast<std::ptrdiff_t>(last_);
    auto begin = entries_.begin() + static_cast<std::ptrdiff_t>(first_);
    if (begin->delimiter.size() == length) {
        begin = std::partition_point(begin, end, [length](const Entry& entry) { return entry.delimiter.size() == length; });
    }
    if (begin == end) return false;
    const auto wanted = static_cast<unsigned char>(byte);
    const unsigned char lowest = At(begin->delimiter, length);
    const unsigned char highest = At((end - 1)->delimiter, length);
    if (wanted < lowest || wanted > highest) return false;
    auto from = begin;
    auto to = end;
    if (lowest != highest) {
        const auto below = [length](const Entry& entry, unsigned char c) { return At(entry.delimiter, length) < c; };
        const auto above = [length](unsigned char c, const Entry& entry) { return c < At(entry.delimiter, length); };
        from = std::lower_bound(begin, end, wanted, below);
        to = std::upper_bound(from, end, wanted, above);
        if (from == to) return false;
    }
    run_ += byte;
    first_ = static_cast<std::size_t>(from - entries_.begin());
    last_ = static_cast<std::size_t>(to - entries_.begin());
    // The first entry of the range is the outermost level whose whole delimiter the run now is, if any.
    if (from->delimiter.size() == run_.size() && (foundLevel_ == kNone || from->level < foundLevel_)) {
        foundLevel_ = from->level;
        foundLength_ = run_.size();
    }
    return true;
}

void MultipartLevels::Settle() {
    // Nothing that is delivered feeds these levels again, so the run can be handed on from where it is held.
    std::size_t used = foundLength_;
    if (foundLevel_ != kNone) {
        DelimiterFound(foundLevel_);
        foundLevel_ = kNone;
    } else {
        used = Deliver(run_);
    }
    if (used < run_.size()) replay_.insert(0, run_, used, std::string::npos);
    run_.clear();
}

std::size_t MultipartLevels::Deliver(std::string_view bytes) {
    const std::uint64_t generation = generation_;
    if (firstStopped_ < levels_.size()) {
        MimeMultipartReader& level = *levels_[firstStopped_];
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (level.LooksForDelimiter()) return bytes.size();  // a preamble drops its content
            level.Take(bytes[i]);
            if (generation != generation_) return i + 1;
        }
        return bytes.size();
    }
    MimePartReader& part = levels_.back()->Part();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (part.BodyDue()) {
            part.StartBody();
            if (generation != generation_) return i;
        }
        if (part.InBody()) {
            part.FeedRun(bytes.substr(i));
            return bytes.size();
        }
        part.Feed(bytes[i]);
    }
    return bytes.size();
}

}  // namespace Parvel::Services::Messaging
