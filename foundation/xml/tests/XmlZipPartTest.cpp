#include "TestBinding.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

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

} // namespace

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
