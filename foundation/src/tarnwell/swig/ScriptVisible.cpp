#include "tarnwell/swig/ScriptVisible.h"

namespace tarnwell {

void ScriptLifeToken::Release() {
    if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete this;
    }
}

ScriptLifeToken* ScriptVisible::AcquireLifeToken() const {
    if (token_ == nullptr) {
        token_ = new ScriptLifeToken();
    }
    token_->AddReference();
    return token_;
}

void ScriptVisible::RevokeScriptHandles() {
    // The dead token stays: proxies made from now on share it and fail at once.
    if (token_ == nullptr) {
        token_ = new ScriptLifeToken();
    }
    token_->alive_.store(false, std::memory_order_release);
}

ScriptVisible::~ScriptVisible() {
    if (token_ != nullptr) {
        token_->alive_.store(false, std::memory_order_release);
        token_->Release();
    }
}

}  // namespace tarnwell
