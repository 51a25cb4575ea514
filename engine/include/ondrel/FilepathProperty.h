#pragma once
// FilepathProperty: the path of a file (a texture, a sound, a script, a font). A path loaded from a document
// is taken relative to that document's folder; the text as the document wrote it is kept beside it. It can't
// be animated: its animation slots do nothing.

#include "Bstrlib/BString.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/Property.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API FilepathProperty : public IProperty {
public:
    // Fired with the path after a set that changed it and after every successful load (with the resolved
    // path, which is the one listeners can open).
    tarnwell::event<const Bstrlib::BString&> OnValueChanged;

    FilepathProperty() = default;
    // A copy holds the other's path only: it belongs to no list, is not animatable and has no listeners.
    FilepathProperty(const FilepathProperty& other);
    FilepathProperty& operator=(const FilepathProperty&) = delete;
    ~FilepathProperty() override;

    // The path: as set, or as loaded and resolved against the document's folder.
    const Bstrlib::BString& Get() const { return value_; }
    // The last path text read from a document, before resolution.
    const Bstrlib::BString& GetWrittenPath() const { return writtenPath_; }

    // Stores the path as it is and fires OnValueChanged when it differs from the current one.
    void Set(const Bstrlib::BString& path);

    bool IsAnimated() const override { return false; }
    void SetPropertyList(PropertyList* /*list*/) override {}
    void Update(UpdateContext& /*context*/, std::int32_t /*frame*/) override {}
    // Reads "Value" (text): keeps it as written and sets the path to it resolved against the node's folder (an
    // absolute text stays as it is), then fires OnValueChanged with the resolved path, also when it did not
    // change. False, changing and firing nothing, without "Value".
    bool Load(IDeserializerNode& node) override;
    bool Assign(const IProperty& other) override;

private:
    Bstrlib::BString value_;
    Bstrlib::BString writtenPath_;
};

}  // namespace ondrel
