#pragma once

#include <cstdint>
#include <string>

#include "schema/model/Persistent.h"
#include "schema/model/ServerVersions.h"

namespace dbc {

// Compare switches of ASE. Assign and AssignTo leave CompareDBOptions of the
// destination as it was.
class TASECompareOptions : public TAssignable<TASECompareOptions> {
  public:
    std::string ClassName() const override { return "TASECompareOptions"; }
    void Reset();

    bool IgnoreFileGroup = false;
    bool IgnoreSysName = true;
    bool CaseSensitiveIdentifiers = false;
    bool CompareDBOptions = true;

    static void Copy(const TASECompareOptions& from, TASECompareOptions& to);
};

// Facts of a connected ASE database, with its 15 option flags.
class TASEDatabaseOptions : public TAssignable<TASEDatabaseOptions> {
  public:
    static constexpr int OptionCount = 15;

    std::string ClassName() const override { return "TASEDatabaseOptions"; }
    void Reset();

    // Name of option flag n (0 to 14); empty for any other number.
    static std::string OptionName(int n);
    bool Option(int n) const { return n >= 0 && n < OptionCount && (Options >> n & 1u) != 0; }
    void SetOption(int n, bool on);

    std::string VersionText;
    std::string Size;
    std::string Owner;
    std::string Created;
    std::string OptionsText;
    std::uint16_t Options = 0;  // bit n = option flag n

    static void Copy(const TASEDatabaseOptions& from, TASEDatabaseOptions& to);
};

class TASEServerOptions : public TAssignable<TASEServerOptions> {
  public:
    std::string ClassName() const override { return "TASEServerOptions"; }
    void Reset() { SQLServerVersion = TASEServerVersionType::st_ASE12; }

    TASEServerVersionType SQLServerVersion = TASEServerVersionType::st_ASE12;
    TASECompareOptions ASECompareOptions;
    TASEDatabaseOptions DatabaseOptions;

    static void Copy(const TASEServerOptions& from, TASEServerOptions& to);
};

}  // namespace dbc
