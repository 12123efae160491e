/*
 * Puts two PostgreSQL domain objects into a TObjs, writes the whole script and searches its lines
 * for the owner statements. An object that reports itself as a base type must get ALTER TYPE, any
 * other domain ALTER DOMAIN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "schema/model/Objs.h"

namespace dbc {
namespace {

// A PostgreSQL domain as far as the whole script's owner line looks at it.
class PgDomain : public TDbObj {
  public:
    // The schema "public" and the owner "pos" return in the expected lines, so they must change
    // together.
    PgDomain(TObjs* objs, std::string name, bool baseType) : TDbObj(objs), baseType_(baseType) {
        ObjType = TDbObject::dboDomain;
        ObjName = std::move(name);
        SetSchemaNameAsIs("public");
        SetOwnerName("pos");
    }
    std::string ClassName() const override { return "TDmnData"; }
    TKindList KindList() const override { return TKindList::Domains; }
    std::string CreateSQL() const override {
        return (baseType_ ? "CREATE TYPE " : "CREATE DOMAIN ") + QuotedFullName();
    }
    bool IsPGBaseType() const override { return baseType_; }

  private:
    bool baseType_;
};

TEST(PgOwnerWordTest, ABaseTypeChangesItsOwnerWithAlterType) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbPostgreSQL);
    // Positive has a capital letter, so its line also shows the quoting; money2 stays bare.
    for (auto [name, base] : {std::pair{"money2", true}, std::pair{"Positive", false}}) {
        std::unique_ptr<TDbObj> obj = std::make_unique<PgDomain>(&objs, name, base);
        ASSERT_TRUE(objs.AddObject(obj, true));
    }
    std::vector<std::string> lines;
    objs.WriteScript(lines);
    auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("ALTER TYPE public.money2 OWNER TO pos;"));
    EXPECT_TRUE(has("ALTER DOMAIN public.\"Positive\" OWNER TO pos;"));
    // Catches a script that writes both forms for the base type.
    EXPECT_FALSE(has("ALTER DOMAIN public.money2 OWNER TO pos;"));
}

}  // namespace
}  // namespace dbc
