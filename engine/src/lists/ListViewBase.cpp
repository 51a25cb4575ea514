/*
 * Implements a node that joins a generator, which supplies items, with a layout, which arranges
 * them. The view owns both: setting, attaching and detaching bind or unbind them, with the
 * generator bound before the layout and the layout unbound before the generator. Each frame Update
 * has the layout arrange and UpdateChildren has it update the items, while scrolling, momentum and
 * key calls pass through to a ready layout. The view also remembers the focused object below it
 * and turns mouse points into item indices.
 */
#include "ondrel/lists/ListViewBase.h"

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ListAssert.h"
#include "ondrel/lists/ListView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace ondrel {

namespace {

constexpr const char16_t* kSource = u"ListView";

// One table for both kinds of view, from a generator or layout to the view that owns it. It has no
// lock of its own.
std::unordered_map<const void*, const void*>& Owners() {
    static std::unordered_map<const void*, const void*> owners;
    return owners;
}

// The 16.16 product as the view forms it: the larger factor halved, the product shifted by 15 bits, so that
// a whole-screen coordinate times a fraction stays within 32 bits.
tarnwell::fixed HalvedProduct(tarnwell::fixed a, tarnwell::fixed b) {
    std::int64_t larger = a.raw();
    std::int64_t smaller = b.raw();
    if (std::abs(larger) < std::abs(smaller)) {
        std::swap(larger, smaller);
    }
    // With a = 0.5 (raw 32768) and b = 1280 (raw 83886080), half of b is 41943040; times 32768 and
    // divided by 32768 that stays 41943040, which is 640.0. Halving drops the lowest bit of the
    // larger factor.
    const std::int64_t product = ((larger / 2) * smaller) / 32768;
    return tarnwell::fixed::FromRaw(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// A window coordinate as a whole number, saturated (NaN gives 0).
std::int32_t WholeCoordinate(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31; converting a float beyond the integer range
    // would be undefined.
    return static_cast<std::int32_t>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

// Whether `node` is `ancestor` or lies below it.
bool IsWithin(Asset* node, Asset* ancestor) {
    for (Asset* at = node; at != nullptr; at = at->GetParent()) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

Library* LibraryOf(Movie* movie) {
    LibraryManager* manager = movie != nullptr ? movie->GetLibraryManager() : nullptr;
    return manager != nullptr ? manager->GetLibrary(movie, false) : nullptr;
}

// The two layout types name this query differently; the overloads let the template call both in
// the same way.
std::int32_t IndexAtPoint(IListLayout& layout, float x, float y) { return layout.GetIndexAtPoint(x, y); }
std::int32_t IndexAtPoint(ISequentialListLayout& layout, float x, float y) {
    return layout.GetRealizedIndexAtPoint(x, y);
}

}  // namespace

namespace lists {

bool ClaimCompanion(const void* companion, const void* owner) {
    // Emplace leaves an existing owner untouched, so a second claim by the same view succeeds and
    // one by another view fails.
    const auto [it, inserted] = Owners().emplace(companion, owner);
    return inserted || it->second == owner;
}

void ReleaseCompanion(const void* companion) { Owners().erase(companion); }

}  // namespace lists

template <class G, class L>
ListViewBase<G, L>::ListViewBase() {
    // The property list gets the address of the member, so a change made through the list is seen
    // by the hit test and the bounds.
    GetPropertyList()->Add(NameHash(u"Viewport"), &viewport_);
    types_.AddType(u"ListViewBase");
    typeName_ = u"ListViewBase";
}

template <class G, class L>
ListViewBase<G, L>::~ListViewBase() {
    // The layout goes first, because it is bound to the generator and must let go of it while it
    // still exists.
    SetLayout(nullptr);
    SetGenerator(nullptr);
}

// ---- IItemHost

template <class G, class L>
void ListViewBase<G, L>::HostItem(Node* node) {
    Attach(node);
}

template <class G, class L>
void ListViewBase<G, L>::UnhostItem(Node* node) {
    // The remembered object may lie deep inside the item, so the whole branch is checked. Without
    // this, AcceptFocus would later use a pointer into an item that has left the view.
    if (focusedChild_ != nullptr && IsWithin(focusedChild_, node)) {
        focusedChild_ = nullptr;
    }
    Detach(node);
}

template <class G, class L>
Vector3F ListViewBase<G, L>::GetViewport() {
    return Vector3F(viewport_.Get());
}

template <class G, class L>
void ListViewBase<G, L>::RequestUpdate() {
    if (Movie* movie = GetMovie()) {
        movie->RequestUpdate();
    }
}

template <class G, class L>
CThreadDispatcher* ListViewBase<G, L>::GetDispatcher() {
    Movie* movie = GetMovie();
    return movie != nullptr ? movie->GetDispatcher() : nullptr;
}

// ---- Companions

template <class G, class L>
void ListViewBase<G, L>::InitializeGenerator(Movie* movie) {
    // Called whenever a piece may have arrived, a generator, a layout or a movie; it does nothing
    // until generator and movie are both there, and nothing again once the generator is bound.
    if (generator_ != nullptr && movie != nullptr && !generator_->IsInitialized()) {
        generator_->Initialize(this, movie->GetPlatform(), LibraryOf(movie));
    }
}

// A layout is bound only to a bound generator: binding it earlier would bind it twice on the attach.
template <class G, class L>
void ListViewBase<G, L>::InitializeLayout() {
    if (layout_ != nullptr && generator_ != nullptr && generator_->IsInitialized() && !layout_->IsInitialized()) {
        layout_->Initialize(generator_, this);
    }
}

template <class G, class L>
void ListViewBase<G, L>::DropGenerator() {
    // The member is cleared before the teardown, so code that calls back into the view meanwhile
    // finds no generator.
    G* old = std::exchange(generator_, nullptr);
    if (old == nullptr) {
        return;
    }
    if (old->IsInitialized()) {
        old->Reset();
        old->Finalize();
    }
    // The claim is given up before the memory can be freed: otherwise a later companion at the
    // same address would count as owned.
    lists::ReleaseCompanion(old);
    // Dropped from inside one of its own events, it is deleted once that firing is over.
    DeleteWhenIdle(old, GetDispatcher());
}

template <class G, class L>
void ListViewBase<G, L>::DropLayout() {
    L* old = std::exchange(layout_, nullptr);
    if (old == nullptr) {
        return;
    }
    if (old->IsInitialized()) {
        old->Finalize();
    }
    lists::ReleaseCompanion(old);
    // Unlike a generator, a layout is deleted at once, so it must not be dropped from inside one
    // of its own calls.
    delete old;
}

template <class G, class L>
bool ListViewBase<G, L>::SetGenerator(G* generator) {
    if (generator == generator_) {
        return true;
    }
    // The claim comes before any teardown, so a refused generator leaves the view as it was, and
    // the caller keeps ownership of it.
    if (generator != nullptr &&
        !lists::Check(lists::ClaimCompanion(generator, this), u"generator owned by another view", kSource, 0)) {
        return false;
    }
    focusedChild_ = nullptr;
    if (LayoutReady()) {
        // The layout is unbound but kept; InitializeLayout binds it to the new generator below, or
        // later when the view joins a movie.
        layout_->Finalize();
    }
    DropGenerator();
    generator_ = generator;
    if (generator_ != nullptr) {
        InitializeGenerator(GetMovie());
        if (layout_ != nullptr) {
            layout_->SetAllowScrollToEnd(allowScrollToEnd_);
            // The old scroll position belonged to the previous generator's items.
            layout_->ResetScrolling();
            InitializeLayout();
        }
    }
    return true;
}

template <class G, class L>
bool ListViewBase<G, L>::SetLayout(L* layout) {
    if (layout == layout_) {
        return true;
    }
    if (layout != nullptr &&
        !lists::Check(lists::ClaimCompanion(layout, this), u"layout owned by another view", kSource, 0)) {
        return false;
    }
    focusedChild_ = nullptr;
    DropLayout();
    // The generator is kept but also unbound, after the old layout has gone. InitializeGenerator
    // then binds it afresh for the new layout; with a null layout it stays unbound for now.
    if (generator_ != nullptr && generator_->IsInitialized()) {
        generator_->Reset();
        generator_->Finalize();
    }
    layout_ = layout;
    if (layout_ != nullptr) {
        InitializeGenerator(GetMovie());
        InitializeLayout();
    }
    return true;
}

template <class G, class L>
tarnwell::SwigScriptObject ListViewBase<G, L>::GetGenerator() {
    return generator_ != nullptr ? generator_->GetScriptObject() : tarnwell::SwigScriptObject{};
}

template <class G, class L>
tarnwell::SwigScriptObject ListViewBase<G, L>::GetLayout() {
    return layout_ != nullptr ? layout_->CreateScriptObject() : tarnwell::SwigScriptObject{};
}

// ---- Forwarders

template <class G, class L>
bool ListViewBase<G, L>::FocusItems() {
    return LayoutReady() && layout_->AcceptsFocus() && layout_->AcceptFocus(FocusMovedDirection::None);
}

template <class G, class L>
void ListViewBase<G, L>::ForceLayout() {
    // Arranges at once instead of waiting for the next Update.
    if (LayoutReady()) {
        layout_->Arrange();
    }
}

template <class G, class L>
void ListViewBase<G, L>::ApplyScrollDelta(const Vector3F& delta) {
    // Asking for a kind of scrolling the layout lacks is reported through Check and then ignored;
    // before the layout is ready, the call is dropped silently.
    if (LayoutReady() && lists::Check(layout_->SupportsRelativeScrolling(), u"false", kSource, 0)) {
        layout_->ApplyScrollDelta(delta);
    }
}

template <class G, class L>
void ListViewBase<G, L>::ApplyMomentum(const Vector3F& momentum) {
    if (LayoutReady() && lists::Check(layout_->SupportsMomentum(), u"false", kSource, 0)) {
        layout_->ApplyMomentum(momentum);
    }
}

template <class G, class L>
Vector3F ListViewBase<G, L>::GetMomentum() {
    // Reading or clearing momentum is allowed on a layout without it: the answer is zero and
    // nothing is reported, unlike in ApplyMomentum.
    return LayoutReady() && layout_->SupportsMomentum() ? layout_->GetMomentum() : Vector3F();
}

template <class G, class L>
void ListViewBase<G, L>::ClearMomentum() {
    if (LayoutReady() && layout_->SupportsMomentum()) {
        layout_->ClearMomentum();
    }
}

template <class G, class L>
void ListViewBase<G, L>::EnableMomentum() {
    if (LayoutReady() && lists::Check(layout_->SupportsMomentum(), u"false", kSource, 0)) {
        layout_->EnableMomentum();
    }
}

template <class G, class L>
void ListViewBase<G, L>::DisableMomentum() {
    if (LayoutReady() && lists::Check(layout_->SupportsMomentum(), u"false", kSource, 0)) {
        layout_->DisableMomentum();
    }
}

template <class G, class L>
bool ListViewBase<G, L>::IsScrolling() {
    return LayoutReady() && layout_->IsScrolling();
}

template <class G, class L>
float ListViewBase<G, L>::GetVerticalScrollOffset() {
    if (LayoutReady() && lists::Check(layout_->SupportsAbsoluteScrolling(), u"false", kSource, 0)) {
        return layout_->GetScrollOffset().y;
    }
    return 0.0f;
}

template <class G, class L>
void ListViewBase<G, L>::SetVerticalScrollOffset(float offset) {
    if (LayoutReady() && lists::Check(layout_->SupportsAbsoluteScrolling(), u"false", kSource, 0)) {
        // The whole offset is read and written back, so the other axes keep their values.
        Vector3F value = layout_->GetScrollOffset();
        value.y = offset;
        layout_->SetScrollOffset(value);
    }
}

template <class G, class L>
float ListViewBase<G, L>::GetHorizontalScrollOffset() {
    if (LayoutReady() && lists::Check(layout_->SupportsAbsoluteScrolling(), u"false", kSource, 0)) {
        return layout_->GetScrollOffset().x;
    }
    return 0.0f;
}

template <class G, class L>
void ListViewBase<G, L>::SetHorizontalScrollOffset(float offset) {
    if (LayoutReady() && lists::Check(layout_->SupportsAbsoluteScrolling(), u"false", kSource, 0)) {
        Vector3F value = layout_->GetScrollOffset();
        value.x = offset;
        layout_->SetScrollOffset(value);
    }
}

template <class G, class L>
void ListViewBase<G, L>::JumpToIndex(std::int32_t index) {
    if (LayoutReady()) {
        layout_->JumpToIndex(index);
    }
}

template <class G, class L>
void ListViewBase<G, L>::JumpToFirstVisible() {
    if (LayoutReady()) {
        layout_->JumpToFirstVisible();
    }
}

template <class G, class L>
std::int32_t ListViewBase<G, L>::GetIndexAtMousePoint(float x, float y) {
    // The camera comes from Node's update, so a hit test before the first one is reported and
    // gives -1, the same answer as a miss.
    if (!lists::Check(camera_ != nullptr, u"m_Camera != NULL", kSource, 0)) {
        return -1;
    }
    tarnwell::fixed u;
    tarnwell::fixed v;
    Point point;
    point.x = WholeCoordinate(x);
    point.y = WholeCoordinate(y);
    if (!camera_->HitTest(point, this, &u, &v)) {
        return -1;
    }
    const Vector3& viewport = viewport_.Get();
    // The hit test's fractions are scaled to the viewport. The view extends downwards from its
    // origin, so y is negative: in a 1280 by 720 viewport, u = 0.5 and v = 0.25 give the point
    // (640, -180).
    const tarnwell::fixed localX = HalvedProduct(u, viewport.GetX());
    const tarnwell::fixed localY = HalvedProduct(v, -viewport.GetY());
    return GetIndexAtPoint(localX.ToFloat(), localY.ToFloat());
}

template <class G, class L>
std::int32_t ListViewBase<G, L>::GetIndexAtPoint(float x, float y) {
    // This needs just a layout, not a ready one; the layout answers for its own state.
    return layout_ != nullptr ? IndexAtPoint(*layout_, x, y) : -1;
}

template <class G, class L>
bool ListViewBase<G, L>::ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) {
    return LayoutReady() && layout_->ProcessKeyPreFocus(event, key);
}

// ---- Properties

template <class G, class L>
void ListViewBase<G, L>::SetAllowScrollToEnd(bool allow) {
    // The view keeps the value as well, so that SetGenerator and OnAttached can hand it to the
    // layout before binding it.
    allowScrollToEnd_ = allow;
    if (layout_ != nullptr) {
        layout_->SetAllowScrollToEnd(allow);
    }
}

template <class G, class L>
ComponentClipCharacter* ListViewBase<G, L>::ComponentCharacter() const {
    // The name and ID getters go through here, so asking without a bound component is reported
    // once and gives an empty name or -1.
    return lists::Check(HasComponent(), u"HasComponent()", kSource, 0) ? component_.Get() : nullptr;
}

template <class G, class L>
Bstrlib::BString ListViewBase<G, L>::GetComponentLibraryName() const {
    ComponentClipCharacter* character = ComponentCharacter();
    // The name is that of the own library of the character's movie, which need not be the view's
    // movie.
    Library* library = character != nullptr ? LibraryOf(character->GetMovie()) : nullptr;
    return library != nullptr ? library->GetName() : Bstrlib::BString();
}

template <class G, class L>
std::int32_t ListViewBase<G, L>::GetComponentLibraryID() const {
    ComponentClipCharacter* character = ComponentCharacter();
    return character != nullptr ? character->GetLibraryID() : -1;
}

// ---- Node

// The view joins the movie first, so that the generator binds its clean-up to the movie's dispatcher and the
// layout's first invalidation reaches the movie.
template <class G, class L>
bool ListViewBase<G, L>::OnAttached(ObjectContext context) {
    const bool attached = Node::OnAttached(context);
    InitializeGenerator(context.movie);
    if (layout_ != nullptr) {
        layout_->SetAllowScrollToEnd(allowScrollToEnd_);
        InitializeLayout();
    }
    return attached;
}

template <class G, class L>
void ListViewBase<G, L>::Update(UpdateContext& uc) {
    // Arranging comes before Node's update, so that the rest of the pass works with this frame's
    // arrangement.
    if (LayoutReady()) {
        layout_->Arrange();
    }
    // Node's update takes the camera of every pass, so a camera change reaches the hit test.
    Node::Update(uc);
}

template <class G, class L>
void ListViewBase<G, L>::UpdateChildren(UpdateContext& uc) {
    // The layout decides which items are updated; without one, no child is.
    if (layout_ != nullptr) {
        layout_->UpdateItems(uc);
    }
}

template <class G, class L>
bool ListViewBase<G, L>::InternalOnDetached() {
    // Undoes the binding in reverse order. Both companions stay with the view, so attaching it
    // again can bind them anew.
    if (LayoutReady()) {
        layout_->Finalize();
    }
    if (generator_ != nullptr && generator_->IsInitialized()) {
        generator_->Reset();
        generator_->Finalize();
    }
    focusedChild_ = nullptr;
    return Node::InternalOnDetached();
}

template <class G, class L>
bool ListViewBase<G, L>::Load(DeserializerNodePtr& node, Movie* movie) {
    // The reference is loaded into a variable first, so that a failure there does not keep
    // Node::Load from running; both must succeed for true.
    const bool reference = component_.Load(node, movie);
    return Node::Load(node, movie) && reference;
}

template <class G, class L>
void ListViewBase<G, L>::NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) {
    if (LayoutReady()) {
        // The layout is told of the direct child, while the view remembers the focused object
        // itself, which may lie deeper. A child that is no Node reaches the layout as null.
        layout_->NotifyChildHasFocus(dynamic_cast<Node*>(child));
    }
    focusedChild_ = focused;
    Node::NotifyChildHasFocus(child, focused);
}

template <class G, class L>
bool ListViewBase<G, L>::NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) {
    // Focus may already have moved to another object below the view, and that one must stay
    // remembered.
    if (focusedChild_ == focused) {
        focusedChild_ = nullptr;
    }
    return Node::NotifyChildOrphaningFocus(child, focused);
}

// The view has no disabled state, so it always takes part in focus moves; its items or the view itself
// then take the focus.
template <class G, class L>
bool ListViewBase<G, L>::AcceptsFocus() {
    return true;
}

template <class G, class L>
bool ListViewBase<G, L>::AcceptFocus(FocusMovedDirection::Value direction) {
    // Three tries, in order: the object that last had the focus, then the view itself when no
    // direction is given, then the layout's items. A directional move thus skips the view and goes
    // on to an item.
    if (focusedChild_ != nullptr && focusedChild_->Focus(direction)) {
        return true;
    }
    if (direction == FocusMovedDirection::None && SceneGraphObject::AcceptFocus(FocusMovedDirection::None)) {
        return true;
    }
    return LayoutReady() && layout_->AcceptsFocus() && layout_->AcceptFocus(direction);
}

// The view draws nothing of its own.
template <class G, class L>
void ListViewBase<G, L>::Render(RenderContext* /*context*/) {}

template <class G, class L>
void ListViewBase<G, L>::GetBounds(Vector3 (&corners)[4]) {
    const tarnwell::fixed width = viewport_.Get().GetX();
    const tarnwell::fixed height = viewport_.Get().GetY();
    const tarnwell::fixed zero;
    // The origin is the top left corner and y points up. An 800 by 600 viewport gives (0, 0), (0,
    // -600), (800, 0) and (800, -600): the left edge from top to bottom, then the right.
    corners[0] = Vector3(zero, zero, zero);
    corners[1] = Vector3(zero, -height, zero);
    corners[2] = Vector3(width, zero, zero);
    corners[3] = Vector3(width, -height, zero);
}

template <class G, class L>
void ListViewBase<G, L>::GetBounds(RectF& bounds) {
    bounds.x = tarnwell::fixed();
    bounds.y = tarnwell::fixed();
    bounds.width = viewport_.Get().GetX();
    // The height is negative for the same reason as in the corners: the rectangle runs downwards
    // from the origin.
    bounds.height = -viewport_.Get().GetY();
}

// The member bodies live in this source file, so views of these two pairings can link against
// them; another pairing needs its own line here.
template class ListViewBase<IItemGenerator, IListLayout>;
template class ListViewBase<ISequentialItemGenerator, ISequentialListLayout>;

}  // namespace ondrel
