/*
 * Writes the CREATE and DROP texts of a domain for the server in use, and handles the objects
 * around it. PostgreSQL is decided first, since there a base type and a domain need different
 * statements; Oracle, MSSQL and ASE go to their own text builders, and the rest share the plain
 * CREATE DOMAIN. DropDependents and CreateDependencies walk the links UseIn and UseOf, and clear a
 * link's Active flag once its object has been dropped or created, so that a later walk passes over
 * it.
 */
#include "schema/objects/DmnData.h"

#include "schema/model/DependObj.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"

namespace dbc {

namespace {

// Type names are ASCII.
std::string AsciiLower(std::string text) {
    // Changes A to Z only, whatever the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string TPGTypeOptions::OptionsText() const {
    // Composite attributes exclude all the other options: with at least one present, the function
    // returns here and the lengths, storage and the rest are not written.
    if (!CompositeAttributes.empty()) {
        std::string text = std::string(" AS (") + CRLF;
        for (std::size_t i = 0; i < CompositeAttributes.size(); ++i)
            text +=
                (i ? std::string(",") + CRLF : std::string()) + CompositeAttributes[i]->CreateSQL();
        return text + ")";
    }
    std::string text = std::string("(") + CRLF;
    // Each option ends with a comma and line break, so no option needs to know whether another
    // follows; the last separator is cut off at the end.
    auto add = [&text](const std::string& option) { text += option + "," + CRLF; };
    auto addSet = [&add](const char* clause, const std::string& value) {
        if (!value.empty())
            add(clause + value);
    };
    addSet("INPUT = ", Input);
    addSet("OUTPUT = ", Output);
    addSet("RECEIVE = ", Receive);
    addSet("SEND = ", Send);
    addSet("ANALYZE = ", Analyze);
    // Zero is a set length and is written; only the negative default means unset.
    if (InternalLength >= 0)
        add("INTERNALLENGTH = " + std::to_string(InternalLength));
    if (ExternalLength >= 0)
        add("EXTERNALLENGTH = " + std::to_string(ExternalLength));
    if (PassedByValue)
        add("PASSEDBYVALUE");
    // The code becomes a lower-case type name: the initial 90 gives "int4". A code beyond the name
    // table gives an empty name, which addSet leaves out.
    if (Alignment != 0)
        addSet("ALIGNMENT = ", AsciiLower(DataTypeName(Alignment)));
    addSet("STORAGE = ", Storage);
    addSet("DEFAULT = ", DefaultValue);
    if (Element)
        add("ELEMENT = " + Element->CreateSQL());
    if (!Delimiter.empty())
        add("DELIMITER = " + QuotedLiteral(Delimiter, TDatabaseType::dbPostgreSQL));
    const std::string comma = std::string(",") + CRLF;
    // With InternalLength 8 and the other fields at their defaults, the text ends in "STORAGE =
    // plain," and a line break; both are removed before ")". With no option set there is no
    // separator to cut.
    if (text.ends_with(comma))
        text.resize(text.size() - comma.size());
    return text + ")";
}

TDmnData::TDmnData(TObjs* objs)
    : TDbObj(objs),
      DomainType(std::make_unique<TFldData>(objs)),
      PGTypeOptions(std::make_unique<TPGTypeOptions>(this)) {
    ObjType = TDbObject::dboDomain;
    // The column points back to this domain without owning it; the domain owns the column.
    DomainType->Owner = this;
}

TDmnData::~TDmnData() = default;

std::string TDmnData::CreateSQL() const {
    if (GetDatabaseType() == TDatabaseType::dbPostgreSQL) {
        if (IsPGBaseType())
            return "CREATE TYPE " + QuotedFullName() + PGTypeOptions->OptionsText();
        return "CREATE DOMAIN " + QuotedFullName() + " " + DomainType->CreateSQL();
    }
    switch (GetDatabaseType()) {
        case TDatabaseType::dbOracle:
            return OracleTypeSQL();
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            return MSSQLTypeSQL();
        default:
            break;
    }
    // The type has no name, so its CREATE text is its definition. Only
    // InterBase/Firebird write AS before it.
    const char* as = GetDatabaseType() == TDatabaseType::dbInterBase ? " AS " : " ";
    return "CREATE DOMAIN " + QuoteName(ObjName) + as + DomainType->CreateSQL();
}

std::string TDmnData::DropStatement() const {
    if (GetDatabaseType() == TDatabaseType::dbPostgreSQL)
        return (IsPGBaseType() ? "DROP TYPE " : "DROP DOMAIN ") + QuotedFullName();
    // An empty text means the server has no special form, and the base class's DROP is used.
    if (std::string text = OtherServerDropStatement(); !text.empty())
        return text;
    return TDbObj::DropStatement();
}

void TDmnData::DropDependents() {
    TDbObj::DropDependents();
    TObjs* target = Objs ? Objs->TargetObjs() : nullptr;
    // The size is read again in each round, so links added during the nested drops are visited
    // too.
    for (std::size_t i = 0; i < UseIn.size(); ++i) {
        TDependObj& link = *UseIn[i];
        TDbObj* user = link.DependObj;
        if (!link.Active || !user)
            continue;
        switch (user->ObjType) {
            case TDbObject::dboDomain:
            case TDbObject::dboView:
                user->DropFromTarget();
                // Only domains and views are dropped whole, so only their links are closed here;
                // those of tables and fields stay active.
                link.Active = false;
                break;
            case TDbObject::dboTable:
                // The table itself stays. Only what depends on the column that uses the domain is
                // dropped, and only if that column is found in the target.
                if (!link.FieldName.empty() && target)
                    if (TDbObj* field = target->FindTableField(user->ObjName, link.FieldName))
                        field->DropDependents();
                break;
            case TDbObject::dboField:
                user->DropDependents();
                break;
            default:
                break;
        }
    }
}

void TDmnData::CreateDependencies() {
    TDbObj::CreateDependencies();
    for (std::size_t i = 0; i < UseOf.size(); ++i) {
        TDependObj& link = *UseOf[i];
        if (link.Active && link.DependObj && link.DependObj->ObjType == TDbObject::dboDomain) {
            // A domain this one builds on has to exist before the CREATE that names it. Unlike for
            // functions below, Exists is not asked first.
            link.DependObj->CreateInTarget();
            link.Active = false;
        } else if (link.Active && link.DependObj &&
                   link.DependObj->ObjType == TDbObject::dboFunction && !link.DependObj->Exists()) {
            // The check calls an external function not yet declared.
            TDbObj* function = link.DependObj;
            function->CreateInTarget();
            // The description is added only when descriptions are being compared and the function
            // has one.
            if (GetCompareSet().Contains(TCmpObjType::coDescription) &&
                !function->GetDescription().empty())
                AddDescriptionOf(function);
            link.Active = false;
        }
    }
}

}  // namespace dbc
