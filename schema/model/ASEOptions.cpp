/*
 * Resets and copies the ASE option groups, and maps option numbers to names and bits. The 15
 * database options share one 16-bit word: the number that picks a name in OptionName also picks
 * the bit in SetOption, so the order of the names fixes what each bit means.
 */
#include "schema/model/ASEOptions.h"

#include <array>

namespace dbc {

void TASECompareOptions::Reset() {
    IgnoreFileGroup = false;
    IgnoreSysName = true;
    CaseSensitiveIdentifiers = false;
    CompareDBOptions = true;
}

void TASECompareOptions::Copy(const TASECompareOptions& from, TASECompareOptions& to) {
    to.IgnoreFileGroup = from.IgnoreFileGroup;
    to.IgnoreSysName = from.IgnoreSysName;
    to.CaseSensitiveIdentifiers = from.CaseSensitiveIdentifiers;
}

void TASEDatabaseOptions::Reset() {
    Copy(TASEDatabaseOptions(), *this);
}

std::string TASEDatabaseOptions::OptionName(int n) {
    static const std::array<const char*, OptionCount> names = {
        "abort tran on log full",
        "allow nulls by default",
        "async log service",
        "auto identity",
        "dbo use only",
        "ddl in tran",
        "disable alias access",
        "identity in nonunique index",
        "no chkpt on recovery",
        "no free space acctg",
        "read only",
        "select into/bulkcopy/pllsort",
        "single user",
        "trunc log on chkpt",
        "unique auto_identity index",
    };
    // Checked before the cast, which would turn a negative n into a huge index. Both -1 and 15
    // give an empty string.
    if (n < 0 || n >= OptionCount)
        return {};
    return names[static_cast<std::size_t>(n)];
}

void TASEDatabaseOptions::SetOption(int n, bool on) {
    // Numbers outside 0 to 14 change nothing, which also keeps the shift below within the 16 bits.
    if (n < 0 || n >= OptionCount)
        return;
    // The arithmetic runs in unsigned int, hence the casts back to 16 bits. With Options at 5,
    // switching option 3 on gives 13, and switching option 2 off then gives 9.
    if (on)
        Options = static_cast<std::uint16_t>(Options | 1u << n);
    else
        Options = static_cast<std::uint16_t>(Options & ~(1u << n));
}

void TASEDatabaseOptions::Copy(const TASEDatabaseOptions& from, TASEDatabaseOptions& to) {
    to.VersionText = from.VersionText;
    to.Size = from.Size;
    to.Owner = from.Owner;
    to.Created = from.Created;
    to.OptionsText = from.OptionsText;
    to.Options = from.Options;
}

void TASEServerOptions::Copy(const TASEServerOptions& from, TASEServerOptions& to) {
    to.SQLServerVersion = from.SQLServerVersion;
    to.ASECompareOptions.Assign(from.ASECompareOptions);
    to.DatabaseOptions.Assign(from.DatabaseOptions);
}

}  // namespace dbc
