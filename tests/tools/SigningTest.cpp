/*
 * Checks the signing tool twice over: as a command run through the shell, judged by its exit
 * status, the public key it prints and the signatures it leaves beside the files, and by direct
 * calls of the functions in the signing namespace. What the command signs is checked with
 * net::VerifyFileBesideSignature, so signer and verifier must agree on the key text and on the
 * name below the server folder. A key has to be written before anything can be signed, so key
 * creation comes first in both key tests.
 */
#include "tools/Signing.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/net/DownloadSignature.h"
#include "tests/support/ScratchFolder.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Runs a command line and returns its standard output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    std::array<char, 256> buf{};
    // fread returns 0 at the end of the output, so output longer than the 256-byte buffer is
    // gathered in pieces.
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = ::pclose(p);
    return {out, WEXITSTATUS(status)};
}

TEST(QvSign, KeygenThenSignFromTheCommandLine) {
    testsupport::ScratchFolder dir("qv-sign");
    const std::string tool = QV_SIGN_BINARY;
    auto [publicKey, rc] = RunCommand(tool + " keygen " + dir / "private.key");
    ASSERT_EQ(rc, 0);
    // The printed key ends in a newline. If nothing was printed, npos + 1 wraps to 0 and the erase
    // does nothing.
    publicKey.erase(publicKey.find_last_not_of("\n") + 1);

    struct stat st {};
    ASSERT_EQ(::stat((dir / "private.key").c_str(), &st), 0);
    // The mask drops the file type bits; only the owner may read or write the key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An existing key file is never replaced.
    EXPECT_NE(RunCommand(tool + " keygen " + dir / "private.key" + " 2>/dev/null").second, 0);

    WriteFile(dir / "www/files/a.exe", "first file");
    // An empty file must get a valid signature too.
    WriteFile(dir / "www/files/sub/b.zip", "");
    const std::string sign = tool + " --key " + dir / "private.key" + " --root " + dir / "www";
    ASSERT_EQ(
        RunCommand(sign + " " + dir / "www/files/a.exe" + " " + dir / "www/files/sub/b.zip").second,
        0);
    for (const char* name : {"files/a.exe", "files/sub/b.zip"})
        EXPECT_EQ(
            net::VerifyFileBesideSignature(dir / ("www/" + std::string(name)), name, publicKey),
            net::SignatureVerdict::Valid)
            << name;
    // The name is part of what is signed: the same file under another name
    // (mix-and-match on the server) fails.
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "www/files/a.exe", "files/b.exe", publicKey),
              net::SignatureVerdict::Mismatch);
    EXPECT_NE(RunCommand(tool + " --key " + dir / "missing.key --root " + dir / "www " +
                         dir / "www/files/a.exe" + " 2>/dev/null")
                  .second,
              0);
    // Without the server folder no name is known: nothing is signed.
    EXPECT_NE(RunCommand(tool + " --key " + dir / "private.key " + dir / "www/files/a.exe" +
                         " 2>/dev/null")
                  .second,
              0);
    // The key lies beside www, not below it, so no name can be formed for it.
    EXPECT_NE(RunCommand(sign + " " + dir / "private.key" + " 2>/dev/null").second, 0);
}

TEST(QvSign, SeedAndFullSecretKeySignAlike) {
    testsupport::ScratchFolder dir("qv-sign-seed");
    const std::string publicKey = signing::WriteNewKeyPair(dir / "full.key");
    const auto full = signing::LoadSecretKey(dir / "full.key");
    EXPECT_EQ(full.PublicKeyText(), publicKey);
    // The first 32 bytes of libsodium's secret key are its seed.
    WriteFile(dir / "seed.key", net::EncodeBase64(full.data(), crypto_sign_SEEDBYTES));
    const auto seeded = signing::LoadSecretKey(dir / "seed.key");
    EXPECT_EQ(seeded.PublicKeyText(), publicKey);

    WriteFile(dir / "f", "bytes");
    // Ed25519 signing uses no random input, so the two texts can be compared directly.
    EXPECT_EQ(signing::SignatureText(dir / "f", "f", seeded),
              signing::SignatureText(dir / "f", "f", full));

    // Four base64 characters carry three bytes, far short of a 32-byte seed.
    WriteFile(dir / "junk.key", "AAAA");
    EXPECT_THROW(signing::LoadSecretKey(dir / "junk.key"), std::runtime_error);
}

TEST(QvSign, NameBelowTheServerFolder) {
    EXPECT_EQ(signing::NameBelow("/srv/www", "/srv/www/files/x.zip"), "files/x.zip");
    // A trailing slash and dot segments must not change the signed name.
    EXPECT_EQ(signing::NameBelow("/srv/www/", "/srv/www/./files/../files/x.zip"), "files/x.zip");
    EXPECT_THROW(signing::NameBelow("/srv/www", "/srv/other/x.zip"), std::runtime_error);
    // The folder itself leaves no name below it.
    EXPECT_THROW(signing::NameBelow("/srv/www", "/srv/www"), std::runtime_error);
}

}  // namespace
