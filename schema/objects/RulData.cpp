#include "schema/objects/RulData.h"

#include "schema/model/Objs.h"
#include "schema/objects/OtherKindPasses.h"

namespace dbc {

namespace {

const char* RuleEventWord(std::uint8_t event) {
    switch (event) {
        case 1:
            return "INSERT ";
        case 2:
            return "UPDATE ";
        case 3:
            return "DELETE ";
        case 5:
            return "SELECT ";
        default:
            return "";
    }
}

}  // namespace

TRulData::TRulData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboRule;
}

// The PostgreSQL table names go through the quoting like every other name,
// so that a table whose name needs quotes is the table the rule is on.
std::string TRulData::CreateSQL() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMSSQL:
            return RuleText.empty()
                       ? std::string()
                       : "CREATE RULE " + BracketName(*this, ObjName) + " AS " + RuleText;
        case TDatabaseType::dbPostgreSQL: {
            std::string text = "CREATE RULE " + QuoteName(ObjName) + " AS ON " +
                               RuleEventWord(RuleEvent) + "TO " +
                               QuotedQualifiedName(*this, RuleTableSchema, RuleTable) + " DO";
            if (!DoKind.empty())
                text += " " + DoKind;
            if (DoNothing)
                text += " NOTHING";
            if (!RuleText.empty())
                text += std::string(CRLF) + " " + RuleText;
            return text;
        }
        default:
            return "CREATE RULE " + QuotedFullName() + " AS " + RuleText;
    }
}

std::string TRulData::DropStatement() const {
    if (GetDatabaseType() != TDatabaseType::dbPostgreSQL)
        return TDbObj::DropStatement();
    return "DROP RULE IF EXISTS " + QuoteName(ObjName) + " ON " +
           QuotedQualifiedName(*this, GetSchemaName(), RuleTable);
}

namespace {

// Every pass looks the other side up by key, as the comparer matched them:
// by the bare name a rule of a schema (every PostgreSQL rule) would never be
// found and its change never written.
void CreateRules(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Create Rule...");
    TObjs* target = comparer.TargetObjs();
    for (TDbObj* rule : comparer.MasterObjs()->Rules().Items()) {
        // The pass runs twice for MSSQL; what the first run created exists.
        if (target->Rules().Find(rule->KeyName()) || rule->Exists())
            continue;
        comment.Before(*rule);
        rule->CreateInTarget();
    }
    comment.End();
}

void AlterRules(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Alter Rule...");
    TObjs* target = comparer.TargetObjs();
    for (TDbObj* rule : comparer.MasterObjs()->Rules().Items()) {
        TDbObj* old = target->Rules().Find(rule->KeyName());
        if (!old || old->CreateSQL() == rule->CreateSQL())
            continue;
        comment.Before(*rule);
        old->DropFromTarget();
        rule->CreateInTarget();
    }
    comment.End();
}

void DropRules(TCompareContext& comparer) {
    TKindPassComment comment(comparer, "Drop Rule...");
    TObjs* master = comparer.MasterObjs();
    for (TDbObj* rule : comparer.TargetObjs()->Rules().Items()) {
        if (master->Rules().Find(rule->KeyName()) || !rule->Exists())
            continue;
        comment.Before(*rule);
        rule->DropFromTarget();
    }
    comment.End();
}

}  // namespace

void RegisterRulePasses(TPassRegistry& registry) {
    registry.Add("CreateRules", [](TCompareContext& c, int) { CreateRules(c); });
    registry.Add("AlterRules", [](TCompareContext& c, int) { AlterRules(c); });
    registry.Add("DropRules", [](TCompareContext& c, int) { DropRules(c); });
}

}  // namespace dbc
