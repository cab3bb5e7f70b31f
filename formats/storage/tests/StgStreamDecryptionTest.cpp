// Decryption wired into the compound-file stream: payloads encrypted by a
// python3-cryptography script (rc4_documents.txt) are stored in a compound
// file and read back through every kind of read of SsrwOOStgStream.
#include "formats/storage/RC4Keys.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/tests/CryptoTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace stg_stream_decryption_test {

using namespace crypto_test;

namespace {

struct Case
{
    bool md5 = false;
    uint32_t keyBits = 128;
    Bytes material, plain, enc512, enc1024;
};

std::vector<Case> LoadCases()
{
    std::vector<Case> cases;
    for (const auto& row : ReadTable("rc4_documents.txt")) {
        if (row[0] == "case") {
            cases.emplace_back();
            cases.back().md5 = row[1] == "md5";
            cases.back().keyBits = uint32_t(std::stoul(row[2]));
        } else if (row[0] == "material") {
            cases.back().material = FromHex(row[1]);
        } else if (row[0] == "plain") {
            cases.back().plain = FromHex(row[1]);
        } else if (row[0] == "enc512") {
            cases.back().enc512 = FromHex(row[1]);
        } else if (row[0] == "enc1024") {
            cases.back().enc1024 = FromHex(row[1]);
        }
    }
    return cases;
}

// A compound file holding "Word" and "Excel" with the two encrypted payloads.
FILE* WriteFile(const Case& c)
{
    FILE* f = std::tmpfile();
    SsrwOORootStorage root;
    root.createInStream(f);
    uint32_t n = uint32_t(c.enc512.size());
    root.createWholeStream(reinterpret_cast<const unsigned short*>(u"Word"), c.enc512.data(), &n);
    n = uint32_t(c.enc1024.size());
    root.createWholeStream(reinterpret_cast<const unsigned short*>(u"Excel"), c.enc1024.data(), &n);
    root.close(false);
    return f;
}

// Reads the whole stream with a mix of reads, each result put back as bytes.
Bytes ReadMixed(SsrwOOStgStream& s, size_t size)
{
    Bytes out;
    auto put = [&](uint64_t v, int n) {
        for (int k = 0; k < n; ++k)
            out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    };
    for (int step = 0; out.size() < size; ++step) {
        const size_t left = size - out.size();
        switch (step % 7) {
        case 0:
            put(s.readByte(), 1);
            break;
        case 1:
            if (left >= 2) { put(s.readLEword(), 2); break; }
            put(s.readByte(), 1);
            break;
        case 2:
            if (left >= 4) { put(s.readLEdword(), 4); break; }
            put(s.readByte(), 1);
            break;
        case 3:
            if (left >= 8) {
                double d = s.readLEdouble();
                uint64_t bits;
                std::memcpy(&bits, &d, 8);
                put(bits, 8);
                break;
            }
            put(s.readByte(), 1);
            break;
        default: {
            // Plain reads of uneven sizes, some crossing block boundaries.
            uint32_t n = uint32_t(std::min<size_t>(left, step % 7 == 4 ? 700 : 37));
            Bytes b(n);
            s.read(b.data(), &n);
            out.insert(out.end(), b.begin(), b.begin() + n);
        }
        }
    }
    return out;
}

} // namespace

TEST(StgStreamDecryption, EveryReadDecrypts)
{
    const auto cases = LoadCases();
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.md5 ? "md5 " : "capi ") + std::to_string(c.keyBits));
        FILE* f = WriteFile(c);
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        Bytes material = c.material;
        const unsigned hashAlg = c.md5 ? 0 : SsrwOOCrypt::kHashAlgSHA1;
        const int32_t size = int32_t(c.plain.size());
        {
            // Word: the region starts at 68; the first 68 bytes are read as
            // stored. A read that ends at the region's end is not decrypted
            // with this method, so the region is left open-ended.
            std::unique_ptr<SsrwOOStgStream> s(root.openStream("Word"));
            s->SetKey(material.data(), SsrwOOCrypt::kEncryptionRC4Block512, hashAlg, c.keyBits);
            s->MarkEncrypted(68, INT32_MAX, 0);
            Bytes head(68);
            uint32_t n = 68;
            s->read(head.data(), &n);
            EXPECT_EQ(head, Bytes(c.enc512.begin(), c.enc512.begin() + 68));
            EXPECT_EQ(ReadMixed(*s, size_t(size) - 68), Bytes(c.plain.begin() + 68, c.plain.end()));
            // Back to 1000: the position comes from the stream, the key from the block.
            s->seek(1000, STG_START);
            EXPECT_EQ(s->readLEword(), uint16_t(c.plain[1000] | c.plain[1001] << 8));
        }
        {
            // Excel: the position is kept by the stream's decryptor.
            std::unique_ptr<SsrwOOStgStream> s(root.openStream("Excel"));
            s->SetKey(material.data(), SsrwOOCrypt::kEncryptionRC4Block1024, hashAlg, c.keyBits);
            s->MarkEncrypted(0, size, 0);
            EXPECT_EQ(ReadMixed(*s, 2000), Bytes(c.plain.begin(), c.plain.begin() + 2000));
            // A relative seek inside the region moves the kept position along.
            s->seek(10, STG_CUR);
            EXPECT_EQ(s->readByte(), c.plain[2010]);
            // A wide string is decrypted unit by unit.
            std::vector<unsigned short> units(9);
            int32_t count = 8;
            s->readLEwstring(&count, units.data());
            for (int32_t k = 0; k < count; ++k)
                EXPECT_EQ(units[size_t(k)], uint16_t(c.plain[2011 + 2 * k] | c.plain[2012 + 2 * k] << 8));
            // Seeking to the end stops decryption until the next MarkEncrypted.
            s->seek(0, STG_END);
            s->seek(-4, STG_END);
            EXPECT_EQ(s->readLEdword(), uint32_t(c.enc1024[size - 4] | c.enc1024[size - 3] << 8 |
                                                 c.enc1024[size - 2] << 16 | uint32_t(c.enc1024[size - 1]) << 24));
            s->seek(size - 4, STG_START);
            s->MarkEncrypted(size - 4, size, 0);
            uint8_t last[4];
            uint32_t n = 4;
            s->read(last, &n);
            EXPECT_EQ(Bytes(last, last + 4), Bytes(c.plain.end() - 4, c.plain.end()));
        }
        root.close(false);
        std::fclose(f);
    }
}

TEST(StgStreamDecryption, StaticHelpersForward)
{
    unsigned char material[20] = {1, 2, 3, 4, 5}, a[16], b[16];
    EXPECT_EQ(SsrwOOStream::GenerateRC4key(a, material, 7, 0), 16);
    SsrwOOCrypt::GenerateRC4key(b, material, 7, 0);
    EXPECT_EQ(std::memcmp(a, b, 16), 0);
    EXPECT_EQ(SsrwOOStream::GenerateRC4key(a, material, 7, SsrwOOCrypt::kHashAlgSHA1, 44), 0); // refused size
    unsigned char salt[16] = {}, verifier[16] = {}, hash[20] = {}, out[20];
    unsigned short pw[] = {'x'};
    EXPECT_EQ(SsrwOOStream::VerifyRC4pwd(salt, verifier, hash, pw, 1, out), 1);
    EXPECT_EQ(SsrwOOStream::VerifyRC4_SHApwd(salt, verifier, hash, pw, 1, out, 56), 1);
}

}  // namespace stg_stream_decryption_test
