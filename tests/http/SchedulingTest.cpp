// Requests to one host and port run one at a time; other ports run at once; cancels in every state.

#include "HttpTestSupport.h"

namespace httptest {
namespace {

using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

class SchedulingTest : public HttpTest {};

TEST_F(SchedulingTest, AGetReportsItsProgressAndWritesTheBody) {
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {"Content-Type: text/plain"}, "hello"));
    const RequestID id = Submit(Get(server.Url("/a?b=1")));
    EXPECT_EQ(id, 1u);
    ASSERT_TRUE(RunToEnd(id));

    const std::vector<Status::Value> expected{Status::WaitingForConnection, Status::Connecting, Status::Connected,
                                              Status::Sending, Status::Receiving, Status::Completed};
    EXPECT_EQ(reports_[id].statuses, expected);
    EXPECT_EQ(BodyOf(id), "hello");
    ASSERT_EQ(reports_[id].headers.size(), 1u);
    EXPECT_EQ(reports_[id].headers[0].StatusCode, 200);
    EXPECT_EQ(reports_[id].headers[0].ContentType.Value, Bstrlib::BString(u"text/plain"));
    EXPECT_EQ(server.Requests().at(0).target, "/a?b=1");
    EXPECT_EQ(lines_.Count("pushing connection immediately"), 1);
}

}  // namespace
}  // namespace httptest
