/*
 * Holds a resolved path as its value, next to the path text as the document wrote it. Set notifies
 * listeners only of a real change, whereas a successful Load notifies them even if the path is the
 * same.
 */
#include "ondrel/FilepathProperty.h"

#include "ondrel/FilePath.h"

using Bstrlib::BString;

namespace ondrel {

// Copies the value alone; the base starts fresh.
FilepathProperty::FilepathProperty(const FilepathProperty& other) : IProperty(), value_(other.value_) {}

FilepathProperty::~FilepathProperty() = default;

void FilepathProperty::Set(const BString& path) {
    if (path == value_) {
        return;
    }
    value_ = path;
    OnValueChanged.Invoke(value_);
}

bool FilepathProperty::Load(IDeserializerNode& node) {
    BString written;
    if (!node.GetString(kValueHash, written)) {
        return false;
    }
    writtenPath_ = written;
    ResolvePath(node.GetFolder(), written, value_);
    OnValueChanged.Invoke(value_);
    return true;
}

bool FilepathProperty::Assign(const IProperty& other) {
    const auto* same = dynamic_cast<const FilepathProperty*>(&other);
    if (same == nullptr) {
        return false;
    }
    Set(same->value_);
    return true;
}

}  // namespace ondrel
