#pragma once
// Native objects that scripts may see without owning them derive from ScriptVisible. Each script proxy
// of such an object holds the object's life token; when the object is destroyed the token is revoked,
// and every later use of a proxy of it fails with a script error instead of reaching freed memory. An
// object that outlives its part in the system (a finished request, say) can revoke its proxies earlier.
// The object may die on any thread; proxies are used on the UI thread.

#include <atomic>
#include <utility>

namespace tarnwell {

// Shared by an object and its proxies; the last of them frees it.
class ScriptLifeToken {
public:
    ScriptLifeToken(const ScriptLifeToken&) = delete;
    ScriptLifeToken& operator=(const ScriptLifeToken&) = delete;

    bool IsAlive() const { return alive_.load(std::memory_order_acquire); }
    void AddReference() { references_.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one deletes the token.
    void Release();

private:
    friend class ScriptVisible;
    ScriptLifeToken() = default;
    ~ScriptLifeToken() = default;

    std::atomic<int> references_{1};
    std::atomic<bool> alive_{true};
};

class ScriptVisible {
public:
    // The object's token with one more reference for the caller (made on first use).
    ScriptLifeToken* AcquireLifeToken() const;

protected:
    ScriptVisible() = default;
    // A copy is a new object: its proxies are its own.
    ScriptVisible(const ScriptVisible&) noexcept {}
    ScriptVisible& operator=(const ScriptVisible&) noexcept { return *this; }
    // Revokes the token: proxies of this object no longer reach it.
    ~ScriptVisible();
    // Retires the object before it is destroyed: every proxy of it, made before or after, fails as if the
    // object were gone.
    void RevokeScriptHandles();

private:
    mutable ScriptLifeToken* token_ = nullptr;
};

// A counted hold on an object's life token, for holders that must tell later whether the object still lives
// (and hand the token on to the script proxies they push). Copies share the token.
class ScriptLifeRef {
public:
    explicit ScriptLifeRef(const ScriptVisible& object) : token_(object.AcquireLifeToken()) {}
    ScriptLifeRef(const ScriptLifeRef& other) : token_(other.token_) { token_->AddReference(); }
    ScriptLifeRef& operator=(ScriptLifeRef other) noexcept {
        std::swap(token_, other.token_);
        return *this;
    }
    ~ScriptLifeRef() { token_->Release(); }

    bool IsAlive() const { return token_->IsAlive(); }
    // The token with one more reference, for a proxy that takes it (SWIG_Lua_SetLife).
    ScriptLifeToken* Acquire() const {
        token_->AddReference();
        return token_;
    }

private:
    ScriptLifeToken* token_;
};

}  // namespace tarnwell
