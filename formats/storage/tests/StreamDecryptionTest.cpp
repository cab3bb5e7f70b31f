#include "formats/storage/ArC4.h"
#include "formats/storage/RC4Keys.h"
#include "formats/storage/StreamDecryptor.h"
#include "formats/storage/tests/CryptoTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

namespace stream_decryption_test {

using namespace crypto_test;
using namespace SsrwOOCrypt;

namespace {

// One case of rc4_documents.txt.
struct DocumentCase
{
    std::string kind; // "md5" or "capi"
    uint32_t keyBits = 128;
    std::vector<unsigned short> password;
    std::map<std::string, Bytes> fields;
};

std::vector<DocumentCase> LoadDocumentCases()
{
    std::vector<DocumentCase> cases;
    for (const auto& row : ReadTable("rc4_documents.txt")) {
        if (row[0] == "case") {
            cases.emplace_back();
            cases.back().kind = row[1];
            cases.back().keyBits = uint32_t(std::stoul(row[2]));
        } else if (row[0] == "password") {
            const Bytes b = FromHex(row[1]);
            for (size_t i = 0; i + 1 < b.size(); i += 2)
                cases.back().password.push_back(static_cast<unsigned short>(b[i] | b[i + 1] << 8));
        } else {
            cases.back().fields[row[0]] = FromHex(row[1]);
        }
    }
    return cases;
}

// Runs the verifier of the case's kind on copies of its buffers.
int Verify(const DocumentCase& c, const std::vector<unsigned short>& password, uint32_t keyBits, Bytes& material)
{
    Bytes verifier = c.fields.at("verifier"), hash = c.fields.at("verifierhash");
    material.assign(20, 0xEE);
    if (c.kind == "md5")
        return VerifyRC4pwd(c.fields.at("salt").data(), verifier.data(), hash.data(), password.data(),
                            int(password.size()), material.data());
    return VerifyRC4_SHApwd(c.fields.at("salt").data(), verifier.data(), hash.data(), password.data(),
                            int(password.size()), material.data(), keyBits);
}

// Decrypts an encrypted payload through the stream state as a stream would:
// reads of uneven sizes, each followed by Decrypt with the position after it.
Bytes ReadThrough(StreamDecryptor& d, Bytes data)
{
    const int32_t sizes[] = {1, 7, 100, 511, 513, 2, 1024, 3, 1025};
    int32_t pos = 0;
    for (size_t k = 0; pos < int32_t(data.size()); ++k) {
        const int32_t n = std::min(sizes[k % 9], int32_t(data.size()) - pos);
        pos += n;
        d.Decrypt(data.data() + pos - n, n, pos);
    }
    return data;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + from, b.begin() + from + n); }

} // namespace

TEST(RC4Documents, VerifyAndDecryptLikeAnIndependentImplementation)
{
    const auto cases = LoadDocumentCases();
    ASSERT_EQ(cases.size(), 6u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " " + std::to_string(c.keyBits));
        const uint32_t hashAlg = c.kind == "md5" ? 0 : kHashAlgSHA1;
        const size_t materialSize = c.kind == "md5" ? 5 : 20;

        Bytes material;
        ASSERT_EQ(Verify(c, c.password, c.keyBits, material), 0);
        EXPECT_EQ(Slice(material, 0, materialSize), c.fields.at("material"));

        std::vector<unsigned short> wrong = c.password;
        wrong[0] ^= 1;
        EXPECT_EQ(Verify(c, wrong, c.keyBits, material), 1);
        EXPECT_EQ(Slice(material, 0, materialSize), Bytes(materialSize, 0)); // nothing of a wrong password kept

        // Word: 512-byte blocks numbered from the stream position.
        StreamDecryptor word;
        word.SetKey(c.fields.at("material").data(), kEncryptionRC4Block512, hashAlg, c.keyBits);
        word.MarkEncrypted(0, INT32_MAX, 0);
        EXPECT_EQ(ReadThrough(word, c.fields.at("enc512")), c.fields.at("plain"));

        // Excel: 1024-byte blocks numbered from the kept position.
        StreamDecryptor excel;
        excel.SetKey(c.fields.at("material").data(), kEncryptionRC4Block1024, hashAlg, c.keyBits);
        excel.MarkEncrypted(0, 3072, 0);
        EXPECT_EQ(ReadThrough(excel, c.fields.at("enc1024")), c.fields.at("plain"));
        EXPECT_EQ(excel.Position(), 3072);
    }
}

TEST(RC4Documents, KeySizes)
{
    for (const auto& c : LoadDocumentCases()) {
        if (c.kind != "capi")
            continue;
        SCOPED_TRACE(c.keyBits);
        Bytes material;
        // The default of 128 bits only fits documents saved with 128-bit keys.
        EXPECT_EQ(Verify(c, c.password, 128, material), c.keyBits == 128 ? 0 : 1);
        if (c.keyBits == 40) {
            EXPECT_EQ(Verify(c, c.password, 0, material), 0); // a KeySize of 0 means 40
        }
        for (uint32_t bad : {32u, 44u, 136u, 160u}) {
            Bytes verifier = c.fields.at("verifier"), hash = c.fields.at("verifierhash");
            EXPECT_EQ(VerifyRC4_SHApwd(c.fields.at("salt").data(), verifier.data(), hash.data(), c.password.data(),
                                       int(c.password.size()), material.data(), bad),
                      1);
            EXPECT_EQ(verifier, c.fields.at("verifier")); // refused before anything is decrypted
            StreamDecryptor d;
            d.SetKey(c.fields.at("material").data(), kEncryptionRC4Block512, kHashAlgSHA1, bad);
            EXPECT_EQ(d.Method(), kEncryptionNone);
        }
    }
    EXPECT_EQ(RC4KeyBytes(56), 7);
    unsigned char key[16];
    std::memset(key, 0xEE, sizeof key);
    const unsigned char material[20] = {1, 2, 3};
    EXPECT_EQ(GenerateRC4key(key, material, 9, kHashAlgSHA1, 56), 7);
    EXPECT_EQ(ToHex(key + 7, 9), "000000000000000000");
    EXPECT_EQ(GenerateRC4key(key, material, 9, kHashAlgSHA1, 40), 16);
    EXPECT_EQ(ToHex(key + 5, 11), "0000000000000000000000");
}

TEST(RC4Documents, PasswordsOfRc4WithMd5)
{
    // The published "password1" case of msoffcrypto-tool.
    const Bytes salt = FromHex("e8772c1d91c56a37964761b280183217");
    Bytes verifier = FromHex("c9e997d454973d310bb1ba701426837e");
    Bytes hash = FromHex("b1de178f07e989c44dae5e4cf96ac407");
    const std::vector<unsigned short> password1 = {'p', 'a', 's', 's', 'w', 'o', 'r', 'd', '1'};
    unsigned char material[5];
    EXPECT_EQ(VerifyRC4pwd(salt.data(), verifier.data(), hash.data(), password1.data(), 9, material), 0);
    unsigned char key[16];
    EXPECT_EQ(GenerateRC4key(key, material, 0, 0), 16);
    EXPECT_EQ(ToHex(key, 16), "20bf32ddf540858c513744af0f24e03c");

    // Only the first 15 units count: the format keeps no more.
    for (const auto& c : LoadDocumentCases()) {
        if (c.kind != "md5" || c.password.size() != 15)
            continue;
        std::vector<unsigned short> longer = c.password;
        longer.insert(longer.end(), {'x', 'y', 'z'});
        Bytes out;
        EXPECT_EQ(Verify(c, longer, 128, out), 0);
        EXPECT_EQ(Verify(c, std::vector<unsigned short>(c.password.begin(), c.password.end() - 1), 128, out), 1);
    }
}

TEST(StreamDecryptor, RegionAndPositionRules)
{
    const DocumentCase c = LoadDocumentCases()[0];
    const Bytes& material = c.fields.at("material");
    const Bytes& plain = c.fields.at("plain");

    // Method 4: a 10-byte read at 1020 crosses into block 1 and keeps it.
    {
        StreamDecryptor d;
        d.SetKey(material.data(), kEncryptionRC4Block1024, 0);
        d.MarkEncrypted(1020, 3072, 0);
        Bytes b = Slice(c.fields.at("enc1024"), 1020, 10);
        d.Decrypt(b.data(), 10, 0);
        EXPECT_EQ(b, Slice(plain, 1020, 10));
        EXPECT_EQ(d.CurrentKeyBlock(), 1);
        EXPECT_EQ(d.Position(), 1030);
    }
    // Method 3 from 68: reads before the region stay as they are; a read that
    // starts before it has only its bytes inside the region decrypted.
    {
        StreamDecryptor d;
        d.SetKey(material.data(), kEncryptionRC4Block512, 0);
        d.MarkEncrypted(68, INT32_MAX, 0);
        const Bytes& enc = c.fields.at("enc512");
        Bytes head = Slice(enc, 0, 68), across = Slice(enc, 60, 12), b = Slice(enc, 68, 4);
        d.Decrypt(head.data(), 68, 68);
        d.Decrypt(across.data(), 12, 72);
        d.Decrypt(b.data(), 4, 72);
        EXPECT_EQ(head, Slice(enc, 0, 68));
        Bytes expected = Slice(enc, 60, 8), tail = Slice(plain, 68, 4);
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(across, expected);
        EXPECT_EQ(b, Slice(plain, 68, 4));
    }
    // MarkEncrypted: method 4 skips 4 more bytes when given an offset; nothing happens without a key.
    const unsigned char xorKey[16] = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                      0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};
    const struct { EEncryptionMethod method; int64_t position; } marks[] = {
        {kEncryptionNone, 0}, {kEncryptionXorRotate, 105}, {kEncryptionRC4Block1024, 109}};
    for (const auto& m : marks) {
        StreamDecryptor d;
        d.SetKey(m.method == kEncryptionNone ? nullptr : xorKey, m.method, 0);
        d.MarkEncrypted(100, 200, 5);
        EXPECT_EQ(d.Position(), m.position) << m.method;
    }
}

TEST(StreamDecryptor, XorMethods)
{
    unsigned char key[16];
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<unsigned char>(0x11 * i + 3);

    // Method 2: the key byte is chosen by stream offset; zero bytes and bytes
    // equal to their key byte stay.
    StreamDecryptor word;
    word.SetKey(key, kEncryptionXorSkipZero, 0);
    word.MarkEncrypted(0, INT32_MAX, 0);
    unsigned char b[4] = {0x00, key[5], 0x5A, 0xFF};
    word.Decrypt(b, 4, 8); // bytes at offsets 4 to 7
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(b[1], key[5]);
    EXPECT_EQ(b[2], 0x5A ^ key[6]);
    EXPECT_EQ(b[3], 0xFF ^ key[7]);
    // From 68: a read that ends at the region's start, or starts before it,
    // keeps the bytes before 68 as stored.
    StreamDecryptor fromFib;
    fromFib.SetKey(key, kEncryptionXorSkipZero, 0);
    fromFib.MarkEncrypted(68, INT32_MAX, 0);
    unsigned char before[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    fromFib.Decrypt(before, 4, 68); // offsets 64 to 67
    EXPECT_EQ(before[0], 0x5A);
    EXPECT_EQ(before[3], 0x5A);
    unsigned char across[4] = {0x5A, 0x5A, 0x5A, 0x5A};
    fromFib.Decrypt(across, 4, 70); // offsets 66 to 69
    EXPECT_EQ(across[1], 0x5A);
    EXPECT_EQ(across[2], 0x5A ^ key[68 % 16]);
    EXPECT_EQ(across[3], 0x5A ^ key[69 % 16]);

    // Method 1: rotate left 3, XOR the key byte (position + end - start) mod 16;
    // the same bytes at the same position decrypt differently when the region's length differs.
    auto excel = [&](int32_t end) {
        StreamDecryptor d;
        d.SetKey(key, kEncryptionXorRotate, 0);
        d.MarkEncrypted(10, end, 2);
        unsigned char v[2] = {0x81, 0x81};
        d.Decrypt(v, 2, 0);
        EXPECT_EQ(d.Position(), 14);
        return std::make_pair(v[0], v[1]);
    };
    typedef std::pair<unsigned char, unsigned char> Pair;
    EXPECT_EQ(excel(30), Pair(0x0C ^ key[(12 + 20) % 16], 0x0C ^ key[1]));
    EXPECT_EQ(excel(31), Pair(0x0C ^ key[1], 0x0C ^ key[2]));
}

TEST(StreamDecryptor, SeeksAndRekeying)
{
    const DocumentCase c = LoadDocumentCases()[0];
    const Bytes& material = c.fields.at("material");
    const Bytes& enc = c.fields.at("enc1024");
    StreamDecryptor d;
    d.SetKey(material.data(), kEncryptionRC4Block1024, 0);
    d.MarkEncrypted(0, 100, 0);

    d.Seeked(40, kSeekCurrent); // inside the region: the position follows
    EXPECT_EQ(d.Position(), 40);
    Bytes b = Slice(enc, 40, 60);
    d.Decrypt(b.data(), 60, 0);
    EXPECT_EQ(b, Slice(c.fields.at("plain"), 40, 60));
    d.Seeked(10, kSeekStart); // at the region's end, back to an earlier offset
    EXPECT_EQ(d.Position(), 10);
    d.Seeked(0, kSeekEnd); // anything else ends decryption
    EXPECT_EQ(d.Position(), 0);
    EXPECT_EQ(d.Start(), 0);
    EXPECT_EQ(d.End(), 0);
    b = Slice(enc, 0, 16);
    d.Decrypt(b.data(), 16, 0);
    EXPECT_EQ(b, Slice(enc, 0, 16));

    // A negative position from a seek leaves bytes as they are, without a fault.
    d.MarkEncrypted(0, 100, 0);
    d.Seeked(-50, kSeekCurrent);
    b = Slice(enc, 0, 16);
    d.Decrypt(b.data(), 16, 0);
    EXPECT_EQ(b, Slice(enc, 0, 16));

    // A new key never decrypts with the key stream cached for the old one.
    const unsigned char other[5] = {9, 8, 7, 6, 5};
    d.SetKey(other, kEncryptionRC4Block1024, 0);
    d.MarkEncrypted(0, 100, 0);
    Bytes viaReuse(16, 0);
    d.Decrypt(viaReuse.data(), 16, 0);
    unsigned char key[16];
    GenerateRC4key(key, other, 0, 0);
    ArC4 rc4(key, 16);
    Bytes fresh(16, 0);
    rc4.xxCrypt(fresh.data(), 16);
    EXPECT_EQ(viaReuse, fresh);
}

}  // namespace stream_decryption_test
