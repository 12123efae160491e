/*
 * Holds a sequence's settings as text and turns them into the CREATE and DROP statements of the
 * server at hand. The setters fold special values into flags plus an empty string, and CreateSQL
 * leaves out a clause whose string is empty. The compare passes read the same fields to find
 * differences, so a value must be normalized here before it is compared or written.
 */
#include "schema/objects/GnrData.h"

#include "schema/model/CommentPayload.h"
#include "schema/model/Objs.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

TGnrData::TGnrData(TObjs* objs) : TDbObj(objs) {
    ObjType = TDbObject::dboGenerator;
}

void TGnrData::SetMaxValue(const std::string& value) {
    // This exact text is stored as no maximum: MaxValue becomes empty, so CreateSQL writes no
    // maxvalue clause. The comparison is by characters, not by number.
    if (value == "999999999999999999999999999") {
        MaxValue.clear();
        NoMaxValue = true;
    } else {
        MaxValue = value;
    }
}

void TGnrData::SetCacheSize(const std::string& value) {
    // A size of "0" means no cache. CacheSize must be emptied with it, because CreateSQL looks at
    // the size first and would otherwise write the default "20".
    if (value == "0") {
        CacheSize.clear();
        NoCache = true;
    } else {
        CacheSize = value;
    }
}

// Passing false only resets the flag; a size cleared earlier is not brought back.
void TGnrData::SetNoCache(bool value) {
    NoCache = value;
    if (value)
        CacheSize.clear();
}

// StartWith and IncrementBy are inserted unchecked and must be filled beforehand. With both "1"
// and the default cache the result is "(START WITH 1, INCREMENT BY 1, CACHE 20)".
std::string TGnrData::IdentityOptions() const {
    if (GetDatabaseType() != TDatabaseType::dbDB2)
        return {};
    return "(START WITH " + StartWith + ", INCREMENT BY " + IncrementBy + ", CACHE " + CacheSize +
           ")";
}

std::string TGnrData::CreateSQL() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbOracle: {
            std::string text = "CREATE SEQUENCE " +
                               (GetSchemaName().empty() ? "" : QuoteName(GetSchemaName()) + ".") +
                               QuoteName(ObjName);
            // A minimum or an increment of "1" is Oracle's default for an ascending sequence and
            // is not spelled out.
            if (!MinValue.empty() && MinValue != "1")
                text += CRLF + std::string("minvalue ") + MinValue;
            if (!MaxValue.empty())
                text += CRLF + std::string("maxvalue ") + MaxValue;
            if (!IncrementBy.empty() && IncrementBy != "1")
                text += CRLF + std::string("increment by ") + IncrementBy;
            // A size wins over the NoCache flag, so at most one cache clause is written.
            if (!CacheSize.empty())
                text += CRLF + std::string("cache ") + CacheSize;
            else if (NoCache)
                text += CRLF + std::string("nocache");
            if (OrderFlag)
                text += CRLF + std::string("order");
            if (Cycle)
                text += CRLF + std::string("cycle");
            return text;
        }
        case TDatabaseType::dbPostgreSQL: {
            std::string text = std::string("CREATE ") + (Temporary ? "TEMPORARY " : "") +
                               "SEQUENCE " + QuotedFullName();
            // Unlike the Oracle branch, a value of "1" is written here too.
            if (!IncrementBy.empty())
                text += " INCREMENT BY " + IncrementBy;
            if (!MinValue.empty())
                text += " MINVALUE " + MinValue;
            if (!MaxValue.empty())
                text += " MAXVALUE " + MaxValue;
            if (!StartWith.empty())
                text += " START WITH " + StartWith;
            if (!CacheSize.empty())
                text += " CACHE " + CacheSize;
            if (Cycle)
                text += " CYCLE";
            if (!OwnedBy.empty())
                text += " OWNED BY " + OwnedBy;
            return text;
        }
        default:
            break;
    }
    std::string text = "CREATE GENERATOR " + QuoteName(ObjName);
    // Firebird 3 keeps a sequence's start value and step: a generator the
    // master declares with them is created with them, not with 0 and 1.
    if (Objs && Objs->IBServerOptions.SQLServerVersion >= TIBSQLServerVersionType::st_Firebird_30) {
        // Start 100 and step 10 append " START WITH 100 INCREMENT BY 10". Older servers, or a
        // generator without Objs, get the name alone.
        if (!StartWith.empty())
            text += " START WITH " + StartWith;
        if (!IncrementBy.empty() && IncrementBy != "1")
            text += " INCREMENT BY " + IncrementBy;
    }
    return text;
}

std::string TGnrData::DropStatement() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbPostgreSQL:
        case TDatabaseType::dbOracle:
            return "DROP SEQUENCE " + QuotedFullName();
        case TDatabaseType::dbInterBase:
            break;
        default:
            return {};
    }
    // Servers before this version have the generator removed by deleting its row from the system
    // table. The name is a string value there, hence SingleQuoted instead of QuoteName. Without
    // Objs the version is unknown and DROP GENERATOR is used.
    if (Objs && Objs->IBServerOptions.SQLServerVersion < TIBSQLServerVersionType::st_FireBird_1x)
        return "/* Drop generator: " + CommentPayload(QuoteName(ObjName)) + " */" + CRLF +
               "DELETE FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = " + SingleQuoted(ObjName);
    return "DROP GENERATOR " + QuoteName(ObjName);
}

}  // namespace dbc
