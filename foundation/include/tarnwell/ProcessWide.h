#pragma once
// Endings of the process-wide objects made on first use (service queues, clients, caches with workers) that
// hold what the application lends them: its log channels, its settings store, its main dispatcher. Each such
// object registers how it ends when it is made; the application runs every ending in its teardown, newest
// first, while its log, dispatcher and thread still live. Left to the exit handlers, such an object would end
// after the application and reach into it.

#include <functional>
#include <memory>

namespace tarnwell::process_wide {

// Registers the ending of an object just made; it runs once, at the next EndAll. Any thread.
void AddEnding(std::function<void()> ending);

// Runs every registered ending, newest first, each once, outside the registry's lock; an ending registered
// meanwhile (an object made while another ends) runs too.
void EndAll();

// The holder of one process-wide object, kept in a function-level static: the object (held by Pointer, a
// unique, shared or counted pointer) is made on first use, ends at EndAll (or with the holder at exit, in a process
// that never ran EndAll after making it), and is made anew when used after it ended. Used on one thread, the one
// that ends it too.
template <class Pointer>
class Holder {
public:
    Holder() = default;
    ~Holder() { *self_ = nullptr; }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // The pointer to the object, made with make (which answers a Pointer) when there is none.
    template <class Make>
    const Pointer& Get(Make make) {
        if (object_ == nullptr) {
            object_ = make();
            // A holder gone with the exit handlers leaves its ending nothing to do.
            AddEnding([self = self_] {
                if (*self != nullptr) (*self)->object_ = nullptr;
            });
        }
        return object_;
    }

private:
    std::shared_ptr<Holder*> self_ = std::make_shared<Holder*>(this);
    Pointer object_;
};

}  // namespace tarnwell::process_wide
