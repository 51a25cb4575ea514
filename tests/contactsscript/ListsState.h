#pragma once
// The contacts and call-log modules as a page's script state has them: a running application, an empty contacts
// store and call log, the time zone fixed (CallLogFixture), and the core module's headless list movie
// (shellscript::ListsMovieOn) whose state has both service modules loaded through `require`.

#include "call_log/CallLogFixture.h"
#include "shellscript/ListsMovie.h"

#include <lua.hpp>

namespace contactsscript {

namespace calllog = platform::call_log_simulation;
namespace store = platform::contact_store_simulation;
using call_log_test::Call;
using platform::CallDirection;

// The store ids the tests write, as the store knows them.
constexpr platform::pim::CEPROPID kFileAs = 0x0080001F;
constexpr platform::pim::CEPROPID kMobile = 0x0096001F;

class ListsState : public shellscript::ListsMovieOn<call_log_test::CallLogFixture> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();
    // Runs the change messages the contacts store posted to the database's window.
    static void Pump();
};

}  // namespace contactsscript
