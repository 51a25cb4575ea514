/*
 * Holds a script as source text or as the stored chunk of a binary document, and tells listeners
 * through OnValueChanged. Set stays silent when the text is unchanged, whereas a successful Load
 * notifies every time; Assign goes through Set.
 */
#include "ondrel/ScriptProperty.h"

#include <algorithm>

namespace ondrel {

void ScriptProperty::Set(const Bstrlib::BString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    OnValueChanged.Invoke(text_);
}

bool ScriptProperty::Load(IDeserializerNode& node) {
    if (node.GetFormat() == DocumentFormat::Binary) {
        // The stored chunk is kept byte for byte; it is compiled when the script runs.
        ByteBuffer bytes;
        if (!node.GetBytes(kValueHash, bytes)) {
            return false;
        }
        chunk_ = std::move(bytes);
        OnValueChanged.Invoke(text_);
        return true;
    }
    Bstrlib::BString text;
    // Read into a local first, so a failed read leaves text_ as it was and fires nothing.
    if (!node.GetString(kValueHash, text)) {
        return false;
    }
    text_ = text;
    OnValueChanged.Invoke(text_);
    return true;
}

bool ScriptProperty::Assign(const IProperty& other) {
    const auto* same = dynamic_cast<const ScriptProperty*>(&other);
    if (same == nullptr) {
        return false;
    }
    Set(same->text_);
    return true;
}

}  // namespace ondrel
