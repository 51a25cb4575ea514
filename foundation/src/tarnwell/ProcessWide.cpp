#include "tarnwell/ProcessWide.h"

#include <mutex>
#include <utility>
#include <vector>

namespace tarnwell::process_wide {
namespace {

struct Endings {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
};

// Never destroyed: an object may register from the exit handlers of another, after the statics of this file.
Endings& TheEndings() {
    static Endings* const endings = new Endings;
    return *endings;
}

}  // namespace

void AddEnding(std::function<void()> ending) {
    Endings& endings = TheEndings();
    std::lock_guard<std::mutex> guard(endings.lock);
    endings.pending.push_back(std::move(ending));
}

void EndAll() {
    Endings& endings = TheEndings();
    for (;;) {
        std::function<void()> ending;
        {
            std::lock_guard<std::mutex> guard(endings.lock);
            if (endings.pending.empty()) return;
            ending = std::move(endings.pending.back());
            endings.pending.pop_back();
        }
        ending();
    }
}

}  // namespace tarnwell::process_wide
