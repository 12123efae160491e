/*
 * Tests the check that a downloaded file is what the key's owner signed, under the name it was
 * signed for. Keys and signatures are made with the signing tools and then given to the verifying
 * code in net, so both sides must agree on how name and bytes enter the digest. Further tests
 * cover the base64 coding, the digest computed on a separate thread while data arrives, and how
 * the signed name is taken from a URL.
 */
#include "platform/net/DownloadSignature.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <optional>

#include "platform/net/DigestThread.h"
#include "platform/net/MappedFile.h"

#include "tests/support/ScratchFolder.h"
#include "tools/Signing.h"

namespace {

using net::SignatureVerdict;
using testsupport::WriteFile;

TEST(Base64, RoundTripsAndRejectsNonsense) {
    // Seven bytes make two full groups of three and one byte over, hence the two padding signs.
    // The high values bring out both + and /, the two characters in which base64 alphabets differ.
    const unsigned char bytes[] = {0, 1, 2, 250, 251, 252, 253};
    const std::string text = net::EncodeBase64(bytes, sizeof bytes);
    EXPECT_EQ(text, "AAEC+vv8/Q==");
    // Blanks and line breaks at the start, in the middle and at the end are skipped; a character
    // outside the alphabet, as in the last check, yields no value.
    const auto back = net::DecodeBase64(" AAEC+vv8\r\n/Q==\n");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::vector<unsigned char>(bytes, bytes + sizeof bytes));
    EXPECT_FALSE(net::DecodeBase64("not*base64"));
}

TEST(DownloadSignature, VerdictsForEveryKindOfFault) {
    testsupport::ScratchFolder dir("net-signature");
    // Writes the secret key to the given path and returns the public key as text; the secret half
    // is loaded back from that file.
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    const auto key = signing::LoadSecretKey(dir / "key");
    WriteFile(dir / "file", "the bytes of an update");
    const std::string good = signing::SignatureText(dir / "file", "files/file", key);
    WriteFile(dir / "other", "other bytes");
    const std::string otherSignature = signing::SignatureText(dir / "other", "files/file", key);
    // What the signature covered before names were bound: the bytes alone.
    const net::MappedFile bytes(dir / "file");
    // Signs the raw file bytes directly with libsodium, leaving the name out, so that a correct
    // signature over the right bytes but without the name can be shown to fail.
    unsigned char old[crypto_sign_BYTES];
    crypto_sign_detached(old, nullptr, bytes.data(), bytes.size(), key.data());
    const std::string oldSignature = net::EncodeBase64(old, sizeof old);

    struct Case {
        const char* label;
        std::string file, name, signature, key;
        SignatureVerdict verdict;
    };
    const std::string name = "files/file";
    const Case cases[] = {
        {"valid", dir / "file", name, good, publicKey, SignatureVerdict::Valid},
        {"no key", dir / "file", name, good, "  ", SignatureVerdict::NoKey},
        {"key not base64", dir / "file", name, good, "???", SignatureVerdict::BadKey},
        {"key too short", dir / "file", name, good, "AAAA", SignatureVerdict::BadKey},
        {"empty signature", dir / "file", name, "", publicKey, SignatureVerdict::BadSignatureText},
        {"signature of other bytes", dir / "file", name, otherSignature, publicKey,
         SignatureVerdict::Mismatch},
        {"served under another name", dir / "file", "files/renamed", good, publicKey,
         SignatureVerdict::Mismatch},
        {"name shifted into the bytes", dir / "file", "files/fil", good, publicKey,
         SignatureVerdict::Mismatch},
        {"old signature of the bytes alone", dir / "file", name, oldSignature, publicKey,
         SignatureVerdict::Mismatch},
        {"file missing", dir / "none", name, good, publicKey, SignatureVerdict::FileUnreadable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::VerifyFileSignature(c.file, c.name, c.signature, c.key), c.verdict)
            << c.label;
}

TEST(DownloadSignature, FileBesideItsSignatureFile) {
    testsupport::ScratchFolder dir("net-signature-beside");
    const std::string publicKey = signing::WriteNewKeyPair(dir / "key");
    WriteFile(dir / "prog", "a program");
    // No signature file exists yet, and that gives the same verdict as an empty signature text.
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", "prog", publicKey),
              SignatureVerdict::BadSignatureText);
    signing::WriteSignatureFile(dir / "prog", "prog", signing::LoadSecretKey(dir / "key"));
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", "prog", publicKey),
              SignatureVerdict::Valid);
    // The signature file written for the earlier content stays in place, so the changed bytes no
    // longer match it.
    WriteFile(dir / "prog", "a program, changed");
    EXPECT_EQ(net::VerifyFileBesideSignature(dir / "prog", "prog", publicKey),
              SignatureVerdict::Mismatch);
}

// The digest of a whole file equals the one fed piece by piece on the
// download's hashing thread, whatever the pieces.
TEST(DownloadSignature, DigestThreadHashesAsTheWholeFile) {
    const std::string bytes = testsupport::NoiseBytes(5 << 20, 9);
    net::SignatureDigest whole("files/x.zip");
    whole.Update(bytes.data(), bytes.size());
    const net::Digest expected = whole.Final();
    // One byte at a time makes 5242880 calls, 16384 divides the data into 320 equal pieces, and 3
    // MiB leaves a shorter last piece of 2 MiB, which is why the length passed to Feed goes
    // through std::min.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{16384}, std::size_t{3 << 20}}) {
        net::DigestThread thread("files/x.zip");
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            thread.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(thread.Finish(), expected) << piece;
    }
    // Finish is never called here, so the destructor alone has to end the thread, even with data
    // still queued.
    net::DigestThread abandoned("files/x.zip");  // dropped unfinished: no hang
    abandoned.Feed(bytes.data(), bytes.size());
}

TEST(DownloadSignature, SignedNameIsThePathBelowTheBase) {
    struct Case {
        const char* url;
        const char* base;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"http://h:1/files/a/x.zip", "http://h:1", "files/a/x.zip"},
        {"http://h:1/mirror/files/x.zip", "http://h:1/mirror", "files/x.zip"},
        {"http://h:1/mirror/files/x.zip", "http://h:1/mirror/", "files/x.zip"},
        {"http://h:1/files/x.zip?v=2", "", "files/x.zip"},
        {"http://h:1/mirrorX/files/x.zip", "http://h:1/mirror", std::nullopt},
        {"http://other/files/x.zip", "http://h:1", std::nullopt},
        {"http://h:1/", "http://h:1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::SignedName(c.url, c.base), c.name) << c.url << " below " << c.base;
}

}  // namespace
