#pragma once
// TileLayout: the layout of a ListView that arranges the generator's items as a grid of equal tiles (TileGrid)
// and scrolls it with momentum and spring-back at both ends of both axes (ScrollMotion). Only the rows that
// meet the realized area exist; the rest are handed to the generator's delayed virtualisation, which the
// layout holds back while the list moves. An optional selection node, hosted in the list view, follows the
// selected tile; pages may take over showing and hiding it through two events. The arrow keys move the focus
// in a grid pattern or row after row ("snake").

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/LayoutOutParams.h"
#include "ondrel/lists/ScrollMotion.h"
#include "ondrel/lists/TileGrid.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class IListItem;

enum ScrollBehavior : std::int32_t { ScrollBehavior_Normal = 0, ScrollBehavior_Snake = 1 };

// What one pass knows about the grid: the viewport, the scroll offset and the effective tile size.
struct TilePass {
    Vector3F viewport;
    Vector3F offset;
    TileGrid grid;
};

class ONDREL_API TileLayout : public IListLayout {
public:
    // (selection node, handled): a handler that sets handled shows or hides the node itself.
    using SelectorEvent = tarnwell::event<tarnwell::SwigScriptObject, OutBool*>;

    TileLayout() = default;
    // Disconnects from the generator when still initialized.
    ~TileLayout() override;

    SelectorEvent ExtendShowSelector;
    SelectorEvent ExtendHideSelector;
    // Fired by each pass that finds the list at rest with momentum enabled.
    tarnwell::event<> onMomentumFinish;

    // ---- ILayout
    void Arrange() override;
    void UpdateItems(UpdateContext& context) override;
    bool GetAllowScrollToEnd() override { return allowScrollToEnd_; }
    void SetAllowScrollToEnd(bool allow) override;
    void ResetScrolling() override;
    bool SupportsRelativeScrolling() override { return true; }
    void ApplyScrollDelta(const Vector3F& delta) override;
    bool SupportsAbsoluteScrolling() override { return true; }
    Vector3F GetScrollOffset() override { return motion_.GetOffset(); }
    // Clamped to the content unless DisableScrollClamping; ends both springs.
    void SetScrollOffset(const Vector3F& offset) override;
    bool SupportsMomentum() override { return true; }
    void ApplyMomentum(const Vector3F& momentum) override;
    Vector3F GetMomentum() override { return motion_.GetMomentum(); }
    void ClearMomentum() override;
    void EnableMomentum() override;
    void DisableMomentum() override;
    bool IsScrolling() override { return momentumEnabled_ && motion_.IsMoving(); }
    bool AcceptsFocus() override;
    // No direction: the selected index; down or right: the first visible; up or left: the last visible.
    bool AcceptFocus(FocusMovedDirection::Value direction) override;
    // Selects the item and, with BringSelectedIntoView, glides its nearest edge into view.
    void NotifyChildHasFocus(Node* node) override;
    // The arrow keys move the focus by ScrollBehavior.
    bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) override;
    // Scrolls the tile into view (edges by ListAlignment), gliding with ListAlignmentOptions::Animate.
    void JumpToIndex(std::int32_t index, std::int32_t alignment, std::int32_t options) override;
    void JumpToIndex(std::int32_t index) override { JumpToIndex(index, 0, 0); }
    void JumpToFirstVisible() override;
    bool GetDisableVirtualization() override { return disableVirtualization_; }
    void SetDisableVirtualization(bool disable) override;

    // ---- IListLayout
    bool IsInitialized() override { return m_Initialized; }
    void Initialize(IItemGenerator* generator, IItemHost* host) override;
    void Finalize() override;
    // The index of the tile under the view point (y up from the top edge), or -1.
    std::int32_t GetIndexAtPoint(float x, float y) override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    // ---- Tile layout
    // (C × w, R × h, 0) for the effective tile size; zero without items or with a zero tile side.
    virtual Vector3F GetContentSize(const Vector3F& viewport);
    // Places the node on the tile of the index for the pass.
    virtual void PositionItem(std::uint32_t index, Node* node, const TilePass& pass, bool snap);
    // Writes the tile position into the node's "Position".
    virtual void SetItemPosition(std::uint32_t index, Node* node, const TilePass& pass, const Vector3F& tile,
                                 bool snap);
    // Stores the node (not owned) and has the host host it; null keeps the old node where it is.
    virtual void SetSelectionNode(Node* node);
    virtual Node* GetSelectionNode() { return selectionNode_; }
    virtual bool GetBringSelectedIntoView() { return bringSelectedIntoView_; }
    virtual void SetBringSelectedIntoView(bool bring) { bringSelectedIntoView_ = bring; }
    virtual bool GetDisableScrollClamping() { return disableScrollClamping_; }
    virtual void SetDisableScrollClamping(bool disable);
    virtual float GetDragValue() { return motion_.GetDragValue(); }
    virtual void SetDragValue(float value) { motion_.SetDragValue(value); }
    virtual float GetElasticity() { return motion_.GetElasticity(); }
    virtual void SetElasticity(float value) { motion_.SetElasticity(value); }
    virtual float GetMaxElasticity() { return motion_.GetMaxElasticity(); }
    virtual void SetMaxElasticity(float value) { motion_.SetMaxElasticity(value); }
    virtual float GetDampenFactor() { return motion_.GetDampenFactor(); }
    virtual void SetDampenFactor(float value) { motion_.SetDampenFactor(value); }
    virtual float GetDampenDistance() { return motion_.GetDampenDistance(); }
    virtual void SetDampenDistance(float value) { motion_.SetDampenDistance(value); }
    // True: the selection node is updated, and so drawn, before the items (behind them).
    virtual bool GetRenderSelectionFirst() { return renderSelectionFirst_; }
    virtual void SetRenderSelectionFirst(bool first) { renderSelectionFirst_ = first; }
    // Realizes the indices [first, first + count).
    virtual void RealizeRange(std::uint32_t first, std::uint32_t count, const TilePass& pass);
    // Marks a pass due and asks the view's movie for a frame.
    virtual void InvalidateLayout();
    virtual bool IsLayoutDirty() { return dirty_; }
    // May widen the area for which items are realized; the viewport as it is here.
    virtual void GetRealizedViewport(Vector3F& origin, Vector3F& size);
    // The items whose rows meet the area.
    virtual TileGrid::Range GetVisibleRange(const Vector3F& origin, const Vector3F& size, const TilePass& pass);

    // A zero x or y means the viewport's.
    const Vector3F& GetItemSize() const { return itemSize_; }
    void SetItemSize(const Vector3F& size);
    ScrollBehavior GetScrollBehavior() const { return scrollBehavior_; }
    void SetScrollBehavior(ScrollBehavior behavior);
    // Fires ExtendShowSelector; unless a handler took over, makes the selection node visible.
    void ShowSelector();
    // When the selection node is visible: fires ExtendHideSelector; unless handled, hides the node.
    void HideSelector();

    static void* s_pvSwigType;

protected:
    IItemGenerator* GetGenerator() const { return generator_; }
    IItemHost* GetHost() const { return host_; }
    bool Ready() const;
    Vector3F Viewport() const;

private:
    TileGrid Grid(const Vector3F& viewport) const;
    // The largest offsets, each at least 0: the content's end at the viewport's end, or with AllowScrollToEnd
    // at the end minus `lastTile` (the pass and jumps take the configured tile size, clamping the effective one).
    Vector3F Limits(const TileGrid& grid, const Vector3F& viewport, const Vector3F& lastTile) const;
    // Motion of one pass: springs at the ends, pull, momentum; at rest fires onMomentumFinish.
    void StepMotion(const TileGrid& grid, const Vector3F& viewport);
    void HoldVirtualization();
    void ReleaseVirtualization();
    bool FocusIndex(std::int64_t index);
    bool ProcessNormalKey(std::uint32_t code, std::int32_t selected);
    bool ProcessSnakeKey(std::uint32_t code, std::int32_t selected);
    void FireSelector(SelectorEvent& event, bool visible);

    void OnItemsChanged(std::uint32_t index, std::uint32_t count);
    void OnItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count);
    void OnCollectionReset();
    void OnSelectedIndexChanged(std::int32_t previous, std::int32_t selected);
    void Connect();
    void Disconnect();

    bool m_Initialized = false;
    IItemGenerator* generator_ = nullptr;
    IItemHost* host_ = nullptr;
    Vector3F itemSize_;
    Vector3F lastViewport_;
    bool allowScrollToEnd_ = false;
    bool dirty_ = true;
    std::uint32_t firstVisible_ = 0;
    std::uint32_t visibleCount_ = 0;
    Node* selectionNode_ = nullptr;
    ScrollBehavior scrollBehavior_ = ScrollBehavior_Normal;
    bool momentumEnabled_ = true;
    bool bringSelectedIntoView_ = true;
    bool disableScrollClamping_ = false;
    ScrollMotion motion_;
    bool virtualizationHeld_ = false;
    bool disableVirtualization_ = false;
    bool renderSelectionFirst_ = true;
};

}  // namespace ondrel
