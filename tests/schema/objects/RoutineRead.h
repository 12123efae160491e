/*
 * Fills a TObjs from the system tables of a Firebird database, so that the result can be compared
 * with structures built by hand. ReadStructure runs one query per kind of object and hands each
 * row to small helpers that turn catalogue columns into types, defaults and texts. Its order
 * matters: owners are added before their columns and parameters, and dependencies come last
 * because they are resolved by looking up objects already read. Helpers take the index of their
 * first field, so each select list must keep the order they expect.
 */
#pragma once

// Reads back, from a database of the test server, what the routine and view
// tests create: integer domains, tables of integer and domain columns,
// procedures, PSQL functions, views, triggers and the dependencies between
// them, in the form the live extractor will give (trimmed texts, CR LF).
#include <map>
#include <string>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/DmnData.h"
#include "tests/schema/objects/RoutineBuild.h"
#include "tests/support/ScratchDatabase.h"

namespace routinetests {

// Turns each CR LF pair, single CR and single LF into one CR LF, then trims the ends: "a\nb\r\nc"
// becomes "a\r\nb\r\nc". Without this, texts that differ only in line ends would count as changed.
inline std::string CrLfText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // Skips the LF of a pair, which would otherwise add a second line break.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return dbc::TrimText(out);
}

// NULL and blank both give an empty string, so callers need a single test for "not set".
inline std::string Text(const fb::Statement& q, unsigned i) {
    return q.Fields(i).IsNull() ? std::string() : dbc::TrimText(q.Fields(i).AsString());
}

// The type of a column from its RDB$FIELDS row: code, sub type, length,
// precision, scale in fields `at` to `at + 4` of the row.
inline void ReadType(const fb::Statement& q, unsigned at, dbc::TFldData& column) {
    const int code = q.Fields(at).AsInteger();
    column.DataType = dbc::TypeFromIBFieldType(code, 3);
    column.CharLength = q.Fields(at + 2).AsInteger();
    const int subType = q.Fields(at + 1).AsInteger();
    // Firebird stores NUMERIC and DECIMAL as scaled integers and tells them apart by sub type 1 or
    // 2, so the type found from the code alone is replaced here. The catalogue's scale is
    // negative: -2 becomes 2.
    if ((code == 7 || code == 8 || code == 16) && (subType == 1 || subType == 2)) {
        column.DataType = subType == 1 ? dbc::dtNumeric : dbc::dtDecimal;
        column.Precision = q.Fields(at + 3).AsInteger();
        column.Scale = -q.Fields(at + 4).AsInteger();
    }
}

// A parameter or argument: its domain or type, TYPE OF, default, NOT NULL.
// Fields: source, mechanism, null flag, default source, relation, field,
// then the five type fields of ReadType.
inline void ReadParam(const fb::Statement& q, unsigned at, dbc::TFldData& param) {
    // A field source that starts with RDB$ is a domain the server made for a type written in
    // place, so the type itself is read. Any other name is a domain the declaration named, and
    // mechanism 1 marks it as TYPE OF.
    const std::string source = Text(q, at);
    if (source.rfind("RDB$", 0) == 0) {
        ReadType(q, at + 6, param);
    } else {
        param.DataType = dbc::dtDomain;
        param.DomainName = source;
        param.TypeOf = q.Fields(at + 1).AsInteger() == 1;
    }
    // A relation name means TYPE OF COLUMN. This comes after the branch above because the field
    // source is filled in this case as well, and the data type set from it has to be replaced.
    if (!Text(q, at + 4).empty()) {
        param.DataType = dbc::dtDomain;
        param.TypeOf = true;
        param.TypeOfTable = Text(q, at + 4);
        param.TypeOfColumn = Text(q, at + 5);
    }
    param.Nullable = q.Fields(at + 2).AsInteger() == 0;
    // The stored default includes its introducer, "=" or "DEFAULT". Both are cut off, so "= 0" and
    // "DEFAULT 0" both give "0", the form the builders use.
    std::string value = Text(q, at + 3);
    if (value.rfind("=", 0) == 0)
        value = dbc::TrimText(value.substr(1));
    else if (value.rfind("DEFAULT", 0) == 0)
        value = dbc::TrimText(value.substr(7));
    param.DefaultValue = value;
}

// The order is the one ReadType reads, and the queries must call RDB$FIELDS by the alias F. Nulls
// are turned into 0 here, so ReadType needs no null tests.
constexpr const char* TypeFields =
    "F.RDB$FIELD_TYPE, coalesce(F.RDB$FIELD_SUB_TYPE, 0), coalesce(F.RDB$CHARACTER_LENGTH, 0), "
    "coalesce(F.RDB$FIELD_PRECISION, 0), coalesce(F.RDB$FIELD_SCALE, 0)";

// Adds to objs and doesn't clear it. Every query has a block of its own, so its statement is gone
// before the next one starts, while the attachment lasts for the whole read.
inline void ReadStructure(const testsupport::ScratchDatabase& database, dbc::TObjs& objs) {
    using namespace dbc;
    fb::Attachment db;
    database.Attach(db);
    {
        // Domains the server generated for columns and parameters have names starting with RDB$
        // and are left out; otherwise each plain INTEGER column would bring a domain with it.
        fb::Statement q(db);
        q.Prepare(std::string("select F.RDB$FIELD_NAME, coalesce(F.RDB$NULL_FLAG, 0), ") +
                  TypeFields +
                  " from RDB$FIELDS F where F.RDB$FIELD_NAME not starting 'RDB$' and "
                  "coalesce(F.RDB$SYSTEM_FLAG, 0) = 0");
        q.Open();
        while (q.Fetch()) {
            TDmnData* domain = AddTo<TDmnData>(objs, Text(q, 0));
            ReadType(q, 2, *domain->DomainType);
            domain->DomainType->Nullable = q.Fields(1).AsInteger() == 0;
        }
    }
    // The server records the dependencies of a computed column under the name of its generated
    // field, not under the column's name. This map leads from that name back to the column for the
    // last query.
    std::map<std::string, TFldData*> computed;  // by field source
    {
        fb::Statement q(db);
        q.Prepare(
            "select R.RDB$RELATION_NAME, R.RDB$VIEW_SOURCE from RDB$RELATIONS R where "
            "coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 order by 1");
        q.Open();
        while (q.Fetch()) {
            const std::string name = Text(q, 0);
            // Only views have a source text, so a null marks a table.
            if (q.Fields(1).IsNull()) {
                AddTo<TTblData>(objs, name);
            } else {
                View(objs, name, CrLfText(q.Fields(1).AsString()));
            }
        }
    }
    {
        fb::Statement q(db);
        q.Prepare(std::string("select RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, "
                              "RF.RDB$FIELD_SOURCE, coalesce(RF.RDB$NULL_FLAG, 0), ") +
                  TypeFields + ", F.RDB$COMPUTED_SOURCE" +
                  " from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = "
                  "RF.RDB$FIELD_SOURCE where coalesce(RF.RDB$SYSTEM_FLAG, 0) = 0 "
                  "order by RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION");
        q.Open();
        while (q.Fetch()) {
            const std::string owner = Text(q, 0);
            // A view needs only its column names, since their types follow from its select. For
            // tables the rest of the loop goes on to read type and source.
            if (auto* view = dynamic_cast<TViwData*>(objs.FindView(owner))) {
                view->AddColumn(Text(q, 1));
                continue;
            }
            auto* table = dynamic_cast<TTblData*>(objs.FindTable(owner));
            if (!table)
                continue;
            TFldData* field = table->AddField(Text(q, 1));
            const std::string source = Text(q, 2);
            // Field 9 is the computed source: four leading fields and the five of TypeFields come
            // before it. The type is set to integer without reading it, which fits the computed
            // columns these tests create.
            if (!q.Fields(9).IsNull()) {
                field->DataType = dtInteger;
                field->Source = CrLfText(q.Fields(9).AsString());
                computed[source] = field;
            } else if (source.rfind("RDB$", 0) == 0) {
                ReadType(q, 4, *field);
            } else {
                field->DataType = dtDomain;
                field->DomainName = source;
            }
            field->Nullable = q.Fields(3).AsInteger() == 0;
        }
    }
    {
        fb::Statement q(db);
        // Procedures inside packages are left out here and in the parameter query below, so a
        // packaged one can't be mixed up with a standalone one of the same name.
        q.Prepare(
            "select RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE from RDB$PROCEDURES where "
            "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null");
        q.Open();
        while (q.Fetch())
            Routine(objs, Text(q, 0), CrLfText(q.Fields(1).AsString()));
    }
    {
        fb::Statement q(db);
        // Sorting by parameter type and number adds inputs and outputs in the order of their
        // declaration, which the comparison depends on.
        q.Prepare(std::string("select P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_NAME, "
                              "P.RDB$PARAMETER_TYPE, P.RDB$FIELD_SOURCE, "
                              "coalesce(P.RDB$PARAMETER_MECHANISM, 0), coalesce(P.RDB$NULL_FLAG, "
                              "0), P.RDB$DEFAULT_SOURCE, P.RDB$RELATION_NAME, P.RDB$FIELD_NAME, ") +
                  TypeFields +
                  " from RDB$PROCEDURE_PARAMETERS P join RDB$FIELDS F on F.RDB$FIELD_NAME = "
                  "P.RDB$FIELD_SOURCE where P.RDB$PACKAGE_NAME is null "
                  "order by P.RDB$PROCEDURE_NAME, P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER");
        q.Open();
        while (q.Fetch()) {
            auto* routine = dynamic_cast<TPrcData*>(objs.FindProcedure(Text(q, 0)));
            if (!routine)
                continue;
            // Parameter type 0 is an input; anything else is taken as an output.
            TFldData* param = q.Fields(2).AsInteger() == 0 ? routine->AddInputParam(Text(q, 1))
                                                           : routine->AddOutputParam(Text(q, 1));
            // ReadParam starts at field 3, the field source, and therefore finds the type at 3 + 6
            // = 9, where TypeFields begins.
            ReadParam(q, 3, *param);
        }
    }
    {
        fb::Statement q(db);
        // A module name belongs to a function in an external library; only those written in PSQL
        // are read.
        q.Prepare(
            "select RDB$FUNCTION_NAME, RDB$FUNCTION_SOURCE from RDB$FUNCTIONS where "
            "coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null and RDB$MODULE_NAME "
            "is null");
        q.Open();
        while (q.Fetch())
            Routine(objs, Text(q, 0), CrLfText(q.Fields(1).AsString()), true);
    }
    {
        fb::Statement q(db);
        // Subtracting the return argument's position makes the result 0 whatever its place. For
        // DOUBLED(A), with the result at position 0, the result gives 0 and A gives 1.
        q.Prepare(std::string("select A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_NAME, "
                              "A.RDB$ARGUMENT_POSITION - FN.RDB$RETURN_ARGUMENT, "
                              "A.RDB$FIELD_SOURCE, coalesce(A.RDB$ARGUMENT_MECHANISM, 0), "
                              "coalesce(A.RDB$NULL_FLAG, 0), A.RDB$DEFAULT_SOURCE, "
                              "A.RDB$RELATION_NAME, A.RDB$FIELD_NAME, ") +
                  TypeFields +
                  " from RDB$FUNCTION_ARGUMENTS A join RDB$FUNCTIONS FN on FN.RDB$FUNCTION_NAME "
                  "= A.RDB$FUNCTION_NAME join RDB$FIELDS F on F.RDB$FIELD_NAME = "
                  "A.RDB$FIELD_SOURCE where A.RDB$PACKAGE_NAME is null and FN.RDB$PACKAGE_NAME "
                  "is null order by A.RDB$FUNCTION_NAME, A.RDB$ARGUMENT_POSITION");
        q.Open();
        while (q.Fetch()) {
            // Functions are found with FindProcedure because Routine adds both kinds as TPrcData.
            // Arguments of functions not read above are skipped.
            auto* routine = dynamic_cast<TPrcData*>(objs.FindProcedure(Text(q, 0)));
            if (!routine)
                continue;
            TFldData* param = q.Fields(2).AsInteger() == 0 ? routine->AddOutputParam("")
                                                           : routine->AddInputParam(Text(q, 1));
            ReadParam(q, 3, *param);
        }
    }
    {
        fb::Statement q(db);
        q.Prepare(
            "select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_SOURCE, RDB$TRIGGER_TYPE, "
            "RDB$TRIGGER_SEQUENCE, coalesce(RDB$TRIGGER_INACTIVE, 0) from RDB$TRIGGERS where "
            "coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        q.Open();
        while (q.Fetch()) {
            TTrgData* trigger = Trigger(objs, Text(q, 0), Text(q, 1), q.Fields(3).AsInt64(),
                                        CrLfText(q.Fields(2).AsString()));
            // ReadSource is set as well, so the trigger counts as having the text the server
            // holds.
            trigger->ReadSource = trigger->Source;
            trigger->Position = q.Fields(4).AsInteger();
            // The catalogue stores the opposite flag: 0, or null through coalesce, means active.
            trigger->Active = q.Fields(5).AsInteger() == 0;
        }
    }
    {
        fb::Statement q(db);
        // The server keeps a row for each column used, so distinct is needed to get one link per
        // pair of objects.
        q.Prepare(
            "select distinct RDB$DEPENDENT_NAME, RDB$DEPENDENT_TYPE, RDB$DEPENDED_ON_NAME, "
            "RDB$DEPENDED_ON_TYPE from RDB$DEPENDENCIES");
        q.Open();
        while (q.Fetch()) {
            // Finds the object for a name and the catalogue's type code. Codes 0 and 1 are
            // relations and views, so a view is tried first and then a table; 5 and 15, procedures
            // and functions, share one lookup. For other codes the result is null.
            auto find = [&objs, &computed](const std::string& name, int type) -> TDbObj* {
                switch (type) {
                    case 3: {
                        const auto it = computed.find(name);
                        return it == computed.end() ? nullptr : it->second;
                    }
                    case 0:
                    case 1:
                        if (TDbObj* view = objs.FindView(name))
                            return view;
                        return objs.FindTable(name);
                    case 2:
                        return objs.FindTrigger(name);
                    case 5:
                    case 15:
                        return objs.FindProcedure(name);
                    default:
                        return nullptr;
                }
            };
            TDbObj* user = find(Text(q, 0), q.Fields(1).AsInteger());
            TDbObj* used = find(Text(q, 2), q.Fields(3).AsInteger());
            // Links are made only when both ends were read, which drops references to system
            // objects. An object that refers to itself, such as a recursive procedure, gets no
            // link, since it can't be ordered before itself.
            if (user && used && user != used)
                objs.LinkDependency(user, used, {}, 0, 0);
        }
    }
}

}  // namespace routinetests
