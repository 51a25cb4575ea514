// XML nodes, optional text, the settings store, timers, file downloads and the database query types;
// XmlDocument_Create, XmlDocument_ToLuaTable and PhoneMakeCall. Stub records until they get their members.
// (out_param_bool is the engine module's class: see Classes.h.)

#include "Classes.h"
#include "Conventions.h"
#include "Functions.h"
#include "NativeTypes.h"

namespace Parvel::script {

// Defines the script classes for data access as records that carry a name and a native type but no
// methods or attributes, beside three Lua functions. Those functions return 0, which is Lua's
// count of results, so a call gives the script no value.
int XmlDocument_Create(lua_State*) { return 0; }
int XmlDocument_ToLuaTable(lua_State*) { return 0; }
int PhoneMakeCall(lua_State*) { return 0; }

// Each record takes the address of its type's slot, not the slot's content, so it doesn't matter
// here whether the slot has been filled yet.
swig_lua_class XmlDocument_class = MemberlessClass("XmlDocument", &TypeSlot<tarnwell::XmlDocument>);
swig_lua_class XmlNode_class = MemberlessClass("XmlNode", &TypeSlot<tarnwell::XmlNode>);
swig_lua_class optionalstring_class = MemberlessClass("optionalstring", &TypeSlot<OptionalString>);
swig_lua_class Store_class = MemberlessClass("Store", &TypeSlot<Services::Store>);
// Also passes the native type's static s_pvSwigType, the member that Application_class and
// DialogItem_class put in their last field.
swig_lua_class timer_class = MemberlessClass("timer", &TypeSlot<tarnwell::timer>, &tarnwell::timer::s_pvSwigType);
swig_lua_class HttpFileDownloader_class =
    MemberlessClass("HttpFileDownloader", &TypeSlot<Services::HTTP::HttpFileDownloader>);
swig_lua_class IWhereCondition_class = MemberlessClass("IWhereCondition", &TypeSlot<database::IWhereCondition>);
swig_lua_class ISortBy_class = MemberlessClass("ISortBy", &TypeSlot<database::ISortBy>);
// This record and the five after it stand for enumerations; scripts get the values from globals
// such as Operator_Equals, built in Constants.cpp.
swig_lua_class Operator_class = MemberlessClass("Operator", &TypeSlot<database::Operator>);
swig_lua_class BooleanOperator_class = MemberlessClass("BooleanOperator", &TypeSlot<database::BooleanOperator>);
swig_lua_class SortDirection_class = MemberlessClass("SortDirection", &TypeSlot<database::SortDirection>);
swig_lua_class DatabaseOperationResult_class =
    MemberlessClass("DatabaseOperationResult", &TypeSlot<database::DatabaseOperationResult>);
swig_lua_class Lifetime_class = MemberlessClass("Lifetime", &TypeSlot<Services::Lifetime>);
swig_lua_class FileDownloadStatus_class =
    MemberlessClass("FileDownloadStatus", &TypeSlot<Services::HTTP::FileDownloadStatus>);

}  // namespace Parvel::script
