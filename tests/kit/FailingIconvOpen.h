#pragma once
// Failure injection for character-set conversion: while a FailingIconvOpen lives, every iconv_open on its thread
// fails with the given error, ENOMEM being what the host answers when it has no memory for the descriptor. The
// program that uses it takes the place of the C library's iconv_open for the code-page layer; other threads, and
// this one before and after, get the real one.

namespace testkit {

class FailingIconvOpen {
public:
    explicit FailingIconvOpen(int error);
    ~FailingIconvOpen();
    FailingIconvOpen(const FailingIconvOpen&) = delete;
    FailingIconvOpen& operator=(const FailingIconvOpen&) = delete;

private:
    int previous_;
};

}  // namespace testkit
