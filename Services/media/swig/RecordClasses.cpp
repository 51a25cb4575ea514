// The music database's records as scripts make and read them: a song (MusicInfo), a node of the browse tree
// (MusicTreeInfo) and a playlist (PlaylistInfo). A record a script makes is its own; records handed out by
// results and generators are never the script's (see ListClasses.cpp).

#include "Classes.h"

#include "Parvel/script/Conventions.h"
#include "library/MusicRecords.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <memory>

namespace Parvel::Services::Melvane::script {
namespace {

using database::MusicInfo;
using database::MusicTreeInfo;
using database::PlaylistInfo;
using Parvel::script::Constructor;
using Parvel::script::Destructor;
using Parvel::script::Function;
using Parvel::script::Getter;
using Parvel::script::Setter;
using Parvel::script::TypeSlot;

// Describes three kinds of database record to the script engine through tables of wrappers, which
// the class descriptions at the end tie to a type, a constructor and a destructor. Most fields go
// straight through generated getters and setters. A tree node differs in two places: its title is
// written through SetTreeTitle, and its parent is read through ParentBody, which hands out a
// handle holding a share of the node. Each table ends with a null row that must stay last.
const swig_lua_method MusicInfo_methods[] = {{"GetArtPath", Getter<&MusicInfo::ArtPath>},
                                             {"SetArtPath", Setter<&MusicInfo::ArtPath>},
                                             {"GetTitle", Getter<&MusicInfo::Title>},
                                             {"SetTitle", Setter<&MusicInfo::Title>},
                                             {"GetArtist", Getter<&MusicInfo::Artist>},
                                             {"SetArtist", Setter<&MusicInfo::Artist>},
                                             {"GetAlbum", Getter<&MusicInfo::Album>},
                                             {"SetAlbum", Setter<&MusicInfo::Album>},
                                             {"GetGenre", Getter<&MusicInfo::Genre>},
                                             {"SetGenre", Setter<&MusicInfo::Genre>},
                                             {"GetComposer", Getter<&MusicInfo::Composer>},
                                             {"SetComposer", Setter<&MusicInfo::Composer>},
                                             {"GetFilePath", Getter<&MusicInfo::FilePath>},
                                             {"SetFilePath", Setter<&MusicInfo::FilePath>},
                                             {"GetState", Getter<&MusicInfo::State>},
                                             {"SetState", Setter<&MusicInfo::State>},
                                             {nullptr, nullptr}};
// Covers the same fields as the method table plus IsRealized, which has no Get or Set method and
// is reachable only as an attribute. A new field that scripts should reach both ways needs a row
// here and a pair of rows above.
const swig_lua_attribute MusicInfo_attributes[] = {
    {"IsRealized", Getter<&MusicInfo::IsRealized>, Setter<&MusicInfo::IsRealized>},
    {"ArtPath", Getter<&MusicInfo::ArtPath>, Setter<&MusicInfo::ArtPath>},
    {"Title", Getter<&MusicInfo::Title>, Setter<&MusicInfo::Title>},
    {"Artist", Getter<&MusicInfo::Artist>, Setter<&MusicInfo::Artist>},
    {"Album", Getter<&MusicInfo::Album>, Setter<&MusicInfo::Album>},
    {"Genre", Getter<&MusicInfo::Genre>, Setter<&MusicInfo::Genre>},
    {"Composer", Getter<&MusicInfo::Composer>, Setter<&MusicInfo::Composer>},
    {"FilePath", Getter<&MusicInfo::FilePath>, Setter<&MusicInfo::FilePath>},
    {"State", Getter<&MusicInfo::State>, Setter<&MusicInfo::State>},
    {nullptr, nullptr, nullptr}};

// The title changes only when the text differs.
void SetTreeTitle(MusicTreeInfo& node, const Bstrlib::BString& title) {
    // Both the SetTitle method and the Title attribute come through here, so an equal text leaves
    // the node's stored string untouched whichever way a script writes it.
    if (node.Title != title) node.Title = title;
}

// Frees the heap-allocated shared_ptr, not the node: the node goes only if this was its last
// share. The cast must name exactly the type that ParentBody allocates, since the void pointer
// carries no type.
void DeleteSharedNode(void* cell) { delete static_cast<std::shared_ptr<MusicTreeInfo>*>(cell); }

// The parent node, as a handle that shares it so that it stays valid however the tree changes; nil for a
// top-level node and for the children of a node that no tree or result holds.
int ParentBody(lua_State* L) {
    const MusicTreeInfo& node = tarnwell::swig::detail::ConvertSelf<MusicTreeInfo>(L);
    // Parent is a weak reference, so a child does not keep its parent alive. Locking it takes a
    // share for the handle, or gives an empty pointer when the parent is gone or was never set.
    // The share is put on the heap because it has to outlive this call, and unique_ptr frees it on
    // each path that does not hand it over.
    auto cell = std::make_unique<std::shared_ptr<MusicTreeInfo>>(node.Parent.lock());
    if (*cell == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // The handle points at the node itself, so the ordinary MusicTreeInfo wrappers work on it,
    // while the cell travels along with DeleteSharedNode as its deleter. Letting the handle delete
    // the node directly would destroy an object that other shared pointers still hold.
    if (SWIG_Lua_NewPointerObj(L, cell->get(), TypeSlot<MusicTreeInfo>, 1, &DeleteSharedNode, cell.get()) != nullptr) {
        // Once the handle exists it owns the cell, so unique_ptr must let go or the cell would be
        // freed twice. When no handle comes back, unique_ptr keeps the cell and frees it on
        // return.
        cell.release();
    }
    return 1;
}
// The tables use this guarded form and not ParentBody itself, because the body can throw, for
// example when make_unique runs out of memory, and a C++ exception must not unwind through Lua's C
// frames.
constexpr lua_CFunction kParent = tarnwell::lua::Guarded<&ParentBody>;

// GetParent has no matching setter, so a script cannot move a node to another parent through this
// class.
const swig_lua_method MusicTreeInfo_methods[] = {{"GetFold", Getter<&MusicTreeInfo::Fold>},
                                                 {"SetFold", Setter<&MusicTreeInfo::Fold>},
                                                 {"GetType", Getter<&MusicTreeInfo::Type>},
                                                 {"SetType", Setter<&MusicTreeInfo::Type>},
                                                 {"GetLevel", Getter<&MusicTreeInfo::Level>},
                                                 {"SetLevel", Setter<&MusicTreeInfo::Level>},
                                                 {"GetTitle", Getter<&MusicTreeInfo::Title>},
                                                 {"SetTitle", Function<&SetTreeTitle>},
                                                 {"GetParent", kParent},
                                                 {nullptr, nullptr}};
const swig_lua_attribute MusicTreeInfo_attributes[] = {
    {"Fold", Getter<&MusicTreeInfo::Fold>, Setter<&MusicTreeInfo::Fold>},
    {"Type", Getter<&MusicTreeInfo::Type>, Setter<&MusicTreeInfo::Type>},
    {"Level", Getter<&MusicTreeInfo::Level>, Setter<&MusicTreeInfo::Level>},
    {"Title", Getter<&MusicTreeInfo::Title>, Function<&SetTreeTitle>},
    {"Parent", kParent, nullptr},
    {nullptr, nullptr, nullptr}};

// Playlists are read and written by attribute alone: the class below is given kNoMethods, so there
// is no GetName or SetName as the other two records would have.
const swig_lua_attribute PlaylistInfo_attributes[] = {
    {"Name", Getter<&PlaylistInfo::Name>, Setter<&PlaylistInfo::Name>},
    {"PLPath", Getter<&PlaylistInfo::PLPath>, Setter<&PlaylistInfo::PLPath>},
    {"UID", Getter<&PlaylistInfo::UID>, Setter<&PlaylistInfo::UID>},
    {"IsWmp", Getter<&PlaylistInfo::IsWmp>, Setter<&PlaylistInfo::IsWmp>},
    {nullptr, nullptr, nullptr}};

}  // namespace

// Field order matters here: constructor, destructor, methods, attributes, then bases. The empty
// base lists agree with the type table, where no record type appears in another type's cast list.
swig_lua_class MusicInfo_class = {"MusicInfo",
                                  &TypeSlot<MusicInfo>,
                                  Constructor<MusicInfo>,
                                  Destructor<MusicInfo>,
                                  MusicInfo_methods,
                                  MusicInfo_attributes,
                                  Parvel::script::kNoBases,
                                  Parvel::script::kNoBaseNames,
                                  nullptr};
// The destructor given here is not the one that ends a parent handle; those carry DeleteSharedNode
// from ParentBody.
swig_lua_class MusicTreeInfo_class = {"MusicTreeInfo",
                                      &TypeSlot<MusicTreeInfo>,
                                      Constructor<MusicTreeInfo>,
                                      Destructor<MusicTreeInfo>,
                                      MusicTreeInfo_methods,
                                      MusicTreeInfo_attributes,
                                      Parvel::script::kNoBases,
                                      Parvel::script::kNoBaseNames,
                                      nullptr};
swig_lua_class PlaylistInfo_class = {"PlaylistInfo",
                                     &TypeSlot<PlaylistInfo>,
                                     Constructor<PlaylistInfo>,
                                     Destructor<PlaylistInfo>,
                                     Parvel::script::kNoMethods,
                                     PlaylistInfo_attributes,
                                     Parvel::script::kNoBases,
                                     Parvel::script::kNoBaseNames,
                                     nullptr};

}  // namespace Parvel::Services::Melvane::script
