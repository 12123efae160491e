/*
 * Defines the enumerations the schema code shares, with their sizes and two small helpers. A
 * TEnumCount specialisation beside an enumeration states how many values it has, and the
 * assertions after it compare that number with the last enumerator and, for the larger ones, pin
 * chosen ordinals. A change that shifts a pinned value therefore stops the build instead of
 * quietly altering comparisons of ordinals.
 */
#pragma once

#include <cstdint>

#include "schema/model/EnumSet.h"

// The vocabulary the whole schema library shares. Rules compare the ordinals
// of these enumerations, so their order is behaviour: never reorder them.
namespace dbc {

// Server type of a structure, connection or executor.
enum class TDatabaseType : std::uint8_t {
    dbAbstract,
    dbInterBase,
    dbSybaseASA,
    dbMySQL,
    dbOracle,
    dbMSSQL,
    dbPostgreSQL,
    dbDB2,
    dbSybaseASE,
    dbPervasiveSQL,
    dbMSAccess,
    dbParadox,
    dbDBASE,
    dbCustomOLEDB,
};
template <>
struct TEnumCount<TDatabaseType> {
    // The last ordinal plus one: dbCustomOLEDB is 13, so 14. When a value is appended, change this
    // number and also the enumerator named in the assertion below, which otherwise still compares
    // against the former last one.
    static constexpr std::size_t Value = 14;
};
static_assert(static_cast<std::size_t>(TDatabaseType::dbCustomOLEDB) + 1 ==
              TEnumCount<TDatabaseType>::Value);
// The count alone cannot detect a swap. If dbSybaseASA and dbMySQL changed places there would
// still be 14 values, but dbSybaseASA would become 3 and fail here.
static_assert(static_cast<int>(TDatabaseType::dbSybaseASA) == 2);
static_assert(static_cast<int>(TDatabaseType::dbMSSQL) == 5);
static_assert(static_cast<int>(TDatabaseType::dbSybaseASE) == 8);
static_assert(static_cast<int>(TDatabaseType::dbCustomOLEDB) == 13);

// Network protocol of a connection.
enum class TDBCProtocol : std::uint8_t { ptTCP, ptSPX, ptNamedPipe, ptLocal };

// One aspect a comparison or extraction covers.
enum class TCmpObjType : std::uint8_t {
    coDomain,
    coFunction,
    coGenerator,
    coException,
    coTable,
    coView,
    coProcedure,
    coTrigger,
    coIndex,
    coRole,
    coGrant,
    coRoleGrant,
    coUserGrant,
    coObjGrant,
    coPrimaryKey,
    coForeignKey,
    coUnique,
    coCheck,
    coRule,
    coDefault,
    coCtrDefault,
    coPackage,
    coDescription,
};
template <>
struct TEnumCount<TCmpObjType> {
    // Ordinals run from 0 for coDomain to 22 for coDescription, which makes 23.
    static constexpr std::size_t Value = 23;
};
static_assert(static_cast<std::size_t>(TCmpObjType::coDescription) + 1 ==
              TEnumCount<TCmpObjType>::Value);
// One value near the front, one in the middle and the last one are pinned, so an insertion before
// coTable shifts all three.
static_assert(static_cast<int>(TCmpObjType::coTable) == 4);
static_assert(static_cast<int>(TCmpObjType::coPrimaryKey) == 14);
static_assert(static_cast<int>(TCmpObjType::coDescription) == 22);

using TCmpObjSetType = TEnumSet<TCmpObjType>;

// The default of every container, comparer and extractor: all 23 aspects.
inline TCmpObjSetType AllCmpObjTypes() {
    // Built from the full set rather than a list of names, so no aspect has to be entered here by
    // hand.
    return TCmpObjSetType::Full();
}

// Class of one statement of a change script.
enum class TStatType : std::uint8_t {
    stConnect,
    stReconnect,
    stCreateDb,
    stSet,
    stSetBlobFile,
    st_Commit,
    stStatement,
    stComment,
    stProcedure,
    stTrigger,
    stSetNames,
    stCharSet,
    stSqlDialect,
    stDescription,
    stSelect,
    stInsert,
    stUpdate,
    stDelete,
    stExecuteBlock,
    stPackage,
};
template <>
struct TEnumCount<TStatType> {
    // stConnect is 0 and stPackage 19, which gives 20 statement classes.
    static constexpr std::size_t Value = 20;
};
static_assert(static_cast<std::size_t>(TStatType::stPackage) + 1 == TEnumCount<TStatType>::Value);
static_assert(static_cast<int>(TStatType::stStatement) == 6);
static_assert(static_cast<int>(TStatType::stDescription) == 13);
static_assert(static_cast<int>(TStatType::stPackage) == 19);

// Kind of a schema object (up to dboDepend) or of a list of objects (from
// dboPrkList on).
enum class TDbObject : std::uint8_t {
    dboUnknown,
    dboTable,
    dboProcedure,
    dboTrigger,
    dboFunction,
    dboException,
    dboIndex,
    dboDomain,
    dboView,
    dboGenerator,
    dboEvent,
    dboField,
    dboParam,
    dboDatabase,
    dboBlobFilter,
    dboCollation,
    dboConstraint,
    dboPKey,
    dboFKey,
    dboUnique,
    dboCheck,
    dboReferences,
    dboCtrDefault,
    dboRole,
    dboGrant,
    dboRule,
    dboDefault,
    dboPackage,
    dboPackageBody,
    dboPublication,
    dboSchema,
    dboOperator,
    dboOperatorClass,
    dboConversion,
    dboUser,
    dboUserGroup,
    dboValidation,
    dboExprIndex,
    dboCount,
    dboComputed,
    dboDepend,
    // The list kinds begin here, at 41. IsObjectKind relies on this border: a single-object kind
    // placed from here on would be taken for a list.
    dboPrkList,
    dboFrkList,
    dboUnqList,
    dboChkList,
    dboDefList,
    dboRefList,
    dboIdxList,
    dboExcList,
    dboRolList,
    dboGntList,
    dboCdfList,
    dboPrcList,
    dboTrgList,
    dboFncList,
    dboRulList,
    dboGnrList,
    dboPkgList,
    dboDmnList,
    dboViwList,
    dboFldList,
    dboTblLIst,
    dboPblList,
    dboOprList,
    dboOpcList,
    dboCnvList,
    dboEvtList,
    dboUseInList,
    dboUseOfList,
};
template <>
struct TEnumCount<TDbObject> {
    // 41 object kinds (0 to 40) and 28 list kinds (41 to 68) add up to 69.
    static constexpr std::size_t Value = 69;
};
static_assert(static_cast<std::size_t>(TDbObject::dboUseOfList) + 1 ==
              TEnumCount<TDbObject>::Value);
static_assert(static_cast<int>(TDbObject::dboField) == 11);
static_assert(static_cast<int>(TDbObject::dboConstraint) == 16);
static_assert(static_cast<int>(TDbObject::dboCtrDefault) == 22);
static_assert(static_cast<int>(TDbObject::dboPackage) == 27);
// This assertion and the next hold both sides of the border that IsObjectKind tests.
static_assert(static_cast<int>(TDbObject::dboDepend) == 40);
static_assert(static_cast<int>(TDbObject::dboPrkList) == 41);
static_assert(static_cast<int>(TDbObject::dboTblLIst) == 61);
static_assert(static_cast<int>(TDbObject::dboUseOfList) == 68);

// True for the kinds of single objects, false for the list kinds.
constexpr bool IsObjectKind(TDbObject kind) {
    // One comparison of ordinals is enough because the object kinds come first: dboField (11)
    // gives true, dboPrkList (41) false. dboUnknown is 0, so it gives true as well; a caller that
    // needs a known kind has to test for it separately.
    return kind <= TDbObject::dboDepend;
}

// What a statement does to its object.
enum class TDbOperation : std::uint8_t {
    odbUnknown,
    odbCreate,
    odbAlter,
    odbDrop,
    odbEmpty,
    odbRestore,
    odbEmptyCreate,
    odbEmptyDrop,
    odbSet,
    odbCommit,
    odbComment,
    odbDescription,
    odbInsert,
    odbUpdate,
    odbDelete,
};
template <>
struct TEnumCount<TDbOperation> {
    // odbUnknown is 0 and odbDelete 14, so the count is 15.
    static constexpr std::size_t Value = 15;
};
static_assert(static_cast<std::size_t>(TDbOperation::odbDelete) + 1 ==
              TEnumCount<TDbOperation>::Value);
// Pins a value in the middle, so that a move among the earlier operations across this point is
// noticed even though the count stays 15.
static_assert(static_cast<int>(TDbOperation::odbEmptyDrop) == 7);
static_assert(static_cast<int>(TDbOperation::odbDelete) == 14);

// How InterBase/Firebird descriptions are written.
enum class TUpdateDescriptionType : std::uint8_t { udSysTables, udDescribe, udComment };
template <>
struct TEnumCount<TUpdateDescriptionType> {
    // udComment has ordinal 2, so the count is 3.
    static constexpr std::size_t Value = 3;
};
static_assert(static_cast<std::size_t>(TUpdateDescriptionType::udComment) + 1 ==
              TEnumCount<TUpdateDescriptionType>::Value);

}  // namespace dbc
