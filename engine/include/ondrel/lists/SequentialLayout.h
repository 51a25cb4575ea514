#pragma once
// SequentialLayout: the layout of a sequential list: a vertical list of items and group headers of differing
// heights, realized as a contiguous window (head to tail) of a sequential generator. List coordinates are
// relative: 0 is the top of the entry with which the window was last started, and entries realized above it
// stand at negative positions. The layout keeps the list y of the head entry and the summed height of the
// window (the extent), both maintained at the ends as the window grows and shrinks.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/ScrollMotion.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API SequentialLayout : public ISequentialListLayout {
public:
    SequentialLayout() = default;
    // Disconnects from the generator when still initialized.
    ~SequentialLayout() override;

    void Arrange() override;
    void UpdateItems(UpdateContext& context) override;
    bool GetAllowScrollToEnd() override { return allowScrollToEnd_; }
    void SetAllowScrollToEnd(bool allow) override;
    void ResetScrolling() override;
    bool SupportsRelativeScrolling() override { return true; }
    void ApplyScrollDelta(const Vector3F& delta) override;
    bool SupportsAbsoluteScrolling() override { return false; }
    Vector3F GetScrollOffset() override { return motion_.GetOffset(); }
    void SetScrollOffset(const Vector3F& offset) override;
    bool SupportsMomentum() override { return true; }
    void ApplyMomentum(const Vector3F& momentum) override;
    Vector3F GetMomentum() override { return motion_.GetMomentum(); }
    void ClearMomentum() override;
    void EnableMomentum() override;
    void DisableMomentum() override;
    bool IsScrolling() override { return momentumEnabled_ && motion_.IsMoving(); }
    bool AcceptsFocus() override;
    // Moving down or right the focus enters at the head of the window, moving up or left at its tail.
    bool AcceptFocus(FocusMovedDirection::Value direction) override;
    // Selects the item and, with BringSelectedIntoView, springs to show it whole.
    void NotifyChildHasFocus(Node* node) override;
    // Up and down arrows move the focus to the previous and next item that takes it.
    bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) override;
    // Starts the window at the index, its top at the viewport's top (bottom for ListAlignment::Bottom); always
    // snaps. An index at or beyond the count does nothing.
    void JumpToIndex(std::int32_t index, std::int32_t alignment, std::int32_t options) override;
    void JumpToIndex(std::int32_t index) override { JumpToIndex(index, 0, 0); }
    void JumpToFirstVisible() override {}
    bool GetDisableVirtualization() override { return disableVirtualization_; }
    void SetDisableVirtualization(bool disable) override;

    bool IsInitialized() override { return initialized_; }
    void Initialize(ISequentialItemGenerator* generator, IItemHost* host) override;
    void Finalize() override;
    std::int32_t GetRealizedIndexAtPoint(float x, float y) override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    bool GetBringSelectedIntoView() const { return bringSelectedIntoView_; }
    void SetBringSelectedIntoView(bool bring) { bringSelectedIntoView_ = bring; }
    bool GetDisableScrollClamping() const { return disableScrollClamping_; }
    void SetDisableScrollClamping(bool disable);
    float GetDragValue() const { return motion_.GetDragValue(); }
    void SetDragValue(float value) { motion_.SetDragValue(value); }
    float GetElasticity() const { return motion_.GetElasticity(); }
    void SetElasticity(float value) { motion_.SetElasticity(value); }
    float GetMaxElasticity() const { return motion_.GetMaxElasticity(); }
    void SetMaxElasticity(float value) { motion_.SetMaxElasticity(value); }
    float GetDampenFactor() const { return motion_.GetDampenFactor(); }
    void SetDampenFactor(float value) { motion_.SetDampenFactor(value); }
    float GetDampenDistance() const { return motion_.GetDampenDistance(); }
    void SetDampenDistance(float value) { motion_.SetDampenDistance(value); }
    // Sizes of an item and of a group header; a zero component means the viewport's size in that axis.
    const Vector3F& GetItemSize() const { return itemSize_; }
    void SetItemSize(const Vector3F& size);
    const Vector3F& GetHeaderSize() const { return headerSize_; }
    void SetHeaderSize(const Vector3F& size);

    // Marks a pass due and asks the view's movie for a frame.
    void InvalidateLayout();
    bool IsLayoutDirty() const { return dirty_; }

    static void* s_pvSwigType;

protected:
    // May widen the area for which entries are realized; the viewport as it is here.
    virtual void GetRealizedViewport(Vector3F& origin, Vector3F& size);

private:
    bool Ready() const;
    Vector3F Viewport() const;
    float HeightOf(std::uint32_t realizedIndex);
    // Grows the window over the realized area (top and height relative to the offset) and trims what lies
    // wholly outside it, one entry at a time at either end.
    void FillAndTrim(float top, float height);
    void RealizeAll();
    // Clamps the offset to the ends with momentum off; true when it moved.
    bool Clamp(float viewportHeight);
    void Position();
    void StartEndSprings(float viewportHeight);
    // The list y at which the offset may rest at the end of the collection.
    float EndLimit(float viewportHeight);
    bool FocusRealized(std::uint32_t realizedIndex);
    bool FocusForward(std::uint32_t realizedIndex);
    bool FocusBackward(std::int64_t realizedIndex);

    void OnItemsChanged(std::uint32_t index, std::uint32_t count);
    void OnItemsRebuilt(std::uint32_t index, std::uint32_t count);
    void OnItemsMoved(std::uint32_t from, std::uint32_t to, std::uint32_t count);
    void OnCollectionReset();
    void Connect();
    void Disconnect();

    bool initialized_ = false;
    ISequentialItemGenerator* generator_ = nullptr;
    IItemHost* host_ = nullptr;
    bool extentStale_ = false;
    Vector3F itemSize_;
    Vector3F headerSize_;
    Vector3F lastViewport_;
    bool dirty_ = true;
    float headPosition_ = 0.0f;
    float extent_ = 0.0f;
    bool allowScrollToEnd_ = false;
    bool momentumEnabled_ = true;
    bool bringSelectedIntoView_ = true;
    bool disableScrollClamping_ = false;
    bool disableVirtualization_ = false;
    ScrollMotion motion_;
    // The effective sizes of the current pass.
    Vector3F effectiveItemSize_;
    Vector3F effectiveHeaderSize_;
};

}  // namespace ondrel
