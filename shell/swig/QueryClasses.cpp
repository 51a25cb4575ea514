// The query objects the data services share: IWhereCondition and ISortBy (objects come from the services), and
// the enumerations Operator, BooleanOperator, SortDirection and DatabaseOperationResult. A service's failure
// reaches the script as "<message> in <function> (<code>)".

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"
#include "ScriptErrorText.h"

#include <cstdint>
#include <utility>

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using database::BooleanOperator;
using database::ISortBy;
using database::IWhereCondition;
using database::Operator;
using database::SortDirection;
using database::WithScriptErrorText;
using tarnwell::swig::IsBoolean;
using tarnwell::swig::IsObject;

// One form of SetCondition; Value is how the fourth argument is taken.
template <class Value>
void SetConditionAs(IWhereCondition& condition, BString field, Operator op, Value value) {
    WithScriptErrorText([&] { condition.SetCondition(field, op, value); });
}

void Join(IWhereCondition& condition, BooleanOperator op, boost::shared_ptr<IWhereCondition> other) {
    WithScriptErrorText([&] { condition.Join(op, std::move(other)); });
}

void SortBy(ISortBy& sortBy, BString field, SortDirection direction) {
    WithScriptErrorText([&] { sortBy.SORTBY(field, direction); });
}

// The value's kind decides, not whether it reads as a number: the text "5" takes the text form.
template <int I>
struct IsNotNumber {
    static bool Test(lua_State* L) { return lua_type(L, I) != LUA_TNUMBER; }
};

constexpr char kSetCondition[] = "IWhereCondition_SetCondition";
const swig_lua_method IWhereCondition_methods[] = {
    {"SetCondition",
     Overloaded<kSetCondition,
                Form<4, Function<&SetConditionAs<const boost::gregorian::date&>>, IsObject<4, boost::gregorian::date>>,
                Form<4, Function<&SetConditionAs<bool>>, IsBoolean<4>>,
                Form<4, Function<&SetConditionAs<BString>>, IsNotNumber<4>>,
                Form<4, Function<&SetConditionAs<std::int32_t>>>>},
    {"Join", Function<&Join>},
    {nullptr, nullptr}};

const swig_lua_method ISortBy_methods[] = {{"SORTBY", Function<&SortBy>}, {nullptr, nullptr}};

}  // namespace

// Conditions and sort orders belong to the services that made them (or to the script through the service's
// own class): the interface classes release nothing.
swig_lua_class IWhereCondition_class = {"IWhereCondition",
                                        &TypeSlot<IWhereCondition>,
                                        nullptr,
                                        nullptr,
                                        IWhereCondition_methods,
                                        kNoAttributes,
                                        kNoBases,
                                        kNoBaseNames,
                                        nullptr};
swig_lua_class ISortBy_class = {"ISortBy",
                                &TypeSlot<ISortBy>,
                                nullptr,
                                nullptr,
                                ISortBy_methods,
                                kNoAttributes,
                                kNoBases,
                                kNoBaseNames,
                                nullptr};

swig_lua_class Operator_class = MemberlessClass("Operator", &TypeSlot<Operator>);
swig_lua_class BooleanOperator_class = MemberlessClass("BooleanOperator", &TypeSlot<BooleanOperator>);
swig_lua_class SortDirection_class = MemberlessClass("SortDirection", &TypeSlot<SortDirection>);
swig_lua_class DatabaseOperationResult_class =
    MemberlessClass("DatabaseOperationResult", &TypeSlot<database::DatabaseOperationResult>);

}  // namespace Parvel::script
