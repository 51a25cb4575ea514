#pragma once
// One journalled call of a simulated device. The calls a page makes many times keep their verb and numbers and
// are written out only when the journal is read, so reading a long list builds no text for each record; other
// calls keep the whole line they were given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace platform::devices {

class JournalLine {
public:
    // A line written at once.
    explicit JournalLine(std::string written) : written_(std::move(written)) {}
    // "Verb n1 n2 ..." (at most three numbers), written when read.
    JournalLine(const char* verb, const std::int64_t* numbers, std::size_t count) : verb_(verb) {
        for (; count_ < count && count_ < numbers_.size(); ++count_) numbers_[count_] = numbers[count_];
    }
    JournalLine(const char* verb, std::initializer_list<std::int64_t> numbers)
        : JournalLine(verb, numbers.begin(), numbers.size()) {}

    std::string Text() const {
        if (verb_ == nullptr) return written_;
        std::string line = verb_;
        for (std::size_t i = 0; i < count_; ++i) line += " " + std::to_string(numbers_[i]);
        return line;
    }

private:
    const char* verb_ = nullptr;  // null: the line is `written_`
    std::size_t count_ = 0;
    std::array<std::int64_t, 3> numbers_{};
    std::string written_;
};

}  // namespace platform::devices
