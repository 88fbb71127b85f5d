/*
 * Checks the hashing code from the bottom up: SHA-256, then HMAC and PBKDF2, then the stored
 * password format and the hex helpers. The primitives are compared with published digests as
 * lower-case hex, so toHex takes part in those checks. The password tests hash and verify in a
 * round trip instead, since the stored text differs from one call to the next.
 */
#include "service/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using svc::crypto::toHex;

// Copies by the string's own length, so a zero byte inside a salt is kept.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

struct HashCase {
    std::string message;
    std::string digest;
};

// FIPS 180-2 examples and the usual extra ones.
TEST(Sha256, MatchesPublishedDigests) {
    // At 56 bytes the 0x80 byte and the 8-byte length no longer fit the 64-byte block (56 + 1 + 8
    // = 65), so the padding spills into a second one. 1000000 bytes are exactly 15625 blocks, so
    // there the padding gets a block of its own.
    const std::vector<HashCase> cases{
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& hashCase : cases) {
        EXPECT_EQ(toHex(svc::crypto::sha256(hashCase.message)), hashCase.digest) << hashCase.message.size();
    }
}

TEST(Sha256, FeedingInPiecesGivesTheSameDigest) {
    const std::string message(200, 'x');
    // The splits sit around the padding limit (55, 56) and the block edges (63 to 65, 128); 199
    // leaves a single byte for the second update.
    for (std::size_t split : {1u, 55u, 56u, 63u, 64u, 65u, 128u, 199u}) {
        svc::crypto::Sha256 hash{};
        hash.update(std::string_view{message}.substr(0, split));
        hash.update(std::string_view{message}.substr(split));
        EXPECT_EQ(toHex(hash.finish()), toHex(svc::crypto::sha256(message))) << split;
    }
}

// RFC 4231 test cases 1, 2 and 6 (a key longer than the block).
TEST(HmacSha256, MatchesRfc4231) {
    EXPECT_EQ(toHex(svc::crypto::hmacSha256(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(toHex(svc::crypto::hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // HMAC hashes a key of more than 64 bytes down to 32 first, a step the two shorter keys do not
    // reach.
    EXPECT_EQ(toHex(svc::crypto::hmacSha256(std::string(131, '\xaa'),
                                            "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

struct Pbkdf2Case {
    std::string password;
    std::string salt;
    std::uint32_t iterations;
    std::size_t length;
    std::string derived;
};

// RFC 7914 section 11, and the widely used PBKDF2-HMAC-SHA256 vectors of "password"/"salt".
TEST(Pbkdf2, MatchesPublishedVectors) {
    // Length 40 takes one 32-byte block and 8 bytes of the next, while 16 cuts the first block
    // short. The explicit sizes 9 and 5 keep the zero bytes, where a plain literal would end at
    // the first one.
    const std::vector<Pbkdf2Case> cases{
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {std::string{"pass\0word", 9}, std::string{"sa\0lt", 5}, 4096, 16,
         "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const auto& pbkdf2Case : cases) {
        EXPECT_EQ(toHex(svc::crypto::pbkdf2HmacSha256(pbkdf2Case.password, bytes(pbkdf2Case.salt),
                                                      pbkdf2Case.iterations, pbkdf2Case.length)),
                  pbkdf2Case.derived)
            << pbkdf2Case.password << " " << pbkdf2Case.iterations;
    }
}

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
    const std::string stored{svc::crypto::hashPassword("Colosseo!", 500)};
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$500$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("Colosseo"), std::string::npos);
    // No iteration count is passed here, so it has to come from the stored text.
    EXPECT_TRUE(svc::crypto::verifyPassword("Colosseo!", stored));
    EXPECT_FALSE(svc::crypto::verifyPassword("colosseo!", stored));
    EXPECT_FALSE(svc::crypto::verifyPassword("", stored));
}

TEST(PasswordHash, SaltsDiffer) {
    EXPECT_NE(svc::crypto::hashPassword("same", 10), svc::crypto::hashPassword("same", 10));
}

TEST(PasswordHash, MalformedStoredValuesNeverVerify) {
    const std::string good{svc::crypto::hashPassword("pw", 10)};
    std::string flipped{good};
    // Puts in a different digit that is still hex, so the value stays well formed and only its
    // digest is wrong.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    // The second entry is the password itself, which must not pass by plain equality. The one with
    // an empty digest must fail although comparing zero bytes would find no difference.
    const std::vector<std::string> bad{
        "",
        "pw",
        "pbkdf2-sha256$10$",
        "pbkdf2-sha256$0$00$00",
        "pbkdf2-sha256$x$00$00",
        "pbkdf2-sha1$10$00$00",
        "pbkdf2-sha256$10$zz$00",
        "pbkdf2-sha256$10$00$",
        good + "$00",
        flipped,
    };
    for (const auto& stored : bad) {
        EXPECT_FALSE(svc::crypto::verifyPassword("pw", stored)) << stored;
    }
}

TEST(Hex, RoundTripsAndRejectsBadText) {
    const std::vector<std::uint8_t> data{0x00, 0x7f, 0x80, 0xff};
    EXPECT_EQ(toHex(data), "007f80ff");
    EXPECT_EQ(svc::crypto::fromHex("007f80ff"), data);
    EXPECT_FALSE(svc::crypto::fromHex("abc"));
    EXPECT_FALSE(svc::crypto::fromHex("0g"));
    // Number parsers such as strtol accept a sign, so this one catches a decoder that leans on
    // them.
    EXPECT_FALSE(svc::crypto::fromHex("+1"));
}

} // namespace
