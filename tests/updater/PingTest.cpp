#include <gtest/gtest.h>

#include "tests/platform/net/TestHttpServer.h"
#include "tests/updater/support/MainWindowFixture.h"

namespace {

class PingTest : public testsupport::MainWindowFixture {
  protected:
    PingTest() { CreateWindow(); }
};

TEST_F(PingTest, LoopbackAnswersWithoutARequestOtherHostsAreAsked) {
    struct Case {
        std::string host;
        bool answers;
        QStringList lines;
        std::string recordedSource;  // what the ICMP client saw last
    };
    const Case cases[] = {
        // 127.0.0.1 is taken as answering: the client sends nothing.
        {"127.0.0.1",
         true,
         {"09:05:07 - Tentando Ping em: 127.0.0.1", "Sucesso ao pingar em 127.0.0.1\r", ""},
         ""},
        {"127.0.0.2",
         true,
         {"09:05:07 - Tentando Ping em: 127.0.0.2", "127.0.0.2\r", ""},
         "127.0.0.2"},
        // An empty host cannot be pinged: the failure line, no time of day.
        {"", false, {"09:05:07 - Tentando Ping em: ", "Falha ao pingar: \r", ""}, ""},
    };
    for (const Case& c : cases) {
        const int before = static_cast<int>(Appended().size());
        EXPECT_EQ(w->oPING(c.host), c.answers) << c.host;
        EXPECT_EQ(Appended().mid(before), c.lines) << c.host;
        EXPECT_EQ(w->IdIcmpClient1.Reply().fromAddress, c.recordedSource) << c.host;
    }
}

TEST_F(PingTest, ServerIsRunningOnlyWhereAConnectionOpens) {
    const int closed = testsupport::ClosedPort();
    EXPECT_TRUE(w->serverisrunning("localhost", 3050));  // the test Firebird server
    EXPECT_TRUE(w->serverisrunning("127.0.0.1", 3050));
    EXPECT_FALSE(w->serverisrunning("localhost", closed));
    EXPECT_FALSE(w->serverisrunning("", 3050));
    EXPECT_TRUE(Appended().isEmpty());
}

}  // namespace
