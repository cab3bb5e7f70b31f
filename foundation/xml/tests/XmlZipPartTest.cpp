#include "TestBinding.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace xml_zip_part_test {

using namespace ORX::OfficeOpenXML;
using namespace zvtest;

namespace {

// The package of parts made by make_parts.py, open for reading.
class PartsZip
{
public:
    PartsZip() : m_file(std::fopen(DataPath("parts.zip").c_str(), "rb"))
    {
        if (m_file)
            m_reader.reset(new ORX::minizip::ZipReader(m_file));
    }
    ~PartsZip()
    {
        m_reader.reset();
        if (m_file)
            std::fclose(m_file);
    }
    ORX::minizip::ZipInputStream* Open(const char* member)
    {
        ORX::zvstring name;
        for (; *member; ++member)
            name.push_back(static_cast<unsigned char>(*member));
        return m_reader->OpenMember(name, false);
    }
    bool Ok() const { return m_reader != nullptr; }

private:
    FILE* m_file;
    std::unique_ptr<ORX::minizip::ZipReader> m_reader;
};

std::string DumpMember(PartsZip& zip, const char* member)
{
    std::string out;
    ReadXmlPart(zip.Open(member), new XmlEventDump(out));
    return out;
}

int32_t ParseMember(PartsZip& zip, const char* member, Journal& journal)
{
    try
    {
        ReadXmlPart(zip.Open(member), NewDocState(journal));
    }
    catch (CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// The bytes of a text in full reads, as a member stream gives them.
class TextSource : public XmlByteSource
{
public:
    explicit TextSource(const std::string& text) : m_text(text) {}
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override
    {
        const std::size_t n = std::min<std::size_t>(count, m_text.size() - m_at);
        std::memcpy(buffer, m_text.data() + m_at, n);
        m_at += n;
        return static_cast<int32_t>(n);
    }

private:
    const std::string m_text;
    std::size_t m_at = 0;
};

// The dump of a read and the code it ended with (0: none).
std::pair<std::string, int32_t> DumpOrCode(XmlByteSource* source)
{
    std::string out;
    int32_t code = 0;
    try
    {
        ReadXmlPart(source, new XmlEventDump(out));
    }
    catch (const CsException& e)
    {
        code = e.m_code;
    }
    return {out, code};
}

} // namespace

// A large member is inflated ahead of the parser on a thread of its own: the
// parser still sees the reads of the stream, piece for piece, with a parse
// failure, a CRC failure at the end and an early stop in their places.
TEST(XmlZipPart, LargeMembersReadAheadGiveTheStreamsReads)
{
    std::string large = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<list>";
    for (int i = 0; i < 4000; ++i)
        large += "<item n=\"" + std::to_string(i) + "\">caf\xC3\xA9 \xE8\xA1\xA8 \xF0\x9F\x98\x80 " +
                 std::to_string(i) + "</item>\n";
    const std::string whole = large + "</list>";
    std::string brokenText = whole;
    brokenText.replace(brokenText.size() / 2, 6, "</bad>");  // a mismatched end tag halfway
    const std::string broken = brokenText;
    const std::string dir = zvtest::makeTempDir("xmlzip");
    ASSERT_FALSE(dir.empty());
    const std::string path = dir + "/large.zip";
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& member : {std::make_pair("whole.xml", &whole), std::make_pair("broken.xml", &broken)})
    {
        ASSERT_EQ(zipOpenNewFileInZip2(z, member.first, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(z, member.second->data(), static_cast<unsigned>(member.second->size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(z), ZIP_OK);
    }
    // Stored with a CRC-32 that its bytes do not have: the last read fails.
    ASSERT_EQ(zipOpenNewFileInZip2(z, "badcrc.xml", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(z, whole.data(), static_cast<unsigned>(whole.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZipRaw(z, whole.size(), 0x12345678u), ZIP_OK);
    ASSERT_EQ(zipClose(z, nullptr), ZIP_OK);

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    {
        ORX::minizip::ZipReader reader(f);
        auto member = [&](const char* name) {
            return new XmlZipMemberSource(reader.OpenMember(ORX::zvstring(name, name + std::strlen(name)), false));
        };
        const auto read = DumpOrCode(member("whole.xml"));
        const auto expected = DumpOrCode(new TextSource(whole));
        EXPECT_EQ(0, read.second);
        EXPECT_EQ(expected.first, read.first);
        EXPECT_NE(std::string::npos, read.first.find("3999"));

        const auto failed = DumpOrCode(member("broken.xml"));
        const auto expectedFailure = DumpOrCode(new TextSource(broken));
        EXPECT_EQ(1, failed.second);
        EXPECT_EQ(expectedFailure, failed);

        const auto crc = DumpOrCode(member("badcrc.xml"));
        EXPECT_EQ(27648, crc.second);
        EXPECT_EQ(0u, expected.first.find(crc.first));
        EXPECT_GT(crc.first.size(), expected.first.size() / 2);

        // A source dropped after its thread began stops the thread.
        for (int reads : {17, 40, 90})
        {
            std::unique_ptr<XmlZipMemberSource> source(member("whole.xml"));
            std::string bytes(4096, '\0');
            std::string got;
            for (int i = 0; i < reads; ++i)
                got.append(bytes.data(), static_cast<std::size_t>(source->ReadBytes(
                                             reinterpret_cast<unsigned char*>(&bytes[0]), 4096)));
            EXPECT_EQ(whole.substr(0, got.size()), got);
        }
    }
    std::fclose(f);
}

// Parts read through zip member streams, in 4,096-byte reads that split
// multi-byte characters, give the same events as Python's Expat on the member.
TEST(XmlZipPart, DumpOfMembersMatchesPythonExpat)
{
    PartsZip zip;
    ASSERT_TRUE(zip.Ok());
    for (const char* member : {"mixed.xml", "big.xml", "rels.xml"})
    {
        std::string theirs = PythonExpatDump(DataPath("parts.zip"), member);
        ASSERT_FALSE(theirs.empty()) << member;
        EXPECT_EQ(theirs, JoinText(DumpMember(zip, member))) << member;
    }
    // The relationships element in its namespace, without prefix.
    EXPECT_EQ(0u, DumpMember(zip, "rels.xml").find("S 00000000 c5f25b08 d66fe64c\n"));
}

TEST(XmlZipPart, BindingOverMembers)
{
    PartsZip zip;
    ASSERT_TRUE(zip.Ok());
    Journal big;
    EXPECT_EQ(0, ParseMember(zip, "big.xml", big));
    std::size_t items = 0;
    for (const std::string& call : big.calls)
        items += call == "item end item";
    EXPECT_EQ(400u, items);
    EXPECT_NE(std::string::npos, big.Joined().find("item name=n399;item attrs-done;item text caf<00e9> <8868> <d83d><de00> 399"));
    EXPECT_EQ("list end list", big.calls.back());

    struct Case { const char* member; int32_t code; } cases[] = {
        {"empty.xml", 1}, {"truncated.xml", 1}, {"wrong_root.xml", 0},
    };
    for (const Case& c : cases)
    {
        Journal j;
        EXPECT_EQ(c.code, ParseMember(zip, c.member, j)) << c.member;
        EXPECT_EQ(0, j.liveBuilders) << c.member;
        EXPECT_EQ(0, j.liveStates) << c.member;
        EXPECT_EQ(std::string::npos, j.Joined().find("end")) << c.member;
    }
}

}  // namespace xml_zip_part_test
