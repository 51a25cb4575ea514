#pragma once
// ISequentialItemGenerator: the generator of a sequential list. It keeps a contiguous run of realized entries
// (items, and group headers before the items that start a group), of which a window from the head to the
// tail is shown; the layout grows and shrinks the window one entry at a time at either end as the list
// scrolls. Entries that leave the window stay in the run, pending, until a deferred clean-up drops them from
// the run's ends. Positions in the run are realized indices; GetCount is the collection's count.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IGenerator.h"
#include "tarnwell/ScriptObject.h"

#include <cstdint>

namespace ondrel {

class IItemHost;
class IListItem;
class Library;
class Node;
class Platform;

class ONDREL_API ISequentialItemGenerator : public IGenerator {
public:
    ~ISequentialItemGenerator() override;

    virtual bool IsInitialized() = 0;
    virtual void Initialize(IItemHost* host, Platform* platform, Library* library) = 0;
    virtual void Finalize() = 0;
    // Resets and starts a new run holding the one entry at the collection index.
    virtual void SetStartIndex(std::uint32_t index) = 0;
    virtual bool HasItemsBeforeHead() = 0;
    virtual bool HasItemsAfterTail() = 0;
    // Grow the window by one entry at the front or the back; false when there is none.
    virtual bool MovePreviousHead() = 0;
    virtual bool MoveNextTail() = 0;
    // Shrink the window by one entry at the front or the back; false when it cannot shrink.
    virtual bool MoveNextHead() = 0;
    virtual bool MovePreviousTail() = 0;
    // Destroys every entry and pooled item at once.
    virtual void Reset() = 0;
    virtual std::uint32_t GetHeadIndex() = 0;
    virtual std::uint32_t GetTailIndex() = 0;
    // The size of the run, pending entries included.
    virtual std::uint32_t GetRealizedItemCount() = 0;
    virtual std::uint32_t RealizedIndexToCollectionIndex(std::uint32_t realizedIndex) = 0;
    // The entry's item or header, realized now when needed; null beyond the run or without a node.
    virtual IListItem* GetItem(std::uint32_t realizedIndex) = 0;
    virtual bool IsRealizedItemAHeader(std::uint32_t realizedIndex) = 0;
    // The realized index of the entry whose item contains the node, or -1.
    virtual std::int32_t GetRealizedIndexForItem(Node* node) = 0;
    virtual IListItem* GetChildNodeFromObject(Node* node) = 0;
    // The entry's size, asked of the size hooks once and cached.
    virtual Vector3F GetRealizedItemSize(std::uint32_t realizedIndex, const Vector3F& viewport,
                                         const Vector3F& itemSize, const Vector3F& headerSize) = 0;
    virtual void SelectRealizedIndex(std::int32_t realizedIndex) = 0;
    // Selects the entry whose item contains the node (null selects nothing). Always true.
    virtual bool SelectObject(Node* node) = 0;
    // The selected realized index while it is within the run, else -1.
    virtual std::int32_t GetSelectedIndex() = 0;
    virtual bool GetRecycleItems() = 0;
    virtual void SetRecycleItems(bool recycle) = 0;
    virtual bool GetRecycleHeaders() = 0;
    virtual void SetRecycleHeaders(bool recycle) = 0;
    // The generator as scripts see it (not owned by the script).
    virtual tarnwell::SwigScriptObject GetScriptObject() = 0;
};

}  // namespace ondrel
