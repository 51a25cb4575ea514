/*
 * Arranges a generator's items as a scrollable grid of tiles and moves focus and selection through
 * it. Setters, scroll calls and generator events mostly just mark the layout dirty and ask the
 * host for an update; Arrange then does the work in one pass: step the motion, virtualize what is
 * out of range, realize the visible range and place the nodes. The range of the last pass is kept,
 * because the focus and key methods start from it. Initialize must bind a generator before items
 * can be placed, and Ready() guards the paths that need one. Tile positions run downwards as
 * negative y, while scroll offsets are positive.
 */
#include "ondrel/lists/TileLayout.h"

#include "ondrel/Node.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/ListAssert.h"
#include "tarnwell/fixed.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ondrel {

namespace {

constexpr const char16_t* kTileSource = u"ListTileLayout";

// The device's directional pad sends its own codes beside the arrow keys.
constexpr std::uint32_t kPadUp = 228;
constexpr std::uint32_t kPadDown = 229;
constexpr std::uint32_t kPadLeft = 230;
constexpr std::uint32_t kPadRight = 231;

// A NaN also comes out as 0, because it fails the comparison.
float AtLeastZero(float value) { return value > 0.0f ? value : 0.0f; }

// Hands every realized item to a callable, with the item's node.
template <class Place>
class ItemVisitor : public IRealizedItemVisitor {
public:
    explicit ItemVisitor(Place place) : place_(std::move(place)) {}
    void Visit(std::uint32_t index, IListItem* item) override { place_(index, static_cast<Node*>(item)); }

private:
    Place place_;
};

// Deduces the type of the callable, so that a lambda can be passed without naming its type.
template <class Place>
ItemVisitor<Place> VisitWith(Place place) {
    return ItemVisitor<Place>(std::move(place));
}

}  // namespace

void* TileLayout::s_pvSwigType = nullptr;

TileLayout::~TileLayout() {
    // Finalize clears this flag, so a layout that was already unbound skips the disconnect.
    // Otherwise the generator must still be alive here, because Disconnect dereferences it.
    if (m_Initialized) {
        Disconnect();
    }
}

// Callers ask again after anything that can run script, since a handler may unbind the generator
// in between.
bool TileLayout::Ready() const { return generator_ != nullptr && generator_->IsInitialized(); }

Vector3F TileLayout::Viewport() const { return host_ != nullptr ? host_->GetViewport() : Vector3F(); }

// Built anew on each call from the current item size, viewport and item count. Without a ready
// generator the count is 0, which callers use to leave early.
TileGrid TileLayout::Grid(const Vector3F& viewport) const {
    return TileGrid::Make(TileGrid::EffectiveItemSize(itemSize_, viewport), viewport,
                          Ready() ? generator_->GetCount() : 0);
}

// The flag is set even without a host, so the change is not lost: the next Arrange still sees it.
void TileLayout::InvalidateLayout() {
    dirty_ = true;
    if (host_ != nullptr) {
        host_->RequestUpdate();
    }
}

// ---- Binding

void TileLayout::Initialize(IItemGenerator* generator, IItemHost* host) {
    // A second Initialize first unbinds the old generator; otherwise its events would stay
    // connected to this layout.
    if (!lists::Check(!m_Initialized, u"!m_Initialized", kTileSource, 61)) {
        Finalize();
    }
    const bool hasGenerator = lists::Check(generator != nullptr, u"pGenerator != NULL", kTileSource, 68);
    // A missing host is only reported. Binding goes on, and the methods that use host_ test it for
    // null.
    lists::Check(host != nullptr, u"pHost != NULL", kTileSource, 69);
    // Without a generator there is nothing to listen to: the layout stays unbound.
    if (!hasGenerator) {
        return;
    }
    generator_ = generator;
    host_ = host;
    Connect();
    InvalidateLayout();
    // A node given before there was a host was only stored. Now that host_ is set, the call is
    // repeated to put the node under the host.
    if (selectionNode_ != nullptr) {
        SetSelectionNode(selectionNode_);
    }
    m_Initialized = true;
}

void TileLayout::Finalize() {
    if (!lists::Check(m_Initialized, u"m_Initialized", kTileSource, 88)) {
        return;
    }
    Disconnect();
    generator_->Reset();
    // Has to come before host_ is cleared, or no update would be requested.
    InvalidateLayout();
    generator_ = nullptr;
    host_ = nullptr;
    // The hold belonged to the old generator. Left true, it would keep HoldVirtualization from
    // sending the hint to the next one.
    virtualizationHeld_ = false;
    m_Initialized = false;
}

void TileLayout::Connect() {
    generator_->ItemsAdded.Connect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsRemoved.Connect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsReplaced.Connect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsMoved.Connect(this, &TileLayout::OnItemsMoved);
    generator_->CollectionReset.Connect(this, &TileLayout::OnCollectionReset);
    generator_->GetSelectedIndexChanged().Connect(this, &TileLayout::OnSelectedIndexChanged);
}

// Must mirror Connect line by line: an event added there and not here would keep calling this
// layout after it is unbound.
void TileLayout::Disconnect() {
    generator_->ItemsAdded.Disconnect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsRemoved.Disconnect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsReplaced.Disconnect(this, &TileLayout::OnItemsChanged);
    generator_->ItemsMoved.Disconnect(this, &TileLayout::OnItemsMoved);
    generator_->CollectionReset.Disconnect(this, &TileLayout::OnCollectionReset);
    generator_->GetSelectedIndexChanged().Disconnect(this, &TileLayout::OnSelectedIndexChanged);
}

void TileLayout::OnItemsChanged(std::uint32_t /*index*/, std::uint32_t /*count*/) { InvalidateLayout(); }

void TileLayout::OnItemsMoved(std::uint32_t /*from*/, std::uint32_t /*to*/, std::uint32_t /*count*/) {
    InvalidateLayout();
    generator_->Reset();
    InvalidateLayout();
}

void TileLayout::OnCollectionReset() {
    generator_->Reset();
    InvalidateLayout();
}

void TileLayout::OnSelectedIndexChanged(std::int32_t /*previous*/, std::int32_t selected) {
    if (selectionNode_ != nullptr && selected >= 0) {
        ShowSelector();
        InvalidateLayout();
        InvalidateLayout();
    } else {
        // HideSelector tests for a missing selection node itself, so this branch serves both a
        // cleared selection and a layout without such a node.
        HideSelector();
        InvalidateLayout();
    }
}

// ---- The pass

void TileLayout::Arrange() {
    const Vector3F viewport = Viewport();
    // Nothing notifies the layout of a new viewport size, so each pass compares it with the last
    // one.
    if (viewport != lastViewport_) {
        dirty_ = true;
    }
    lastViewport_ = viewport;
    if (!dirty_) {
        // A clean pass means that no motion asked for another one, so the generator may virtualize
        // normally again.
        ReleaseVirtualization();
        return;
    }
    // Cleared before the work, not after it: an InvalidateLayout made during the pass, by
    // StepMotion or by a script handler, must survive to cause the next pass.
    dirty_ = false;
    const TileGrid grid = Grid(viewport);
    if (grid.count == 0) {
        HideSelector();
        return;
    }
    if (grid.IsEmpty()) {
        return;
    }
    if (momentumEnabled_) {
        StepMotion(grid, viewport);
    }
    // Script handlers (onMomentumFinish here, the generator's item events below) may take the generator
    // away from the view mid-pass; the pass ends there.
    if (!Ready()) {
        return;
    }
    // Taken after StepMotion, so that the items are placed with the offset the motion has just
    // reached.
    const TilePass pass{viewport, motion_.GetOffset(), grid};
    Vector3F origin;
    Vector3F size = viewport;
    GetRealizedViewport(origin, size);
    // With virtualization disabled this full range stands and every item is realized.
    TileGrid::Range range{0, grid.count};
    if (!disableVirtualization_) {
        range = GetVisibleRange(origin, size, pass);
        // The test keeps the unsigned subtraction from wrapping at 0. For a range with first 6 and
        // count 9, the calls receive 5 and 15, and items 6 to 14 are realized below.
        if (range.first > 0) {
            generator_->VirtualizeItemsBefore(range.first - 1);
        }
        generator_->VirtualizeItemsFrom(range.first + range.count);
    }
    // Remembered for AcceptFocus, JumpToFirstVisible and the key handling, which run between
    // passes.
    firstVisible_ = range.first;
    visibleCount_ = range.count;
    RealizeRange(range.first, range.count, pass);
    if (!Ready()) {
        return;
    }

    bool selectionPlaced = false;
    const std::int32_t selected = generator_->GetSelectedIndex();
    auto visitor = VisitWith([&](std::uint32_t index, Node* node) {
        PositionItem(index, node, pass, false);
        // Compared in 64 bits so that a selection of -1 stays negative; converted to an unsigned
        // 32-bit value it would equal index 4294967295.
        if (selectionNode_ != nullptr && static_cast<std::int64_t>(index) == selected) {
            selectionNode_->SetVisible(true);
            PositionItem(index, selectionNode_, pass, false);
            selectionPlaced = true;
        }
    });
    generator_->VisitRealizedItems(visitor);
    // No realized item was the selected one, either because nothing is selected or because its
    // tile is outside the realized range, so the selector has no place to stand.
    if (!selectionPlaced) {
        HideSelector();
    }
}

// The largest offset on each axis; the smallest is 0. With content 300 high and a viewport of 100
// the limit is 200. With allowScrollToEnd_ and a last tile 40 high it is 260, which lets the last
// row reach the top edge. Content smaller than the viewport gives 0, so it cannot scroll.
Vector3F TileLayout::Limits(const TileGrid& grid, const Vector3F& viewport, const Vector3F& lastTile) const {
    const Vector3F content = grid.ContentSize();
    const Vector3F shown = allowScrollToEnd_ ? lastTile : viewport;
    return Vector3F(AtLeastZero(content.x - shown.x), AtLeastZero(content.y - shown.y), 0.0f);
}

void TileLayout::StepMotion(const TileGrid& grid, const Vector3F& viewport) {
    const Vector3F limits = Limits(grid, viewport, itemSize_);
    const Vector3F& offset = motion_.GetOffset();
    for (const ScrollAxis axis : {ScrollAxis::X, ScrollAxis::Y}) {
        const float value = axis == ScrollAxis::X ? offset.x : offset.y;
        const float limit = axis == ScrollAxis::X ? limits.x : limits.y;
        // An offset outside 0 to limit gets a spring back to the nearer end. An axis whose spring
        // is already running is left alone, so its target is not replaced on each pass.
        if (!motion_.IsSpringActive(axis) && value < 0.0f) {
            motion_.StartSpring(axis, 0.0f);
        }
        if (!motion_.IsSpringActive(axis) && value > limit) {
            motion_.StartSpring(axis, limit);
        }
    }
    motion_.StepSprings(SpringLimit::BeforeDampen);
    if (!motion_.StepMomentum()) {
        // The handler may unbind the generator. That is why ReleaseVirtualization tests generator_
        // for null and Arrange asks Ready() again after this method.
        onMomentumFinish.Invoke();
        ReleaseVirtualization();
        return;
    }
    // Arrange has already cleared the dirty flag, so motion that is still running must request the
    // next pass itself.
    InvalidateLayout();
    HoldVirtualization();
}

// The flag makes the hint go out once per hold, however many passes the motion takes, and pairs it
// with one release.
void TileLayout::HoldVirtualization() {
    if (!virtualizationHeld_ && generator_ != nullptr) {
        virtualizationHeld_ = true;
        generator_->HintDelayVirtualization();
    }
}

void TileLayout::ReleaseVirtualization() {
    if (virtualizationHeld_ && generator_ != nullptr) {
        virtualizationHeld_ = false;
        generator_->HintEnableVirtualization();
    }
}

// Leaves both arguments as they are, so Arrange works with the whole viewport.
void TileLayout::GetRealizedViewport(Vector3F& /*origin*/, Vector3F& /*size*/) {}

TileGrid::Range TileLayout::GetVisibleRange(const Vector3F& origin, const Vector3F& size, const TilePass& pass) {
    return pass.grid.VisibleRange(origin, size, pass.offset);
}

void TileLayout::RealizeRange(std::uint32_t first, std::uint32_t count, const TilePass& /*pass*/) {
    generator_->RealizeItems(first, count);
}

void TileLayout::PositionItem(std::uint32_t index, Node* node, const TilePass& pass, bool snap) {
    SetItemPosition(index, node, pass, pass.grid.TilePosition(index, pass.offset), snap);
}

void TileLayout::SetItemPosition(std::uint32_t /*index*/, Node* node, const TilePass& /*pass*/, const Vector3F& tile,
                                 bool /*snap*/) {
    node->SetPosition(Vector3(tarnwell::fixed::FromFloat(tile.x), tarnwell::fixed::FromFloat(tile.y),
                              tarnwell::fixed::FromFloat(tile.z)));
}

Vector3F TileLayout::GetContentSize(const Vector3F& viewport) { return Grid(viewport).ContentSize(); }

void TileLayout::UpdateItems(UpdateContext& context) {
    // The flag decides whether the selection node is updated before or after the items, which are
    // themselves visited in reverse order.
    if (renderSelectionFirst_ && selectionNode_ != nullptr) {
        selectionNode_->Update(context);
    }
    if (Ready()) {
        auto visitor = VisitWith([&context](std::uint32_t, Node* node) { node->Update(context); });
        generator_->VisitRealizedItemsReverse(visitor);
    }
    if (!renderSelectionFirst_ && selectionNode_ != nullptr) {
        selectionNode_->Update(context);
    }
}

// ---- Scrolling

void TileLayout::SetAllowScrollToEnd(bool allow) {
    allowScrollToEnd_ = allow;
    InvalidateLayout();
}

void TileLayout::ResetScrolling() {
    motion_.SetOffset(Vector3F());
    InvalidateLayout();
}

// Goes through SetScrollOffset, so a delta is clamped and ends running springs just as an absolute
// offset does.
void TileLayout::ApplyScrollDelta(const Vector3F& delta) {
    Vector3F offset = motion_.GetOffset();
    offset += delta;
    SetScrollOffset(offset);
}

void TileLayout::SetScrollOffset(const Vector3F& offset) {
    if (disableScrollClamping_) {
        motion_.SetOffset(offset);
    } else {
        const Vector3F viewport = Viewport();
        const TileGrid grid = Grid(viewport);
        const Vector3F limits = Limits(grid, viewport, Vector3F(grid.width, grid.height, 0.0f));
        // Limits returns nothing below 0, which keeps the bounds in the order std::clamp requires.
        // With a limit of 200, an offset of 250 becomes 200 and -20 becomes 0. The z part is kept
        // from the current offset.
        motion_.SetOffset(Vector3F(std::clamp(offset.x, 0.0f, limits.x), std::clamp(offset.y, 0.0f, limits.y),
                                   motion_.GetOffset().z));
    }
    // A spring still running would pull the offset away from the new value on the next pass.
    motion_.EndSprings();
    InvalidateLayout();
}

// Arrange steps the motion only while momentumEnabled_ is set, and EnableMomentum stops the motion
// first, so momentum added before enabling has no effect.
void TileLayout::ApplyMomentum(const Vector3F& momentum) {
    motion_.AddMomentum(momentum);
    InvalidateLayout();
}

void TileLayout::ClearMomentum() {
    motion_.Stop();
    InvalidateLayout();
}

void TileLayout::EnableMomentum() {
    momentumEnabled_ = true;
    ClearMomentum();
}

void TileLayout::DisableMomentum() {
    momentumEnabled_ = false;
    ClearMomentum();
}

void TileLayout::SetDisableVirtualization(bool disable) {
    disableVirtualization_ = disable;
    InvalidateLayout();
}

void TileLayout::SetDisableScrollClamping(bool disable) {
    disableScrollClamping_ = disable;
    InvalidateLayout();
}

void TileLayout::SetItemSize(const Vector3F& size) {
    itemSize_ = size;
    InvalidateLayout();
}

void TileLayout::SetScrollBehavior(ScrollBehavior behavior) {
    scrollBehavior_ = behavior;
    InvalidateLayout();
}

void TileLayout::JumpToIndex(std::int32_t index, std::int32_t alignment, std::int32_t options) {
    const Vector3F viewport = Viewport();
    const TileGrid grid = Grid(viewport);
    // An unbound layout has a count of 0, so it returns here for every index.
    if (index < 0 || static_cast<std::uint32_t>(index) >= grid.count) {
        return;
    }
    const Vector3F limits = Limits(grid, viewport, itemSize_);
    const Vector3F tile = grid.TilePosition(static_cast<std::uint32_t>(index), Vector3F());
    const float left = tile.x;
    // Taken at offset zero, the tile's y is zero or negative. Turned positive, it can be compared
    // with scroll offsets.
    const float top = -tile.y;
    const float right = left + grid.width;
    const float bottom = top + grid.height;
    Vector3F target = motion_.GetOffset();
    if (viewport.x > 0.0f) {
        switch (alignment & ListAlignment::kHorizontalMask) {
        // A tile near the end cannot reach the left edge without scrolling past the content, so
        // the limit wins.
        case ListAlignment::Left: target.x = std::min(left, limits.x); break;
        case ListAlignment::Right: target.x = AtLeastZero(right - viewport.x); break;
        default:
            if (left < target.x) {
                target.x = left;
            } else if (right > target.x + viewport.x) {
                target.x = right - viewport.x;
            }
        }
    }
    if (viewport.y > 0.0f) {
        switch (alignment & ListAlignment::kVerticalMask) {
        case ListAlignment::Top: target.y = std::min(top, limits.y); break;
        case ListAlignment::Bottom: target.y = AtLeastZero(bottom - viewport.y); break;
        // With no vertical alignment the view moves only as far as needed, and not at all if the
        // tile is already inside. With offset 100 and viewport height 300, a tile from 380 to 480
        // ends below 400, so the target becomes 480 - 300 = 180.
        default:
            if (top < target.y) {
                target.y = top;
            } else if (bottom > target.y + viewport.y) {
                target.y = bottom - viewport.y;
            }
        }
    }
    if ((options & ListAlignmentOptions::Animate) != 0) {
        motion_.StartSpring(ScrollAxis::X, target.x);
        motion_.StartSpring(ScrollAxis::Y, target.y);
        InvalidateLayout();
    } else {
        // Stops the motion first, or leftover momentum would carry the view on from the target.
        ClearMomentum();
        SetScrollOffset(target);
    }
}

// Sets no offset itself; it focuses the first item of the last pass and does nothing before a pass
// has shown items.
void TileLayout::JumpToFirstVisible() {
    if (visibleCount_ != 0) {
        FocusIndex(firstVisible_);
    }
}

std::int32_t TileLayout::GetIndexAtPoint(float x, float y) {
    const Vector3F viewport = Viewport();
    const TileGrid grid = Grid(viewport);
    // Points in the view have y at or below 0, hence the negated tests. The test for an empty grid
    // also has to come before the divisions by the tile size.
    if (x < 0.0f || x > viewport.x || -y < 0.0f || -y > viewport.y || grid.IsEmpty()) {
        return -1;
    }
    const Vector3F& offset = motion_.GetOffset();
    // Floor, not truncation: while the view is pulled past its start the offset is negative, and
    // -0.2 must become column -1, which is rejected, and not column 0.
    const double column = std::floor((static_cast<double>(offset.x) + x) / grid.width);
    const double row = std::floor((static_cast<double>(offset.y) - y) / grid.height);
    // A point right of the last column would otherwise count into the next row.
    if (column < 0.0 || column >= grid.columns || row < 0.0 || row >= grid.rows) {
        return -1;
    }
    // With 100 by 100 tiles, 3 columns and offset (0, 150), the point (250, -60) is in column 2
    // and row 2, which gives index 8. The last row may be partly filled, so an index at or past
    // the count is a miss.
    const double index = row * grid.columns + column;
    return index < grid.count ? static_cast<std::int32_t>(index) : -1;
}

// ---- Focus

bool TileLayout::AcceptsFocus() { return Ready() && generator_->GetCount() != 0; }

// Takes a signed 64-bit index so that callers can pass the plain result of their arithmetic; a
// value before the first or past the last item is refused here.
bool TileLayout::FocusIndex(std::int64_t index) {
    if (!Ready() || index < 0 || index >= generator_->GetCount()) {
        return false;
    }
    // The target may be virtualized, so it is realized before it can take the focus.
    IListItem* item = generator_->RealizeItem(static_cast<std::uint32_t>(index), nullptr);
    if (item == nullptr) {
        return false;
    }
    if (item->HasFocus()) {
        generator_->SelectIndex(static_cast<std::int32_t>(index));
        return true;
    }
    return item->Focus();
}

bool TileLayout::AcceptFocus(FocusMovedDirection::Value direction) {
    if (!AcceptsFocus()) {
        return false;
    }
    // Computed in 64 bits so that the unsigned sum cannot wrap. With first 6 and count 9 it is 14.
    const std::int64_t last = std::int64_t{firstVisible_} + visibleCount_ - 1;
    switch (direction) {
    // With no direction the focus returns to the selected item; a selection of -1 becomes item 0.
    // Moving down or right enters at the first visible item, up or left at the last, and item 0
    // stands in until a pass has shown items.
    case FocusMovedDirection::None: return FocusIndex(std::max(generator_->GetSelectedIndex(), 0));
    case FocusMovedDirection::Down:
    case FocusMovedDirection::Right: return FocusIndex(visibleCount_ > 0 ? firstVisible_ : 0);
    case FocusMovedDirection::Up:
    case FocusMovedDirection::Left: return FocusIndex(visibleCount_ > 0 ? last : 0);
    }
    return false;
}

void TileLayout::NotifyChildHasFocus(Node* node) {
    // The order matters: SelectObject has to run even when bringSelectedIntoView_ is off, as the
    // flag governs only the scrolling.
    if (node == nullptr || !Ready() || !generator_->SelectObject(node) || !bringSelectedIntoView_) {
        return;
    }
    const std::int32_t selected = generator_->GetSelectedIndex();
    if (selected >= 0) {
        JumpToIndex(selected, 0, ListAlignmentOptions::Animate);
    }
}

bool TileLayout::ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) {
    if (event != KeyboardEvent::Down || !Ready() || host_ == nullptr) {
        return false;
    }
    const std::int32_t selected = generator_->GetSelectedIndex();
    switch (scrollBehavior_) {
    case ScrollBehavior_Normal: return ProcessNormalKey(key.code, selected);
    case ScrollBehavior_Snake: return ProcessSnakeKey(key.code, selected);
    }
    return false;
}

bool TileLayout::ProcessNormalKey(std::uint32_t code, std::int32_t selected) {
    const bool up = code == kKeyUp || code == kPadUp;
    const bool down = code == kKeyDown || code == kPadDown;
    const bool left = code == kKeyLeft || code == kPadLeft;
    const bool right = code == kKeyRight || code == kPadRight;
    if (!(up || down || left || right)) {
        return false;
    }
    // With nothing selected, Up enters at the last visible item and the other keys at the first.
    if (selected == -1) {
        if (visibleCount_ == 0) {
            return false;
        }
        return FocusIndex(up ? std::int64_t{firstVisible_} + visibleCount_ - 1 : firstVisible_);
    }
    const std::uint32_t columns = Grid(Viewport()).columns;
    // Signed, so that stepping up from the first row goes negative. With 3 columns, Up from 7
    // gives 4, while Up from 1 gives -2, which FocusIndex refuses.
    const std::int64_t s = selected;
    if (up) {
        return FocusIndex(s - columns);
    }
    if (down) {
        return FocusIndex(s + columns);
    }
    if (left) {
        // The first column stops the move; index - 1 would otherwise land at the end of the row
        // above. The last column stops Right in the same way.
        return s % columns != 0 && FocusIndex(s - 1);
    }
    return !Grid(Viewport()).InLastColumn(static_cast<std::uint32_t>(s)) && FocusIndex(s + 1);
}

// Walks the items by index, so a step past the end of a row goes on in the next one. Other keys
// are not handled.
bool TileLayout::ProcessSnakeKey(std::uint32_t code, std::int32_t selected) {
    if (code == kKeyUp) {
        const std::int64_t lastVisible = std::int64_t{firstVisible_} + visibleCount_ - 1;
        return FocusIndex(selected == -1 ? lastVisible : std::int64_t{selected} - 1);
    }
    if (code == kKeyDown) {
        return FocusIndex(selected == -1 ? std::int64_t{firstVisible_} : std::int64_t{selected} + 1);
    }
    return false;
}

// ---- Selection node

void TileLayout::SetSelectionNode(Node* node) {
    // Stored even without a host; Initialize repeats the call once there is one.
    selectionNode_ = node;
    if (node == nullptr || host_ == nullptr) {
        return;
    }
    Node* hostObject = host_->GetHostObject();
    // The view itself or a node that holds it cannot stand inside the view: moving it there would detach the
    // view (unbinding this layout) and make a cycle.
    for (Asset* holder = hostObject; holder != nullptr; holder = holder->GetParent()) {
        if (!lists::Check(holder != node, u"pNode does not contain the host", kTileSource, 540)) {
            selectionNode_ = nullptr;
            return;
        }
    }
    if (node->GetParent() != hostObject) {
        // The node is taken from its old parent before the host receives it.
        if (Asset* parent = node->GetParent()) {
            parent->Detach(node);
        }
        host_->HostItem(node);
    }
    InvalidateLayout();
    if (generator_ != nullptr && generator_->GetSelectedIndex() != -1) {
        ShowSelector();
        InvalidateLayout();
    } else {
        HideSelector();
    }
}

// Lets script show or hide the selector in its own way: a handler that sets handled suppresses the
// default SetVisible. Callers must make sure that selectionNode_ is not null.
void TileLayout::FireSelector(SelectorEvent& event, bool visible) {
    bool handled = false;
    {
        const tarnwell::FiringLifetime firing;
        OutBool holder(handled, firing);
        event.Invoke(selectionNode_->GetScriptObject(), &holder);
    }
    // Tested again because the handler may have cleared the selection node.
    if (!handled && selectionNode_ != nullptr) {
        selectionNode_->SetVisible(visible);
    }
}

void TileLayout::ShowSelector() {
    if (selectionNode_ != nullptr) {
        FireSelector(ExtendShowSelector, true);
    }
}

void TileLayout::HideSelector() {
    // Only a visible node raises the event, so the repeated calls from Arrange do not fire it on
    // each pass.
    if (selectionNode_ != nullptr && selectionNode_->GetVisible()) {
        FireSelector(ExtendHideSelector, false);
    }
}

tarnwell::SwigScriptObject TileLayout::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
