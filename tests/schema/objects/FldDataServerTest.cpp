// The type text written for each Firebird type, given to the test server as
// a column, and the column read back by the live extractor.
#include <gtest/gtest.h>

#include "platform/fb/FbAttachment.h"
#include "schema/model/DBStructure.h"
#include "schema/objects/TblData.h"
#include "tests/schema/objects/FirebirdColumnTypes.h"
#include "tests/schema/objects/IBObjs.h"
#include "tests/support/LiveRead.h"
#include "tests/support/ScratchDatabase.h"

using namespace dbc;

namespace {

// All types go into one table, and each column is matched with its type by index: C0 is the first,
// C1 the second.
TEST(FldDataServer, EveryFirebirdTypeTextIsAColumnOfThatTypeOnTheServer) {
    const std::vector<kindtests::FirebirdColumnType>& types = kindtests::FirebirdColumnTypes();
    const std::unique_ptr<TObjs> objs = kindtests::MakeIBObjs();
    // Kept until the end, since the read columns are compared with these fields.
    std::vector<std::unique_ptr<TFldData>> written;
    std::string columns;
    for (std::size_t i = 0; i < types.size(); ++i) {
        written.push_back(std::make_unique<TFldData>(objs.get()));
        types[i].set(*written.back());
        columns += (i ? ", C" : "C") + std::to_string(i) + " " + written.back()->TypeText();
    }
    testsupport::ScratchDatabase database;
    {
        // The attachment ends with this block, before the extractor reads the database.
        fb::Attachment db;
        database.Attach(db);
        // One refused type fails the whole table, so the full column list is printed.
        ASSERT_NO_THROW(db.ExecuteImmediate("CREATE TABLE T (" + columns + ")")) << columns;
    }

    TDBStructure read;
    // An empty result means the read succeeded.
    ASSERT_EQ(testsupport::ReadLive(database.Name(), read), "");
    const auto* table = dynamic_cast<TTblData*>(read.Objs()->FindTable("T"));
    ASSERT_NE(table, nullptr);
    for (std::size_t i = 0; i < types.size(); ++i) {
        SCOPED_TRACE(std::string(types[i].label) + ": " + written[i]->TypeText());
        const TFldData* column = table->FindField("C" + std::to_string(i));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->DataType, types[i].storedAs);
        EXPECT_EQ(column->CharSetName, types[i].charSet);
        // The texts can match only if the server keeps the type: REAL comes back as FLOAT and
        // NCHAR as CHAR, so those two are skipped.
        if (types[i].storedAs == written[i]->DataType) {
            EXPECT_EQ(column->TypeText(), written[i]->TypeText());
        }
    }
}

}  // namespace
