#pragma once
// The script types that a sequential generator over T hands its hooks' result holders to script listeners as.
// Both stay null, and listeners get the engine's holder classes, unless the service module whose records T are
// lists the holder kinds under names of its own: that module stores its types here when it opens.

namespace ondrel {

template <class T>
struct HookHolderTypes {
    // The holder of the node hooks' item (ExtendInternalCreateNode, ExtendInternalCreateHeader).
    static inline void* s_pvItemSwigType = nullptr;
    // The holder of the size hooks' size (ExtendInternalGetItemSize, ExtendInternalGetHeaderSize).
    static inline void* s_pvSizeSwigType = nullptr;
};

}  // namespace ondrel
