/*
 * Deletes a generator at once or, while it is firing its own event, posts the same call to a
 * dispatcher until the firing is over.
 */
#include "ondrel/Debug.h"
#include "ondrel/lists/IGenerator.h"
#include "tarnwell/ThreadDispatcher.h"

namespace ondrel {

void DeleteWhenIdle(IGenerator* generator, CThreadDispatcher* dispatcher) {
    if (generator == nullptr) {
        return;
    }
    if (!generator->IsFiring()) {
        delete generator;
        return;
    }
    if (dispatcher == nullptr) {
        dispatcher = CThreadDispatcher::FindMainDispatcher();
    }
    if (dispatcher == nullptr) {
        Debug::Trace(u"ListGenerator: a generator dropped while firing its own event has no dispatcher to be deleted from\n");
        return;
    }
    // The new client id keeps this post apart from those the generator's own helpers cancel by
    // key.
    dispatcher->Post(dispatcher->NextClientId(), [generator, dispatcher] { DeleteWhenIdle(generator, dispatcher); });
}

}  // namespace ondrel
