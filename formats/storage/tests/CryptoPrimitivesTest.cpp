/*
 * Checks the MD5, SHA-1, SHA-2, RC4, AES and Base64 code against known answers, some written in
 * the tests and some read from crypto_primitives.txt. FromHex or FromText makes the input bytes,
 * the class under test works on them, and ToHex turns the result into text that a failed check can
 * print. The hash objects take Update calls ended by Final, and several tests go on with the same
 * object to show that Final starts it afresh. Some buffers are filled with 0xA5 beforehand, so
 * that a byte written past the promised end shows.
 */
#include "formats/storage/AES.h"
#include "formats/storage/ArC4.h"
#include "formats/storage/ESHA1.h"
#include "formats/storage/EmD5.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SHA1.h"
#include "formats/storage/SHA2.h"
#include "formats/storage/tests/CryptoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace crypto_primitives_test {

using namespace crypto_test;

namespace {

// The whole input goes into Final, which takes a last piece of data before it finishes, so no
// Update is needed.
std::string Md5Hex(const Bytes& data)
{
    EmD5 md5;
    return ToHex(md5.Final(data.data(), int(data.size())), 16);
}

// Feeds data in three uneven pieces so that block boundaries fall mid-call.
template <class Sha>
std::string ShaHex(const Bytes& data)
{
    Sha sha;
    // For 56 bytes a is 18 and b is 37, so the pieces hold 18, 19 and 19 bytes. For empty input
    // both are 0, and three updates of zero bytes must leave the hash as it was.
    const size_t a = data.size() / 3, b = 2 * data.size() / 3;
    sha.Update(data.data(), int(a));
    sha.Update(data.data() + a, int(b - a));
    sha.Update(data.data() + b, int(data.size() - b));
    unsigned char out[20];
    sha.Final(out);
    return ToHex(out, 20);
}

} // namespace

TEST(EmD5, PublishedVectors)
{
    const struct { const char* text; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Md5Hex(FromText(c.text)), c.digest) << c.text;
}

TEST(EmD5, FinalResetsAndIgnoresEmptyInput)
{
    EmD5 md5;
    const unsigned char abc[] = {'a', 'b', 'c'};
    md5.Update(abc, 3);
    // A null pointer or a zero count adds nothing before finishing.
    EXPECT_EQ(ToHex(md5.Final(nullptr, 5), 16), "900150983cd24fb0d6963f7d28e17f72");
    // This round gives the digest of abc again only if the Final before it has cleared the state;
    // otherwise the earlier three bytes would still count.
    md5.Update(abc, 3);
    EXPECT_EQ(ToHex(md5.Final(abc, 0), 16), "900150983cd24fb0d6963f7d28e17f72");
    // Final left the object reset.
    EXPECT_EQ(ToHex(md5.Final(), 16), "d41d8cd98f00b204e9800998ecf8427e");
}

// FakeFinal adds no padding and no length: it hands out the four state words as they stand after
// the input it was given.
TEST(EmD5, FakeFinalGivesTheRawState)
{
    EmD5 md5;
    // Right after a reset: the initial words of RFC 1321, little-endian.
    EXPECT_EQ(ToHex(md5.FakeFinal(), 16), "0123456789abcdeffedcba9876543210");

    // A caller that pads its own block gets the MD5 of its message.
    unsigned char block[64] = {};
    std::memcpy(block, "123456789", 9);
    // MD5 padding starts with a single 1 bit after the message, hence 0x80 at index 9, right
    // behind the nine characters.
    block[9] = 0x80;
    // The length is a 64-bit little-endian number in bytes 56 to 63. 9 * 8 = 72 fits in the first
    // of them, and the other seven stay zero.
    block[56] = 72; // bit length of the 9 bytes
    EXPECT_EQ(ToHex(md5.FakeFinal(block, 64), 16), Md5Hex(FromText("123456789")));
    // ...and the object is reset afterwards.
    EXPECT_EQ(ToHex(md5.Final(), 16), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(SHA1, PublishedVectors)
{
    const char* const abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    const char* const two = "84983e441c3bd26ebaae4aa1f95129e5e54670f1";
    // With these 56 bytes the padding no longer fits in the same block, as 56 + 1 + 8 = 65 exceeds
    // 64, so Final has to process a second one.
    const Bytes msg448 = FromText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    EXPECT_EQ(ShaHex<BASE::SHA1>(FromText("abc")), abc);
    EXPECT_EQ(ShaHex<ESHA1>(FromText("abc")), abc);
    EXPECT_EQ(ShaHex<BASE::SHA1>(msg448), two);
    EXPECT_EQ(ShaHex<ESHA1>(msg448), two);
    EXPECT_EQ(ShaHex<BASE::SHA1>(Bytes()), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

    // A million "a", fed in pieces of 999 bytes; Final leaves the object ready again.
    ESHA1 sha;
    const Bytes chunk(999, 'a');
    int left = 1000000;
    // 1,001 rounds feed 999,999 bytes, which leaves one byte for the update after the loop. As 999
    // is no multiple of 64, the pieces start at changing places within a block.
    for (; left >= 999; left -= 999)
        sha.Update(chunk.data(), 999);
    sha.Update(chunk.data(), left);
    unsigned char out[20];
    sha.Final(out);
    EXPECT_EQ(ToHex(out, 20), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // With no update in between, this must be the digest of the empty message, so the first Final
    // has to reset both the state and the byte count.
    sha.Final(out);
    EXPECT_EQ(ToHex(out, 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The published FIPS 180 vectors ("abc", the two-block message, nothing)
// and 1,000 "a" fed in pieces; each kind's object starts again after Final.
TEST(SHA2, PublishedVectors)
{
    // These 112 bytes need two blocks for every kind. With 64-byte blocks the text itself spans
    // two. With the 128-byte blocks of SHA-384 and SHA-512 it fits in one, but 112 + 1 + 16 = 129,
    // so the padding spills into a second.
    const Bytes msg896 = FromText("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
                                  "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu");
    const struct
    {
        BASE::SHA2::Kind kind;
        const char* abc;
        const char* two;
        const char* empty;
        const char* thousand;
    } cases[] = {
        {BASE::SHA2::k256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
        {BASE::SHA2::k384,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7",
         "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039",
         "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b",
         "f54480689c6b0b11d0303285d9a81b21a93bca6ba5a1b4472765dca4da45ee328082d469c650cd3b61b16d3266ab8ced"},
        {BASE::SHA2::k512,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e",
         "67ba5535a46e3f86dbfbed8cbbaf0125c76ed549ff8b0b9e03e0c88cf90fa634fa7b12b47d77b694de488ace8d9a65967dc96df599727d3292a8d9d447709c97"},
    };
    for (const auto& c : cases)
    {
        BASE::SHA2 sha(c.kind);
        // 64 bytes hold the longest digest, that of SHA-512. Size() tells how many of them the
        // chosen kind fills: 32, 48 or 64.
        unsigned char out[64];
        const Bytes abc = FromText("abc");
        sha.Update(abc.data(), abc.size());
        sha.Final(out);
        EXPECT_EQ(ToHex(out, int(sha.Size())), c.abc);
        sha.Update(msg896.data(), 50);
        sha.Update(msg896.data() + 50, msg896.size() - 50);
        sha.Final(out);
        EXPECT_EQ(ToHex(out, int(sha.Size())), c.two);
        sha.Final(out);
        EXPECT_EQ(ToHex(out, int(sha.Size())), c.empty);
        const Bytes chunk(37, 'a');
        size_t left = 1000;
        for (; left >= 37; left -= 37)
            sha.Update(chunk.data(), 37);
        sha.Update(chunk.data(), left);
        sha.Final(out);
        EXPECT_EQ(ToHex(out, int(sha.Size())), c.thousand);
    }
}

// The offsets are byte positions in the key stream. Each case needs a new ArC4, because the state
// moves on with every byte produced.
TEST(ArC4, Rfc6229KeyStreamAcrossCalls)
{
    const struct { const char* key; int offset; const char* stream; } cases[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {"0102030405", 1520, "3294f744d8f9790507e70f62e5bbceea"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"0102030405060708", 0, "97ab8a1bf0afb96132f2f67258da15a8"},
        {"0102030405060708", 16, "8263efdb45c4a18684ef87e6b19e5b09"},
        {"0102030405060708", 240, "9636ebc9841926f4f7d1f362bddf6e18"},
        {"0102030405060708", 1536, "8369e1a965610be887fbd0c79162aafb"},
        {"0102030405060708", 4080, "d5fa5a3469d29aaaf83d23589db8c85b"},
        {"0102030405060708", 4096, "3fb46e2c8f0f068edce8cdcd7dfc5862"},
    };
    for (const auto& c : cases) {
        const Bytes key = FromHex(c.key);
        ArC4 rc4(key.data(), int(key.size()));
        // The key stream continues across calls of any size.
        Bytes stream(size_t(c.offset) + 16, 0);
        // The buffer is all zeros, and RC4 combines data and key stream by exclusive or, so
        // encrypting it in place leaves the key stream itself.
        int done = 0;
        // The steps grow as 1, 4, 13, 40, 121 and so on, and the last is cut to what remains. For
        // offset 0 the 16 bytes go in as 1 + 4 + 11; for offset 4096 the 4,112 bytes need eight
        // calls, the last one of 2,476.
        for (int step = 1; done < int(stream.size()); step = step * 3 + 1) {
            const int n = std::min(step, int(stream.size()) - done);
            rc4.xxCrypt(stream.data() + done, n);
            done += n;
        }
        EXPECT_EQ(ToHex(stream.data() + c.offset, 16), c.stream) << c.key << " @" << c.offset;
    }
}

TEST(AES, Fips197Vectors)
{
    const struct { const char* key; const char* plain; const char* cipher; } cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases) {
        const Bytes key = FromHex(c.key), plain = FromHex(c.plain);
        // The setters take the key length in bits: 16, 24 and 32 bytes become 128, 192 and 256.
        const int bits = int(key.size()) * 8;
        BASE::AES enc, dec;
        ASSERT_EQ(enc.Set_encrypt_key(key.data(), bits), 0);
        ASSERT_EQ(dec.Set_decrypt_key(key.data(), bits), 0);
        unsigned char out[16], back[16];
        enc.Encrypt(plain.data(), out);
        EXPECT_EQ(ToHex(out, 16), c.cipher) << bits;
        dec.Decrypt(out, back);
        EXPECT_EQ(ToHex(back, 16), c.plain) << bits;
        // One block through CBC is the plain block cipher: the chaining value starts at zero.
        enc.Cbc_xcrypt(plain.data(), out, 16, true);
        EXPECT_EQ(ToHex(out, 16), c.cipher);
        dec.Cbc_xcrypt(out, back, 16, false);
        EXPECT_EQ(ToHex(back, 16), c.plain);
    }
}

TEST(AES, BadKeysLeaveTheObjectUnchanged)
{
    const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
    BASE::AES aes;
    ASSERT_EQ(aes.Set_encrypt_key(key.data(), 128), 0);
    // -2 stands for a key length that is not accepted, -1 for a missing key.
    EXPECT_EQ(aes.Set_encrypt_key(key.data(), 100), -2);
    EXPECT_EQ(aes.Set_decrypt_key(key.data(), 64), -2);
    EXPECT_EQ(aes.Set_encrypt_key(nullptr, 128), -1);
    // Both arguments are bad here, and the answer -1 shows that the null pointer is tested before
    // the length.
    EXPECT_EQ(aes.Set_decrypt_key(nullptr, 100), -1);
    unsigned char out[16];
    // The expected block belongs to the first key, so none of the four refused calls may touch the
    // round keys.
    aes.Encrypt(plain.data(), out);
    EXPECT_EQ(ToHex(out, 16), "69c4e0d86a7b0430d8cdb78070b4c55a");
}

TEST(AES, CbcMatchesPythonAndWritesWholeBlocks)
{
    int checked = 0;
    for (const auto& row : ReadTable("crypto_primitives.txt")) {
        if (row[0] != "aescbc")
            continue;
        ++checked;
        const Bytes key = FromHex(row[1]), plain = FromHex(row[2]), cipher = FromHex(row[3]);
        const int bits = int(key.size()) * 8;
        // n counts plain text bytes and may end inside a block. With 20, say, encryption fills 32
        // bytes and decryption stops after 20.
        const uint32_t n = uint32_t(plain.size());
        BASE::AES enc, dec;
        ASSERT_EQ(enc.Set_encrypt_key(key.data(), bits), 0);
        ASSERT_EQ(dec.Set_decrypt_key(key.data(), bits), 0);

        // Encrypting writes n rounded up to 16; the byte after is untouched.
        Bytes out(cipher.size() + 1, 0xA5);
        enc.Cbc_xcrypt(plain.data(), out.data(), n, true);
        EXPECT_EQ(ToHex(out.data(), cipher.size()), row[3]);
        EXPECT_EQ(out.back(), 0xA5);

        // Decrypting writes exactly n bytes, in place too.
        Bytes back(n + 1, 0xA5);
        dec.Cbc_xcrypt(cipher.data(), back.data(), n, false);
        EXPECT_EQ(ToHex(back.data(), n), row[2]);
        EXPECT_EQ(back[n], 0xA5);
        // Each cipher block is also the chaining value for the next one, so decrypting in place
        // works only if it is kept before plain text overwrites it. Whole blocks are decrypted
        // here, but only the first n bytes are compared, as the rest is padding.
        Bytes inPlace = cipher;
        dec.Cbc_xcrypt(inPlace.data(), inPlace.data(), uint32_t(cipher.size()), false);
        EXPECT_EQ(ToHex(inPlace.data(), n), row[2]);
    }
    // ReadTable gives no rows for a file it cannot open, and the loop would then pass without a
    // single check.
    EXPECT_GT(checked, 0) << "table missing";
}

TEST(HashAndRc4, MatchPythonTable)
{
    int checked = 0;
    for (const auto& row : ReadTable("crypto_primitives.txt")) {
        // The second column is hex in every kind of row, so it can be decoded before the kind is
        // known.
        const Bytes in = FromHex(row[1]);
        if (row[0] == "md5") {
            EXPECT_EQ(Md5Hex(in), row[2]) << in.size();
        } else if (row[0] == "sha1") {
            EXPECT_EQ(ShaHex<BASE::SHA1>(in), row[2]) << in.size();
            EXPECT_EQ(ShaHex<ESHA1>(in), row[2]) << in.size();
        } else if (row[0] == "rc4") {
            // Here the second column is the key and the third the data. RC4 works in place, so
            // data holds the result after the call.
            Bytes data = FromHex(row[2]);
            ArC4 rc4(in.data(), int(in.size()));
            rc4.xxCrypt(data.data(), int(data.size()));
            EXPECT_EQ(ToHex(data), row[3]) << row[1];
        } else {
            continue;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "table missing";
}

TEST(ProtectionUtil, Base64RoundTrips)
{
    std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& row : ReadTable("crypto_primitives.txt"))
        if (row[0] == "b64") {
            const Bytes raw = FromHex(row[1]);
            // ReadTable splits at spaces and cannot return an empty field, so a dash stands for
            // the empty text.
            cases.emplace_back(std::string(raw.begin(), raw.end()), row[2] == "-" ? "" : row[2]);
        }
    for (const auto& c : cases) {
        const Bytes raw = FromText(c.first);
        // Exactly 4 characters per started group of 3: no line breaks, no terminator.
        Bytes text(c.second.size() + 1, 0xA5);
        // For foob the 4 bytes start two groups, so 8 characters are due; text has 9 places, and
        // the ninth must keep its 0xA5.
        EXPECT_EQ(BASE::ProtectionUtil::Base64Encode(raw.data(), int(raw.size()), text.data()), 0);
        EXPECT_EQ(std::string(text.begin(), text.end() - 1), c.second);
        EXPECT_EQ(text.back(), 0xA5);

        // Padding yields no bytes: Zm9vYg== has 8 characters but gives 4 bytes, and the fifth must
        // stay 0xA5.
        Bytes back(raw.size() + 1, 0xA5);
        EXPECT_EQ(BASE::ProtectionUtil::Base64Decode(text.data(), int(c.second.size()), back.data()), 0);
        EXPECT_EQ(Bytes(back.begin(), back.end() - 1), raw) << c.second;
        EXPECT_EQ(back.back(), 0xA5) << c.second;
    }
}

TEST(ProtectionUtil, Base64DecodeOddInput)
{
    unsigned char out[8];
    std::memset(out, 0xA5, sizeof out);
    const unsigned char five[] = "Zm9vY";
    // Five characters are no whole number of groups, and a negative length is refused as well. The
    // first four alone would give foo, so an intact out[0] shows that the length is tested before
    // anything is stored.
    EXPECT_EQ(BASE::ProtectionUtil::Base64Decode(five, 5, out), -1);
    EXPECT_EQ(BASE::ProtectionUtil::Base64Decode(five, -4, out), -1);
    EXPECT_EQ(out[0], 0xA5); // nothing written

    // The fourth character is not looked at once the third is "=".
    const unsigned char pad[] = "Zg=x";
    EXPECT_EQ(BASE::ProtectionUtil::Base64Decode(pad, 4, out), 0);
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(out[1], 0xA5);

    // Characters outside the alphabet are decoded, not rejected.
    const unsigned char odd[] = "!@#$\xff\xff\xff\xff";
    EXPECT_EQ(BASE::ProtectionUtil::Base64Decode(odd, 8, out), 0);
    // Eight characters give at most six bytes. Their values are left open; only the byte behind
    // them is checked.
    EXPECT_EQ(out[6], 0xA5);
}

}  // namespace crypto_primitives_test
