// Password verifiers, the attribute reader and the small file and text tests
// of BASE: checked against LibreOffice-made workbooks, a hashlib model and
// zip packages made by Python's zipfile.
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/tests/CryptoTestSupport.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/engine/zvstring.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace protection_util_test {

using namespace crypto_test;
using BASE::ProtectionUtil;

namespace {

ORX::zvstring U(const char16_t* s)
{
    ORX::zvstring out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned short>(*s));
    return out;
}

ORX::zvstring FromUtf16LeHex(const std::string& hex)
{
    const Bytes b = FromHex(hex);
    ORX::zvstring out;
    for (size_t i = 0; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<unsigned short>(b[i] | b[i + 1] << 8));
    return out;
}

std::string RunCommand(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        if (pclose(p) != 0)
            ADD_FAILURE() << "command failed: " << cmd;
    }
    return out;
}

const std::string kTests = ZV_SOURCE_DIR "/formats/storage/tests/";

} // namespace

// The verifier of each protected sheet of a LibreOffice-made workbook, as the
// committed BIFF walk finds it in the sheet's PASSWORD record.
TEST(ProtectionUtil, MsHashVerifierMatchesLibreOfficeSheetPasswords)
{
    const std::string out = RunCommand(ZV_PYTHON " '" + kTests + "biff_password.py' '" + kTests + "data/office/sheets.xls'");
    std::vector<unsigned> stored;
    for (size_t at = 0; at < out.size();) {
        stored.push_back(unsigned(std::stoul(out.substr(at), nullptr, 16)));
        at = out.find('\n', at) + 1;
        if (at == 0)
            break;
    }
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(unsigned(ProtectionUtil::CalculateMsHash(U(u"abc"))) & 0xFFFF, stored[0]);
    EXPECT_EQ(unsigned(ProtectionUtil::CalculateMsHash(U(u"Sheet-Pass_15ch"))) & 0xFFFF, stored[1]);
}

TEST(ProtectionUtil, MsHashRules)
{
    EXPECT_EQ(ProtectionUtil::CalculateMsHash(U(u"")), 0);
    // Only the first 15 characters count.
    EXPECT_EQ(ProtectionUtil::CalculateMsHash(U(u"0123456789abcdefXYZ")),
              ProtectionUtil::CalculateMsHash(U(u"0123456789abcde")));
    EXPECT_NE(ProtectionUtil::CalculateMsHash(U(u"0123456789abcd")),
              ProtectionUtil::CalculateMsHash(U(u"0123456789abcde")));
    // A character whose low byte is 0 contributes its high byte; otherwise the low byte.
    EXPECT_EQ(ProtectionUtil::CalculateMsHash(U(u"x\u4100")), ProtectionUtil::CalculateMsHash(U(u"xA")));
    EXPECT_EQ(ProtectionUtil::CalculateMsHash(U(u"x\u4142")), ProtectionUtil::CalculateMsHash(U(u"xB")));
    // The verifier of a one-character password, worked by hand: byte 0x61,
    // rotate(0) ^ 0x61 = 0x61; rotate(0x61) ^ 1 = 0xC3; ^ 0xCE4B = 0xCE88.
    EXPECT_EQ(unsigned(ProtectionUtil::CalculateMsHash(U(u"a"))) & 0xFFFF, 0xCE88u);
    // The key of a one-character password: InitialCode[0] with the values of
    // the set bits of 0x61 (bits 0, 5, 6) from the last group of the standard's table.
    EXPECT_EQ(unsigned(ProtectionUtil::CalculateMsHash(U(u"a"))) >> 16, (0xE1F0u ^ 0x1021u ^ 0x2462u ^ 0x48C4u));
}

// A hashlib model written from the algorithm's steps (make_protection_tables.py).
TEST(ProtectionUtil, Ms2007HashMatchesModel)
{
    const auto rows = ReadTable("ms2007_hashes.txt");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        unsigned char hash[29];
        std::memset(hash, '#', sizeof hash);
        EXPECT_EQ(ProtectionUtil::CalculateMs2007Hash(FromUtf16LeHex(row[0]),
                                                      reinterpret_cast<const unsigned char*>(row[1].c_str()), hash),
                  0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(hash), 28), row[2]) << row[0];
        EXPECT_EQ(hash[28], '#') << "no terminator is written";
    }
}

TEST(ProtectionUtil, TextAndFileTests)
{
    const unsigned short abc[] = {'a', 'b', 'c', 0}, abd[] = {'a', 'b', 'd', 0}, ab[] = {'a', 'b', 0},
                         high[] = {'a', 0xFFFF, 0};
    EXPECT_EQ(BASE::XML_Char_cmp(abc, abc), 0);
    EXPECT_EQ(BASE::XML_Char_cmp(abc, abd), 'c' - 'd');
    EXPECT_EQ(BASE::XML_Char_cmp(ab, abc), -'c');
    EXPECT_EQ(BASE::XML_Char_cmp(abc, ab), 'c');
    EXPECT_EQ(BASE::XML_Char_cmp(high, abc), 0xFFFF - 'b'); // units compare unsigned

    struct { const char* a; const char* b; int sign; } cases[] = {
        {"Content_Types", "CONTENT_TYPES", 0}, {"@", "`", 0},   {"abc", "abd", -1},
        {"ab", "abc", -1},                      {"abc", "AB", 1}, {"", "", 0},
        {"\xE0", "a", -1}, // bytes are signed: 0xE0 is below 'a'
    };
    for (const auto& c : cases) {
        const int r = BASE::stricmp(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }

    const unsigned char pk[] = {'P', 'K', 3, 4}, cfb[] = {0xD0, 0xCF, 0x11, 0xE0};
    EXPECT_FALSE(BASE::IsNotZipFile(pk, 4));
    EXPECT_TRUE(BASE::IsNotZipFile(pk, 3));
    EXPECT_TRUE(BASE::IsNotZipFile(cfb, 4));

    const std::string path = std::string(::testing::TempDir()) + "zv-short-" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("PK\3\4abcd", 1, 8, f);
    std::fclose(f);
    unsigned char head[16] = {};
    EXPECT_FALSE(BASE::IsShortFile(path.c_str(), head, 8));
    EXPECT_EQ(std::memcmp(head, "PK\3\4abcd", 8), 0);
    EXPECT_TRUE(BASE::IsShortFile(path.c_str(), head, 16));
    std::remove(path.c_str());
    EXPECT_FALSE(BASE::IsShortFile(path.c_str(), head, 16)); // cannot be opened

    // A named pipe with a package's name is never opened: an open for
    // reading would wait for a writer, and none comes (the test would hang
    // here on a check that opened it).
    const std::string pipe = path + ".pptx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(BASE::IsShortFile(pipe.c_str(), head, 4));
    EXPECT_FALSE(BASE::IsPackageFile(pipe.c_str()));
    std::remove(pipe.c_str());
}

namespace {

const std::string& zipDir()
{
    static const std::string dir = [] {
        std::string d = std::string(::testing::TempDir()) + "zv-attr-zips-" + std::to_string(getpid());
        RunCommand(ZV_PYTHON " '" + kTests + "make_attribute_zips.py' '" + d + "'");
        return d;
    }();
    static const bool cleanup = (std::atexit([] { std::system(("rm -rf '" + dir + "'").c_str()); }), true);
    (void)cleanup;
    return dir;
}

struct AttributeResult
{
    int result;
    int count;
    std::vector<unsigned short> output;
};

AttributeResult ReadAttribute(const std::string& zip, const char16_t* member, const char16_t* element,
                              const char16_t* attribute, int capacity)
{
    FILE* f = std::fopen((zipDir() + "/" + zip).c_str(), "rb");
    EXPECT_NE(f, nullptr);
    const ORX::zvstring e = U(element), a = U(attribute);
    AttributeResult r;
    r.output.assign(size_t(capacity) + 1, 0xEEEE);
    r.count = capacity;
    r.result = ProtectionUtil::ReadXmlAttributeL(f, U(member), e.c_str(), a.c_str(), r.output.data(), r.count);
    std::fclose(f);
    return r;
}

std::vector<unsigned short> Units(const char16_t* s)
{
    const ORX::zvstring z = U(s);
    return std::vector<unsigned short>(z.begin(), z.end());
}

} // namespace

TEST(ProtectionUtil, ReadXmlAttributeCases)
{
    struct Case
    {
        const char16_t* member;
        const char16_t* element;
        const char16_t* attribute;
        int result;
        int count;
        const char16_t* value; // expected units at the start of output
        bool terminated;
    };
    const Case cases[] = {
        // The first element of the name lacks the attribute; the second has it
        // (the third element is not looked at).
        {u"word/settings.xml", u"w:documentProtection", u"w:hash", 0, 28, u"9oN7nWkCAyEZib1RomSJTjmPpCY=", true},
        // Names are compared as written: another prefix does not match.
        {u"word/prefixed.xml", u"w:documentProtection", u"w:hash", -1, 0, nullptr, false},
        {u"sizes.xml", u"exact", u"v", 0, 8, u"12345678", false},
        {u"sizes.xml", u"longer", u"v", -9, 0, nullptr, false},
        {u"sizes.xml", u"empty", u"v", 0, 0, u"", true},
        // Non-ASCII text and a character outside the BMP arrive as UTF-16 units.
        {u"sizes.xml", u"text", u"v", 0, 4, u"\u00e9\u4e2d\U0001F600", true},
        {u"sizes.xml", u"text", u"missing", -1, 0, nullptr, false},
        // Failures after the reader exists leave ioCount as it was.
        {u"missing.xml", u"r", u"v", -1, 8, nullptr, false},
        {u"empty.xml", u"r", u"v", -1, 8, nullptr, false},
        {u"broken.xml", u"a", u"v", -1, 8, nullptr, false},
    };
    for (const Case& c : cases) {
        const int capacity = c.count == 28 ? 40 : 8;
        AttributeResult r = ReadAttribute("attrs.zip", c.member, c.element, c.attribute, capacity);
        SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.count, c.count == 8 && c.result == -1 ? capacity : c.count);
        if (c.value) {
            const std::vector<unsigned short> want = Units(c.value);
            EXPECT_EQ(std::vector<unsigned short>(r.output.begin(), r.output.begin() + long(want.size())), want);
            EXPECT_EQ(r.output[want.size()], c.terminated ? 0 : 0xEEEE);
        }
    }
}

TEST(ProtectionUtil, ReadXmlAttributeOfNonZipThrows)
{
    FILE* f = std::fopen((kTests + "data/office/sheets.xls").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned short out[4];
    int count = 4;
    const unsigned short name[] = {'r', 0};
    EXPECT_NE(codeOf([&] { ProtectionUtil::ReadXmlAttributeL(f, U(u"a.xml"), name, name, out, count); }), 0);
    EXPECT_EQ(count, 4);
    std::fclose(f);
}

// A 100 MiB member is parsed in pieces: the peak resident size does not grow
// by anything near the member's size.
TEST(ProtectionUtil, ReadXmlAttributeOfHugeMemberNeedsNoLargeBuffer)
{
    zipDir();
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    AttributeResult r = ReadAttribute("big.zip", u"big.xml", u"found", u"v", 8);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.count, 4);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 40L * 1024) << "kilobytes of peak growth";
}

}  // namespace protection_util_test
