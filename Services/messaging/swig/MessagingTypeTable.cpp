// The messaging module's type table: one record per type, each with its cast list (the type itself, then the
// classes derived from it). Types without a class here (the log channel, Time, the query interfaces, the engine's
// list, scene and holder types) carry the names of the modules that give them their classes, so a state's
// modules share one record each.

#include "MessagingBindings.h"

#include "Parvel/script/SharedTypeNames.h"
#include "Time.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/ComponentListItem.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::database::script {
namespace {

using namespace tarnwell::swig;

// Each MakeType line gives a type two spellings, a mangled name and then the readable C++ one with
// its pointer star, and the template argument names the native type. This interface has no class
// record in the module; it is listed so that a MessageID can be passed where the interface is
// wanted, through c_IBinarySerializable below.
swig_type_info t_IBinarySerializable =
    MakeType<Parvel::IBinarySerializable>("_p_IBinarySerializable", "IBinarySerializable *");
// The mangled name follows from the readable one: the star becomes the leading _p_, each ::
// becomes __, and the angle brackets become T and _t. So ICollection<
// Parvel::database::IThreadedMessage > * gives
// _p_ICollectionTParvel__database__IThreadedMessage_t. Both strings leave out the ondrel namespace
// that the C++ type has. MessageThreader_base_names repeats the readable string, so a change to
// one must be made to the other.
swig_type_info t_ICollectionIThreadedMessage = MakeType<EntryCollection>(
    "_p_ICollectionTParvel__database__IThreadedMessage_t", "ICollection< Parvel::database::IThreadedMessage > *");
swig_type_info t_ICollectionMailAccount = MakeType<AccountCollection>("_p_ICollectionTParvel__database__MailAccount_t",
                                                                      "ICollection< Parvel::database::MailAccount > *");
swig_type_info t_ICollectionMailMessage = MakeType<MessageCollection>("_p_ICollectionTParvel__database__MailMessage_t",
                                                                      "ICollection< Parvel::database::MailMessage > *");
// A ForeignType supplies its whole table entry through Entry(), so neither a name nor a cast list
// is written for it here.
ForeignType<Log::IScopedLog> t_IScopedLog;
ForeignType<Services::Time> t_Time;
// Unlike the collections above, the database and query result types carry their namespace in both
// names.
swig_type_info t_IDatabaseMailAccount =
    MakeType<AccountDatabase>("_p_Parvel__database__IDatabaseTParvel__database__MailAccount_t",
                              "Parvel::database::IDatabase< Parvel::database::MailAccount > *");
swig_type_info t_IDatabaseMailMessage =
    MakeType<MessageDatabase>("_p_Parvel__database__IDatabaseTParvel__database__MailMessage_t",
                              "Parvel::database::IDatabase< Parvel::database::MailMessage > *");
swig_type_info t_IQueryResultMailAccount =
    MakeType<AccountResult>("_p_Parvel__database__IQueryResultTParvel__database__MailAccount_t",
                            "Parvel::database::IQueryResult< Parvel::database::MailAccount > *");
// kMailQueryResultBases in ListClasses.cpp repeats this readable name as the base of
// MailQueryResult.
swig_type_info t_IQueryResultMailMessage =
    MakeType<MessageResult>("_p_Parvel__database__IQueryResultTParvel__database__MailMessage_t",
                            "Parvel::database::IQueryResult< Parvel::database::MailMessage > *");
// MailSortBy converts to this interface through c_ISortBy, as MailWhereCondition does to
// t_IWhereCondition through c_IWhereCondition. Without the record and its list, a parameter of the
// interface type could not accept the concrete object.
swig_type_info t_ISortBy = MakeType<ISortBy>("_p_Parvel__database__ISortBy", "Parvel::database::ISortBy *");
swig_type_info t_IThreadedMessage =
    MakeType<IThreadedMessage>("_p_Parvel__database__IThreadedMessage", "Parvel::database::IThreadedMessage *");
swig_type_info t_IWhereCondition =
    MakeType<IWhereCondition>("_p_Parvel__database__IWhereCondition", "Parvel::database::IWhereCondition *");
swig_type_info t_MailAccount =
    MakeType<MailAccount>("_p_Parvel__database__MailAccount", "Parvel::database::MailAccount *");
swig_type_info t_MailAccountDatabase = MakeType<MailAccountDatabase>("_p_Parvel__database__MailAccountDatabase",
                                                                     "Parvel::database::MailAccountDatabase *");
swig_type_info t_MailDatabase =
    MakeType<MailDatabase>("_p_Parvel__database__MailDatabase", "Parvel::database::MailDatabase *");
swig_type_info t_MailMessage =
    MakeType<MailMessage>("_p_Parvel__database__MailMessage", "Parvel::database::MailMessage *");
swig_type_info t_MailQueryResult =
    MakeType<MailQueryResult>("_p_Parvel__database__MailQueryResult", "Parvel::database::MailQueryResult *");
swig_type_info t_MailSortBy = MakeType<MailSortBy>("_p_Parvel__database__MailSortBy", "Parvel::database::MailSortBy *");
swig_type_info t_MailWhereCondition =
    MakeType<MailWhereCondition>("_p_Parvel__database__MailWhereCondition", "Parvel::database::MailWhereCondition *");
swig_type_info t_MessageID = MakeType<MessageID>("_p_Parvel__database__MessageID", "Parvel::database::MessageID *");
swig_type_info t_MessageThreader =
    MakeType<MessageThreader>("_p_Parvel__database__MessageThreader", "Parvel::database::MessageThreader *");
// Made with void instead of the enum, although its entry in kTypes is made for MessageType. The
// enum's values reach scripts separately, as the integer constants listed in MessagingModule.cpp.
swig_type_info t_MessageType = MakeType<void>("_p_Parvel__database__MessageType", "Parvel::database::MessageType *");
swig_type_info t_TSpecialMsgClient =
    MakeType<TSpecialMsgClient>("_p_Parvel__database__TSpecialMsgClient", "Parvel::database::TSpecialMsgClient *");
// The native type is the struct Ulong of MessagingBindings.h; the script name differs from it only
// in case.
swig_type_info t_ULONG = MakeType<Ulong>("_p_ULONG", "ULONG *");
ForeignType<ondrel::ComponentListItem> t_ComponentListItem;
// No name is spelled out for a shared type either, but unlike a foreign type it gets a cast list
// in this table, because classes bound here derive from it. The same goes for the four generator
// interfaces made with MakeSharedType below.
swig_type_info t_ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info t_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info t_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info t_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
ForeignType<ondrel::IListItem> t_IListItem;
// A record describes a pointer to its template argument, so this one stands for a pointer to an
// item pointer and is distinct from t_IListItem just above.
ForeignType<ondrel::IListItem*> t_IListItemPointer;
swig_type_info t_ISequentialItemGenerator = MakeSharedType<ondrel::ISequentialItemGenerator>();
swig_type_info t_ItemGeneratorBaseMailAccount =
    MakeType<AccountGeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__database__MailAccount_t",
                                   "ondrel::ItemGeneratorBase< Parvel::database::MailAccount > *");
swig_type_info t_ItemGeneratorBaseMailMessage =
    MakeType<MessageGeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__database__MailMessage_t",
                                   "ondrel::ItemGeneratorBase< Parvel::database::MailMessage > *");
swig_type_info t_LUASequentialGeneratorIThreadedMessage =
    MakeType<EntryScriptGenerator>("_p_ondrel__LUASequentialGeneratorTParvel__database__IThreadedMessage_t",
                                   "ondrel::LUASequentialGenerator< Parvel::database::IThreadedMessage > *");
swig_type_info t_LibraryGeneratorMailAccount =
    MakeType<AccountGenerator>("_p_ondrel__LibraryGeneratorTParvel__database__MailAccount_t",
                               "ondrel::LibraryGenerator< Parvel::database::MailAccount > *");
swig_type_info t_LibraryGeneratorMailMessage =
    MakeType<MessageGenerator>("_p_ondrel__LibraryGeneratorTParvel__database__MailMessage_t",
                               "ondrel::LibraryGenerator< Parvel::database::MailMessage > *");
ForeignType<ondrel::Movie> t_Movie;
ForeignType<ondrel::Node> t_Node;
// kEntryGeneratorBases repeats this readable name as the base of both conversation entry
// generators.
swig_type_info t_SequentialItemGeneratorBaseIThreadedMessage =
    MakeType<EntryGeneratorBase>("_p_ondrel__SequentialItemGeneratorBaseTParvel__database__IThreadedMessage_t",
                                 "ondrel::SequentialItemGeneratorBase< Parvel::database::IThreadedMessage > *");
swig_type_info t_SequentialLibraryGeneratorIThreadedMessage =
    MakeType<EntryLibraryGenerator>("_p_ondrel__SequentialLibraryGeneratorTParvel__database__IThreadedMessage_t",
                                    "ondrel::SequentialLibraryGenerator< Parvel::database::IThreadedMessage > *");
ForeignType<ondrel::Vector3> t_Vector3;
ForeignType<ondrel::Vector3F> t_Vector3F;
ForeignType<tarnwell::out_param<bool>> t_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> t_ILuaEvent;

// A list belongs to the type that is wanted and names the types accepted for it. The first entry
// is the type itself, each later one a derived type with its conversion to the base, and CastEnd
// closes the list. Given a MessageID where IBinarySerializable is wanted, the second entry matches
// and converts the pointer. The conversion matters because a base part may lie at another address
// than the whole object.
swig_cast_info c_IBinarySerializable[] = {CastFrom(t_IBinarySerializable),
                                          CastFrom<MessageID, Parvel::IBinarySerializable>(t_MessageID), CastEnd()};
// A conversation is itself a collection of its entries, so a MessageThreader can be passed
// wherever that collection is wanted.
swig_cast_info c_ICollectionIThreadedMessage[] = {
    CastFrom(t_ICollectionIThreadedMessage), CastFrom<MessageThreader, EntryCollection>(t_MessageThreader), CastEnd()};
// Accounts have just the general query result here; there is no counterpart to the live
// MailQueryResult of the next list.
swig_cast_info c_ICollectionMailAccount[] = {CastFrom(t_ICollectionMailAccount),
                                             CastFrom<AccountResult, AccountCollection>(t_IQueryResultMailAccount),
                                             CastEnd()};
// Lists are flat: a lookup reads the wanted type's list and does not follow bases of bases.
// MailQueryResult is therefore named here as well as under IQueryResult, and again under
// ICollectionNotify; with its own list that makes four. A new class needs an entry in the list of
// each direct and indirect base through which it should be accepted.
swig_cast_info c_ICollectionMailMessage[] = {
    CastFrom(t_ICollectionMailMessage), CastFrom<MessageResult, MessageCollection>(t_IQueryResultMailMessage),
    CastFrom<MailQueryResult, MessageCollection>(t_MailQueryResult), CastEnd()};
// Lets a MailAccountDatabase be passed as the general account database; the next list does the
// same for MailDatabase and messages.
swig_cast_info c_IDatabaseMailAccount[] = {
    CastFrom(t_IDatabaseMailAccount), CastFrom<MailAccountDatabase, AccountDatabase>(t_MailAccountDatabase), CastEnd()};
swig_cast_info c_IDatabaseMailMessage[] = {CastFrom(t_IDatabaseMailMessage),
                                           CastFrom<MailDatabase, MessageDatabase>(t_MailDatabase), CastEnd()};
// No type in this table derives from the account result, so the list holds only the type itself.
swig_cast_info c_IQueryResultMailAccount[] = {CastFrom(t_IQueryResultMailAccount), CastEnd()};
swig_cast_info c_IQueryResultMailMessage[] = {CastFrom(t_IQueryResultMailMessage),
                                              CastFrom<MailQueryResult, MessageResult>(t_MailQueryResult), CastEnd()};
swig_cast_info c_ISortBy[] = {CastFrom(t_ISortBy), CastFrom<MailSortBy, ISortBy>(t_MailSortBy), CastEnd()};
swig_cast_info c_IThreadedMessage[] = {CastFrom(t_IThreadedMessage), CastEnd()};
swig_cast_info c_IWhereCondition[] = {CastFrom(t_IWhereCondition),
                                      CastFrom<MailWhereCondition, IWhereCondition>(t_MailWhereCondition), CastEnd()};
// Types without derived classes still need a list, because TypeEntry takes one and the entry for
// the type itself is what lets its own handles match.
swig_cast_info c_MailAccount[] = {CastFrom(t_MailAccount), CastEnd()};
swig_cast_info c_MailAccountDatabase[] = {CastFrom(t_MailAccountDatabase), CastEnd()};
swig_cast_info c_MailDatabase[] = {CastFrom(t_MailDatabase), CastEnd()};
swig_cast_info c_MailMessage[] = {CastFrom(t_MailMessage), CastEnd()};
swig_cast_info c_MailQueryResult[] = {CastFrom(t_MailQueryResult), CastEnd()};
swig_cast_info c_MailSortBy[] = {CastFrom(t_MailSortBy), CastEnd()};
swig_cast_info c_MailWhereCondition[] = {CastFrom(t_MailWhereCondition), CastEnd()};
swig_cast_info c_MessageID[] = {CastFrom(t_MessageID), CastEnd()};
swig_cast_info c_MessageThreader[] = {CastFrom(t_MessageThreader), CastEnd()};
swig_cast_info c_MessageType[] = {CastFrom(t_MessageType), CastEnd()};
swig_cast_info c_TSpecialMsgClient[] = {CastFrom(t_TSpecialMsgClient), CastEnd()};
swig_cast_info c_ULONG[] = {CastFrom(t_ULONG), CastEnd()};
// The longest list, since collections, query results, the conversation and the generators all
// convert to this interface. In each line the template arguments and the record in brackets must
// name the same type. The records all have the one type swig_type_info, so the compiler would not
// notice a line that converts from one class but carries the record of another.
swig_cast_info c_ICollectionNotify[] = {
    CastFrom(t_ICollectionNotify),
    CastFrom<EntryCollection, ondrel::ICollectionNotify>(t_ICollectionIThreadedMessage),
    CastFrom<AccountCollection, ondrel::ICollectionNotify>(t_ICollectionMailAccount),
    CastFrom<MessageCollection, ondrel::ICollectionNotify>(t_ICollectionMailMessage),
    CastFrom<AccountResult, ondrel::ICollectionNotify>(t_IQueryResultMailAccount),
    CastFrom<MessageResult, ondrel::ICollectionNotify>(t_IQueryResultMailMessage),
    CastFrom<MailQueryResult, ondrel::ICollectionNotify>(t_MailQueryResult),
    CastFrom<MessageThreader, ondrel::ICollectionNotify>(t_MessageThreader),
    CastFrom<AccountGeneratorBase, ondrel::ICollectionNotify>(t_ItemGeneratorBaseMailAccount),
    CastFrom<MessageGeneratorBase, ondrel::ICollectionNotify>(t_ItemGeneratorBaseMailMessage),
    CastFrom<AccountGenerator, ondrel::ICollectionNotify>(t_LibraryGeneratorMailAccount),
    CastFrom<MessageGenerator, ondrel::ICollectionNotify>(t_LibraryGeneratorMailMessage),
    CastFrom<EntryGeneratorBase, ondrel::ICollectionNotify>(t_SequentialItemGeneratorBaseIThreadedMessage),
    CastFrom<EntryLibraryGenerator, ondrel::ICollectionNotify>(t_SequentialLibraryGeneratorIThreadedMessage),
    CastFrom<EntryScriptGenerator, ondrel::ICollectionNotify>(t_LUASequentialGeneratorIThreadedMessage),
    CastEnd()};
// Holds the generators of both families, item and sequential, and none of the plain collections. A
// new generator belongs here and in its family's list below.
swig_cast_info c_IGenerator[] = {
    CastFrom(t_IGenerator),
    CastFrom<AccountGeneratorBase, ondrel::IGenerator>(t_ItemGeneratorBaseMailAccount),
    CastFrom<MessageGeneratorBase, ondrel::IGenerator>(t_ItemGeneratorBaseMailMessage),
    CastFrom<AccountGenerator, ondrel::IGenerator>(t_LibraryGeneratorMailAccount),
    CastFrom<MessageGenerator, ondrel::IGenerator>(t_LibraryGeneratorMailMessage),
    CastFrom<EntryGeneratorBase, ondrel::IGenerator>(t_SequentialItemGeneratorBaseIThreadedMessage),
    CastFrom<EntryLibraryGenerator, ondrel::IGenerator>(t_SequentialLibraryGeneratorIThreadedMessage),
    CastFrom<EntryScriptGenerator, ondrel::IGenerator>(t_LUASequentialGeneratorIThreadedMessage),
    CastEnd()};
// The item family only: accounts and messages. The generators over conversation entries are found
// under c_ISequentialItemGenerator instead.
swig_cast_info c_IItemGenerator[] = {
    CastFrom(t_IItemGenerator),
    CastFrom<AccountGeneratorBase, ondrel::IItemGenerator>(t_ItemGeneratorBaseMailAccount),
    CastFrom<MessageGeneratorBase, ondrel::IItemGenerator>(t_ItemGeneratorBaseMailMessage),
    CastFrom<AccountGenerator, ondrel::IItemGenerator>(t_LibraryGeneratorMailAccount),
    CastFrom<MessageGenerator, ondrel::IItemGenerator>(t_LibraryGeneratorMailMessage),
    CastEnd()};
// SequentialLibraryGenerator is absent in spite of its name: it converts to the sequential
// interface and not to this one, which agrees with kEntryGeneratorBases, where ILibraryGenerator
// is not named either.
swig_cast_info c_ILibraryGenerator[] = {
    CastFrom(t_ILibraryGenerator), CastFrom<AccountGenerator, ondrel::ILibraryGenerator>(t_LibraryGeneratorMailAccount),
    CastFrom<MessageGenerator, ondrel::ILibraryGenerator>(t_LibraryGeneratorMailMessage), CastEnd()};
// The sequential counterpart of c_IItemGenerator, with the base class and both generators derived
// from it.
swig_cast_info c_ISequentialItemGenerator[] = {
    CastFrom(t_ISequentialItemGenerator),
    CastFrom<EntryGeneratorBase, ondrel::ISequentialItemGenerator>(t_SequentialItemGeneratorBaseIThreadedMessage),
    CastFrom<EntryLibraryGenerator, ondrel::ISequentialItemGenerator>(t_SequentialLibraryGeneratorIThreadedMessage),
    CastFrom<EntryScriptGenerator, ondrel::ISequentialItemGenerator>(t_LUASequentialGeneratorIThreadedMessage),
    CastEnd()};
// With this entry the account library generator stands in six lists: its own, this one, and those
// of ICollectionNotify, IGenerator, IItemGenerator and ILibraryGenerator. The message generator
// has the same six places with its own types.
swig_cast_info c_ItemGeneratorBaseMailAccount[] = {
    CastFrom(t_ItemGeneratorBaseMailAccount),
    CastFrom<AccountGenerator, AccountGeneratorBase>(t_LibraryGeneratorMailAccount), CastEnd()};
swig_cast_info c_ItemGeneratorBaseMailMessage[] = {
    CastFrom(t_ItemGeneratorBaseMailMessage),
    CastFrom<MessageGenerator, MessageGeneratorBase>(t_LibraryGeneratorMailMessage), CastEnd()};
// The scripted generator and the library generator are siblings. Neither is in the other's list,
// so one cannot be passed where the other is wanted, while both are accepted as their common base
// below.
swig_cast_info c_LUASequentialGeneratorIThreadedMessage[] = {CastFrom(t_LUASequentialGeneratorIThreadedMessage),
                                                             CastEnd()};
swig_cast_info c_LibraryGeneratorMailAccount[] = {CastFrom(t_LibraryGeneratorMailAccount), CastEnd()};
swig_cast_info c_LibraryGeneratorMailMessage[] = {CastFrom(t_LibraryGeneratorMailMessage), CastEnd()};
// Both siblings convert to the base they share, which makes them interchangeable wherever only
// SequentialItemGeneratorBase is asked for.
swig_cast_info c_SequentialItemGeneratorBaseIThreadedMessage[] = {
    CastFrom(t_SequentialItemGeneratorBaseIThreadedMessage),
    CastFrom<EntryLibraryGenerator, EntryGeneratorBase>(t_SequentialLibraryGeneratorIThreadedMessage),
    CastFrom<EntryScriptGenerator, EntryGeneratorBase>(t_LUASequentialGeneratorIThreadedMessage), CastEnd()};
swig_cast_info c_SequentialLibraryGeneratorIThreadedMessage[] = {CastFrom(t_SequentialLibraryGeneratorIThreadedMessage),
                                                                 CastEnd()};

// Joins each record to its cast list and its native type; a record or list defined above has no
// effect until it is entered here. The template argument, the record and the list have to belong
// together on each line. Foreign types bring a complete entry. The three t_out_param holders
// declared in MessagingBindings.h add two entries each, the shared record and the second one under
// this module's own name. The array has no closing null row, unlike the class and method tables.
const swig_type_entry kTypes[] = {
    TypeEntry<Parvel::IBinarySerializable>(t_IBinarySerializable, c_IBinarySerializable),
    TypeEntry<EntryCollection>(t_ICollectionIThreadedMessage, c_ICollectionIThreadedMessage),
    TypeEntry<AccountCollection>(t_ICollectionMailAccount, c_ICollectionMailAccount),
    TypeEntry<MessageCollection>(t_ICollectionMailMessage, c_ICollectionMailMessage),
    t_IScopedLog.Entry(),
    t_Time.Entry(),
    TypeEntry<AccountDatabase>(t_IDatabaseMailAccount, c_IDatabaseMailAccount),
    TypeEntry<MessageDatabase>(t_IDatabaseMailMessage, c_IDatabaseMailMessage),
    TypeEntry<AccountResult>(t_IQueryResultMailAccount, c_IQueryResultMailAccount),
    TypeEntry<MessageResult>(t_IQueryResultMailMessage, c_IQueryResultMailMessage),
    TypeEntry<ISortBy>(t_ISortBy, c_ISortBy),
    TypeEntry<IThreadedMessage>(t_IThreadedMessage, c_IThreadedMessage),
    TypeEntry<IWhereCondition>(t_IWhereCondition, c_IWhereCondition),
    TypeEntry<MailAccount>(t_MailAccount, c_MailAccount),
    TypeEntry<MailAccountDatabase>(t_MailAccountDatabase, c_MailAccountDatabase),
    TypeEntry<MailDatabase>(t_MailDatabase, c_MailDatabase),
    TypeEntry<MailMessage>(t_MailMessage, c_MailMessage),
    TypeEntry<MailQueryResult>(t_MailQueryResult, c_MailQueryResult),
    TypeEntry<MailSortBy>(t_MailSortBy, c_MailSortBy),
    TypeEntry<MailWhereCondition>(t_MailWhereCondition, c_MailWhereCondition),
    TypeEntry<MessageID>(t_MessageID, c_MessageID),
    TypeEntry<MessageThreader>(t_MessageThreader, c_MessageThreader),
    TypeEntry<MessageType>(t_MessageType, c_MessageType),
    TypeEntry<TSpecialMsgClient>(t_TSpecialMsgClient, c_TSpecialMsgClient),
    TypeEntry<Ulong>(t_ULONG, c_ULONG),
    t_ComponentListItem.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(t_ICollectionNotify, c_ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(t_IGenerator, c_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(t_IItemGenerator, c_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(t_ILibraryGenerator, c_ILibraryGenerator),
    t_IListItem.Entry(),
    TypeEntry<ondrel::ISequentialItemGenerator>(t_ISequentialItemGenerator, c_ISequentialItemGenerator),
    TypeEntry<AccountGeneratorBase>(t_ItemGeneratorBaseMailAccount, c_ItemGeneratorBaseMailAccount),
    TypeEntry<MessageGeneratorBase>(t_ItemGeneratorBaseMailMessage, c_ItemGeneratorBaseMailMessage),
    TypeEntry<EntryScriptGenerator>(t_LUASequentialGeneratorIThreadedMessage, c_LUASequentialGeneratorIThreadedMessage),
    TypeEntry<AccountGenerator>(t_LibraryGeneratorMailAccount, c_LibraryGeneratorMailAccount),
    TypeEntry<MessageGenerator>(t_LibraryGeneratorMailMessage, c_LibraryGeneratorMailMessage),
    t_Movie.Entry(),
    t_Node.Entry(),
    TypeEntry<EntryGeneratorBase>(t_SequentialItemGeneratorBaseIThreadedMessage,
                                  c_SequentialItemGeneratorBaseIThreadedMessage),
    TypeEntry<EntryLibraryGenerator>(t_SequentialLibraryGeneratorIThreadedMessage,
                                     c_SequentialLibraryGeneratorIThreadedMessage),
    t_Vector3.Entry(),
    t_Vector3F.Entry(),
    t_out_param_bool.Entry(),
    t_out_param_IListItem.SharedEntry(),
    t_out_param_IListItem.SecondEntry(),
    t_out_param_Vector3F.SharedEntry(),
    t_out_param_Vector3F.SecondEntry(),
    t_out_param_Vector3.SharedEntry(),
    t_out_param_Vector3.SecondEntry(),
    t_IListItemPointer.Entry(),
    t_ILuaEvent.Entry(),
};

// Defined last because it is built from kTypes, which refers to the cast lists, which in turn
// refer to the records. Within one source file, objects that need initialising at run time are
// initialised from top to bottom, so this order must be kept when definitions are moved.
ModuleRecord kModule(kTypes);

}  // namespace

// The only way to the table from other sources, as everything above is in the unnamed namespace.
// luaopen_messaging_svc passes the pointer on at each opening; kModule keeps the record, so
// callers must not free it.
swig_module_info* MessagingTypeTable() { return kModule.get(); }

}  // namespace Parvel::database::script
