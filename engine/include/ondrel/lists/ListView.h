#pragma once
// The two list views: ListView shows a random-access generator through a tile or path layout;
// SequentialListView shows a sequential generator (entries and group headers) through a sequential layout.
// Movie documents create them as "ListView" and "SequentialListView".

#include "ondrel/Export.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/ISequentialItemGenerator.h"
#include "ondrel/lists/ListViewBase.h"

namespace ondrel {

extern template class ONDREL_API ListViewBase<IItemGenerator, IListLayout>;
extern template class ONDREL_API ListViewBase<ISequentialItemGenerator, ISequentialListLayout>;

class ONDREL_API ListView : public ListViewBase<IItemGenerator, IListLayout> {
public:
    ListView() = default;
    ~ListView() override;

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;
};

class ONDREL_API SequentialListView : public ListViewBase<ISequentialItemGenerator, ISequentialListLayout> {
public:
    SequentialListView() = default;
    ~SequentialListView() override;

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;
};

}  // namespace ondrel
