/*
 * Stacks list items in one vertical column and, unless virtualization is disabled, keeps only a
 * window of them around the view. headPosition_ is the top of the window's first item in content
 * coordinates and extent_ the summed height from head to tail; code that moves either end must
 * update them together. Setters, scroll calls and generator events mostly just mark the layout
 * dirty and request an update. Arrange then does the work in order: momentum, window, clamping or
 * springs, and item positions. Initialize must have supplied a generator before any of this takes
 * effect.
 */
#include "ondrel/lists/SequentialLayout.h"

#include "ondrel/Node.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ListAssert.h"
#include "tarnwell/fixed.h"

#include <algorithm>

namespace ondrel {

namespace {

constexpr const char16_t* kSequentialSource = u"ListSequentialLayout";

// A zero component stands for the viewport's size in that axis.
Vector3F Effective(const Vector3F& size, const Vector3F& viewport) {
    return Vector3F(size.x == 0.0f ? viewport.x : size.x, size.y == 0.0f ? viewport.y : size.y, size.z);
}

}  // namespace

void* SequentialLayout::s_pvSwigType = nullptr;

// Disconnect uses the generator, so it must still be alive here unless Finalize has already run.
SequentialLayout::~SequentialLayout() {
    if (initialized_) {
        Disconnect();
    }
}

bool SequentialLayout::Ready() const { return generator_ != nullptr && generator_->IsInitialized(); }

Vector3F SequentialLayout::Viewport() const { return host_ != nullptr ? host_->GetViewport() : Vector3F(); }

// Heights are asked of the generator on each call and not cached here. Sizes set to 0 are replaced
// by the viewport's, so an item height of 0 in a viewport 600 high is passed as 600. The generator
// must not be null.
float SequentialLayout::HeightOf(std::uint32_t realizedIndex) {
    const Vector3F viewport = Viewport();
    return generator_
        ->GetRealizedItemSize(realizedIndex, viewport, Effective(itemSize_, viewport), Effective(headerSize_, viewport))
        .y;
}

void SequentialLayout::InvalidateLayout() {
    dirty_ = true;
    if (host_ != nullptr) {
        host_->RequestUpdate();
    }
}

// A second call first finalizes the old connection, even if the new generator then turns out to be
// null. A null host is reported but accepted: the viewport then counts as zero and no updates are
// requested.
void SequentialLayout::Initialize(ISequentialItemGenerator* generator, IItemHost* host) {
    if (!lists::Check(!initialized_, u"!m_Initialized", kSequentialSource, 56)) {
        Finalize();
    }
    const bool hasGenerator = lists::Check(generator != nullptr, u"pGenerator != NULL", kSequentialSource, 63);
    lists::Check(host != nullptr, u"pHost != NULL", kSequentialSource, 64);
    if (!hasGenerator) {
        return;
    }
    generator_ = generator;
    host_ = host;
    Connect();
    InvalidateLayout();
    initialized_ = true;
}

void SequentialLayout::Finalize() {
    if (!lists::Check(initialized_, u"m_Initialized", kSequentialSource, 78)) {
        return;
    }
    // Disconnecting first keeps events raised by the reset from coming back to this layout. The
    // invalidation must come before host_ is cleared, or the host would get no request.
    Disconnect();
    generator_->Reset();
    InvalidateLayout();
    generator_ = nullptr;
    host_ = nullptr;
    initialized_ = false;
}

void SequentialLayout::Connect() {
    generator_->ItemsAdded.Connect(this, &SequentialLayout::OnItemsChanged);
    generator_->ItemsRemoved.Connect(this, &SequentialLayout::OnItemsChanged);
    generator_->ItemsReplaced.Connect(this, &SequentialLayout::OnItemsRebuilt);
    generator_->ItemsMoved.Connect(this, &SequentialLayout::OnItemsMoved);
    generator_->CollectionReset.Connect(this, &SequentialLayout::OnCollectionReset);
}

void SequentialLayout::Disconnect() {
    generator_->ItemsAdded.Disconnect(this, &SequentialLayout::OnItemsChanged);
    generator_->ItemsRemoved.Disconnect(this, &SequentialLayout::OnItemsChanged);
    generator_->ItemsReplaced.Disconnect(this, &SequentialLayout::OnItemsRebuilt);
    generator_->ItemsMoved.Disconnect(this, &SequentialLayout::OnItemsMoved);
    generator_->CollectionReset.Disconnect(this, &SequentialLayout::OnCollectionReset);
}

// Adding or removing keeps the window where it is and only has its height measured again;
// replacing and moving rebuild it through OnCollectionReset.
void SequentialLayout::OnItemsChanged(std::uint32_t /*index*/, std::uint32_t /*count*/) {
    extentStale_ = true;
    InvalidateLayout();
}

// The window starts again at collection index 0 on the next pass and refills up to the unchanged offset.
void SequentialLayout::OnCollectionReset() {
    extentStale_ = true;
    generator_->Reset();
    InvalidateLayout();
}

void SequentialLayout::OnItemsRebuilt(std::uint32_t /*index*/, std::uint32_t /*count*/) { OnCollectionReset(); }

void SequentialLayout::OnItemsMoved(std::uint32_t /*from*/, std::uint32_t /*to*/, std::uint32_t /*count*/) {
    OnCollectionReset();
}

void SequentialLayout::GetRealizedViewport(Vector3F& /*origin*/, Vector3F& /*size*/) {}

void SequentialLayout::Arrange() {
    const Vector3F viewport = Viewport();
    // Item heights can depend on the viewport, so a changed viewport needs a pass even if nobody
    // asked for one.
    if (viewport != lastViewport_) {
        dirty_ = true;
    }
    lastViewport_ = viewport;
    if (!dirty_) {
        return;
    }
    // Cleared before the work starts, so an InvalidateLayout call during the pass leaves the flag
    // set for the next one.
    dirty_ = false;
    if (!Ready() || generator_->GetCount() == 0) {
        return;
    }
    bool anotherPass = false;
    // The offset moves before the window is filled, so the items realized below match the new
    // view.
    if (momentumEnabled_ && motion_.IsMoving()) {
        anotherPass = motion_.StepMomentum();
    }
    Vector3F origin;
    Vector3F realized = viewport;
    GetRealizedViewport(origin, realized);
    if (generator_->GetRealizedItemCount() == 0) {
        generator_->SetStartIndex(0);
        headPosition_ = 0.0f;
        extentStale_ = true;
    }
    // The height is summed afresh over head to tail: items of 40, 60 and 50 give 150. The count is
    // checked first because an empty window has no valid head and tail to loop over.
    if (extentStale_) {
        extentStale_ = false;
        extent_ = 0.0f;
        if (generator_->GetRealizedItemCount() != 0) {
            for (std::uint32_t i = generator_->GetHeadIndex(); i <= generator_->GetTailIndex(); ++i) {
                extent_ += HeightOf(i);
            }
        }
    }
    if (disableVirtualization_) {
        RealizeAll();
    } else {
        FillAndTrim(origin.y, realized.y);
    }
    // Without momentum the offset is set back to the limit at once; with momentum the springs
    // further down pull it back over several passes.
    if (!momentumEnabled_ && !disableScrollClamping_ && Clamp(viewport.y)) {
        anotherPass = true;
    }
    if (generator_->GetRealizedItemCount() != 0) {
        Position();
    }
    if (momentumEnabled_) {
        StartEndSprings(viewport.y);
        // StepSprings stands first in the expression so that it runs even if another pass is
        // already due. A spring started just above gets its first pull here, and the offset
        // follows in the next pass.
        anotherPass = motion_.StepSprings() || anotherPass;
    }
    if (anotherPass) {
        InvalidateLayout();
    }
}

void SequentialLayout::FillAndTrim(float top, float height) {
    const float viewTop = motion_.GetOffset().y + top;
    const float viewBottom = viewTop + height;
    // The extent is tested before the tail moves, so no item is realized beyond need. With the
    // head at 0, an extent of 40, items of 40 and a view ending at 100, the extent grows to 80 and
    // 120, then stops.
    while (headPosition_ + extent_ < viewBottom && generator_->MoveNextTail()) {
        extent_ += HeightOf(generator_->GetTailIndex());
    }
    // Adding above lowers the head position by the same height that the extent gains, so the
    // window's bottom edge and the items already placed stay where they are.
    while (headPosition_ > viewTop && generator_->MovePreviousHead()) {
        const float h = HeightOf(generator_->GetHeadIndex());
        headPosition_ -= h;
        extent_ += h;
    }
    // The head goes only when it ends above the view: with items of 40 from 0 and a view top of
    // 100, the head moves to 40 and 80 and stays there, as 120 is past the top. h is measured
    // before the move, so it is the height of the item that leaves.
    for (float h = HeightOf(generator_->GetHeadIndex()); headPosition_ + h < viewTop && generator_->MoveNextHead();
         h = HeightOf(generator_->GetHeadIndex())) {
        headPosition_ += h;
        extent_ -= h;
    }
    // The tail goes only if the window still reaches past the view without it, so the filling loop
    // above would not bring it straight back. With the head at 0, an extent of 120, items of 40
    // and a view bottom of 70, it shrinks to 80 and stops.
    for (float h = HeightOf(generator_->GetTailIndex());
         headPosition_ + extent_ - h > viewBottom && generator_->MovePreviousTail();
         h = HeightOf(generator_->GetTailIndex())) {
        extent_ -= h;
    }
}

void SequentialLayout::RealizeAll() {
    while (generator_->MoveNextTail()) {
        extent_ += HeightOf(generator_->GetTailIndex());
    }
    while (generator_->MovePreviousHead()) {
        const float h = HeightOf(generator_->GetHeadIndex());
        headPosition_ -= h;
        extent_ += h;
    }
}

// Valid only when no items follow the tail, which both callers check first. An extent of 500 from
// 0 in a viewport of 200 gives 300; with scrolling to the end allowed and a last item of 40 it
// gives 460. Content shorter than the viewport gives 0, not a negative limit.
float SequentialLayout::EndLimit(float viewportHeight) {
    const float limit =
        headPosition_ + extent_ - (allowScrollToEnd_ ? HeightOf(generator_->GetTailIndex()) : viewportHeight);
    return limit > 0.0f ? limit : 0.0f;
}

// Returns true when it changed the offset, because the window was filled for the old one and needs
// another pass.
bool SequentialLayout::Clamp(float viewportHeight) {
    const float offset = motion_.GetOffset().y;
    if (!generator_->HasItemsAfterTail()) {
        const float limit = EndLimit(viewportHeight);
        if (offset > limit) {
            motion_.SetOffsetY(limit);
            return true;
        }
    } else if (!generator_->HasItemsBeforeHead() && offset < headPosition_) {
        motion_.SetOffsetY(headPosition_);
        return true;
    }
    return false;
}

void SequentialLayout::Position() {
    const float offset = motion_.GetOffset().y;
    const auto place = [this, offset](std::uint32_t i, float top, int line) {
        IListItem* item = generator_->GetItem(i);
        // A null item is skipped, but the loops still count its height, so the items after it keep
        // their places.
        if (!lists::Check(item != nullptr, u"pNode != NULL", kSequentialSource, line)) {
            return;
        }
        Vector3 position = item->GetPosition();
        // Node y grows upwards while content positions grow downwards: an item at 120 with an
        // offset of 100 gets y -20. The other components are left as they were.
        position.SetY(tarnwell::fixed::FromFloat(-(top - offset)));
        item->SetPosition(position);
    };
    const std::uint32_t head = generator_->GetHeadIndex();
    float p = headPosition_;
    for (std::uint32_t i = head; i < generator_->GetRealizedItemCount(); ++i) {
        const float h = HeightOf(i);
        place(i, p, 474);
        p += h;
    }
    p = headPosition_;
    // Realized items before the head are placed too, walking upwards. The height is taken off
    // before placing, since p must be the item's own top: with the head at 100 and a height of 40
    // above it, that item goes to 60.
    for (std::uint32_t i = head; i-- > 0;) {
        p -= HeightOf(i);
        place(i, p, 489);
    }
}

// A spring already active is left alone, so one that brings a selected item into view keeps its
// target. The second test asks again, so at most one spring starts here and the end of the list
// takes precedence.
void SequentialLayout::StartEndSprings(float viewportHeight) {
    const float offset = motion_.GetOffset().y;
    if (!motion_.IsSpringActive(ScrollAxis::Y) && !generator_->HasItemsAfterTail()) {
        const float limit = EndLimit(viewportHeight);
        if (offset > limit) {
            motion_.StartSpring(ScrollAxis::Y, limit);
        }
    }
    if (!motion_.IsSpringActive(ScrollAxis::Y) && offset < headPosition_ && !generator_->HasItemsBeforeHead()) {
        motion_.StartSpring(ScrollAxis::Y, headPosition_);
    }
}

void SequentialLayout::UpdateItems(UpdateContext& context) {
    if (!Ready()) {
        return;
    }
    for (std::uint32_t i = generator_->GetRealizedItemCount(); i-- > 0;) {
        if (IListItem* item = generator_->GetItem(i)) {
            item->Update(context);
        }
    }
}

void SequentialLayout::SetAllowScrollToEnd(bool allow) {
    if (allow != allowScrollToEnd_) {
        allowScrollToEnd_ = allow;
        InvalidateLayout();
    }
}

void SequentialLayout::ResetScrolling() {
    motion_.SetOffset(Vector3F());
    InvalidateLayout();
}

// No limit is applied here; the offset may pass the ends until Arrange deals with it.
void SequentialLayout::ApplyScrollDelta(const Vector3F& delta) {
    motion_.AddOffset(delta);
    InvalidateLayout();
}

void SequentialLayout::SetScrollOffset(const Vector3F& offset) {
    motion_.SetOffset(offset);
    InvalidateLayout();
}

void SequentialLayout::ApplyMomentum(const Vector3F& momentum) {
    motion_.AddMomentum(momentum);
    InvalidateLayout();
}

void SequentialLayout::ClearMomentum() {
    motion_.Stop();
    InvalidateLayout();
}

// Momentum and springs are stepped only while momentum is enabled, so clearing them here drops
// what was added in the meantime instead of letting it start suddenly.
void SequentialLayout::EnableMomentum() {
    momentumEnabled_ = true;
    ClearMomentum();
}

void SequentialLayout::DisableMomentum() {
    momentumEnabled_ = false;
    ClearMomentum();
}

void SequentialLayout::SetDisableVirtualization(bool disable) {
    disableVirtualization_ = disable;
    InvalidateLayout();
}

void SequentialLayout::SetDisableScrollClamping(bool disable) {
    disableScrollClamping_ = disable;
    InvalidateLayout();
}

void SequentialLayout::SetItemSize(const Vector3F& size) {
    itemSize_ = size;
    InvalidateLayout();
}

void SequentialLayout::SetHeaderSize(const Vector3F& size) {
    headerSize_ = size;
    InvalidateLayout();
}

// Returns an index among the realized items, not in the collection, or -1 if none is hit. With y
// -50, an offset of 100, the head at 80 and items of 40, the head spans -20 to 20 and the next
// item 20 to 60, so the next one is returned. A point on a shared edge belongs to the lower item.
std::int32_t SequentialLayout::GetRealizedIndexAtPoint(float /*x*/, float y) {
    if (!Ready() || generator_->GetRealizedItemCount() == 0) {
        return -1;
    }
    const float below = -y;
    const float start = headPosition_ - motion_.GetOffset().y;
    const std::uint32_t head = generator_->GetHeadIndex();
    float p = start;
    for (std::uint32_t i = head; i < generator_->GetRealizedItemCount(); ++i) {
        const float h = HeightOf(i);
        if (p <= below && below < p + h) {
            return static_cast<std::int32_t>(i);
        }
        p += h;
    }
    p = start;
    for (std::uint32_t i = head; i-- > 0;) {
        p -= HeightOf(i);
        if (p <= below && below < p + HeightOf(i)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void SequentialLayout::JumpToIndex(std::int32_t index, std::int32_t alignment, std::int32_t /*options*/) {
    // A negative index becomes a very large unsigned number and is turned away by the same
    // comparison.
    if (!Ready() || static_cast<std::uint32_t>(index) >= generator_->GetCount()) {
        return;
    }
    // The jump makes the target item the new zero of the content coordinates, so spring targets
    // from before would point to the wrong place.
    ClearMomentum();
    generator_->SetStartIndex(static_cast<std::uint32_t>(index));
    const float height = HeightOf(0);
    extent_ = height;
    headPosition_ = 0.0f;
    const float viewportHeight = Viewport().y;
    if (viewportHeight > 0.0f) {
        // For bottom alignment an item of 40 in a viewport of 600 gives an offset of -560: the
        // view ends at the item's lower edge and the next pass fills in the items above.
        const bool bottom = (alignment & ListAlignment::kVerticalMask) == ListAlignment::Bottom;
        motion_.SetOffsetY(bottom ? height - viewportHeight : 0.0f);
    }
    InvalidateLayout();
}

bool SequentialLayout::AcceptsFocus() { return Ready() && generator_->GetCount() != 0; }

bool SequentialLayout::AcceptFocus(FocusMovedDirection::Value direction) {
    if (!AcceptsFocus()) {
        return false;
    }
    const bool realized = generator_->GetRealizedItemCount() >= 1;
    switch (direction) {
    case FocusMovedDirection::None:
        // No selection is reported as a negative index, which becomes 0 here. This case needs no
        // realized items, since FocusForward can bring them in.
        return FocusForward(static_cast<std::uint32_t>(std::max(generator_->GetSelectedIndex(), 0)));
    case FocusMovedDirection::Down:
    case FocusMovedDirection::Right:
        // Moving down or right enters the list at its head, moving up or left at its tail, so the
        // walk runs on in the direction of travel.
        return realized && FocusForward(generator_->GetHeadIndex());
    case FocusMovedDirection::Up:
    case FocusMovedDirection::Left:
        return realized && FocusBackward(generator_->GetTailIndex());
    }
    return false;
}

bool SequentialLayout::FocusRealized(std::uint32_t realizedIndex) {
    if (realizedIndex >= generator_->GetRealizedItemCount()) {
        return false;
    }
    IListItem* item = generator_->GetItem(realizedIndex);
    return item != nullptr && item->Focus();
}

// A walk that grows the window keeps the extent and the head position with it, as a pass would.
bool SequentialLayout::FocusForward(std::uint32_t realizedIndex) {
    // Asked for before the walk, because even a walk that finds no focus may have changed the
    // window.
    InvalidateLayout();
    for (std::uint32_t i = realizedIndex;; ++i) {
        // The window grows one item at a time, and only once the walk has passed its tail. When
        // the tail cannot move further the collection is used up and the walk fails.
        if (generator_->GetRealizedItemCount() == 0 || i > generator_->GetTailIndex()) {
            if (!generator_->MoveNextTail()) {
                return false;
            }
            extent_ += HeightOf(generator_->GetTailIndex());
        }
        if (FocusRealized(i)) {
            return true;
        }
    }
}

// The index is signed so that the loop can end below 0. Up from selected item 0 passes -1, which
// skips the loop and goes straight to bringing in items above.
bool SequentialLayout::FocusBackward(std::int64_t realizedIndex) {
    InvalidateLayout();
    for (std::int64_t i = realizedIndex; i >= 0; --i) {
        if (FocusRealized(static_cast<std::uint32_t>(i))) {
            return true;
        }
    }
    while (generator_->MovePreviousHead()) {
        const float h = HeightOf(generator_->GetHeadIndex());
        headPosition_ -= h;
        extent_ += h;
        if (FocusRealized(0)) {
            return true;
        }
    }
    return false;
}

// Only key presses of up and down are handled. With item 3 selected, up starts at 2 and down at 4;
// without a selection they start at the tail and the head.
bool SequentialLayout::ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) {
    if (event != KeyboardEvent::Down || !Ready() || generator_->GetRealizedItemCount() == 0) {
        return false;
    }
    const std::int32_t selected = generator_->GetSelectedIndex();
    switch (key.code) {
    case kKeyUp:
        return FocusBackward(selected == -1 ? generator_->GetTailIndex() : std::int64_t{selected} - 1);
    case kKeyDown:
        return FocusForward(selected == -1 ? generator_->GetHeadIndex() : static_cast<std::uint32_t>(selected) + 1);
    default:
        return false;
    }
}

void SequentialLayout::NotifyChildHasFocus(Node* node) {
    // SelectObject runs before the flag is tested, so the selection follows the focus even when
    // scrolling to it is turned off.
    if (node == nullptr || !Ready() || !generator_->SelectObject(node) || !bringSelectedIntoView_) {
        return;
    }
    const std::int32_t selected = generator_->GetSelectedIndex();
    if (selected < 0) {
        return;
    }
    const auto k = static_cast<std::uint32_t>(selected);
    float top = headPosition_;
    for (std::uint32_t i = generator_->GetHeadIndex(); i < k; ++i) {
        top += HeightOf(i);
    }
    const float height = HeightOf(k);
    const float offset = motion_.GetOffset().y;
    const float viewportHeight = Viewport().y;
    // The nearest edge decides the target: an item at 500 of height 40 in a viewport of 200 at
    // offset 0 gets 340, just enough to show its lower edge. An item already fully in view starts
    // no spring.
    if (top < offset) {
        motion_.StartSpring(ScrollAxis::Y, top);
        InvalidateLayout();
    } else if (top + height > offset + viewportHeight) {
        motion_.StartSpring(ScrollAxis::Y, top + height - viewportHeight);
        InvalidateLayout();
    }
}

tarnwell::SwigScriptObject SequentialLayout::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
