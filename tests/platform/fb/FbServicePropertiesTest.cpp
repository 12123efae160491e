#include "platform/fb/FbServiceProperties.h"

#include <gtest/gtest.h>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbError.h"
#include "tests/support/ScratchDatabase.h"

namespace {

class FbServicePropertiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.Path() + "/maintenance.fdb";
        fb::Attachment db;
        testsupport::CreateAsAdmin(db, Address());
        db.Disconnect();
        service_.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    }

    std::string Address() const { return "127.0.0.1:" + path_; }
    // Connects a new SYSDBA attachment; the server's text when refused.
    std::string Connect(fb::Attachment& db) const {
        testsupport::LoginAsAdmin(db, Address());
        try {
            db.Connect();
        } catch (const fb::Error& e) {
            return e.what();
        }
        return {};
    }

    testsupport::ScratchDatabaseFolder folder_;
    std::string path_;
    fb::Service service_;
};

// Single-user maintenance lets in one SYSDBA attachment and no second one;
// back online, everybody again. Online needs the single attachment gone.
TEST_F(FbServicePropertiesTest, SingleUserMaintenanceLetsInOneAttachment) {
    fb::ShutdownDatabase(service_, path_, fb::ShutdownMode::Single);
    {
        fb::Attachment first;
        fb::Attachment second;
        EXPECT_EQ(Connect(first), "");
        EXPECT_NE(Connect(second).find("shutdown"), std::string::npos);
        EXPECT_THROW(fb::BringDatabaseOnline(service_, path_), fb::Error);
    }
    // The service's own attachment was refused: the service manager ends
    // the attachment, so a new one brings the database online.
    fb::Service fresh;
    fresh.Attach("127.0.0.1", "SYSDBA", testsupport::AdminPassword());
    fb::BringDatabaseOnline(fresh, path_);
    fb::Attachment first;
    fb::Attachment second;
    EXPECT_EQ(Connect(first), "");
    EXPECT_EQ(Connect(second), "");
}

// Nobody is forced out: with an attachment open the shutdown fails, and the
// attachment goes on working.
TEST_F(FbServicePropertiesTest, AShutdownWithSomebodyAttachedFails) {
    fb::Attachment other;
    ASSERT_EQ(Connect(other), "");
    for (fb::ShutdownMode mode : {fb::ShutdownMode::Single, fb::ShutdownMode::Full})
        EXPECT_THROW(fb::ShutdownDatabase(service_, path_, mode), fb::Error);
    EXPECT_NO_THROW(other.ExecuteImmediate("CREATE TABLE T (ID INTEGER)"));
    EXPECT_THROW(fb::BringDatabaseOnline(service_, path_), fb::Error);  // online already
}

// In full maintenance nobody gets in over the network.
TEST_F(FbServicePropertiesTest, FullMaintenanceLetsNobodyIn) {
    fb::ShutdownDatabase(service_, path_, fb::ShutdownMode::Full);
    fb::Attachment db;
    EXPECT_NE(Connect(db).find("shutdown"), std::string::npos);
    fb::BringDatabaseOnline(service_, path_);
    EXPECT_EQ(Connect(db), "");
}

}  // namespace
