#pragma once
// GLESMask: a node that clips everything its descendants draw to a window rectangle with the scissor test.
// It enters its clip's display list twice, before and after its descendants: the first render clips to its
// "Rectangle" (whole pixels, placed by the enclosing world translation, intersected with the rectangle of an
// enclosing mask), the second restores the enclosing mask's rectangle, or turns the test off after the
// outermost mask. Its own transform and opacity never apply: descendants inherit the enclosing ones. A mask
// has no bounds and takes no pointer or swipe input. UI thread only.

#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"

namespace ondrel {

class RenderContext;

class ONDREL_API GLESMask : public Node {
public:
    GLESMask();
    // Unloads a loaded mask and leaves the display list it entered.
    ~GLESMask() override;

    void Update(UpdateContext& uc) override;
    // Forgets the built world transform, so the next load takes the enclosing one afresh.
    void OnUnload() override;
    // The first call of a frame clips, the second restores.
    void Render(RenderContext* context) override;
    void GetBounds(Vector3 (&corners)[4]) override;
    void GetBounds(RectF& bounds) override;
    bool HandlesMouse() override;
    bool HandlesSwipe() override;

    static const char16_t* GetType();
    // {x, y, width, height} in whole pixels (the raw words of the RectF), y measured downwards.
    RectF GetRectangle() const { return rectangle_.Get(); }
    void SetRectangle(const RectF& rectangle) { rectangle_.Set(rectangle); }

private:
    void Clip(RenderContext& context);
    void Unclip(RenderContext& context);

    MaskRectProperty rectangle_;
    // True between the two render calls of a frame.
    bool clipping_ = false;
    // The world transform is built once after each load, then whenever the enclosing one changes.
    bool worldBuilt_ = false;
};

}  // namespace ondrel
