// The engine's class-wide thread state: which thread is the UI thread, and the texture names released
// elsewhere that wait for it.

#include "ondrel/Movie.h"
#include "platform/DebugOutput.h"
#include "platform/Messages.h"

#include <GLES/gl.h>

namespace ondrel {

std::uint32_t Movie::g_dwThreadId = 0;
std::vector<std::uint32_t> Movie::g_FreeTexture;
std::mutex Movie::g_csLocker;

int Movie::IsUIThread() { return platform::GetCurrentThreadId() == g_dwThreadId ? 1 : 0; }

void Movie::DeleteTexture(std::uint32_t texture) {
    if (IsUIThread()) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
        return;
    }
    const std::lock_guard<std::mutex> guard(g_csLocker);
    platform::OutputDebugString(u"[Parvel] Delete texture in difference thread\n");
    g_FreeTexture.push_back(texture);
}

}  // namespace ondrel
