#pragma once
// ScriptProperty: an asset's inline script. From an XML document it is text; from a binary document it is
// the raw bytes of the chunk as stored. It can't be animated.

#include "Bstrlib/BString.h"
#include "ondrel/ByteBuffer.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/Property.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API ScriptProperty : public IProperty {
public:
    // Fired with the text after a set that changed it and after every successful load (empty text when raw
    // bytes were loaded).
    tarnwell::event<const Bstrlib::BString&> OnValueChanged;

    ScriptProperty() = default;

    const Bstrlib::BString& Get() const { return text_; }
    // The raw chunk loaded from a binary document; empty otherwise.
    const ByteBuffer& GetChunk() const { return chunk_; }
    // Stores the text and fires OnValueChanged when it differs.
    void Set(const Bstrlib::BString& text);

    bool IsAnimated() const override { return false; }
    void SetPropertyList(PropertyList* /*list*/) override {}
    void Update(UpdateContext& /*context*/, std::int32_t /*frame*/) override {}
    // Binary node: copies the bytes of "Value" into the chunk. XML node: reads "Value" as text. Either way
    // OnValueChanged fires. False, changing and firing nothing, without "Value".
    bool Load(IDeserializerNode& node) override;
    bool Assign(const IProperty& other) override;

private:
    Bstrlib::BString text_;
    ByteBuffer chunk_;
};

}  // namespace ondrel
