// The module's constants: the enumerations of the shell, its services and the data services' vocabulary as
// global numbers, in the order scripts have always seen them installed.

#include "Constants.h"

#include "NativeTypes.h"

namespace Parvel::script {
namespace {

// Turns enumerators from several namespaces into rows of one flat table that a SWIG Lua module
// reads to set up its named numbers. Constant builds a row from the name a script writes and the
// native enumerator, and kConstants lists those rows up to an end marker. The value is taken from
// the enumerator itself, so a renumbered enumeration reaches scripts with the next build, while a
// script that wrote the bare number keeps the old one. The enumeration's type is lost on the way:
// two constants of different families with equal values compare equal in Lua.
template <class E>
constexpr swig_lua_const_info Constant(const char* name, E value) {
    // The kind SWIG_LUA_INT tells the reader to take the long in the third field; the double and
    // the two pointers after it serve other kinds of constant and stay empty. The cast has to be
    // explicit because a scoped enumeration does not convert to an integer by itself, and one
    // template then serves scoped and unscoped enumerations alike. Values must fit a long, which
    // is 32 bits wide on Windows. The row keeps the name as a pointer, not a copy, so pass a
    // string literal, which lives as long as the program. DialogType_Simple, for example, becomes
    // {SWIG_LUA_INT, "DialogType_Simple", its value, 0, nullptr, nullptr}.
    return {SWIG_LUA_INT, name, static_cast<long>(value), 0, nullptr, nullptr};
}

}  // namespace

// A const array at namespace scope would be private to this source file; the extern declaration in
// Constants.h, included above, gives it external linkage. That declaration has no bound, so other
// files cannot use sizeof on it and must walk the rows until the kind is 0. The last row is that
// marker: 86 constants make 87 elements, and a row placed after the marker would not be reached.
// Names must stay unique, since globals in Lua share one table and a second row of the same name
// would replace the first. The string is what scripts depend on; the enumerator beside it can be
// renamed freely.
const swig_lua_const_info kConstants[] = {
    Constant("Operator_Equals", database::Operator::Equals),
    Constant("Operator_DoesNotEqual", database::Operator::DoesNotEqual),
    Constant("Operator_Like", database::Operator::Like),
    Constant("Operator_LT", database::Operator::LT),
    Constant("Operator_GT", database::Operator::GT),
    Constant("Operator_LTE", database::Operator::LTE),
    Constant("Operator_GTE", database::Operator::GTE),
    Constant("BooleanOperator_And", database::BooleanOperator::And),
    Constant("BooleanOperator_Or", database::BooleanOperator::Or),
    Constant("SortDirection_Ascending", database::SortDirection::Ascending),
    Constant("SortDirection_Descending", database::SortDirection::Descending),
    Constant("DatabaseOperationResult_Success", database::DatabaseOperationResult::Success),
    Constant("DatabaseOperationResult_DoesNotExist", database::DatabaseOperationResult::DoesNotExist),
    Constant("DatabaseOperationResult_DuplicateEntry", database::DatabaseOperationResult::DuplicateEntry),
    Constant("DatabaseOperationResult_NoPrimaryKey", database::DatabaseOperationResult::NoPrimaryKey),
    Constant("DatabaseOperationResult_BadField", database::DatabaseOperationResult::BadField),
    Constant("DatabaseOperationResult_InvalidOperation", database::DatabaseOperationResult::InvalidOperation),
    Constant("DatabaseOperationResult_Unknown", database::DatabaseOperationResult::Unknown),
    Constant("TimeFormatOptions_Default", Services::TimeFormatOptions::Default),
    Constant("TimeFormatOptions_ExcludeTimeMarker", Services::TimeFormatOptions::ExcludeTimeMarker),
    Constant("DateFormatOptions_Default", Services::DateFormatOptions::Default),
    Constant("DateFormatOptions_UseShortDate", Services::DateFormatOptions::UseShortDate),
    Constant("DateFormatOptions_UseLongDate", Services::DateFormatOptions::UseLongDate),
    Constant("DateFormatOptions_UseDayOfWeek", Services::DateFormatOptions::UseDayOfWeek),
    Constant("DateFormatOptions_UseYearMonth", Services::DateFormatOptions::UseYearMonth),
    Constant("ShellLocation_Clock", Services::ShellLocation_Clock),
    Constant("ShellLocation_Alarm", Services::ShellLocation_Alarm),
    Constant("ShellLocation_CalendarDefaultView", Services::ShellLocation_CalendarDefaultView),
    Constant("ShellLocation_CalendarAgendaView", Services::ShellLocation_CalendarAgendaView),
    Constant("ShellLocation_CalendarDayView", Services::ShellLocation_CalendarDayView),
    Constant("ShellLocation_CalendarWeekView", Services::ShellLocation_CalendarWeekView),
    Constant("ShellLocation_CalendarMonthView", Services::ShellLocation_CalendarMonthView),
    Constant("ShellLocation_CalendarYearView", Services::ShellLocation_CalendarYearView),
    Constant("ShellLocation_VoiceMail", Services::ShellLocation_VoiceMail),
    Constant("ShellLocation_Email", Services::ShellLocation_Email),
    Constant("ShellLocation_EmailCreateMessage", Services::ShellLocation_EmailCreateMessage),
    Constant("ShellLocation_EmailAddAccount", Services::ShellLocation_EmailAddAccount),
    Constant("ShellLocation_EmailNewMessage", Services::ShellLocation_EmailNewMessage),
    Constant("ShellLocation_EmailReadMessage", Services::ShellLocation_EmailReadMessage),
    Constant("ShellLocation_Messaging", Services::ShellLocation_Messaging),
    Constant("ShellLocation_MessagingComposeSMS", Services::ShellLocation_MessagingComposeSMS),
    Constant("ShellLocation_MessagingComposeMMS", Services::ShellLocation_MessagingComposeMMS),
    Constant("ShellLocation_MessagingReadMessage", Services::ShellLocation_MessagingReadMessage),
    Constant("ShellLocation_MissedCallLog", Services::ShellLocation_MissedCallLog),
    Constant("ShellLocation_WiFi", Services::ShellLocation_WiFi),
    Constant("ShellLocation_Dialer", Services::ShellLocation_Dialer),
    Constant("ShellLocation_PhoneSettings", Services::ShellLocation_PhoneSettings),
    Constant("ShellLocation_Bluetooth", Services::ShellLocation_Bluetooth),
    Constant("ShellLocation_Sound", Services::ShellLocation_Sound),
    Constant("ShellLocation_Settings", Services::ShellLocation_Settings),
    Constant("ShellLocation_NewContact", Services::ShellLocation_NewContact),
    Constant("ShellLocation_ContactList", Services::ShellLocation_ContactList),
    Constant("ShellLocation_Opera", Services::ShellLocation_Opera),
    Constant("ShellLocation_Album", Services::ShellLocation_Album),
    Constant("ShellLocation_Camera", Services::ShellLocation_Camera),
    Constant("ShellLocation_SIMManager", Services::ShellLocation_SIMManager),
    Constant("ShellLocation_Ampliva", Services::ShellLocation_Ampliva),
    Constant("ShellLocation_MuteExe", Services::ShellLocation_MuteExe),
    Constant("ShellLocation_GroupSending", Services::ShellLocation_GroupSending),
    Constant("ShellLocation_IEHome", Services::ShellLocation_IEHome),
    Constant("ShellLocation_IEFavorites", Services::ShellLocation_IEFavorites),
    Constant("NavigateDirection_None", NavigateDirection_None),
    Constant("NavigateDirection_Refresh", NavigateDirection_Refresh),
    Constant("NavigateDirection_Left", NavigateDirection_Left),
    Constant("NavigateDirection_Right", NavigateDirection_Right),
    Constant("NavigateDirection_Front", NavigateDirection_Front),
    Constant("NavigateDirection_Back", NavigateDirection_Back),
    Constant("NavigateDirection_Arbitrary", NavigateDirection_Arbitrary),
    Constant("DialogType_Custom", DialogType_Custom),
    Constant("DialogType_Simple", DialogType_Simple),
    Constant("DialogExitType_OK", DialogExitType_OK),
    Constant("DialogExitType_Cancel", DialogExitType_Cancel),
    Constant("DialogExitType_Other", DialogExitType_Other),
    Constant("WheelDirection_Clockwise", Services::Navigator::WheelDirection_Clockwise),
    Constant("WheelDirection_CounterClockwise", Services::Navigator::WheelDirection_CounterClockwise),
    Constant("NavigatorMode_VerticalSwipe", Services::Navigator::NavigatorMode_VerticalSwipe),
    Constant("NavigatorMode_HorizontalSwipe", Services::Navigator::NavigatorMode_HorizontalSwipe),
    Constant("NavigatorMode_Wheel", Services::Navigator::NavigatorMode_Wheel),
    Constant("InputPanel_Keyboard", InputPanel::Keyboard),
    Constant("ScreenOrientation_Portrait", ScreenOrientation::Portrait),
    Constant("ScreenOrientation_Landscape", ScreenOrientation::Landscape),
    Constant("FileDownloadStatus_Success", Services::HTTP::FileDownloadStatus::Success),
    Constant("FileDownloadStatus_Failed", Services::HTTP::FileDownloadStatus::Failed),
    Constant("FileDownloadStatus_NotModified", Services::HTTP::FileDownloadStatus::NotModified),
    Constant("Lifetime_Application", Services::Lifetime_Application),
    Constant("Lifetime_Permanent", Services::Lifetime_Permanent),
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace Parvel::script
