#pragma once
// The class records of the module, one per script class (each defined beside its wrappers, in the group file
// named below), and kClasses in the order of the type table.
//
// out_param_bool, the module's fifty-second class, is the engine module's: the type table declares its type
// without a class, so the record that a state's modules share keeps the engine's class whichever module
// opens last.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::script {

// ApplicationClasses.cpp, SoftkeyClass.cpp, InputClasses.cpp
extern swig_lua_class Application_class;
extern swig_lua_class Softkey_class;
extern swig_lua_class Glidex_class;
extern swig_lua_class Navigator_class;
extern swig_lua_class WheelEvent_class;
extern swig_lua_class IScopedLog_class;
extern swig_lua_class InputPanel_class;
extern swig_lua_class ScreenOrientation_class;
extern swig_lua_class NavigatorMode_class;
extern swig_lua_class WheelDirection_class;

// TimeClasses.cpp
extern swig_lua_class Time_class;
extern swig_lua_class NumberUtilities_class;
extern swig_lua_class TimeFormatOptions_class;
extern swig_lua_class DateFormatOptions_class;

// DialogClasses.cpp
extern swig_lua_class DialogManager_class;
extern swig_lua_class DialogRequest_class;
extern swig_lua_class DialogResult_class;
extern swig_lua_class Dialog_class;
extern swig_lua_class DialogItem_class;
extern swig_lua_class DialogItemCollection_class;
extern swig_lua_class DialogType_class;
extern swig_lua_class DialogExitType_class;

// DataClasses.cpp
extern swig_lua_class XmlDocument_class;
extern swig_lua_class XmlNode_class;
extern swig_lua_class optionalstring_class;
extern swig_lua_class Store_class;
extern swig_lua_class timer_class;
extern swig_lua_class HttpFileDownloader_class;
extern swig_lua_class IWhereCondition_class;
extern swig_lua_class ISortBy_class;
extern swig_lua_class Operator_class;
extern swig_lua_class BooleanOperator_class;
extern swig_lua_class SortDirection_class;
extern swig_lua_class DatabaseOperationResult_class;
extern swig_lua_class Lifetime_class;
extern swig_lua_class FileDownloadStatus_class;

// NavigationClasses.cpp
extern swig_lua_class Navigation_class;
extern swig_lua_class Page_class;
extern swig_lua_class PageGroup_class;
extern swig_lua_class Request_class;
extern swig_lua_class ILUAMapIteratorIntPage_class;
extern swig_lua_class Shell_class;
extern swig_lua_class ShellLocation_class;
extern swig_lua_class NavigateDirection_class;

// ListClasses.cpp
extern swig_lua_class ICollectionDialogItem_class;
extern swig_lua_class ItemGeneratorBaseDialogItem_class;
extern swig_lua_class LibraryGeneratorDialogItem_class;
extern swig_lua_class ICollectionXmlNode_class;
extern swig_lua_class SimpleCollectionXmlNode_class;
extern swig_lua_class ItemGeneratorBaseXmlNode_class;
extern swig_lua_class LibraryGeneratorXmlNode_class;

// Every class record of the module, in the order of the type table; ended by null.
extern swig_lua_class* const kClasses[];

}  // namespace Parvel::script
