// The lists of launch items: for each item kind its collection interface, the managers' collection class and
// the generators that show the items in list views (the record-list template's classes).

#include "ModuleTypes.h"

#include "Parvel/script/RecordListClasses.h"

namespace Orvo::Services::Launcher::script {
namespace {

using namespace Parvel::script;

// The readable names of one item kind's list types, as the type table declares them.
#define LAUNCHER_LIST_NAMES(Item)                                                                              \
    const char* k##Item##CollectionBases[] = {"ondrel::ICollection< Orvo::Services::Launcher::" #Item " > *", \
                                              nullptr};                                                        \
    const char* k##Item##LibraryBases[] = {                                                                    \
        "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::" #Item " > *", "ondrel::ILibraryGenerator *", nullptr};

// For ProgramItem this defines kProgramItemCollectionBases, holding "ondrel::ICollection<
// Orvo::Services::Launcher::ProgramItem > *", and kProgramItemLibraryBases with its two names. The
// spaces inside the angle brackets are part of the name, since SWIG compares type names as text.
// The argument must be the exact class name, because it is pasted into both the variable names and
// the strings.
LAUNCHER_LIST_NAMES(ProgramItem)
LAUNCHER_LIST_NAMES(ProgramFolderItem)
LAUNCHER_LIST_NAMES(ParvelItem)
LAUNCHER_LIST_NAMES(OperatorItem)
LAUNCHER_LIST_NAMES(PhoneItem)
LAUNCHER_LIST_NAMES(CompositeItem)
#undef LAUNCHER_LIST_NAMES

swig_lua_class ICollectionProgramItem_class = CollectionClass<ProgramItem>("ICollectionProgramItem");
// The base name lets the managers' collection class inherit the members of the interface class
// registered just above. LICollection is the concrete container; scripts see it under the string
// given here.
swig_lua_class ProgramItemCollection_class =
    OwnCollectionClass<LICollection<ProgramItem>>("ProgramItemCollection", kProgramItemCollectionBases);
swig_lua_class ProgramItemGenerator_class = ItemGeneratorClass<ProgramItem>("ProgramItemGenerator");
// A library generator has two bases: the item generator of its own kind and ILibraryGenerator,
// which is the same for the six kinds. SWIG searches bases in array order, so a member found in
// the item generator wins.
swig_lua_class ProgramLibraryGenerator_class =
    LibraryGeneratorClass<ProgramItem>("ProgramLibraryGenerator", kProgramItemLibraryBases);

swig_lua_class ICollectionProgramFolderItem_class = CollectionClass<ProgramFolderItem>("ICollectionProgramFolderItem");
// The template argument, the script name and the base array must all mean the same kind. The base
// arrays of different kinds have the same C++ type, so the compiler would accept a wrong pairing,
// and scripts would then inherit from another kind's interface.
swig_lua_class ProgramFolderItemCollection_class = OwnCollectionClass<LICollection<ProgramFolderItem>>(
    "ProgramFolderItemCollection", kProgramFolderItemCollectionBases);
// The script names of this kind's generators drop "Item", while the base arrays keep it, because
// the macro builds their names from the class name.
swig_lua_class ProgramFolderGenerator_class = ItemGeneratorClass<ProgramFolderItem>("ProgramFolderGenerator");
swig_lua_class ProgramFolderLibraryGenerator_class =
    LibraryGeneratorClass<ProgramFolderItem>("ProgramFolderLibraryGenerator", kProgramFolderItemLibraryBases);

swig_lua_class ICollectionParvelItem_class = CollectionClass<ParvelItem>("ICollectionParvelItem");
swig_lua_class ParvelItemCollection_class =
    OwnCollectionClass<LICollection<ParvelItem>>("ParvelItemCollection", kParvelItemCollectionBases);
swig_lua_class ParvelItemGenerator_class = ItemGeneratorClass<ParvelItem>("ParvelItemGenerator");
// The record is not const, as SWIG's runtime works on class records through non-const pointers;
// that is also why kListClasses has const pointers to non-const records.
swig_lua_class ParvelLibraryGenerator_class =
    LibraryGeneratorClass<ParvelItem>("ParvelLibraryGenerator", kParvelItemLibraryBases);

swig_lua_class ICollectionOperatorItem_class = CollectionClass<OperatorItem>("ICollectionOperatorItem");
swig_lua_class OperatorItemCollection_class =
    OwnCollectionClass<LICollection<OperatorItem>>("OperatorItemCollection", kOperatorItemCollectionBases);
// The item type alone selects the template code; the string only decides the global that scripts
// use. Renaming it breaks scripts but no C++ caller.
swig_lua_class OperatorItemGenerator_class = ItemGeneratorClass<OperatorItem>("OperatorItemGenerator");
swig_lua_class OperatorLibraryGenerator_class =
    LibraryGeneratorClass<OperatorItem>("OperatorLibraryGenerator", kOperatorItemLibraryBases);

swig_lua_class ICollectionPhoneItem_class = CollectionClass<PhoneItem>("ICollectionPhoneItem");
swig_lua_class PhoneItemCollection_class =
    OwnCollectionClass<LICollection<PhoneItem>>("PhoneItemCollection", kPhoneItemCollectionBases);
swig_lua_class PhoneItemGenerator_class = ItemGeneratorClass<PhoneItem>("PhoneItemGenerator");
swig_lua_class PhoneLibraryGenerator_class =
    LibraryGeneratorClass<PhoneItem>("PhoneLibraryGenerator", kPhoneItemLibraryBases);

swig_lua_class ICollectionCompositeItem_class = CollectionClass<CompositeItem>("ICollectionCompositeItem");
// The collection is called CompositeCollection in scripts, although its interface stays
// ICollectionCompositeItem and its base array keeps the full class name.
swig_lua_class CompositeCollection_class =
    OwnCollectionClass<LICollection<CompositeItem>>("CompositeCollection", kCompositeItemCollectionBases);
swig_lua_class CompositeItemGenerator_class = ItemGeneratorClass<CompositeItem>("CompositeItemGenerator");
swig_lua_class CompositeLibraryGenerator_class =
    LibraryGeneratorClass<CompositeItem>("CompositeLibraryGenerator", kCompositeItemLibraryBases);

}  // namespace

// Six kinds with four classes each make 24. The records above have internal linkage, so a class
// left out of this array is never registered. A seventh kind needs 28 both here and in the
// declaration in ModuleTypes.h, whose bound lets Module.cpp compute its class count with
// std::size. A bound larger than the list would leave null entries, and null is what ends the
// module's class list, so the classes after it could be lost.
swig_lua_class* const kListClasses[24] = {
    &ICollectionProgramItem_class,       &ProgramItemCollection_class,       &ProgramItemGenerator_class,
    &ProgramLibraryGenerator_class,      &ICollectionProgramFolderItem_class, &ProgramFolderItemCollection_class,
    &ProgramFolderGenerator_class,       &ProgramFolderLibraryGenerator_class, &ICollectionParvelItem_class,
    &ParvelItemCollection_class,         &ParvelItemGenerator_class,          &ParvelLibraryGenerator_class,
    &ICollectionOperatorItem_class,      &OperatorItemCollection_class,       &OperatorItemGenerator_class,
    &OperatorLibraryGenerator_class,     &ICollectionPhoneItem_class,         &PhoneItemCollection_class,
    &PhoneItemGenerator_class,           &PhoneLibraryGenerator_class,        &ICollectionCompositeItem_class,
    &CompositeCollection_class,          &CompositeItemGenerator_class,       &CompositeLibraryGenerator_class,
};

}  // namespace Orvo::Services::Launcher::script
