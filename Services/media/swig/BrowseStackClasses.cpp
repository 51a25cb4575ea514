// The browse stack (a singleton scripts do not own), its counted entries and the current song's record.
// Entries that scripts create or receive from Peek and Pop hold one reference each until collected.

#include "Classes.h"
#include "Functions.h"

#include "Parvel/script/Conventions.h"
#include "music/MusicBrowseStack.h"
#include "music/MusicPropertyInfo.h"

namespace Parvel::Services::Melvane::script {
namespace {

using Parvel::script::Constructor;
using Parvel::script::Destructor;
using Parvel::script::Function;
using Parvel::script::Getter;
using Parvel::script::Method;
using Parvel::script::Setter;
using Parvel::script::TypeSlot;

// Instance() gives a reference, while the wrapper needs a free function that returns a pointer, so
// the address of the one stack is handed out.
MusicBrowseStack* TheStack() { return &MusicBrowseStack::Instance(); }
// The new entry goes into a counted pointer at once, so it is never held by a bare pointer that
// nobody would release.
MusicBrowseStackDataPtr NewEntry() { return MusicBrowseStackDataPtr(new MusicBrowseStackData); }
// The entry is argument 2: nil raises as a wrong object does.
void Push(MusicBrowseStack& stack, MusicBrowseStackData& entry) { stack.Push(MusicBrowseStackDataPtr(&entry)); }

// Push is bound through the free function above, because scripts pass an entry object and the
// stack takes a MusicBrowseStackDataPtr. That function builds a new counted pointer from the
// address of the existing entry, which relies on the count living in the entry itself. The other
// rows bind the stack's own methods. The null row ends the table.
const swig_lua_method MusicBrowseStack_methods[] = {{"Push", Function<&Push>},
                                                    {"Peek", Method<&MusicBrowseStack::Peek>},
                                                    {"Pop", Method<&MusicBrowseStack::Pop>},
                                                    {"Clear", Method<&MusicBrowseStack::Clear>},
                                                    {"Serialize", Method<&MusicBrowseStack::Serialize>},
                                                    {"GetEmpty", Method<&MusicBrowseStack::GetEmpty>},
                                                    {nullptr, nullptr}};
// The attribute runs the same GetEmpty as the method of that name, so both forms agree. The null
// in the third place means it has no setter.
const swig_lua_attribute MusicBrowseStack_attributes[] = {{"empty", Method<&MusicBrowseStack::GetEmpty>, nullptr},
                                                          {nullptr, nullptr, nullptr}};

// Unlike the other attributes in these tables, these have setters. A script writes straight into
// the entry it holds, and other holders of that entry see the change.
const swig_lua_attribute MusicBrowseStackData_attributes[] = {
    {"Value", Getter<&MusicBrowseStackData::Value>, Setter<&MusicBrowseStackData::Value>},
    {"Link", Getter<&MusicBrowseStackData::Link>, Setter<&MusicBrowseStackData::Link>},
    {"Title", Getter<&MusicBrowseStackData::Title>, Setter<&MusicBrowseStackData::Title>},
    {nullptr, nullptr, nullptr}};

// Turns a data member into a plain function that Function can wrap. The member is a template
// argument, so each field gets a function of its own: Read<&MusicPropertyInfo::Title> returns a
// copy of info.Title.
template <BString MusicPropertyInfo::*Field>
BString Read(const MusicPropertyInfo& info) {
    return info.*Field;
}

// Method forms of the attributes below. GetFilename is the exception to the Read pattern: it calls
// the class's own method, so whatever that method does also applies to scripts.
const swig_lua_method MusicPropertyInfo_methods[] = {
    {"GetTitle", Function<&Read<&MusicPropertyInfo::Title>>},
    {"GetLength", Function<&Read<&MusicPropertyInfo::Length>>},
    {"GetFilename", Method<&MusicPropertyInfo::GetFilename>},
    {"GetArtist", Function<&Read<&MusicPropertyInfo::Artist>>},
    {"GetAlbum", Function<&Read<&MusicPropertyInfo::Album>>},
    {"GetGenre", Function<&Read<&MusicPropertyInfo::Genre>>},
    {"GetComposer", Function<&Read<&MusicPropertyInfo::Composer>>},
    {"GetLocation", Function<&Read<&MusicPropertyInfo::Location>>},
    {nullptr, nullptr}};
// The record is read-only for scripts, as every setter is null. Filename uses the same GetFilename
// wrapper as the method table; keep the two tables in step when a field is added.
const swig_lua_attribute MusicPropertyInfo_attributes[] = {
    {"Title", Getter<&MusicPropertyInfo::Title>, nullptr},
    {"Length", Getter<&MusicPropertyInfo::Length>, nullptr},
    {"Filename", Method<&MusicPropertyInfo::GetFilename>, nullptr},
    {"Artist", Getter<&MusicPropertyInfo::Artist>, nullptr},
    {"Album", Getter<&MusicPropertyInfo::Album>, nullptr},
    {"Genre", Getter<&MusicPropertyInfo::Genre>, nullptr},
    {"Composer", Getter<&MusicPropertyInfo::Composer>, nullptr},
    {"Location", Getter<&MusicPropertyInfo::Location>, nullptr},
    {nullptr, nullptr, nullptr}};

}  // namespace

// Defined outside the unnamed namespace because the function table takes its address from another
// source file.
int MusicBrowseStack_Instance(lua_State* L) { return Function<&TheStack>(L); }

// The two nulls after the type slot are the constructor and the destructor. Scripts can therefore
// reach the stack only through MusicBrowseStack_Instance, and cannot create or destroy one.
swig_lua_class MusicBrowseStack_class = {"MusicBrowseStack",
                                         &TypeSlot<MusicBrowseStack>,
                                         nullptr,
                                         nullptr,
                                         MusicBrowseStack_methods,
                                         MusicBrowseStack_attributes,
                                         Parvel::script::kNoBases,
                                         Parvel::script::kNoBaseNames,
                                         nullptr};
// There is a constructor but no destructor: entries are counted, and the stack may still hold one
// when a script's handle to it is collected.
swig_lua_class MusicBrowseStackData_class = {"MusicBrowseStackData",
                                             &TypeSlot<MusicBrowseStackData>,
                                             Function<&NewEntry>,
                                             nullptr,
                                             Parvel::script::kNoMethods,
                                             MusicBrowseStackData_attributes,
                                             Parvel::script::kNoBases,
                                             Parvel::script::kNoBaseNames,
                                             &MusicBrowseStackData::s_pvSwigType};
// A plain object with constructor and destructor as a pair, so a record that a script creates is
// destroyed through this class record, with no counting as for the stack entries.
swig_lua_class MusicPropertyInfo_class = {"MusicPropertyInfo",
                                          &TypeSlot<MusicPropertyInfo>,
                                          Constructor<MusicPropertyInfo>,
                                          Destructor<MusicPropertyInfo>,
                                          MusicPropertyInfo_methods,
                                          MusicPropertyInfo_attributes,
                                          Parvel::script::kNoBases,
                                          Parvel::script::kNoBaseNames,
                                          &MusicPropertyInfo::s_pvSwigType};

}  // namespace Parvel::Services::Melvane::script
