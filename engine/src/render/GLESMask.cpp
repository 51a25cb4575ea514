#include "ondrel/GLESMask.h"

#include "ondrel/DisplayList.h"
#include "ondrel/InheritedState.h"
#include "ondrel/NameHash.h"
#include "ondrel/RenderContext.h"
#include "ondrel/UpdateContext.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ondrel {

namespace {

std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The whole pixels of a 16.16 translation (its upper 16 bits, signed).
std::int64_t WholePart(tarnwell::fixed value) { return value.raw() >> 16; }

using ScissorRect = RenderContext::ScissorRect;

// The rectangle cut to the enclosing one; no overlap at all leaves an empty rectangle where it was.
ScissorRect Intersect(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                      const ScissorRect& outer) {
    const std::int64_t outerRight = std::int64_t{outer.x} + outer.width;
    const std::int64_t outerTop = std::int64_t{outer.y} + outer.height;
    if (outer.x > x + width || outerRight < x || outer.y > y + height || outerTop < y) {
        return ScissorRect{Saturated(x), Saturated(y), 0, 0};
    }
    const std::int64_t left = std::max<std::int64_t>(x, outer.x);
    const std::int64_t bottom = std::max<std::int64_t>(y, outer.y);
    return ScissorRect{Saturated(left), Saturated(bottom), Saturated(std::min(x + width, outerRight) - left),
                       Saturated(std::min(y + height, outerTop) - bottom)};
}

}  // namespace

GLESMask::GLESMask() {
    GetPropertyList()->Add(NameHash(u"Rectangle"), &rectangle_);
    types_.AddType(GetType());
    typeName_ = GetType();
}

GLESMask::~GLESMask() {
    if (IsLoaded()) {
        Node::OnUnload();
        SetLoaded(false);
    }
}

const char16_t* GLESMask::GetType() { return u"GLESMask"; }

void GLESMask::OnUnload() {
    // However the mask unloads (its life window ends, or it is detached), a later load may find it under a
    // parent whose transform does not change that frame.
    worldBuilt_ = false;
    Node::OnUnload();
}

void GLESMask::Update(UpdateContext& uc) {
    if (!UpdateLifeWindow(uc)) {
        return;
    }

    // The mask's own transform stays the identity: its world is the enclosing world, and the enclosing
    // opacity passes through untouched.
    InheritedState* const enclosing = uc.inheritedState;
    const bool changed = !worldBuilt_ || (enclosing != nullptr && enclosing->transformChanged);
    if (changed) {
        worldTransform_ = localTransform_;
        if (enclosing != nullptr && enclosing->worldTransform != nullptr) {
            worldTransform_ *= *enclosing->worldTransform;
        }
        worldBuilt_ = true;
    }
    effectiveVisible_ = GetVisible() && (enclosing == nullptr || enclosing->visible);
    InheritedState state;
    state.enclosing = enclosing;
    state.worldTransform = &worldTransform_;
    state.renderOpacity = enclosing != nullptr ? enclosing->renderOpacity : nullptr;
    state.transformChanged = changed;
    state.visible = effectiveVisible_;
    uc.inheritedState = &state;

    EnterUpdate(uc);
    UpdateChildren(uc);
    uc.inheritedState = enclosing;
    // Entered a second time: the second render call restores the clipping after the subtree.
    if (DisplayList* entered = GetEnteredDisplayList()) {
        entered->GetNodes().push_back(this);
    }
    clipping_ = false;
}

void GLESMask::Render(RenderContext* context) {
    if (context == nullptr) {
        return;
    }
    if (clipping_) {
        Unclip(*context);
    } else {
        Clip(*context);
    }
}

void GLESMask::Clip(RenderContext& context) {
    const RectF& rectangle = rectangle_.Get();
    const std::int64_t width = rectangle.width.raw();
    const std::int64_t height = rectangle.height.raw();
    // Window pixels count upwards from the bottom; the rectangle's y counts downwards from the top.
    const std::int64_t x = WholePart(worldTransform_(0, 3)) + rectangle.x.raw();
    const std::int64_t y =
        std::int64_t{context.GetHeight()} + WholePart(worldTransform_(1, 3)) - rectangle.y.raw() - height;

    std::vector<ScissorRect>& stack = context.GetScissorStack();
    const ScissorRect scissor = stack.empty()
                                    ? ScissorRect{Saturated(x), Saturated(y), Saturated(width), Saturated(height)}
                                    : Intersect(x, y, width, height, stack.back());
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    stack.push_back(scissor);
    clipping_ = true;
}

void GLESMask::Unclip(RenderContext& context) {
    std::vector<ScissorRect>& stack = context.GetScissorStack();
    if (!stack.empty()) {
        stack.pop_back();
    }
    if (!stack.empty()) {
        const ScissorRect& outer = stack.back();
        glScissor(outer.x, outer.y, outer.width, outer.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    clipping_ = false;
}

void GLESMask::GetBounds(Vector3 (&/*corners*/)[4]) {}

void GLESMask::GetBounds(RectF& /*bounds*/) {}

bool GLESMask::HandlesMouse() { return false; }

bool GLESMask::HandlesSwipe() { return false; }

}  // namespace ondrel
