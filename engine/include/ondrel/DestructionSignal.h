#pragma once
// Lets a member function learn whether its object was destroyed by something it called (a script callback
// may delete the object that called it). The object holds a DestructionSignal; the function keeps a
// DestructionWatch on its stack around the call and asks it afterwards, touching nothing of the object when
// it was destroyed. Watches nest; no allocation. UI thread only.

namespace ondrel {

class DestructionWatch;

class DestructionSignal {
public:
    DestructionSignal() = default;
    // Belongs to one object: a copy of the object starts without watches.
    DestructionSignal(const DestructionSignal&) = delete;
    DestructionSignal& operator=(const DestructionSignal&) = delete;
    inline ~DestructionSignal();

private:
    friend class DestructionWatch;
    DestructionWatch* innermost_ = nullptr;
};

class DestructionWatch {
public:
    explicit DestructionWatch(DestructionSignal& signal) : signal_(signal), outer_(signal.innermost_) {
        signal.innermost_ = this;
    }
    DestructionWatch(const DestructionWatch&) = delete;
    DestructionWatch& operator=(const DestructionWatch&) = delete;
    ~DestructionWatch() {
        if (!destroyed_) {
            signal_.innermost_ = outer_;
        }
    }

    // True once the signal's object was destroyed while this watch was on the stack.
    bool Destroyed() const { return destroyed_; }

private:
    friend class DestructionSignal;
    DestructionSignal& signal_;
    DestructionWatch* const outer_;
    bool destroyed_ = false;
};

DestructionSignal::~DestructionSignal() {
    for (DestructionWatch* watch = innermost_; watch != nullptr; watch = watch->outer_) {
        watch->destroyed_ = true;
    }
}

}  // namespace ondrel
