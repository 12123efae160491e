#include "platform/net/DownloadSignature.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"
#include "tools/Signing.h"

namespace {

using net::SignatureVerdict;
using testsupport::WriteFile;

TEST(Base64, RoundTripsAndRejectsNonsense) {
    const unsigned char bytes[] = {0, 1, 2, 250, 251, 252, 253};
    const std::string text = net::EncodeBase64(bytes, sizeof bytes);
    EXPECT_EQ(text, "AAEC+vv8/Q==");
    const auto back = net::DecodeBase64(" AAEC+vv8\r\n/Q==\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<unsigned char>(bytes, bytes + sizeof bytes));
    EXPECT_FALSE(net::DecodeBase64("not*base64"));
}

TEST(DownloadSignature, VerdictsForEveryKindOfFault) {
    testsupport::ScratchFolder dir("net-signature");
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    const auto key = signing::LoadSecretKey(dir / "key");
    WriteFile(dir / "file", "the bytes of an update");
    const std::string good = signing::SignatureText(dir / "file", key);
    WriteFile(dir / "other", "other bytes");
    const std::string otherSignature = signing::SignatureText(dir / "other", key);

    struct Case {
        const char* name;
        std::string file, signature, key;
        SignatureVerdict verdict;
    };
    const Case cases[] = {
        {"valid", dir / "file", good, publicKey, SignatureVerdict::Valid},
        {"no key", dir / "file", good, "  ", SignatureVerdict::NoKey},
        {"key not base64", dir / "file", good, "???", SignatureVerdict::BadKey},
        {"key too short", dir / "file", good, "AAAA", SignatureVerdict::BadKey},
        {"empty signature", dir / "file", "", publicKey, SignatureVerdict::BadSignatureText},
        {"signature of other bytes", dir / "file", otherSignature, publicKey,
         SignatureVerdict::Mismatch},
        {"file missing", dir / "none", good, publicKey, SignatureVerdict::FileUnreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::VerifyFileSignature(c.file, c.signature, c.key), c.verdict) << c.name;
}

TEST(DownloadSignature, FileBesideItsSignatureFile) {
    testsupport::ScratchFolder dir("net-signature-beside");
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    WriteFile(dir / "prog", "a program");
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", publicKey),
              SignatureVerdict::BadSignatureText);
    signing::WriteSignatureFile(dir / "prog", signing::LoadSecretKey(dir / "key"));
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", publicKey), SignatureVerdict::Valid);
    WriteFile(dir / "prog", "a program, changed");
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", publicKey), SignatureVerdict::Mismatch);
}

}  // namespace
