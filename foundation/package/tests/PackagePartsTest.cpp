/*
 * Checks reading and writing of the two tables of a package, content types and relationships,
 * mostly against exact texts. A test fills a table by hand or from XML text, writes it with
 * XmlBaseWriter to a file under workDir and reads that file back or hands it to package_parts.py.
 * The script supplies expected files, input in another layout and an independent dump of what a
 * file holds. The reading helpers turn a CsException into its code, so good and malformed input
 * can share one table of cases. The tests share one output folder that is not emptied here, which
 * is why each written file has a name of its own.
 */
#include "foundation/package/ContentTypes.h"
#include "foundation/package/MsoxRelationshipList.h"
#include "foundation/package/PackageParts.h"
#include "foundation/package/Relationships_Generator.h"
#include "foundation/package/Types_Generator.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/BaseWriter.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlName.h"

#include <gtest/gtest.h>

#include "foundation/base/tests/TestTools.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace package_parts_test {

using ORX::zvstring;
using namespace ORX::OfficeOpenXML;

namespace {

// Both namespaces serve twice: their hash codes are listed in the first test, and the expected
// documents are assembled from them. A changed text needs its code changed too.
const char* const kCtNs = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* const kRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

zvstring z(const std::string& s)
{
    return ORX::FromUtf8(s.data(), s.size());
}

// A null pointer becomes the visible text "(null)", so an attribute that was never set shows up as
// a difference in a comparison instead of being dereferenced.
std::string u8(const zvstring* s)
{
    return s ? ORX::ToUtf8(*s) : std::string("(null)");
}

std::string workDir()
{
    std::string dir = std::string(ZV_BINARY_DIR) + "/package_parts";
    // The result is not looked at, because from the second call on the folder is already there and
    // mkdir reports that as a failure. One level is made, so ZV_BINARY_DIR itself must exist.
    mkdir(dir.c_str(), 0700);
    return dir;
}

// The lines of a dump in sorted order: the elements, whatever their order.
std::vector<std::string> sortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0, end;
    // A line counts only when a newline ends it: "b\na\nrest" gives "a" and "b", and "rest" is
    // dropped. Empty text gives an empty vector.
    while ((end = text.find('\n', start)) != std::string::npos)
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

PythonOutput python(const std::string& args)
{
    return runPythonScript("foundation/package/tests/package_parts.py", args);
}

// Writes the part through the part writer and returns its path.
std::string writeRels(const MsoxRelationshipList& list, const std::string& name)
{
    std::string path = workDir() + "/" + name;
    // The generator gets the address of the list, not a finished text, so the list has to stay
    // alive and unchanged until Write has returned.
    OOXml::Rels::Relationships_Writer writer(new OOXml::Rels::Relationships_Generator(&list));
    XmlBaseWriter(z(path)).Write(writer);
    return path;
}

// The counterpart of writeRels for content types, with its own writer and generator. The returned
// path is UTF-8 and can go to readFile or onto a command line as it is.
std::string writeContentTypes(ContentTypes& ct, const std::string& name)
{
    std::string path = workDir() + "/" + name;
    OOXml::ContentType::Types_Writer writer(new OOXml::Types_Generator(&ct));
    XmlBaseWriter(z(path)).Write(writer);
    return path;
}

// Reads the text; returns the CsException code, or 0 when none was thrown.
int readRels(const std::string& xml, MsoxRelationshipList& list)
{
    try
    {
        ReadRelationshipsPart(new XmlMemorySource(xml.data(), xml.size()), list);
    }
    catch (const CsException& e)
    {
        // Nothing is rolled back here: entries stored before the exception stay in the list, and
        // the malformed cases below compare exactly that remainder. Exceptions of another type
        // pass through and fail the test.
        return e.m_code;
    }
    return 0;
}

int readContentTypes(const std::string& xml, ContentTypes& ct)
{
    try
    {
        ReadContentTypesPart(new XmlMemorySource(xml.data(), xml.size()), ct);
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// Gives one "id mode type target;" group for each entry in list order, such as "rId3 int T t;", so
// a comparison of two descriptions checks the order as well as the values.
std::string describe(const MsoxRelationshipList& list)
{
    std::string out;
    for (const MsoxRelationshipPtr& r : list)
        out += u8(r->getId()) + (r->getTargetMode() == MsoxRelationship::External ? " ext " : " int ") +
               u8(r->getType()) + " " + u8(r->getTarget()) + ";";
    return out;
}

// Defaults come before overrides, each group in the order its container iterates. Two tables with
// the same entries can therefore be compared as text, without an equality operator on
// ContentTypes.
std::string describe(const ContentTypes& ct)
{
    std::string out;
    for (const auto& e : ct.defaults)
        out += "D " + u8(&e.first) + "=" + u8(&e.second) + ";";
    for (const auto& e : ct.overrides)
        out += "O " + u8(&e.first) + "=" + u8(&e.second) + ";";
    return out;
}

// Builds an entry whose id the test chooses. The overload of AddRelationship that takes a type and
// a target assigns the id itself, so it cannot produce a given one.
MsoxRelationshipPtr rel(const char* id, const char* type, const char* target, MsoxRelationship::TargetMode_t mode)
{
    return MsoxRelationshipPtr(new MsoxRelationship(new zvstring(z(id)), new zvstring(z(type)),
                                                    new zvstring(z(target)), mode));
}

// The codes the bindings match and write with come out of the runtime's hash,
// and the literal table turns them back into the names.
TEST(PackageBindings, NameCodesOfTheVocabularies)
{
    struct Case
    {
        const char* text;
        unsigned int code;
    } cases[] = {
        {"Types", 0x602DAF15u},       {"Default", 0x4A2C38A0u},      {"Override", 0xCD722E40u},
        {"Extension", 0x0D291326u},   {"ContentType", 0x02BC4935u},  {"PartName", 0x969C6BABu},
        {kCtNs, 0x2DC0825Eu},         {"Relationships", 0xC5F25B08u}, {"Relationship", 0x9B3AABAAu},
        {"TargetMode", 0xB4139E7Fu},  {"Target", 0x0A9C6E92u},       {"Type", 0x84374D09u},
        {"Id", 0x5A4B5B76u},          {kRelNs, 0xD66FE64Cu},
    };
    for (const Case& c : cases)
    {
        zvstring text = z(c.text);
        EXPECT_EQ(c.code, NameCode(text.data(), text.size())) << c.text;
        const wchar_t* literal = Literals::FindInTable(c.code);
        // The check runs in both directions, text to code and code to text. It has to stop here on
        // a null result, because the next line builds a string from the pointer.
        ASSERT_NE(nullptr, literal) << c.text;
        EXPECT_EQ(text, zvstring(literal));
    }
}

// The two example texts, written as bytes by Python, equal what the writers
// produce; Python's ElementTree reads our output back with the same content.
TEST(PackageBindings, ExampleTextsByteExact)
{
    std::string dir = workDir();
    // The script puts content_types_expected.xml and rels_expected.xml into the folder. Without
    // them the comparisons below would have nothing to compare with, so a failing script ends the
    // test and shows its output.
    PythonOutput made = python("expected " + dir);
    ASSERT_EQ(0, made.status) << made.out;

    ContentTypes ct;
    // png is inserted before jpg, yet the dump further down expects jpg first: the order of
    // insertion does not show in the result.
    ct.defaults[z("png")] = z("image/png");
    ct.defaults[z("jpg")] = z("image/jpeg");
    ct.InsertOverride(z("/word/document.xml"),
                      z("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"));
    std::string ctPath = writeContentTypes(ct, "content_types_out.xml");

    MsoxRelationshipList list;
    list.AddRelationship(rel("rId1", "A", "docProps/app.xml", MsoxRelationship::Internal));
    list.AddRelationship(rel("rId2", "B", "C", MsoxRelationship::External));
    std::string relsPath = writeRels(list, "rels_out.xml");

    EXPECT_EQ(0, std::system(("cmp " + ctPath + " " + dir + "/content_types_expected.xml").c_str()));
    EXPECT_EQ(0, std::system(("cmp " + relsPath + " " + dir + "/rels_expected.xml").c_str()));
    // Repeats the second cmp through EXPECT_EQ, which prints both texts when they differ, while
    // the exit status of cmp only says that they do.
    EXPECT_EQ(zvtest::readFile(dir + "/rels_expected.xml"), zvtest::readFile(relsPath));

    PythonOutput dump = python("dump " + ctPath + " " + relsPath);
    ASSERT_EQ(0, dump.status) << dump.out;
    // The dump prints the files in argument order, each opened by its namespace and root name.
    // Attributes appear in alphabetical order, with TargetMode between Target and Type, so this
    // text says nothing about the written attribute order; the byte comparison above covers that.
    EXPECT_EQ(std::string(kCtNs) + " Types\n"
              "Default ContentType=image/jpeg Extension=jpg\n"
              "Default ContentType=image/png Extension=png\n"
              "Override ContentType=application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml "
              "PartName=/word/document.xml\n" +
                  kRelNs + " Relationships\n"
                           "Relationship Id=rId1 Target=docProps/app.xml Type=A\n"
                           "Relationship Id=rId2 Target=C TargetMode=External Type=B\n",
              dump.out);
}

// Parts made by Python in another producer's style come back in our form:
// defaults first, attributes in the fixed order, TargetMode only where
// external, and a new relationship continues after the highest id.
TEST(PackageBindings, RoundTripOfPythonMadeParts)
{
    std::string dir = workDir();
    PythonOutput made = python("inputs " + dir);
    ASSERT_EQ(0, made.status) << made.out;

    MsoxRelationshipList list;
    ASSERT_EQ(0, readRels(zvtest::readFile(dir + "/rels_in.xml"), list));
    // The entries are not sorted by id, rId3 stays ahead of rId1. The target holds a plain "&" in
    // memory, and the writer has to turn it back into "&amp;" in the text below.
    EXPECT_EQ("rId3 int http://t/officeDocument xl/workbook.xml;rId1 int http://t/app docProps/app.xml;"
              "rId2 ext http://t/link https://example.com/?a=1&b=2;",
              describe(list));
    std::string relsOut = zvtest::readFile(writeRels(list, "rels_rt.xml"));
    // Pins the layout too: a newline after the declaration, after the root's start tag and between
    // elements, but none before the root's end tag, and a separate end tag for an element without
    // content.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<Relationships xmlns=\"") + kRelNs + "\">\n"
                  "<Relationship Target=\"xl/workbook.xml\" Type=\"http://t/officeDocument\" Id=\"rId3\"></Relationship>\n"
                  "<Relationship Target=\"docProps/app.xml\" Type=\"http://t/app\" Id=\"rId1\"></Relationship>\n"
                  "<Relationship TargetMode=\"External\" Target=\"https://example.com/?a=1&amp;b=2\" "
                  "Type=\"http://t/link\" Id=\"rId2\"></Relationship></Relationships>",
              relsOut);
    // The next number comes from the highest id, not from the count or the last entry: the list
    // ends with rId2, but rId3 is in it, so the new one is rId4.
    EXPECT_EQ("rId4", u8(list.AddRelationship(z("http://t/new"), z("new.xml"))));

    // Reading our own output again gives the same list (appended to a fresh one).
    MsoxRelationshipList again;
    ASSERT_EQ(0, readRels(relsOut, again));
    // relsOut was written before rId4 was added, so this list holds three entries with 3 as the
    // highest number and also continues with 4.
    EXPECT_EQ(4, again.previewNextID());
    EXPECT_EQ(relsOut, zvtest::readFile(writeRels(again, "rels_rt2.xml")));

    ContentTypes ct;
    ASSERT_EQ(0, readContentTypes(zvtest::readFile(dir + "/content_types_in.xml"), ct));
    std::string ctPath = writeContentTypes(ct, "content_types_rt.xml");
    // Overrides are expected in character order, not in numeric order: sheet10 precedes sheet2
    // because "1" sorts below "2". The attribute order also differs by element, Extension first in
    // a Default but ContentType first in an Override.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<Types xmlns=\"") + kCtNs + "\">\n"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\">"
                  "</Default>\n"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"></Default>\n"
                  "<Override ContentType=\"application/main\" PartName=\"/xl/workbook.xml\"></Override>\n"
                  "<Override ContentType=\"application/sheet\" PartName=\"/xl/worksheets/sheet10.xml\"></Override>\n"
                  "<Override ContentType=\"application/sheet\" PartName=\"/xl/worksheets/sheet2.xml\"></Override></Types>",
              zvtest::readFile(ctPath));

    // ElementTree sees the same elements and values in the input and our output.
    PythonOutput in = python("dump " + dir + "/content_types_in.xml");
    PythonOutput out = python("dump " + ctPath);
    ASSERT_EQ(0, in.status);
    // The lines are sorted first because the writer groups defaults before overrides, whatever
    // order the input had. What must agree is the set of elements and their values.
    EXPECT_EQ(sortedLines(in.out), sortedLines(out.out));
    PythonOutput relsIn = python("dump " + dir + "/rels_in.xml");
    // Reads the file that writeRels left further up. The second pass writes to rels_rt2.xml, so
    // this one still holds the first output.
    PythonOutput relsDump = python("dump " + dir + "/rels_rt.xml");
    // The input's TargetMode="Internal" is the only difference.
    std::string expectedRels = relsIn.out;
    std::string internal = " TargetMode=Internal";
    // Removes one occurrence, so the input must contain exactly one internal TargetMode. If there
    // were none, find would return npos and erase would throw std::out_of_range.
    expectedRels.erase(expectedRels.find(internal), internal.size());
    EXPECT_EQ(expectedRels, relsDump.out);
}

// Reading edge cases and malformed parts: the code thrown (0: none) and what
// the tables hold afterwards.
TEST(PackageBindings, ReadingEdgeCasesAndMalformedParts)
{
    const std::string ct = std::string("<Types xmlns=\"") + kCtNs + "\">";
    const std::string rels = std::string("<Relationships xmlns=\"") + kRelNs + "\">";
    struct Case
    {
        bool isRels;
        std::string xml;
        // In these cases a missing attribute of a Default or Override gives -1, while text that
        // ends early, mismatched tags and a wrong TargetMode give 1. A Relationship that lacks an
        // attribute gives 0, since it is passed over.
        int code;
        // The table in the form describe prints it, taken after the read whether or not the read
        // threw.
        std::string content;
    } cases[] = {
        // A Default or Override without one attribute stops the read; earlier entries stay.
        {false, ct + "<Default Extension=\"a\" ContentType=\"A\"/><Default Extension=\"b\"/>"
                     "<Default Extension=\"c\" ContentType=\"C\"/></Types>",
         -1, "D a=A;"},
        {false, ct + "<Override PartName=\"/p\" ContentType=\"P\"/><Override ContentType=\"Q\"/></Types>", -1,
         "O /p=P;"},
        // The later of two entries for one key wins.
        {false, ct + "<Override PartName=\"/p\" ContentType=\"1\"/><Override PartName=\"/p\" ContentType=\"2\"/>"
                     "</Types>",
         0, "O /p=2;"},
        // Names match by local name: another namespace, or a prefix, is read alike.
        {false, "<t:Types xmlns:t=\"urn:other\"><t:Default Extension=\"x\" ContentType=\"X\"/></t:Types>", 0,
         "D x=X;"},
        // Another document element, and unknown children with their subtrees, are skipped.
        {false, "<Typez><Default Extension=\"x\" ContentType=\"X\"/></Typez>", 0, ""},
        {false, ct + "<Extra><Default Extension=\"x\" ContentType=\"X\"/></Extra>text"
                     "<Default Extension=\"y\" ContentType=\"Y\"><Override PartName=\"/q\" ContentType=\"Q\"/>"
                     "</Default></Types>",
         0, "D y=Y;"},
        {false, ct + "<Default Extension=\"x\" ContentType=\"X\"/>", 1, "D x=X;"},  // truncated
        {false, "", 1, ""},
        {false, "<Types><Default Extension=\"x\" ContentType=\"X\"></Types>", 1, "D x=X;"},
        // A Relationship without Id, Type or Target is skipped without error.
        {true, rels + "<Relationship Id=\"rId1\" Type=\"T\"/><Relationship Type=\"T\" Target=\"t\"/>"
                      "<Relationship Id=\"rId2\" Target=\"t\"/><Relationship Id=\"rId3\" Type=\"T\" Target=\"t\"/>"
                      "</Relationships>",
         0, "rId3 int T t;"},
        // TargetMode must be one of the two texts exactly.
        {true, rels + "<Relationship Id=\"rId1\" Type=\"T\" Target=\"t\" TargetMode=\"Internal\"/>"
                      "<Relationship Id=\"rId2\" Type=\"T\" Target=\"u\" TargetMode=\"external\"/>"
                      "<Relationship Id=\"rId3\" Type=\"T\" Target=\"v\"/></Relationships>",
         1, "rId1 int T t;"},
        {true, rels + "<Relationship Id=\"rId1\" Type=\"T\" Target=\"t\" TargetMode=\"\"/></Relationships>", 1, ""},
        {true, rels + "<Relationship Id=\"rId1\" Type=\"T\" Target=\"t\"/><Relationship Id=\"rId2\"", 1,
         "rId1 int T t;"},
        {true, "<x:Relationships xmlns:x=\"urn:x\"><x:Relationship Id=\"a&amp;b\" Type=\"T\" Target=\"t\"/>"
               "</x:Relationships>",
         0, "a&b int T t;"},
    };
    for (const Case& c : cases)
    {
        std::string content;
        int code;
        if (c.isRels)
        {
            // A fresh table for each case, so the content compared below comes from this case's
            // text alone.
            MsoxRelationshipList list;
            code = readRels(c.xml, list);
            // Runs also after a failed read. With the lower-case "external" in the second of three
            // entries, rId1 is already stored, rId2 throws 1 and rId3 is never reached, which
            // leaves "rId1 int T t;".
            content = describe(list);
        }
        else
        {
            ContentTypes types;
            code = readContentTypes(c.xml, types);
            content = describe(types);
        }
        EXPECT_EQ(c.code, code) << c.xml;
        EXPECT_EQ(c.content, content) << c.xml;
    }
}

// A read adds to what the table holds and does not clear it first: an entry with the same key is
// replaced, others stay.
TEST(PackageBindings, ReadingMergesIntoExistingTables)
{
    ContentTypes types;
    types.InsertOverride(z("/keep"), z("K"));
    types.defaults[z("xml")] = z("old");
    ASSERT_EQ(0, readContentTypes(std::string("<Types xmlns=\"") + kCtNs +
                                      "\"><Default Extension=\"xml\" ContentType=\"new\"/></Types>",
                                  types));
    EXPECT_EQ("D xml=new;O /keep=K;", describe(types));

    MsoxRelationshipList list;
    list.AddRelationship(z("T"), z("t"));  // rId0
    ASSERT_EQ(0, readRels(std::string("<Relationships xmlns=\"") + kRelNs +
                              "\"><Relationship Id=\"rId5\" Type=\"U\" Target=\"u\"/></Relationships>",
                          list));
    EXPECT_EQ("rId0 int T t;rId5 int U u;", describe(list));
    // Counting goes on from the id that was read: rId0 and rId5 are present, so the next number is
    // 6 and not 2, the number of entries.
    EXPECT_EQ(6, list.previewNextID());
}

// Writing edge cases: empty tables give an empty document element, which
// reads back as empty tables; markup characters in values are escaped.
TEST(PackageBindings, WritingEdgeCases)
{
    ContentTypes empty;
    const std::string emptyTypes = zvtest::readFile(writeContentTypes(empty, "ct_empty.xml"));
    // With no children there is no newline between the start tag and the end tag, unlike in the
    // filled documents above.
    EXPECT_EQ(std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<Types xmlns=\"") + kCtNs + "\"></Types>",
              emptyTypes);
    ContentTypes emptyBack;
    EXPECT_EQ(0, readContentTypes(emptyTypes, emptyBack));
    EXPECT_EQ("", describe(emptyBack));
    MsoxRelationshipList none;
    const std::string emptyRels = zvtest::readFile(writeRels(none, "rels_empty.xml"));
    EXPECT_EQ(std::string("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<Relationships xmlns=\"") + kRelNs +
                  "\"></Relationships>",
              emptyRels);
    MsoxRelationshipList noneBack;
    EXPECT_EQ(0, readRels(emptyRels, noneBack));
    EXPECT_TRUE(noneBack.empty());

    ContentTypes ct;
    // The two values together hold the five characters for which XML predefines entities:
    // ampersand, both angle brackets and both quotes.
    ct.InsertOverride(z("/a&b<c>.xml"), z("x\"y'z"));
    std::string path = writeContentTypes(ct, "ct_escape.xml");
    // The apostrophe is escaped although the attribute stands in double quotes. Including the
    // root's end tag in the searched text also shows that this is the last element.
    EXPECT_NE(std::string::npos,
              zvtest::readFile(path).find("<Override ContentType=\"x&quot;y&apos;z\" PartName=\"/a&amp;b&lt;c&gt;.xml\">"
                                  "</Override></Types>"));
    ContentTypes back;
    ASSERT_EQ(0, readContentTypes(zvtest::readFile(path), back));
    EXPECT_EQ(describe(ct), describe(back));
}

} // namespace

}  // namespace package_parts_test
