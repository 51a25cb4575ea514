#pragma once
// A simulated device's journal: its lines oldest first, as many of the latest as the process keeps
// (platform/Journals.h). Guarded by its owner's lock.

#include "platform/Journals.h"

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace platform::devices {

template <typename Line>
class Journal {
public:
    template <typename... Arguments>
    void emplace_back(Arguments&&... arguments) {
        const std::size_t kept = journals::Kept();
        if (kept == 0) {
            lines_.clear();
            return;
        }
        lines_.emplace_back(std::forward<Arguments>(arguments)...);
        while (lines_.size() > kept) lines_.pop_front();
    }
    void push_back(Line line) { emplace_back(std::move(line)); }
    void clear() { lines_.clear(); }
    std::size_t size() const { return lines_.size(); }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }
    std::vector<Line> Lines() const { return {lines_.begin(), lines_.end()}; }

private:
    std::deque<Line> lines_;
};

}  // namespace platform::devices
