// The downloads library's classes: the wrapper (constructor, owned), the category record, and the category
// list classes from the record-list template (the collection interface, the module's own collection, the two
// generators).

#include "TolvaneModuleTypes.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::Operators::Tolvane::script {
namespace {

using namespace Parvel::script;
using Wrapper = TolvaneDownloadsWrapper;
using Category = TolvaneCategory;

// Pages find a method by the string, while the compiler checks the member pointer beside it: a C++
// method can be renamed without pages noticing, but a changed string breaks them. GetNextThumbnail
// writes into the category passed to it, so a page reads the result through that record's getters
// below. The null pair ends the table, and a new row has to go before it.
const swig_lua_method TolvaneDownloadsWrapper_methods[] = {
    {"NewContentAvailable", Method<&Wrapper::NewContentAvailable>},
    {"UpdateNow", Method<&Wrapper::UpdateNow>},
    {"LaunchCategory", Method<&Wrapper::LaunchCategory>},
    {"LaunchSettings", Method<&Wrapper::LaunchSettings>},
    {"LaunchAbout", Method<&Wrapper::LaunchAbout>},
    {"GetCategoryCount", Method<&Wrapper::GetCategoryCount>},
    {"GetCategories", Method<&Wrapper::GetCategories>},
    {"GetNextThumbnail", Method<&Wrapper::GetNextThumbnail>},
    {"SetNextThumbnail", Method<&Wrapper::SetNextThumbnail>},
    {"LaunchCurrentThumbnail", Method<&Wrapper::LaunchCurrentThumbnail>},
    {nullptr, nullptr}};

// "GetThubmnailIsNew" is the name pages call.
const swig_lua_method TolvaneCategory_methods[] = {{"GetCategoryName", Method<&Category::GetCategoryName>},
                                                   {"GetCategoryIcon", Method<&Category::GetCategoryIcon>},
                                                   {"GetCategoryId", Method<&Category::GetCategoryId>},
                                                   {"GetThumbnailIcon", Method<&Category::GetThumbnailIcon>},
                                                   {"GetThumbnailTitle", Method<&Category::GetThumbnailTitle>},
                                                   {"GetThumbnailCopyright", Method<&Category::GetThumbnailCopyright>},
                                                   {"GetThubmnailIsNew", Method<&Category::GetThumbnailIsNew>},
                                                   {nullptr, nullptr}};

// A base is given as type text, not as a pointer, so the compiler does not notice when a renamed
// type no longer matches; the text has to be changed by hand along with the type.
const char* kSimpleCollectionBaseNames[] = {"ondrel::ICollection< Parvel::Operators::Tolvane::TolvaneCategory > *",
                                            nullptr};
const char* kLibraryGeneratorBaseNames[] = {
    "ondrel::ItemGeneratorBase< Parvel::Operators::Tolvane::TolvaneCategory > *", "ondrel::ILibraryGenerator *",
    nullptr};

}  // namespace

// Defined outside the unnamed namespace because the class list in Module.cpp takes its address;
// the tables it points to stay private here. For a wrapper that script owns, the destructor entry
// leads to ~TolvaneDownloadsWrapper, which gives the object back to the library.
swig_lua_class TolvaneDownloadsWrapper_class = {"TolvaneDownloadsWrapper",
                                                &TypeSlot<Wrapper>,
                                                Constructor<Wrapper>,
                                                Destructor<Wrapper>,
                                                TolvaneDownloadsWrapper_methods,
                                                kNoAttributes,
                                                kNoBases,
                                                kNoBaseNames,
                                                nullptr};
// The null constructor keeps pages from creating categories: they get them from GetCategories,
// which fills in the id that the per-category calls need.
swig_lua_class TolvaneCategory_class = {"TolvaneCategory", &TypeSlot<Category>, nullptr,      Destructor<Category>,
                                        TolvaneCategory_methods, kNoAttributes, kNoBases, kNoBaseNames, nullptr};
swig_lua_class ICollectionTolvaneCategory_class = CollectionClass<Category>("ICollectionTolvaneCategory");
// GetCategories returns this type; the base list is what links it to the interface class above.
swig_lua_class SimpleCollectionTolvaneCategory_class =
    SimpleCollectionClass<Category>("SimpleCollectionTolvaneCategory", kSimpleCollectionBaseNames);
swig_lua_class ItemGeneratorBaseTolvaneCategory_class =
    ItemGeneratorClass<Category>("ItemGeneratorBaseTolvaneCategory");
// Takes base names, unlike the generator class above, which is itself the first of those bases.
swig_lua_class LibraryGeneratorTolvaneCategory_class =
    LibraryGeneratorClass<Category>("LibraryGeneratorTolvaneCategory", kLibraryGeneratorBaseNames);

}  // namespace Parvel::Operators::Tolvane::script
