/*
 * Checks how a Windows program's version number is read, using PE files that PeFixture builds in a
 * scratch folder. The first two tests go through Read, which gathers the result and the four parts
 * from GetFileVersion in one Version. The last calls pegaversao, which turns the parts into one
 * integer and logs it; a hook catches those log lines.
 */
#include "updater/routines/FileVersion.h"

#include <gtest/gtest.h>

#include "tests/support/ShellFixtures.h"
#include "tests/updater/routines/PeFixture.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::WriteFile;

// The parts start at -1, so zeros after a failed read prove that GetFileVersion wrote them.
struct Version {
    int major = -1, minor = -1, release = -1, build = -1;
    bool ok = false;
};

Version Read(const std::string& path) {
    Version v;
    v.ok = routines::GetFileVersion(path, v.major, v.minor, v.release, v.build);
    return v;
}

TEST(GetFileVersion, ReadsTheFixedFileVersionOfPe32AndPe32Plus) {
    ScratchFolder dir("pever");
    pefixture::Options o;
    WriteFile(dir / "a.exe", pefixture::Build(o));
    // The options are reused, so parts 1 and 2 keep their 2 and 3. 65535 is the most a 16-bit part
    // holds and would turn negative if read as signed.
    o.pe32plus = true;
    o.parts[0] = 10;
    o.parts[3] = 65535;
    WriteFile(dir / "b.dll", pefixture::Build(o));

    // The file was written as a.exe, so the lookup has to ignore case.
    const Version a = Read(dir / "A.EXE");
    EXPECT_TRUE(a.ok);
    EXPECT_EQ((std::vector{a.major, a.minor, a.release, a.build}), (std::vector{1, 2, 3, 4}));
    const Version b = Read(dir / "b.dll");
    EXPECT_TRUE(b.ok);
    EXPECT_EQ((std::vector{b.major, b.minor, b.release, b.build}), (std::vector{10, 2, 3, 65535}));
}

TEST(GetFileVersion, FalseAndZerosForAnythingElse) {
    ScratchFolder dir("pever_bad");
    std::vector<std::pair<std::string, std::string>> files;
    files.push_back({"text.exe", "not a program at all"});
    files.push_back({"empty.exe", ""});
    pefixture::Options o;
    o.parts[0] = o.parts[1] = o.parts[2] = o.parts[3] = 0;
    files.push_back({"zero.exe", pefixture::Build(o)});
    o = {};
    o.withFixedInfo = false;
    files.push_back({"nofixed.exe", pefixture::Build(o)});
    o = {};
    o.signature = 0x12345678;
    files.push_back({"badsig.exe", pefixture::Build(o)});
    o = {};
    o.versionTypeId = 24;  // a manifest, no version resource
    files.push_back({"noversion.exe", pefixture::Build(o)});
    // Cut anywhere, a file must give false and never read past its end.
    const std::string whole = pefixture::Build();
    // 0x3E splits the header offset stored at 0x3C and 0x270 drops the data entry. 0x2D0 keeps the
    // number, at 0x2B0, but ends inside the 92-byte version block, which runs to 0x2DC.
    for (std::size_t cut : {2u, 0x3Eu, 0x50u, 0x100u, 0x1F0u, 0x210u, 0x270u, 0x2D0u})
        files.push_back({"cut" + std::to_string(cut) + ".exe", whole.substr(0, cut)});
    // Offsets that point far outside the file.
    std::string wild = whole;
    wild[0x3C] = '\xF0';
    wild[0x3F] = '\x7F';
    files.push_back({"wildpe.exe", wild});
    wild = whole;
    // Turns 0x80000040 into 0x807FFFFF: the subdirectory bit stays set while the offset becomes
    // 0x7FFFFF.
    wild[0x200 + 0x1C] = '\xFF';  // the version type's directory offset
    wild[0x200 + 0x1D] = '\xFF';
    wild[0x200 + 0x1E] = '\x7F';
    files.push_back({"wildrsrc.exe", wild});

    for (const auto& [name, bytes] : files) {
        WriteFile(dir / name, bytes);
        const Version v = Read(dir / name);
        EXPECT_FALSE(v.ok) << name;
        EXPECT_EQ((std::vector{v.major, v.minor, v.release, v.build}), (std::vector{0, 0, 0, 0}))
            << name;
    }
    EXPECT_FALSE(Read(dir / "missing.exe").ok);
    EXPECT_FALSE(Read(dir.Path()).ok);
}

TEST(pegaversao, JoinsThePartsAndLogsTheNumber) {
    ScratchFolder dir("pegaversao");
    pefixture::Options o;
    o.parts[0] = 10;
    o.parts[1] = 0;
    o.parts[2] = 0;
    o.parts[3] = 1;
    WriteFile(dir / "TRAVENDELSOFT.EXE", pefixture::Build(o));
    WriteFile(dir / "plain.txt", "x");
    std::vector<std::string> lines;
    routines::SetLogLineHook([&](const std::string& m) { lines.push_back(m); });

    // The parts are joined as digits, not weighted: 10, 0, 0 and 1 give 10001.
    EXPECT_EQ(routines::pegaversao(dir / "TRAVENDELSOFT.EXE"), 10001);
    EXPECT_EQ(routines::pegaversao(dir / "plain.txt"), 0);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         " - Versão do arquivo: " + dir / "TRAVENDELSOFT.EXE" + " - : 10001",
                         " - Versão do arquivo: " + dir / "plain.txt" + " - : 0"}));

    // Four times 65535 joins to twenty digits, too large even for a 64-bit integer.
    o.parts[0] = o.parts[1] = o.parts[2] = o.parts[3] = 65535;
    WriteFile(dir / "big.exe", pefixture::Build(o));
    EXPECT_THROW(routines::pegaversao(dir / "big.exe"), std::runtime_error);
    // The hook refers to the local lines, so it must go before they do.
    routines::SetLogLineHook(nullptr);
}

}  // namespace
