// Encrypted open-XML packages written by make_encrypted_packages.py from the
// published steps and assembled by gsf (committed under data/packages);
// decryptions compared with msoffcrypto-tool's, committed beside them.
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/tests/CryptoTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/engine/FileHelpers.h"
#include "foundation/engine/zvstring.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace encrypted_package_test {

using namespace crypto_test;
using BASE::ProtectionUtil;

namespace {

// One manifest row. The result is either what CheckIf2007EncryptedL returns or, for fixtures that
// make it throw, the code of the exception.
struct Expectation
{
    int result;
    uint64_t size;
};

// Committed outputs of make_encrypted_packages.py.
std::string fixtureDir()
{
    return ZV_SOURCE_DIR "/formats/storage/tests/data/packages";
}

// Reads name, result and size, separated by white space, until a row does not parse. A missing
// file gives an empty map, which the size check in ResultsOfEveryFixture turns into a failure.
std::map<std::string, Expectation> manifest()
{
    std::map<std::string, Expectation> m;
    std::ifstream in(fixtureDir() + "/manifest.txt");
    std::string name;
    Expectation e;
    while (in >> name >> e.result >> e.size)
        m[name] = e;
    return m;
}

// A file that cannot be opened gives no bytes, and ResultsOfEveryFixture relies on that to skip
// the comparison when a fixture has no .msoff file.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads on from the current position without rewinding, so the sizes checked later also show that
// a replacing file is handed over at its start.
Bytes ReadRest(FILE* f)
{
    Bytes out;
    unsigned char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    return out;
}

// The entries "." and ".." are counted too, so only the difference between two counts means
// anything.
size_t TemporaryEntries()
{
    size_t n = 0;
    if (DIR* d = opendir(ORX::TemporaryFolder().c_str())) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

// Widens each char by itself, which is right for the ASCII passwords used here but does not decode
// UTF-8.
ORX::zvstring Pw(const char* s)
{
    return ORX::zvstring(std::wstring(s, s + std::strlen(s)).c_str());
}

// The result keeps its 0 when the call throws, so the code has to be looked at first.
struct Outcome
{
    int result = 0;
    int code = 0;       // of a thrown CsException
    bool replaced = false;
    Bytes bytes;        // of the replacing file
};

// Passes the address of the file pointer and compares the pointer afterwards: a decrypted package
// comes back as another FILE in f. After the call the original pointer is only compared, never
// read from, and the one fclose is for whichever file f then names.
Outcome Check(const std::string& name, const char* password)
{
    Outcome o;
    FILE* original = std::fopen((fixtureDir() + "/" + name).c_str(), "rb");
    EXPECT_NE(original, nullptr) << name;
    FILE* f = original;
    o.code = codeOf([&] { o.result = ProtectionUtil::CheckIf2007EncryptedL(&f, Pw(password), ProtectionUtil::kEncFileUnknown); });
    o.replaced = f != original;
    if (o.replaced)
        o.bytes = ReadRest(f);
    std::fclose(f);
    return o;
}

} // namespace

TEST(EncryptedPackage, ResultsOfEveryFixture)
{
    const auto m = manifest();
    ASSERT_GE(m.size(), 10u);
    const Bytes plain = ReadFile(fixtureDir() + "/plain.zip");
    const size_t before = TemporaryEntries();
    for (const auto& [name, e] : m) {
        SCOPED_TRACE(name);
        const char* password = name == "rc4variant.docx" || name == "short-rc4.docx" ? "Zelvane-RC4"
                               : name == "default.docx"                             ? "VelvetSweatshop"
                                                                                    : "Password1234_";
        const Outcome o = Check(name, password);
        // The codes 15 and 19 are thrown for any fixture. -46 is a return value except for
        // nostreams.doc, where it is thrown, so that case needs the name.
        const bool throws = e.result == -46 && name == "nostreams.doc" ? true : e.result == 15 || e.result == 19;
        if (throws) {
            EXPECT_EQ(o.code, e.result);
            EXPECT_FALSE(o.replaced);
            continue;
        }
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.result, e.result);
        // The RC4 variant returns 0 even when it has decrypted, the same number as for a file that
        // is not encrypted. Only the replaced file tells the two apart, hence the test by name.
        const bool decrypted = e.result == 1 || name == "rc4variant.docx";
        EXPECT_EQ(o.replaced, decrypted);
        if (!decrypted)
            continue;
        // AES writes whole blocks: the stated size rounded up to 16.
        EXPECT_EQ(o.bytes.size(), e.result == 1 ? (e.size + 15) / 16 * 16 : e.size);
        // For a size of 1,000 the AES output has (1000 + 15) / 16 * 16 = 1,008 bytes. The last 8
        // are no part of the package, so only the first e.size bytes are compared. Stopping here
        // on a short file keeps the iterators below within the buffer.
        ASSERT_GE(o.bytes.size(), e.size);
        EXPECT_EQ(Bytes(o.bytes.begin(), o.bytes.begin() + long(e.size)), Bytes(plain.begin(), plain.begin() + long(e.size)));
        const Bytes independent = ReadFile(fixtureDir() + "/" + name + ".msoff");
        if (!independent.empty())
        {
            EXPECT_EQ(Bytes(o.bytes.begin(), o.bytes.begin() + long(independent.size())), independent);
        }
    }
    // Decrypted files are unlinked once open and nothing of a failure stays.
    EXPECT_EQ(TemporaryEntries(), before);
}

// A given password that does not fit returns -2 for the Standard Encryption files, while an empty
// one stands for the default and returns -1 if that fails. The RC4 variant answers -1 in both
// cases.
TEST(EncryptedPackage, PasswordsAndDefaultPassword)
{
    struct Case
    {
        const char* file;
        const char* password;
        int result;
        bool replaced;
    } cases[] = {
        {"standard.docx", "Password1234_", 1, true},
        {"standard.docx", "password1234_", -2, false},
        {"standard.docx", "", -1, false},     // the default password does not fit
        {"default.docx", "", 1, true},        // no password: the format's default
        {"default.docx", "Other", -2, false},
        {"rc4variant.docx", "Zelvane-RC4", 0, true},
        {"rc4variant.docx", "zelvane-RC4", -1, false},
        {"rc4variant.docx", "", -1, false},   // no default for the RC4 variant
        {"aes256.docx", "", -46, false},
        // Written by LibreOffice with Standard Encryption (version 3.2).
        {"../office/encrypted.docx", "Zelvane-OOXML", 1, true},
        {"../office/encrypted.docx", "Zelvane-OOXMl", -2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " '" + c.password + "'");
        const Outcome o = Check(c.file, c.password);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.result, c.result);
        EXPECT_EQ(o.replaced, c.replaced);
    }
}

// This overload takes the FILE itself and not its address, so it cannot replace it; the file must
// come back at position 0 for the next reader.
TEST(EncryptedPackage, Detection)
{
    for (const auto& [name, expected] : std::map<std::string, bool>{
             {"plain.zip", false}, {"nostreams.doc", false}, {"standard.docx", true}, {"agile.docx", true}}) {
        FILE* f = std::fopen((fixtureDir() + "/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ProtectionUtil::CheckIf2007EncryptedL(f), expected) << name;
        EXPECT_EQ(std::ftell(f), 0L) << "rewound";
        std::fclose(f);
    }
    // A file that is not a compound file gives 0 and stays the caller's.
    const Outcome o = Check("plain.zip", "x");
    EXPECT_EQ(o.result, 0);
    EXPECT_FALSE(o.replaced);
}

// The version of each package's "EncryptionInfo", which tells the editors
// to name agile encryption (4.4) instead of asking for a password that no
// filter here would take; nothing for a file that holds no package.
TEST(EncryptedPackage, VersionOfEveryKind)
{
    struct Case
    {
        const char* name;
        bool found;
        unsigned major, minor;
    } cases[] = {
        {"standard.docx", true, 3, 2}, {"aes256.docx", true, 3, 2},    {"rc4variant.docx", true, 1, 1},
        {"agile.docx", true, 4, 4},    {"plain.zip", false, 0, 0},     {"nostreams.doc", false, 0, 0},
    };
    for (const Case& c : cases) {
        FILE* f = std::fopen((fixtureDir() + "/" + c.name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << c.name;
        // Starting from 9 makes the zeros in the table count: the function must write both numbers
        // even when it returns false.
        unsigned major = 9, minor = 9;
        EXPECT_EQ(BASE::EncryptedPackageVersion(f, major, minor), c.found) << c.name;
        EXPECT_EQ(major, c.major) << c.name;
        EXPECT_EQ(minor, c.minor) << c.name;
        EXPECT_EQ(std::ftell(f), 0L) << "rewound";
        std::fclose(f);
    }
    // A compound file whose "EncryptionInfo" is cut before its version.
    const std::string cut = fixtureDir() + "/truncated-header.docx";
    FILE* f = std::fopen(cut.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned major = 0, minor = 0;
    BASE::EncryptedPackageVersion(f, major, minor); // never throws
    std::fclose(f);
    EXPECT_FALSE(BASE::EncryptedPackageVersion(nullptr, major, minor));
}

// msoffcrypto-tool's published doctest vector of Standard Encryption.
TEST(EncryptedPackage, ValidateMatchesPublishedVector)
{
    const Bytes salt = FromHex("e88266490c5bd1eebd2b4394e3f830ef");
    const Bytes verifier = FromHex("516f732e966fac17b1c5d7d8cc36c928");
    // The 20-byte SHA-1 hash takes two AES blocks when encrypted, hence 32 bytes here, while the
    // calls pass the true hash size, 20.
    const Bytes hash = FromHex("2b6168dabe2911ad2bd37c1746745c14d3cf1bb140a48f4e6f3d23880872b16a");
    unsigned char key[16] = {};
    EXPECT_EQ(ProtectionUtil::Validate2007HashL(Pw("Password1234_"), salt.data(), verifier.data(), hash.data(), 20, 128, key), 1);
    EXPECT_EQ(ToHex(key, 16), "40b13a71f90b966e375408f2d181a1aa");
    // A refused password must leave the key buffer alone: its 16 zero bytes print as 32 zeros.
    unsigned char untouched[16] = {};
    EXPECT_EQ(ProtectionUtil::Validate2007HashL(Pw("Password1234"), salt.data(), verifier.data(), hash.data(), 20, 128, untouched), -2);
    EXPECT_EQ(ToHex(untouched, 16), std::string(32, '0'));
    // The right password does not help with a 256-bit key: the answer is -46 and not the -2 of a
    // wrong password.
    EXPECT_EQ(ProtectionUtil::Validate2007HashL(Pw("Password1234_"), salt.data(), verifier.data(), hash.data(), 20, 256, untouched), -46);
}

}  // namespace encrypted_package_test
