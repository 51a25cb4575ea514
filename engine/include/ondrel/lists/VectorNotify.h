#pragma once
// VectorNotify<T>: the engine's own change-notifying collection, a growable sequence that scripts create and
// fill. Each operation fires the one event that describes it. Items live in cells of their own, so an item
// never moves when the sequence grows, and a handle to an item (GetItemHandle) stays valid after the item is
// removed. Indices out of range are reported and change nothing.
//
// Instantiated by the engine for int, BString and LuaObjectRef.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/lists/ListAssert.h"
#include "tarnwell/LuaObjectRef.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

namespace ondrel {

template <class T>
class ONDREL_API VectorNotify : public ICollection<T> {
public:
    VectorNotify() = default;

    std::uint32_t GetCount() override { return static_cast<std::uint32_t>(m_Vector.size()); }

    T* GetItem(std::uint32_t index) override {
        return InRange(index) ? m_Vector[index].get() : nullptr;
    }

    // The item's own cell: it survives the item's removal for as long as the handle is held.
    std::shared_ptr<T> GetItemHandle(std::uint32_t index) override {
        return InRange(index) ? m_Vector[index] : nullptr;
    }

    // Appends; fires ItemsAdded(new count - 1, 1).
    void push_back(T value) {
        m_Vector.push_back(std::make_shared<T>(std::move(value)));
        this->ItemsAdded.Invoke(GetCount() - 1, 1);
    }

    // Removes the last item; fires ItemsRemoved(new count, 1). False (reported) when empty.
    bool pop_back() {
        if (!lists::Check(!m_Vector.empty(), u"m_Vector.size() > 0", kSource, 79)) {
            return false;
        }
        m_Vector.pop_back();
        this->ItemsRemoved.Invoke(GetCount(), 1);
        return true;
    }

    // Inserts before the item at index (appends at index = count); fires ItemsAdded(index, 1). False
    // (reported) beyond the end.
    bool insert(std::uint32_t index, T value) {
        if (!lists::Check(index <= m_Vector.size(), u"Index <= (unsigned int) m_Vector.size()", kSource, 88)) {
            return false;
        }
        m_Vector.insert(m_Vector.begin() + index, std::make_shared<T>(std::move(value)));
        this->ItemsAdded.Invoke(index, 1);
        return true;
    }

    // Removes the item at index; later items move down; fires ItemsRemoved(index, 1). False (reported) out
    // of range.
    bool remove(std::uint32_t index) {
        if (!InRange(index)) {
            return false;
        }
        m_Vector.erase(m_Vector.begin() + index);
        this->ItemsRemoved.Invoke(index, 1);
        return true;
    }

private:
    static constexpr const char16_t* kSource = u"NotifyCollection";

    bool InRange(std::uint32_t index) const {
        return lists::Check(index < m_Vector.size(), u"Index < (unsigned int) m_Vector.size() && Index >= 0",
                            kSource, 60);
    }

    // A deque keeps appends and removals at either end constant-time; the cells keep items in place.
    std::deque<std::shared_ptr<T>> m_Vector;
};

extern template class ONDREL_API VectorNotify<int>;
extern template class ONDREL_API VectorNotify<Bstrlib::BString>;
extern template class ONDREL_API VectorNotify<tarnwell::LuaObjectRef>;

}  // namespace ondrel
