// The key functions of the list interfaces: their type information and virtual tables live in the engine
// library, so every module of the process casts between them against one copy.

#include "ondrel/lists/ICollectionNotify.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IItemHost.h"
#include "ondrel/lists/ILayout.h"
#include "ondrel/lists/ISequentialItemGenerator.h"

namespace ondrel {

ICollectionNotify::~ICollectionNotify() = default;
IItemHost::~IItemHost() = default;
IGenerator::~IGenerator() = default;
IItemGenerator::~IItemGenerator() = default;
ILibraryGenerator::~ILibraryGenerator() = default;
IRealizedItemVisitor::~IRealizedItemVisitor() = default;
ISequentialItemGenerator::~ISequentialItemGenerator() = default;
ILayout::~ILayout() = default;
IListLayout::~IListLayout() = default;
ISequentialListLayout::~ISequentialListLayout() = default;

}  // namespace ondrel
