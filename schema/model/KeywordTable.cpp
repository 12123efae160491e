/*
 * Holds the InterBase/Firebird word lists and answers, per server version, which words are
 * keywords, which are reserved and which name data types. Two constant tables carry the facts as
 * version bit masks; on first use they are unfolded into one keyword set and one reserved list for
 * each version. The public functions hand out views, pointers or references to this static data
 * and copy nothing. The two masks have opposite senses: the keyword table marks versions where a
 * word is no keyword, the reserved table marks versions where it is reserved.
 */
#include <array>
#include <string_view>

#include "schema/model/Keywords.h"

namespace dbc {

namespace {

// Turns a version into its mask bit by using the enumerator's value as the shift count, so the
// enumerator with value 5 gives 32. The mask type must be wide enough for the highest value, since
// the cast would drop a bit beyond it.
constexpr TIBVersionMask Bit(TIBSQLServerVersionType v) {
    return static_cast<TIBVersionMask>(1u << static_cast<unsigned>(v));
}

using V = TIBSQLServerVersionType;
// One name per version keeps the table rows readable. In the keyword table a mask of 0 means a
// keyword everywhere, and FB30 alone means a keyword everywhere but in Firebird 3.0. Rows that
// share a code, whether synonyms or repeats, must carry the same mask: the sets hold codes, not
// words, so one row that allows the code admits it for all of them. The array length is written
// out by hand; with too few rows the rest would be value-initialised, and the constructor below
// would still walk them.
constexpr TIBVersionMask IB4 = Bit(V::st_InterBase_4x);
constexpr TIBVersionMask IB5 = Bit(V::st_InterBase_5x);
constexpr TIBVersionMask IB6 = Bit(V::st_InterBase_6x);
constexpr TIBVersionMask FB1 = Bit(V::st_FireBird_1x);
constexpr TIBVersionMask YA1 = Bit(V::st_Yaffil_1x);
constexpr TIBVersionMask FB15 = Bit(V::st_FireBird_15);
constexpr TIBVersionMask IB7 = Bit(V::st_InterBase_7x);
constexpr TIBVersionMask IB75 = Bit(V::st_InterBase_75);
constexpr TIBVersionMask FB20 = Bit(V::st_Firebird_20);
constexpr TIBVersionMask FB21 = Bit(V::st_Firebird_21);
constexpr TIBVersionMask FB25 = Bit(V::st_Firebird_25);
constexpr TIBVersionMask FB30 = Bit(V::st_Firebird_30);

// Word, code, versions for which it is no keyword, data-type word. Synonyms
// share a code: INTEGER/INT, CHAR/CHARACTER, DECIMAL/DEC, ASC/ASCENDING,
// DESC/DESCENDING. "_<charset>" is the token kind of a character-set
// introducer, no word of the language.
constexpr std::array<TResWordSymb, 196> kKeywords = {{
    {"AT", 30, 0, false},
    {"NATIONAL", 31, 0, false},
    {"NCHAR", 32, 0, true},
    {"PAGE_SIZE", 33, FB30, false},
    {"PAGE_SIZE", 33, FB30, false},
    {"CHECK_POINT_LENGTH", 34, FB20 | FB21 | FB25, false},
    {"COLUMN", 35, IB4 | IB5 | YA1, false},
    {"CONDITIONAL", 36, FB30, false},
    {"CACHE", 37, FB20 | FB21 | FB25, false},
    {"CURSOR", 38, 0, false},
    {"CURSOR", 38, 0, false},
    {"VARYING", 39, 0, false},
    {"RELEASE", 40, IB4 | IB5 | IB6 | FB1 | YA1 | FB30, false},
    {"RELEASE", 40, IB4 | IB5 | IB6 | FB1 | YA1 | FB30, false},
    {"FILTER", 41, 0, false},
    {"AUTO", 42, FB30, false},
    {"DATABASE", 43, FB30, false},
    {"USER", 44, 0, false},
    {"PASSWORD", 45, FB30, false},
    {"CREATE", 46, 0, false},
    {"ALTER", 47, 0, false},
    {"PRIMARY", 48, 0, false},
    {"FOREIGN", 49, 0, false},
    {"KEY", 50, FB30, false},
    {"TABLE", 51, 0, false},
    {"NOT", 52, 0, false},
    {"NULL", 53, 0, false},
    {"DEFAULT", 54, 0, false},
    {"INTEGER", 55, 0, true},
    {"INT", 55, 0, true},
    {"FLOAT", 56, 0, true},
    {"DOUBLE", 57, 0, true},
    {"PRECISION", 58, 0, false},
    {"SMALLINT", 59, 0, true},
    {"CHAR", 60, 0, true},
    {"CHARACTER", 60, 0, true},
    {"CSTRING", 61, FB30, true},
    {"VARCHAR", 62, 0, true},
    {"DATE", 63, 0, true},
    {"REAL", 64, 0, true},
    {"TIME", 65, IB4 | IB5, true},
    {"TIMESTAMP", 66, IB4 | IB5, true},
    {"DECIMAL", 67, 0, true},
    {"DEC", 67, 0, true},
    {"NUMERIC", 68, 0, true},
    {"BLOB", 69, 0, true},
    {"SUB_TYPE", 70, FB30, false},
    {"SEGMENT", 71, FB30, false},
    {"SET", 72, 0, false},
    {"NAMES", 73, FB30, false},
    {"SIZE", 74, FB30, false},
    {"COLLATE", 75, 0, false},
    {"UNIQUE", 76, 0, false},
    {"ADD", 77, 0, false},
    {"DROP", 78, 0, false},
    {"CONSTRAINT", 79, 0, false},
    {"DECLARE", 80, 0, false},
    {"EXTERNAL", 81, 0, false},
    {"FUNCTION", 82, 0, false},
    {"RETURNS", 83, 0, false},
    {"ENTRY_POINT", 84, FB30, false},
    {"MODULE_NAME", 85, FB30, false},
    {"INDEX", 86, 0, false},
    {"ASC", 87, FB30, false},
    {"ASCENDING", 87, FB30, false},
    {"DESC", 88, FB30, false},
    {"DESCENDING", 88, FB30, false},
    {"ON", 89, 0, false},
    {"GENERATOR", 90, FB30, false},
    {"TO", 91, 0, false},
    {"EXCEPTION", 92, FB30, false},
    {"COMMIT", 93, 0, false},
    {"WORK", 94, FB30, false},
    {"GLOBAL", 95, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25, false},
    {"GLOBAL", 95, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25, false},
    {"PROCEDURE", 96, 0, false},
    {"TRIGGER", 97, 0, false},
    {"REFERENCES", 98, 0, false},
    {"DOMAIN", 99, FB30, false},
    {"AS", 100, 0, false},
    {"BY", 101, 0, false},
    {"VALUE", 102, 0, false},
    {"FREE_IT", 103, IB4 | FB20 | FB21 | FB25 | FB30, false},
    {"INSERT", 104, 0, false},
    {"UPDATE", 105, 0, false},
    {"DELETE", 106, 0, false},
    {"NO", 107, 0, false},
    {"ACTION", 108, IB4 | FB20 | FB21 | FB25 | FB30, false},
    {"CASCADE", 109, IB4 | FB20 | FB21 | FB25 | FB30, false},
    {"VIEW", 110, 0, false},
    {"CHECK", 111, 0, false},
    {"GRANT", 112, 0, false},
    {"FOR", 113, 0, false},
    {"BEFORE", 114, FB30, false},
    {"AFTER", 115, FB30, false},
    {"POSITION", 116, 0, false},
    {"ACTIVE", 117, FB30, false},
    {"INACTIVE", 118, FB30, false},
    {"ROLE", 119, IB4 | FB20 | FB21 | FB25 | FB30, false},
    {"COMPUTED", 120, FB30, false},
    {"DESCRIBE", 121, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75 | FB20 | FB21 | FB25 | FB30,
     false},
    {"PARAMETER", 122, 0, false},
    {"DESCRIPTOR", 123, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75 | FB20 | FB21 | FB25 | FB30,
     false},
    {"OR", 124, 0, false},
    {"AND", 125, 0, false},
    {"SELECT", 126, 0, false},
    {"ALL", 127, 0, false},
    {"PRIVILEGES", 128, FB30, false},
    {"WITH", 129, 0, false},
    {"ADMIN", 130, IB4, false},
    {"OPTION", 131, FB30, false},
    {"REVOKE", 132, 0, false},
    {"EXECUTE", 133, 0, false},
    {"FILE", 134, FB30, false},
    {"BIGINT", 135, IB4 | IB5 | IB6 | FB1 | YA1 | IB7 | IB75, true},
    {"BOOLEAN", 136, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25 | FB30, true},
    {"PERCENT", 137, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25 | FB30, false},
    {"USING", 138, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75 | FB30, false},
    {"VARIABLE", 139, 0, false},
    {"BEGIN", 140, 0, false},
    {"END", 141, 0, false},
    {"IF", 142, FB30, false},
    {"WHILE", 143, 0, false},
    {"WHEN", 144, 0, false},
    {"EXIT", 145, FB30, false},
    {"POST_EVENT", 146, 0, false},
    {"SUSPEND", 147, FB30, false},
    {"GEN_ID", 148, FB30, false},
    {"AVG", 149, 0, false},
    {"CAST", 150, 0, false},
    {"COUNT", 151, 0, false},
    {"MAX", 152, 0, false},
    {"MIN", 153, 0, false},
    {"SUM", 154, 0, false},
    {"UPPER", 155, 0, false},
    {"THEN", 156, 0, false},
    {"ELSE", 157, 0, false},
    {"IS", 158, 0, false},
    {"IN", 159, 0, false},
    {"CURRENT_TIME", 160, IB4 | IB5 | YA1, false},
    {"CURRENT_DATE", 161, IB4 | IB5 | YA1, false},
    {"CURRENT_TIMESTAMP", 162, IB4 | IB5 | YA1, false},
    {"GDSCODE", 163, 0, false},
    {"SQLCODE", 164, 0, false},
    {"GROUP", 165, 0, false},
    {"ORDER", 166, 0, false},
    {"ANY", 167, 0, false},
    {"DO", 168, FB30, false},
    {"INTO", 169, 0, false},
    {"FROM", 170, 0, false},
    {"DISTINCT", 171, 0, false},
    {"INNER", 172, 0, false},
    {"OUTER", 173, 0, false},
    {"LEFT", 174, 0, false},
    {"RIGHT", 175, 0, false},
    {"FULL", 176, 0, false},
    {"JOIN", 177, 0, false},
    {"WHERE", 178, 0, false},
    {"HAVING", 179, 0, false},
    {"UNION", 180, 0, false},
    {"LIKE", 181, 0, false},
    {"PLAN", 182, 0, false},
    {"OF", 183, 0, false},
    {"RDB$DB_KEY", 184, 0, false},
    {"EXISTS", 185, 0, false},
    {"BETWEEN", 186, 0, false},
    {"EXTRACT", 187, IB4 | IB5 | YA1, false},
    {"STARTING", 188, FB30, false},
    {"STARTS", 189, FB30, false},
    {"VALUES", 190, 0, false},
    {"RETURNING_VALUES", 191, 0, false},
    {"SORT", 192, FB30, false},
    {"MERGE", 193, 0, false},
    {"NATURAL", 194, 0, false},
    {"CASE", 195, IB4 | IB5 | IB6 | FB1, false},
    {"TEMPORARY", 196, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25 | FB30, false},
    {"TIES", 197, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB20 | FB21 | FB25 | FB30, false},
    {"ROWS", 198, IB4 | IB5 | FB1 | YA1 | FB15, false},
    {"SOME", 199, 0, false},
    {"PRESERVE", 200, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | FB30, false},
    {"RECREATE", 201, IB4 | IB5 | IB6 | YA1 | IB7 | IB75, false},
    {"SINGULAR", 202, FB30, false},
    {"SAVEPOINT", 203, IB4 | IB5 | IB6 | FB1 | YA1, false},
    {"TYPE", 204, IB4 | IB5 | YA1 | FB30, false},
    {"CURRENT", 205, 0, false},
    {"CONTAINING", 206, FB30, false},
    {"ESCAPE", 207, 0, false},
    {"STATISTICS", 208, FB30, false},
    {"OPEN", 209, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75, false},
    {"CLOSE", 210, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75, false},
    {"CROSS", 211, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75, false},
    {"YEAR", 212, IB4 | IB5, false},
    {"YEARDAY", 213, IB4 | IB5 | FB30, false},
    {"FETCH", 214, IB4 | IB5 | IB6 | FB1 | YA1 | FB15 | IB7 | IB75, false},
    {"_<charset>", 215, 0, false},
    {"SIMILAR", 216, 0, false},
}};

// A row of the reserved list. Unlike the keyword table, a set bit here means that the version does
// reserve the word. Such words have no code of their own here, so they are kept and matched as
// text. BOOLEAN shows the division: its code 136 is a keyword only for IB7 and IB75, while for
// FB30 the word is reserved through this list.
struct TReservedWord {
    const char* Word;
    TIBVersionMask ReservedIn;
};

// Words that are no keywords of the table but must be quoted, with the
// versions whose reserved list names them. The Firebird 3 list also holds
// the words that the 3.0 server rejects as plain names (CONNECT, START, ...).
constexpr TReservedWord kReserved[] = {
    {"BASE_NAME", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"BIGINT", FB15 | FB20 | FB21 | FB25 | FB30},
    {"BIT_LENGTH", FB20 | FB21 | FB25 | FB30},
    {"BOOLEAN", FB30},
    {"BOTH", FB20 | FB21 | FB25 | FB30},
    {"BREAK", FB1},
    {"CASE", FB15 | FB20 | FB21 | FB25 | FB30},
    {"CHARACTER_LENGTH", FB20 | FB21 | FB25 | FB30},
    {"CHAR_LENGTH", FB20 | FB21 | FB25 | FB30},
    {"CLOSE", FB20 | FB21 | FB25 | FB30},
    {"COALESCE", IB7},
    {"CONNECT", FB30},
    {"CORR", FB30},
    {"COVAR_POP", FB30},
    {"COVAR_SAMP", FB30},
    {"CROSS", FB20 | FB21 | FB25 | FB30},
    {"CURRENT_CONNECTION", FB15 | FB20 | FB21 | FB25 | FB30},
    {"CURRENT_ROLE", FB1 | FB15 | FB20 | FB21 | FB25 | FB30},
    {"CURRENT_TRANSACTION", FB15 | FB20 | FB21 | FB25 | FB30},
    {"CURRENT_USER", FB1 | FB15 | FB20 | FB21 | FB25 | FB30},
    {"DAY", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"DEBUG", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"DELETING", FB30},
    {"DESCRIPTOR", FB1},
    {"DETERMINISTIC", FB30},
    {"DISCONNECT", FB30},
    {"FALSE", IB7 | FB30},
    {"FETCH", FB20 | FB21 | FB25 | FB30},
    {"FIRST", FB1},
    {"HOUR", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"INPUT_TYPE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"INSENSITIVE", FB30},
    {"INSERTING", FB30},
    {"ISOLATION", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"LEADING", FB20 | FB21 | FB25 | FB30},
    {"LENGTH", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"LEVEL", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"LOCALTIME", FB30},
    {"LOCALTIMESTAMP", FB30},
    {"LOGFILE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"LOG_BUFFER_SIZE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"LONG", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"LOWER", FB20 | FB21 | FB25 | FB30},
    {"MANUAL", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"MAXIMUM_SEGMENT", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"MESSAGE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"MINUTE", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"MONTH", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"NULLIF", IB7},
    {"NUM_LOG_BUFFERS", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"OCTET_LENGTH", FB20 | FB21 | FB25 | FB30},
    {"OFFSET", FB30},
    {"ONLY", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"OPEN", FB20 | FB21 | FB25 | FB30},
    {"OUTPUT_TYPE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"OVER", FB25 | FB30},
    {"OVERFLOW", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"PAGE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"PAGES", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"PROTECTED", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RAW_PARTITIONS", IB4 | IB5 | IB6 | FB1 | FB15 | IB7},
    {"RDB$RECORD_VERSION", FB30},
    {"READ", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RECORD_VERSION", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RECREATE", FB1 | FB15 | FB20 | FB21 | FB25 | FB30},
    {"RECURSIVE", FB30},
    {"REGR_AVGX", FB30},
    {"REGR_AVGY", FB30},
    {"REGR_COUNT", FB30},
    {"REGR_INTERCEPT", FB30},
    {"REGR_R2", FB30},
    {"REGR_SLOPE", FB30},
    {"REGR_SXX", FB30},
    {"REGR_SXY", FB30},
    {"REGR_SYY", FB30},
    {"RELEASE", FB15 | FB20 | FB21 | FB25 | FB30},
    {"RESERV", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RESERVING", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RESTRICT", IB5 | IB6 | FB1 | FB15 | IB7},
    {"RETAIN", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"RETURN", FB30},
    {"ROLLBACK", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"ROW", FB30},
    {"ROWS", FB20 | FB21 | FB25 | FB30},
    {"ROW_COUNT", FB15 | FB20 | FB21 | FB25 | FB30},
    {"SAVEPOINT", FB15 | FB20 | FB21 | FB25 | FB30},
    {"SCHEMA", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"SCROLL", FB30},
    {"SECOND", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"SENSITIVE", FB30},
    {"SHADOW", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"SHARED", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"SKIP", FB1},
    {"SNAPSHOT", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"SQLSTATE", FB30},
    {"STABILITY", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"START", FB30},
    {"STARTS", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"STDDEV_POP", FB30},
    {"STDDEV_SAMP", FB30},
    {"SUBSTRING", FB1},
    {"TRAILING", FB20 | FB21 | FB25 | FB30},
    {"TRANSACTION", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"TRIM", FB20 | FB21 | FB25 | FB30},
    {"TRUE", IB7 | FB30},
    {"UNKNOWN", IB7 | FB30},
    {"UPDATING", FB30},
    {"USING", FB20 | FB21 | FB25 | FB30},
    {"VAR_POP", FB30},
    {"VAR_SAMP", FB30},
    {"WAIT", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"WEEKDAY", IB6 | FB1 | FB15 | IB7},
    {"WRITE", IB4 | IB5 | IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"YEAR", IB6 | FB1 | FB15 | IB7 | FB20 | FB21 | FB25 | FB30},
    {"YEARDAY", IB6 | FB1 | FB15 | IB7},
};

}  // namespace

namespace {

// Sizes the per-version arrays and bounds the loops and the range check, so it has to follow the
// enumeration. A newly added version has its bit clear in the existing masks: it would start with
// every word of the keyword table as a keyword and with no reserved words, until the rows are
// adapted.
constexpr std::size_t kVersionCount = TEnumCount<TIBSQLServerVersionType>::Value;

// The tables unfolded for quick lookup. The arrays are indexed by the numeric value of the
// version, which works because the enumeration runs from 0 without gaps.
struct TDerivedSets {
    std::array<TCharSet256, kVersionCount> keywords{};
    std::array<std::vector<std::string>, kVersionCount> reserved;
    // One set for all versions, unlike the keyword sets. BIGINT is in it even for IB4, where it is
    // no keyword, so a caller that cares about the version has to consult the keyword set too.
    // PRECISION is not marked as a type word; of DOUBLE PRECISION only DOUBLE is found here.
    TCharSet256 dataTypes{};
    // Stays 0 if no row has the word "_<charset>"; with the present table it becomes 215.
    std::uint8_t introducer = 0;

    TDerivedSets() {
        for (const auto& k : kKeywords) {
            // The shift binds tighter than the "&", so this tests bit v of the mask, and a clear
            // bit admits the code. DATABASE has code 43 and the mask FB30, so 43 enters every set
            // except that of Firebird 3.0. Repeated rows and synonyms do no harm: INT after
            // INTEGER includes 55 a second time and changes nothing.
            for (std::size_t v = 0; v < kVersionCount; ++v)
                if ((k.NotKeywordIn >> v & 1u) == 0)
                    IncludeInSet256(k.Symbol, keywords[v]);
            if (k.DataType)
                IncludeInSet256(k.Symbol, dataTypes);
            // The string_view makes this a comparison of characters, not of pointers. The code is
            // looked up rather than written again as a number, so renumbering the row needs no
            // change here. The row's mask is 0, which also puts the code into the keyword set of
            // each version.
            if (std::string_view(k.Word) == "_<charset>")
                introducer = k.Symbol;
        }
        // Here a set bit admits the word, the reverse of the loop above. Words arrive in row
        // order, and a version that no row names ends with an empty list. A word may be a keyword
        // as well, as RELEASE is for FB15; IBNameNeedsQuotes then answers at its keyword test and
        // never gets to this list.
        for (const auto& r : kReserved)
            for (std::size_t v = 0; v < kVersionCount; ++v)
                if (r.ReservedIn >> v & 1u)
                    reserved[v].emplace_back(r.Word);
    }
};

// Builds the sets on the first call and returns the same object afterwards. The language makes
// this initialisation happen once even with several threads, and static initialisers elsewhere can
// call in without depending on the order in which source files are initialised. The object is
// const, so later reads need no lock.
const TDerivedSets& Derived() {
    static const TDerivedSets sets;
    return sets;
}

// Guards the array accesses against a number that was merely cast to the enumeration. The
// conversion to an unsigned type turns a negative value into a huge one, so the single comparison
// rejects both ends.
bool InEnumeration(TIBSQLServerVersionType version) {
    return static_cast<std::size_t>(version) < kVersionCount;
}

}  // namespace

// Gives the raw rows in table order, including the repeats, the synonyms and the "_<charset>"
// entry. A search by word therefore has to test NotKeywordIn for its version itself; finding a row
// does not yet make the word a keyword.
std::span<const TResWordSymb> IBKeywordTable() {
    return kKeywords;
}

// The code that marks a character-set introducer such as _UTF8, which has no fixed spelling and so
// cannot be found by a word lookup.
std::uint8_t IBIntroducerSymbol() {
    return Derived().introducer;
}

// The result is null for a value outside the enumeration, so a caller that cannot rule that out
// must check before using it. Otherwise it points into the shared static sets: it stays valid
// while the program runs and must not be deleted.
const TCharSet256* IBKeywordSet(TIBSQLServerVersionType version) {
    if (!InEnumeration(version))
        return nullptr;
    return &Derived().keywords[static_cast<std::size_t>(version)];
}

// An unknown version yields an empty list instead of a null, so IBNameNeedsQuotes can pass the
// result straight to its word match. The empty list is static because the function returns a
// reference, which would dangle if it named a local object.
const std::vector<std::string>& IBReservedWords(TIBSQLServerVersionType version) {
    static const std::vector<std::string> none;
    if (!InEnumeration(version))
        return none;
    return Derived().reserved[static_cast<std::size_t>(version)];
}

// Takes no version, since the set is common to all of them. It holds codes, so INT and INTEGER, or
// DEC and DECIMAL, are answered alike by one entry.
const TCharSet256& IBDataTypeKeywords() {
    return Derived().dataTypes;
}

}  // namespace dbc
