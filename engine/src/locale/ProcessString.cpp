#include "ondrel/Locale.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ondrel {

using Bstrlib::BString;

namespace {

// The text still to be read, kept reversed so that the next unit is at the back: a replacement is pushed
// in front of the rest in time proportional to its own length. Each unit carries the depth of the
// expansion it came from (0 for the caller's text).
class PendingText {
public:
    explicit PendingText(const BString& text)
        : units_(text.data(), text.data() + text.length()), depths_(units_.size(), 0) {
        std::reverse(units_.begin(), units_.end());
    }

    std::size_t Size() const { return units_.size(); }
    // The unit `i` places after the next one (0 is the next).
    char16_t At(std::size_t i) const { return units_[units_.size() - 1 - i]; }
    std::uint8_t DepthAt(std::size_t i) const { return depths_[depths_.size() - 1 - i]; }

    // Moves the next `count` units to the end of `out`.
    void MoveTo(std::u16string& out, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            out.push_back(units_.back());
            units_.pop_back();
        }
        depths_.resize(units_.size());
    }
    void Drop(std::size_t count) {
        units_.resize(units_.size() - count);
        depths_.resize(units_.size());
    }
    // Puts the text in front of the rest, every unit at `depth`.
    void PushFront(const BString& text, std::uint8_t depth) {
        for (std::int32_t i = text.length(); i > 0; --i) {
            units_.push_back(text[i - 1]);
        }
        depths_.resize(units_.size(), depth);
    }

private:
    std::vector<char16_t> units_;
    std::vector<std::uint8_t> depths_;
};

}  // namespace

// References are replaced one at a time, always the first one in the text, so that a replacement that
// brings in references has them expanded too. Nothing before the first "[[" can take part in a later
// reference (a "[" just before it would have made that "[[" start one unit earlier), so the text is read
// once from left to right: finished units go to the result and a replacement is put in front of what is
// still to be read. A reference takes the deepest depth among its units and its text comes in one level
// deeper. A reference too deep, or too large to insert, stays as written and reading goes on after it, so
// texts that refer to themselves end.
BString Locale::ProcessString(const BString& text) const {
    const std::size_t maxLength = static_cast<std::size_t>(text.length()) + kMaxExpansionGrowth;
    PendingText pending(text);
    std::u16string done;
    done.reserve(static_cast<std::size_t>(text.length()));
    while (pending.Size() >= 2) {
        if (pending.At(0) != u'[' || pending.At(1) != u'[') {
            pending.MoveTo(done, 1);
            continue;
        }
        // The first "]]" after the "[[".
        std::size_t close = 2;
        std::uint8_t depth = std::max(pending.DepthAt(0), pending.DepthAt(1));
        while (close + 1 < pending.Size() && !(pending.At(close) == u']' && pending.At(close + 1) == u']')) {
            depth = std::max(depth, pending.DepthAt(close));
            ++close;
        }
        if (close + 1 >= pending.Size()) {
            break;
        }
        depth = std::max({depth, pending.DepthAt(close), pending.DepthAt(close + 1)});
        const std::size_t end = close + 2;

        std::u16string id;
        id.reserve(close - 2);
        for (std::size_t i = 2; i < close; ++i) {
            id.push_back(pending.At(i));
        }
        const BString replacement = GetString(BString(id.data(), static_cast<std::int32_t>(id.size())));
        const std::size_t length =
            done.size() + pending.Size() - end + static_cast<std::size_t>(replacement.length());
        if (depth >= kMaxExpansionDepth || length > maxLength) {
            pending.MoveTo(done, end);
            continue;
        }
        pending.Drop(end);
        pending.PushFront(replacement, static_cast<std::uint8_t>(depth + 1));
    }
    pending.MoveTo(done, pending.Size());
    return BString(done.data(), static_cast<std::int32_t>(done.size()));
}

}  // namespace ondrel
