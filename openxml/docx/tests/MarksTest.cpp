// Bookmarks, comment ranges, fields, hyperlinks, smart tags and tracked changes of
// .docx packages: the opaque runs and revision marks they become, what a
// save writes back, the order of markers at one position, malformed input,
// and LibreOffice's reading of fixtures saved over themselves.
#include "engines/wordprocessing/model/SC_CharacterProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/filters/WordFieldData.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdRunWalk.h"
#include "formats/word/WrdTextRun.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/KeptXml.h"
#include "openxml/docx/MarksForDoc.h"
#include "openxml/docx/MarkupRanges.h"
#include "openxml/docx/RevisionDate.h"
#include "openxml/docx/import/HyperlinkBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace marks_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;

const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";

// pd.docx with the body given.
std::string PackageWithBody(const std::string& dir, const std::string& name, const std::string& body)
{
    const std::string out = dir + "/" + name;
    const std::string part = out + ".xml";
    std::ofstream(part, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>"
        << body << "</w:body></w:document>";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pd.docx", out, part}));
    return out;
}

std::unique_ptr<Scribent_DOM> Load(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status, nullptr, nullptr, nullptr);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

void Save(Scribent_DOM& document, const std::string& out, const std::string& source)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::ZavOFilter::DocxSave(document, f, source, ORX::zvstring(), DocxKind::Document);
    std::fclose(f);
}

std::string Member(const std::string& package, const std::string& member, const std::string& dir)
{
    static int count = 0;
    const std::string out = dir + "/member-" + std::to_string(++count);
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1])"
                                     ".read(sys.argv[2]))",
                                     package, member},
                                    out));
    return zvtest::readFile(out);
}

// The story's text, paragraph marks as "|".
std::string Text(Scribent_DOM& document)
{
    std::string text = zvwp::StoryText(document.MainTextStory());
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

// The opaque runs of the marks, "TYPE@ANCHOR+LENGTH" with what the payload
// names (a bookmark's name, a field's instruction, a link's target or
// anchor), kept elements "K@OFFSET", then each tracked run "ins|del
// AUTHOR@ANCHOR+LENGTH".
std::string Marks(Scribent_DOM& document)
{
    static const unsigned int name = ORX::ZavOFilter::LocalNameCode("name");
    SC_Story& story = document.MainTextStory();
    std::string out;
    const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const std::string at = "@" + std::to_string(run.Anchor()) + "+" + std::to_string(run.NumChars());
        if (run.DataTypeId() == eOpaqueDocxKept)
            add("K@" + std::to_string(run.Anchor()));
        else if (const ZavO::WML::ZavoMarkupRangeData* m = ZavO::WML::MarkupRangeOf(run))
        {
            const ORX::zvstring* n = ORX::ZavOFilter::WmlAttribute(m->start->second, name);
            add(std::to_string(static_cast<int>(run.DataTypeId())) + at + ":" +
                (n ? ORX::ToUtf8(*n) : ORX::ToUtf8(m->id)));
        }
        else if (const ZavO::WML::ZavoComplexFieldData* f = ZavO::WML::ComplexFieldOf(run))
            add("8" + at + ":" + ORX::ToUtf8(f->instruction));
        else if (const ZavO::WML::ZavoSimpleFieldData* s = ZavO::WML::SimpleFieldOf(run))
            add("7" + at + ":" + ORX::ToUtf8(s->instruction));
        else if (const ZavO::WML::ZavoHyperlinkData* l = ZavO::WML::HyperlinkOf(run))
            add("9" + at + ":" + ORX::ToUtf8(l->id.empty() ? l->anchor : l->id));
        else if (const ZavO::WML::ZavoSmartTagData* t = ZavO::WML::SmartTagOf(run))
            add("18" + at + ":" + (t->element.hasValue() ? ORX::ToUtf8(*t->element.get()) : std::string("-")));
    }
    const ORX::ZavOFilter::DocxDocumentRecord* record = ORX::ZavOFilter::DocxRecordOf(document);
    for (auto it = story.RunList().begin(); it != story.RunList().end(); ++it)
    {
        const SC_AttributeRun& run = static_cast<const SC_AttributeRun&>(**it);
        const SC_CharacterProperties* p = story.CharacterPropertiesTable().Retrieve(run.OriginalPropertiesIndex());
        const bool ins = p->getRevisionMark() == kPropsOn, del = p->getRevisionMarkDelete() == kPropsOn;
        if (!ins && !del)
            continue;
        const uint16_t group = ins ? p->getVeltrixObject()->getIndexToAuthorIDOfRevisionEdit()
                                   : p->getVeltrixObject()->getIndexToAuthorIDOfRevisionDelete();
        const std::string author = record && group && group <= record->revisions.size()
                                       ? ORX::ToUtf8(record->revisions[group - 1].author)
                                       : "-";
        add(std::string(ins ? "ins " : "del ") + author + "@" + std::to_string(run.Anchor()) + "+" +
            std::to_string(run.NumChars()));
    }
    return out;
}

// A field in another's code: text typed into the inner field's result
// leaves the outer field's instruction and separator after the inner
// field's end (they were written at their distance from the outer field's
// start as read, inside the inner result).
TEST(DocxMarks, OuterFieldCodeFollowsAnEditedInnerField)
{
    const std::string dir = zvtest::makeTempDir();
    ASSERT_FALSE(dir.empty());
    const std::string path = PackageWithBody(
        dir, "nested.docx",
        "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:instrText xml:space=\"preserve\"> IF </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>12</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> = 12 </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>yes</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t>b</w:t></w:r></w:p>");
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    ASSERT_EQ("a12yesb|", Text(*document));
    // The fields' characters and texts of the saved part: { begin, | separator,
    // } end, [instruction].
    const auto fields = [&](const std::string& saved) {
        const std::string part = Member(saved, "word/document.xml", dir);
        static const std::regex token("fldCharType=\"(begin|separate|end)\"|<w:instrText[^>]*>([^<]*)<|<w:t[^>]*>([^<]*)<");
        std::string out;
        for (std::sregex_iterator it(part.begin(), part.end(), token), end; it != end; ++it)
        {
            const std::smatch& m = *it;
            if (m[1].matched)
                out += m[1] == "begin" ? "{" : m[1] == "separate" ? "|" : "}";
            else if (m[2].matched)
                out += "[" + m[2].str() + "]";
            else
                out += m[3].str();
        }
        return out;
    };
    const struct
    {
        uint32_t at;
        const char* text;
        const char* saved;
    } cases[] = {
        {2, "X", "a{[ IF ]{[ PAGE ]|1X2}[ = 12 ]|yes}b"},
        {0, "Q", "Qa{[ IF ]{[ PAGE ]|12}[ = 12 ]|yes}b"},
        {4, "Y", "a{[ IF ]{[ PAGE ]|12}[ = 12 ]|yYes}b"},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<Scribent_DOM> edited = Load(path);
        ASSERT_TRUE(edited);
        CsString units;
        units.append(c.text);
        ORX::SC_Operations::SC_InsertText()(*edited, 0, SC_CursorRange(c.at, c.at), SC_CharUpdateProps(), units);
        const std::string out = dir + "/edited-" + std::to_string(c.at) + ".docx";
        Save(*edited, out, path);
        EXPECT_EQ(c.saved, fields(out)) << c.at;
    }
}

// Markers meeting at one position are visited ends first (shorter ranges
// first, equal ones in reverse list order), then starts (longer first),
// with an empty range's start before and its end after the others.
TEST(DocxMarks, MarkersAtOnePositionInOrder)
{
    struct Marker
    {
        const char* label;
        ORX::ZavOFilter::MarkerAt at;
    };
    struct Case
    {
        std::vector<Marker> markers;
        const char* order;
    };
    const Case cases[] = {
        // A ends, B (5 long) and C (2 long) start.
        {{{"<C", {2, 2, false}}, {"A>", {3, 0, true}}, {"<B", {5, 1, false}}}, "A> <B <C"},
        // Two ends of equal length: the later in the list first.
        {{{"X>", {2, 0, true}}, {"Y>", {2, 1, true}}}, "Y> X>"},
        // An empty bookmark where another range starts.
        {{{"E>", {0, 1, true}}, {"<R", {4, 0, false}}, {"<E", {0, 1, false}}}, "<E <R E>"},
        // Ends shorter first, starts longer first.
        {{{"<S", {2, 0, false}}, {"L>", {7, 3, true}}, {"<L", {7, 1, false}}, {"S>", {2, 2, true}}},
         "S> L> <L <S"},
        // Two empty ranges: both starts, then both ends, in list order.
        {{{"B>", {0, 1, true}}, {"A>", {0, 0, true}}, {"<B", {0, 1, false}}, {"<A", {0, 0, false}}},
         "<A <B A> B>"},
    };
    for (const Case& c : cases)
    {
        std::vector<Marker> markers = c.markers;
        std::sort(markers.begin(), markers.end(),
                  [](const Marker& a, const Marker& b) { return ORX::ZavOFilter::MarkerBefore(a.at, b.at); });
        std::string order;
        for (const Marker& m : markers)
            order += (order.empty() ? "" : " ") + std::string(m.label);
        EXPECT_EQ(c.order, order);
    }
}

// Each body read into the engine (text and marks), saved and compared with
// what was read: the same elements and attributes (docx_roundtrip_check),
// or, where the save writes a different form, the pieces it writes.
TEST(DocxMarks, ReadIntoTheEngineAndWrittenBack)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxmarks");
    const std::string fld = "<w:r><w:fldChar w:fldCharType=\"";
    const auto fc = [&fld](const char* type) { return fld + type + "\"/></w:r>"; };
    const auto instr = [](const char* text) {
        return std::string("<w:r><w:instrText xml:space=\"preserve\">") + text + "</w:instrText></w:r>";
    };
    const auto run = [](const char* text) { return std::string("<w:r><w:t>") + text + "</w:t></w:r>"; };
    struct Case
    {
        std::string body;
        const char* text;
        const char* marks;
        // Pieces the saved main part holds; none: written as read.
        std::vector<const char*> written;
    };
    const Case cases[] = {
        // An empty bookmark keeps the attributes the engine does not use.
        {"<w:p>" + run("ab") +
             "<w:bookmarkStart w:id=\"1\" w:name=\"e\" w:colFirst=\"1\" w:colLast=\"2\" "
             "w:displacedByCustomXml=\"next\"/><w:bookmarkEnd w:id=\"1\"/>" +
             run("cd") + "</w:p>",
         "abcd|", "11@2+0:e", {}},
        // Comment-range ends whose id is closed already or never started
        // are kept as read.
        {"<w:p><w:commentRangeStart w:id=\"5\"/>" + run("ab") +
             "<w:commentRangeEnd w:id=\"5\"/><w:commentRangeEnd w:id=\"5\"/><w:commentRangeEnd w:id=\"9\"/></w:p>",
         "ab|", "10@0+2:5 K@2 K@2", {}},
        // Two starts of one id open: the first end closes the second.
        {"<w:p><w:bookmarkStart w:id=\"1\" w:name=\"x\"/>" + run("ab") + "<w:bookmarkStart w:id=\"1\" w:name=\"y\"/>" +
             run("cd") + "<w:bookmarkEnd w:id=\"1\"/>" + run("ef") + "<w:bookmarkEnd w:id=\"1\"/></w:p>",
         "abcdef|", "11@0+6:x 11@2+2:y", {}},
        // A start between blocks and its end inside the next paragraph; a
        // start never closed is kept as read.
        {"<w:bookmarkStart w:id=\"3\" w:name=\"b\"/><w:p>" + run("ab") + "<w:bookmarkEnd w:id=\"3\"/>" + run("c") +
             "</w:p><w:p><w:bookmarkStart w:id=\"4\" w:name=\"open\"/>" + run("d") + "</w:p>",
         "abc|d|", "11@0+2:b K@4", {}},
        // A bookmark from before a hyperlink to inside it, a kept element
        // at the link's start; an empty hyperlink.
        {"<w:p><w:bookmarkStart w:id=\"1\" w:name=\"m\"/>" + run("a") +
             "<w:hyperlink r:id=\"rId99\"><w:permStart w:id=\"2\" w:edGrp=\"everyone\"/>" + run("bc") +
             "<w:bookmarkEnd w:id=\"1\"/>" + run("d") + "</w:hyperlink><w:hyperlink w:anchor=\"x\"/></w:p>",
         "abcd|", "11@0+3:m 9@1+3:rId99 K@1 9@4+0:x", {}},
        // history="1" is written, "0" not at all.
        {"<w:p><w:hyperlink w:anchor=\"b\" w:history=\"1\" w:tooltip=\"tip\">" + run("x") +
             "</w:hyperlink><w:hyperlink w:anchor=\"c\" w:history=\"0\">" + run("y") + "</w:hyperlink></w:p>",
         "xy|", "9@0+1:b 9@1+1:c",
         {"<w:hyperlink w:tooltip=\"tip\" w:history=\"1\" w:anchor=\"b\">", "<w:hyperlink w:anchor=\"c\">"}},
        // A simple field over its result, with a hyperlink inside; one
        // without a result (a page number readers compute) is kept empty.
        {"<w:p><w:fldSimple w:instr=\" DATE \" w:dirty=\"true\"><w:hyperlink w:anchor=\"z\">" + run("today") +
             "</w:hyperlink></w:fldSimple><w:fldSimple w:instr=\" PAGE \"/></w:p>",
         "today|", "7@0+5: DATE  9@0+5:z 7@5+0: PAGE ",
         {"<w:fldSimple w:instr=\" DATE \" w:dirty=\"1\">\n<w:hyperlink w:anchor=\"z\">",
          "<w:fldSimple w:instr=\" PAGE \""}},
        // Tracked runs: the mark and the w:ins/w:del read; two insertions
        // of different ids stay two.
        {"<w:p><w:ins w:id=\"7\" w:author=\"A\" w:date=\"2026-01-01T00:00:00Z\">" + run("one") +
             "<w:r><w:rPr><w:b/></w:rPr><w:t>two</w:t></w:r></w:ins><w:del w:id=\"8\" w:author=\"B\">"
             "<w:r><w:delText>abc</w:delText></w:r></w:del><w:ins w:id=\"9\" w:author=\"A\">" +
             run("x") + "</w:ins></w:p>",
         "onetwoabcx|", "ins A@0+3 ins A@3+3 del B@6+3 ins A@9+1", {}},
        // A complex field over its one-character result, locked.
        {"<w:p>" + run("p") + "<w:r><w:fldChar w:fldCharType=\"begin\" w:fldLock=\"true\"/></w:r>" +
             instr(" PAGE ") + fc("separate") + run("1") + fc("end") + "</w:p>",
         "p1|", "8@1+1: PAGE ", {}},
        // Without a result; an instruction over three runs, one with run
        // properties.
        {"<w:p>" + fc("begin") + instr(" REF ") + "<w:r><w:instrText>b</w:instrText></w:r>" +
             "<w:r><w:rPr><w:b/></w:rPr><w:instrText xml:space=\"preserve\"> \\h </w:instrText></w:r>" +
             fc("end") + run("x") + "</w:p>",
         "x|", "8@0+0: REF b \\h ", {}},
        // A field inside another's instruction: after reading, inside its
        // result; both written where they stood.
        {"<w:p>" + fc("begin") + instr(" IF ") + fc("begin") + instr(" PAGE ") + fc("separate") + run("1") +
             fc("end") + instr(" = 1 \"a\" \"b\" ") + fc("separate") + run("a") + fc("end") + "</w:p>",
         "1a|", "8@0+2: IF  = 1 \"a\" \"b\"  8@0+1: PAGE ", {}},
        // Smart tags: their content read in place (a hyperlink inside
        // too), the element written around it; an empty one kept.
        {"<w:p><w:smartTag w:uri=\"urn:u\" w:element=\"place\"><w:smartTagPr><w:attr w:name=\"n\" w:val=\"v\"/>"
         "</w:smartTagPr>" + run("ab") + "<w:hyperlink w:anchor=\"x\">" + run("c") +
             "</w:hyperlink></w:smartTag><w:smartTag w:element=\"none\"/></w:p>",
         "abc|", "18@0+3:place 9@2+1:x 18@3+0:none", {}},
        // A form field's data; an end with no field open is kept as read.
        {"<w:p>" + fc("end") +
             "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"f\"/><w:enabled/></w:ffData>"
             "</w:fldChar></w:r>" +
             instr(" FORMTEXT ") + fc("separate") + run("v") + fc("end") + "</w:p>",
         "v|", "8@0+1: FORMTEXT  K@0", {}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "c" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = Load(path);
        ASSERT_TRUE(document) << c.body;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body;
        EXPECT_EQ(c.text, Text(*document)) << c.body;
        EXPECT_EQ(c.marks, Marks(*document)) << c.body;
        const std::string out = path + ".saved.docx";
        Save(*document, out, path);
        if (c.written.empty())
        {
            const std::string diff = out + ".diff";
            EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff))
                << c.body << "\n" << zvtest::readFile(diff);
        }
        const std::string part = Member(out, "word/document.xml", dir);
        for (const char* piece : c.written)
            EXPECT_NE(std::string::npos, part.find(piece)) << piece << "\n" << part;
        const std::string valid = out + ".valid";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", out}, valid))
            << c.body << "\n" << zvtest::readFile(valid);
        std::unique_ptr<Scribent_DOM> again = Load(out);
        ASSERT_TRUE(again);
        EXPECT_EQ(c.text, Text(*again)) << c.body;
        EXPECT_EQ(Marks(*document), Marks(*again)) << c.body;
    }
}

// Unmatched and runaway marks load quickly, keep what was read and save to
// a package that loads the same.
TEST(DocxMarks, MalformedMarks)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxmarksbad");
    std::string unclosed = "<w:p>", nested = "<w:p>";
    for (int i = 0; i < 10000; ++i)
        unclosed += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"b" + std::to_string(i) +
                    "\"/><w:r><w:t>x</w:t></w:r>";
    unclosed += "</w:p>";
    for (int i = 0; i < 1000; ++i)
        nested += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>I</w:instrText></w:r>"
                  "<w:r><w:t>y</w:t></w:r>";
    nested += "</w:p>";
    // Kept elements (permission starts) between empty bookmarks, all at one
    // position: each bookmark counts the kept elements before it.
    std::string crowded = "<w:p>";
    for (int i = 0; i < 20000; ++i)
        crowded += "<w:bookmarkStart w:id=\"" + std::to_string(i) + "\" w:name=\"c" + std::to_string(i) +
                   "\"/><w:permStart w:id=\"" + std::to_string(i) + "\" w:edGrp=\"everyone\"/><w:bookmarkEnd w:id=\"" +
                   std::to_string(i) + "\"/>";
    crowded += "<w:r><w:t>x</w:t></w:r></w:p>";
    struct Case
    {
        std::string body;
        uint32_t characters;
    };
    const Case cases[] = {
        {unclosed, 10001},
        {nested, 1001},
        {crowded, 2},
        {"<w:p><w:bookmarkEnd w:id=\"1\"/><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
         "<w:r><w:instrText>X</w:instrText></w:r><w:bookmarkStart w:id=\"1\" w:name=\"a\"/><w:r><w:t>z</w:t></w:r></w:p>",
         2},
        // A link naming the styles part, and one naming no relationship.
        {"<w:p><w:hyperlink r:id=\"rId1\"><w:r><w:t>s</w:t></w:r></w:hyperlink><w:hyperlink r:id=\"rIdNone\">"
         "<w:r><w:t>t</w:t></w:r></w:hyperlink></w:p>",
         3},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "m" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = Load(path);
        ASSERT_TRUE(document);
        const std::string out = path + ".saved.docx";
        Save(*document, out, path);
        std::unique_ptr<Scribent_DOM> again = Load(out);
        ASSERT_TRUE(again);
        EXPECT_EQ(c.characters, document->MainTextStory().GetDocText().GetNumChars()) << c.body.substr(0, 80);
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body.substr(0, 80);
        EXPECT_EQ(Text(*document), Text(*again)) << c.body.substr(0, 80);
        EXPECT_EQ(Marks(*document), Marks(*again)) << c.body.substr(0, 80);
        if (&c.body == &crowded)
        {
            // Every element comes back in the order read.
            const std::string part = Member(out, "word/document.xml", dir);
            size_t from = 0;
            int found = 0;
            for (int i = 0; i < 20000; ++i, ++found)
            {
                const std::string id = "\"" + std::to_string(i) + "\"";
                const size_t bookmark = part.find("<w:bookmarkStart w:id=" + id, from);
                const size_t perm = part.find("<w:permStart w:id=" + id, bookmark);
                const size_t end = part.find("<w:bookmarkEnd w:id=" + id, perm);
                if (bookmark == std::string::npos || perm == std::string::npos || end == std::string::npos)
                    break;
                from = end;
            }
            EXPECT_EQ(20000, found);
        }
    }
}

// LibreOffice's fixture and its edited copy saved over themselves: python3-uno
// lists the same bookmarks, fields, hyperlinks and tracked changes in both.
TEST(DocxMarks, FixturesAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-docxmarkslo");
    for (const char* name : {"marks-lo.docx", "marks-edit.docx"})
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + name);
        ASSERT_TRUE(document) << name;
        const std::string out = dir + "/out-" + name;
        Save(*document, out, kData + name);
        const std::string facts = out + ".facts";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "marks_check.py", kData + name, out, "--print"}, facts))
            << name << "\n" << zvtest::readFile(facts);
        // The marks the listing names are among what LibreOffice read.
        const std::string listed = zvtest::readFile(facts);
        for (const char* fact : {"bookmark Around 'marked words'", "bookmark InCell 'cell text'",
                                 "hyperlink https://example.org/page 'the site'", "hyperlink #Around 'the mark'",
                                 "redline Insert Ann Author 2026-03-01T10:00", "redline Delete Bob Builder 2026-03-02T11:30",
                                 "field com.sun.star.text.TextField.PageNumber 'Page number' '1'"})
            EXPECT_NE(std::string::npos, listed.find(fact)) << name << ": " << fact;
    }
}

// LibreOffice's form check boxes: the bookmarks it writes after each box's
// separator, one of them never ended, come back where they were read among
// the field's characters, not moved before the field or after its end.
TEST(DocxMarks, CheckBoxBookmarksOfLibreOfficeWrittenWhereRead)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("zv-docxcheckbox");
    const std::string source = kData + "checkbox-lo.docx";
    std::unique_ptr<Scribent_DOM> document = Load(source);
    ASSERT_TRUE(document);
    const std::string out = dir + "/checkbox.docx";
    Save(*document, out, source);
    const std::string diff = out + ".diff";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", source, out}, diff))
        << zvtest::readFile(diff);
    std::unique_ptr<Scribent_DOM> again = Load(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(Marks(*document), Marks(*again));
}

// Tracked changes keep their authors and dates from one format to the other,
// as LibreOffice reads them: LibreOffice's .docx saved as a .doc, and that
// .doc (read back by our reader) saved as a .docx.
TEST(DocxMarks, TrackedChangesKeepAuthorsAndDatesAcrossFormats)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-docxmarksdoc");
    std::unique_ptr<Scribent_DOM> document = Load(kData + "marks-lo.docx");
    ASSERT_TRUE(document);
    const std::string doc = dir + "/marks.doc";
    FILE* f = std::fopen(doc.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::WrdFilter::DocSave(*document, f, std::string(), ORX::zvstring());
    std::fclose(f);
    std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(fromDoc);
    const std::string docx = dir + "/marks.docx";
    Save(*fromDoc, docx, std::string());

    const std::vector<std::string> expected = {"redline Insert Ann Author 2026-03-01T10:00",
                                               "redline Delete Bob Builder 2026-03-02T11:30"};
    for (const std::string& out : {doc, docx})
    {
        const std::string facts = out + ".facts";
        zvtest::runCommand({ZV_PYTHON, kChecks + "marks_check.py", out, out, "--print"}, facts);
        const std::string listed = zvtest::readFile(facts);
        for (const std::string& fact : expected)
            EXPECT_NE(std::string::npos, listed.find(fact)) << out << ": " << fact << "\n" << listed;
    }
}

// The document saved as a .doc the way the host saves a package, with its
// bookmarks, fields and hyperlinks in the .doc's own form.
void SaveAsDoc(Scribent_DOM& document, const std::string& out)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ORX::WrdFilter::DocSave(document, f, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
    std::fclose(f);
}

std::string Utf8Of(const SC_Story& story, uint32_t from, uint32_t to)
{
    ORX::zvstring units;
    for (uint32_t i = from; i < to && i < story.GetDocText().GetNumChars(); ++i)
        units.push_back(story.GetDocText().GetChar(i));
    return ORX::ToUtf8(units);
}

// What a .doc read gives of its bookmarks and fields: "B NAME=TEXT" for
// each bookmark, then "F CODE=RESULT" for each field (its code without the
// begin mark and the separator).
std::string DocMarks(Scribent_DOM& document)
{
    SC_Story& story = document.MainTextStory();
    std::string out;
    const auto add = [&out](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
    for (auto it = story.BookmarkList().begin(); it != story.BookmarkList().end(); ++it)
    {
        const WrdBookmark* b = static_cast<const SC_BookmarkRun&>(**it).getVeltrixObject();
        ORX::zvstring name(b->name.m_pBuffer, b->name.m_pBuffer + b->name.m_ulCount);
        add("B " + ORX::ToUtf8(name) + "=" + Utf8Of(story, (*it)->Anchor(), (*it)->EndPos()));
    }
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(run.Data());
        if (run.DataTypeId() != eOpaqueDocField || !data)
            continue;
        ORX::zvstring code;
        for (unsigned short u : data->code)
            if (u != 0x13 && u != 0x14)
                code.push_back(u);
        add("F" + ORX::ToUtf8(code) + "=" + (data->hasResult ? Utf8Of(story, run.Anchor(), run.EndPos()) : "-"));
    }
    return out;
}

// The field marks of a .doc's main text (its field table's places) whose
// character run is not a special character's: readers take such a mark for
// a plain character.
std::vector<uint32_t> PlainFieldMarks(const std::string& path)
{
    std::vector<uint32_t> plain;
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return plain;
    WrdBinaryReader reader;
    EXPECT_EQ(0, reader.start(f, static_cast<const unsigned short*>(nullptr))) << path;
    WrdFieldPositionTable table(eMainText);
    reader.read(table);
    std::vector<std::pair<uint32_t, uint32_t>> special;
    WrdRunCallbacks callbacks;
    callbacks.character = [&special](const WrdCharacterTextRun& r) {
        if (r.textType == eMainText && r.isSpecialCharacter())
            special.emplace_back(r.cp, r.cp + r.length);
    };
    walkWordRuns(reader, callbacks);
    for (uint32_t i = 0; i < table.getNumberOfFieldPositions(); ++i)
    {
        const uint32_t cp = static_cast<uint32_t>(table.getFieldPosition(i)->cp);
        if (std::none_of(special.begin(), special.end(),
                         [cp](const std::pair<uint32_t, uint32_t>& r) { return r.first <= cp && cp < r.second; }))
            plain.push_back(cp);
    }
    reader.finish();
    std::fclose(f);
    return plain;
}

// Bookmarks, simple and complex fields and hyperlinks of a package saved as
// a .doc come back from it as the .doc's bookmarks and fields (a hyperlink as
// a HYPERLINK field, \l for an anchor), every field mark a special
// character (also an end mark at the end of a paragraph, where a .docx's
// last run holds the paragraph's mark too); the document saved is the one
// before the save, its package form unchanged.
TEST(DocxMarks, SavedAsDocAsBookmarksAndFields)
{
    const std::string fieldBegin = "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>";
    const std::string separate = "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    const std::string fieldEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    const auto instr = [](const char* t) {
        return std::string("<w:r><w:instrText xml:space=\"preserve\">") + t + "</w:instrText></w:r>";
    };
    const auto run = [](const char* t) { return std::string("<w:r><w:t xml:space=\"preserve\">") + t + "</w:t></w:r>"; };
    struct Case
    {
        std::string body;
        const char* text;
        const char* marks;
    };
    const std::vector<Case> cases = {
        // A bookmark over text, an empty one, a simple field and one
        // without a result.
        {"<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Mark\"/>" + run("marked") +
             "<w:bookmarkEnd w:id=\"1\"/><w:bookmarkStart w:id=\"2\" w:name=\"Here\"/><w:bookmarkEnd w:id=\"2\"/>" +
             run(" page ") + "<w:fldSimple w:instr=\" PAGE \">" + run("1") + "</w:fldSimple>" + run(" of ") +
             "<w:fldSimple w:instr=\" NUMPAGES \"/></w:p>",
         "marked page 1 of |", "B Mark=marked B Here= F PAGE =1 F NUMPAGES ="},
        // Complex fields: with a result, without a separator (read back from
        // the .doc as a field with no result, on a placeholder), one in the
        // other's result.
        {"<w:p>" + run("a ") + fieldBegin + instr(" REF Mark \\h ") + separate + run("marked") + fieldEnd +
             run(" b ") + fieldBegin + instr(" DATE ") + fieldEnd + run(" c ") + fieldBegin + instr(" IF 1 = 1 ") +
             separate + run("[") + fieldBegin + instr(" PAGE ") + separate + run("2") + fieldEnd + run("]") +
             fieldEnd + "</w:p>",
         "a marked b \xE8\x9C\x89 c [2]|", "F REF Mark \\h =marked F DATE =- F IF 1 = 1 =[2] F PAGE =2"},
        // A field inside another's code (its result shown before the outer
        // result): in the .doc it stands in the outer code, between the
        // instruction's parts.
        {"<w:p>" + run("a ") + fieldBegin + instr(" IF ") + fieldBegin + instr(" PAGE ") + separate + run("2") +
             fieldEnd + instr(" = 2 \"x\" ") + separate + run("x") + fieldEnd + "</w:p>",
         "a x|", "F IF  PAGE 2\x15 = 2 \"x\" =x"},
        // Internal hyperlinks: to an anchor, a tooltip with quotes and a
        // frame; a simple field inside one; a hyperlink naming nothing stays
        // plain text.
        {"<w:p><w:hyperlink w:anchor=\"Mark\" w:tooltip=\"say &quot;hi&quot; \\ there\" w:tgtFrame=\"_blank\">" +
             run("the mark") + "</w:hyperlink>" + run(" and ") + "<w:hyperlink w:anchor=\"_Top\"><w:fldSimple w:instr=\" PAGE \">" +
             run("3") + "</w:fldSimple></w:hyperlink><w:hyperlink>" + run(" none") + "</w:hyperlink></w:p>",
         "the mark and 3 none|",
         "F HYPERLINK \\l \"Mark\" \\o \"say \\\"hi\\\" \\\\ there\" \\t \"_blank\" =the mark "
         "F HYPERLINK \\l \"_Top\" =3 F PAGE =3"},
    };
    const std::string dir = zvtest::makeTempDir("zv-docxmarksasdoc");
    // The .docx saves before and after the .doc save stand for one time.
    const zvtest::FixedSaveTime fixed;
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "d" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = Load(path);
        ASSERT_TRUE(document);
        const std::string before = Marks(*document), text = Text(*document);
        const std::string beforeDocx = path + ".before.docx", afterDocx = path + ".after.docx";
        Save(*document, beforeDocx, path);
        const std::string doc = path + ".doc";
        SaveAsDoc(*document, doc);
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.marks;
        EXPECT_EQ(before, Marks(*document)) << c.marks;
        EXPECT_EQ(text, Text(*document)) << c.marks;
        Save(*document, afterDocx, path);
        EXPECT_EQ(zvtest::readFile(beforeDocx), zvtest::readFile(afterDocx)) << c.marks;
        std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
        ASSERT_TRUE(fromDoc) << c.marks;
        EXPECT_EQ(c.text, Text(*fromDoc)) << c.marks;
        EXPECT_EQ(c.marks, DocMarks(*fromDoc)) << c.marks;
        EXPECT_EQ(std::vector<uint32_t>(), PlainFieldMarks(doc)) << c.marks;
    }
}

// A text box's fields, bookmark and symbols go into a .doc in their .doc
// form inside the save alone: the text boxes' own document (and the notes'
// story) is as read after each save (its text, its runs, no transaction
// left open), and a second save writes the same file. It was left with the
// symbols' characters, the fields' and bookmarks' runs of the .doc.
TEST(DocxMarks, TextBoxesAsReadAfterADocSave)
{
    std::unique_ptr<Scribent_DOM> document = Load(kData + "docsave-boxmarks-lo.docx");
    ASSERT_TRUE(document);
    std::shared_ptr<Scribent_DOM> boxes;
    SC_Story& main = document->MainTextStory();
    for (auto it = main.OpaqueList().begin(); it != main.OpaqueList().end() && !boxes; ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        if (run.DataTypeId() == eOpaqueDocShapeAnchor)
            boxes = static_cast<const WordShapeAddress*>(run.Data())->TextBoxDocument();
    }
    ASSERT_TRUE(boxes);
    SC_Story& box = boxes->MainTextStory();
    const auto runs = [&box]() {
        return std::to_string(box.OpaqueList().size()) + " " + std::to_string(box.BookmarkList().size());
    };
    const std::string marks = Marks(*boxes) + " " + runs(), text = Text(*boxes);
    const std::string notes = zvwp::StoryText(document->NotesStory());
    EXPECT_NE(std::string::npos, marks.find(":InBox")) << marks;
    const std::string dir = zvtest::makeTempDir("zv-docxboxmarks");
    const zvtest::FixedSaveTime fixed;
    std::vector<std::string> saved;
    for (const char* name : {"/first.doc", "/second.doc"})
    {
        SaveAsDoc(*document, dir + name);
        EXPECT_EQ(marks, Marks(*boxes) + " " + runs()) << name;
        EXPECT_EQ(text, Text(*boxes)) << name;
        EXPECT_EQ("", zvwp::CheckInvariants(*boxes)) << name;
        EXPECT_EQ(notes, zvwp::StoryText(document->NotesStory())) << name;
        EXPECT_FALSE(boxes->GetTransactionManager().HasOpenTransaction()) << name;
        saved.push_back(zvtest::readFile(dir + name));
    }
    EXPECT_FALSE(saved[0].empty());
    EXPECT_TRUE(saved[0] == saved[1]);
    zvtest::runCommand({"rm", "-rf", dir});
}

// A package's fields saved as a .doc carry the type their code names in
// their begin marks (other readers take a field by it: an unknown one lost
// its result there, a SEQ its number); fields that need data of their own
// beside the code (objects, pictures) stay unknown.
TEST(DocxMarks, SavedAsDocWithTheTypesTheirCodesName)
{
    const std::pair<const char*, int> cases[] = {
        {" SEQ Figure \\* ARABIC ", 12}, {" USERNAME ", 60}, {" = 2 + 3 ", 34}, {"=SUM(ABOVE)", 34},
        {" styleref Heading ", 10},        {" DOCPROPERTY Company ", 85}, {" MERGEFIELD Name ", 59},
        {" SYMBOL 61 ", 57},               {" PAGE ", 33},             {" FORMTEXT ", 70},
        {" EMBED Package ", 255},          {" INCLUDEPICTURE x.png ", 255}, {" NOSUCHFIELD ", 255},
    };
    std::string body = "<w:p>";
    for (const auto& c : cases)
        body += std::string("<w:fldSimple w:instr=\"") + c.first + "\"><w:r><w:t>r</w:t></w:r></w:fldSimple>";
    body += "</w:p>";
    const std::string dir = zvtest::makeTempDir("zv-docxfieldtypes");
    std::unique_ptr<Scribent_DOM> document = Load(PackageWithBody(dir, "fields.docx", body));
    ASSERT_TRUE(document);
    SaveAsDoc(*document, dir + "/fields.doc");
    std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(dir + "/fields.doc");
    ASSERT_TRUE(fromDoc);
    std::vector<int> types;
    SC_Story& story = fromDoc->MainTextStory();
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(**it);
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(run.Data());
        if (run.DataTypeId() == eOpaqueDocField && data && !data->codeDescriptors.empty())
            types.push_back(static_cast<int>(data->codeDescriptors.front()->getFieldType()));
    }
    std::vector<int> expected;
    for (const auto& c : cases)
        expected.push_back(c.second);
    EXPECT_EQ(expected, types);
}

// The form fields of a document, one line each, as form_fields_check.py
// lists them (a package's w:ffData, or LibreOffice's field marks in .fodt).
std::string FormFields(const std::string& path)
{
    const std::string out = path + ".forms";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "form_fields_check.py", path}, out)) << path;
    return zvtest::readFile(out);
}

// Legacy form fields of a package saved as a .doc: each begin mark names its
// kind (70 text, 71 check box, 83 drop-down list) and a data character in
// the code links the field's description in "Data"; our reader and
// LibreOffice read them back with their names, states, entries and
// defaults, and the .doc saved as a package gives the same w:ffData. A check
// box at a paragraph's end (sharing its run with the text before it) keeps
// its marks' properties. A .doc of LibreOffice's keeps its form fields
// through a package too.
TEST(DocxMarks, FormFieldsCrossToDocAndBack)
{
    const auto field = [](const std::string& data, const char* instruction, const char* result) {
        std::string out = "<w:r><w:fldChar w:fldCharType=\"begin\">" + data + "</w:fldChar></w:r>"
                          "<w:r><w:instrText xml:space=\"preserve\"> " + instruction + " </w:instrText></w:r>";
        if (result)
            out += std::string("<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>") + result + "</w:t></w:r>";
        return out + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
    };
    const auto run = [](const char* t) { return std::string("<w:r><w:t xml:space=\"preserve\">") + t + "</w:t></w:r>"; };
    const std::string common = "<w:enabled/><w:calcOnExit w:val=\"0\"/>";
    const std::string body =
        "<w:p>" + run("Name: ") +
        field("<w:ffData><w:name w:val=\"Text1\"/>" + common +
                  "<w:helpText w:type=\"text\" w:val=\"Help me\"/><w:statusText w:type=\"text\" w:val=\"Status bar\"/>"
                  "<w:textInput><w:default w:val=\"Default text\"/><w:maxLength w:val=\"20\"/></w:textInput></w:ffData>",
              "FORMTEXT", "Default text") +
        "</w:p><w:p>" + run("A: ") +
        field("<w:ffData><w:name w:val=\"Check1\"/>" + common +
                  "<w:checkBox><w:size w:val=\"24\"/><w:default w:val=\"0\"/><w:checked/></w:checkBox></w:ffData>",
              "FORMCHECKBOX", nullptr) +
        run(" B: ") +
        field("<w:ffData><w:name w:val=\"Check2\"/>" + common +
                  "<w:checkBox><w:sizeAuto/><w:default w:val=\"1\"/><w:checked w:val=\"0\"/></w:checkBox></w:ffData>",
              "FORMCHECKBOX", nullptr) +
        "</w:p><w:p>" + run("Fruit: ") +
        field("<w:ffData><w:name w:val=\"Drop1\"/><w:enabled w:val=\"0\"/><w:calcOnExit w:val=\"1\"/>"
                  "<w:entryMacro w:val=\"Enter\"/><w:exitMacro w:val=\"Leave\"/><w:ddList><w:result w:val=\"2\"/>"
                  "<w:listEntry w:val=\"Apple\"/><w:listEntry w:val=\"Banana\"/><w:listEntry w:val=\"Cherry\"/>"
                  "</w:ddList></w:ffData>",
              "FORMDROPDOWN", "Cherry") +
        "</w:p>";
    const std::string dir = zvtest::makeTempDir("zv-docxforms");
    const std::string path = PackageWithBody(dir, "forms.docx", body);
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    const std::string doc = dir + "/forms.doc";
    SaveAsDoc(*document, doc);

    std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(fromDoc);
    std::vector<int> types;
    size_t described = 0;
    SC_Story& story = fromDoc->MainTextStory();
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const WordFieldData* data = dynamic_cast<const WordFieldData*>(static_cast<const SC_OpaqueRun&>(**it).Data());
        if (!data || data->codeDescriptors.empty())
            continue;
        types.push_back(static_cast<int>(data->codeDescriptors.front()->getFieldType()));
        described += !data->formData.empty() &&
                     std::count(data->code.begin(), data->code.end(), static_cast<unsigned short>(0x01)) == 1;
    }
    EXPECT_EQ((std::vector<int>{70, 71, 71, 83}), types);
    EXPECT_EQ(4u, described);
    EXPECT_EQ("Name: Default text|A: \xE8\x9C\x89 B: \xE8\x9C\x89|Fruit: Cherry|", Text(*fromDoc));

    const std::string source = FormFields(path);
    EXPECT_EQ(4, std::count(source.begin(), source.end(), '\n')) << source;
    const std::string back = dir + "/back.docx";
    Save(*fromDoc, back, std::string());
    EXPECT_EQ(source, FormFields(back));

    ZV_REQUIRE_TOOL("soffice");
    const std::string flat = zvtest::convertWithLibreOffice(doc, "fodt", dir + "/lo");
    ASSERT_FALSE(flat.empty());
    EXPECT_EQ("FORMTEXT name=Text1 Description=Status bar Name=Text1\n"
              "FORMCHECKBOX name= Checkbox_Checked=true Checkbox_HelpText= Checkbox_Name=Check1\n"
              "FORMCHECKBOX name= Checkbox_HelpText= Checkbox_Name=Check2\n"
              "FORMDROPDOWN name= Dropdown_ListEntry=Apple Dropdown_ListEntry=Banana Dropdown_ListEntry=Cherry "
              "Dropdown_Selected=2\n",
              FormFields(flat));

    // LibreOffice's .doc (its blocks name no field, nor a check box's
    // default state) through our package.
    const std::string loDoc = zvtest::convertWithLibreOffice(path, "doc", dir + "/lodoc");
    ASSERT_FALSE(loDoc.empty());
    std::unique_ptr<Scribent_DOM> fromLo = ORX::WrdFilter::DocLoad(loDoc);
    ASSERT_TRUE(fromLo);
    const std::string loBack = dir + "/lo-back.docx";
    Save(*fromLo, loBack, std::string());
    EXPECT_EQ("name= enabled calcOnExit=0 helpText[type=text,val=Help me] statusText[type=text,val=Status bar] "
              "textInput(default=Default text maxLength=20)\n"
              "name= enabled calcOnExit=0 checkBox(sizeAuto default=0 checked)\n"
              "name= enabled calcOnExit=0 checkBox(sizeAuto default=0 checked=0)\n"
              "name= enabled calcOnExit=0 entryMacro=Enter exitMacro=Leave "
              "ddList(result=2 listEntry=Apple listEntry=Banana listEntry=Cherry)\n",
              FormFields(loBack));
}

// Insertions of one .doc author at two dates, one after the other, saved as
// a package: each date has a w:ins of its own (one w:ins with the first date
// took them all); runs of one date still share one.
TEST(DocxMarks, InsertionsOfOneAuthorFromADocKeepTheirDates)
{
    const std::string dir = zvtest::makeTempDir("zv-docxmarksdates");
    const auto ins = [](const char* date, const char* text) {
        return std::string("<w:ins w:id=\"1\" w:author=\"Ann\" w:date=\"") + date + "\"><w:r><w:t>" + text +
               "</w:t></w:r></w:ins>";
    };
    const std::string path = PackageWithBody(
        dir, "dates.docx",
        "<w:p><w:r><w:t>a</w:t></w:r>" + ins("2026-03-01T10:00:00Z", "one") + ins("2026-03-01T10:00:00Z", "two") +
            ins("2026-03-05T08:00:00Z", "three") + "<w:r><w:t>b</w:t></w:r></w:p>");
    std::unique_ptr<Scribent_DOM> document = Load(path);
    ASSERT_TRUE(document);
    const std::string doc = dir + "/dates.doc";
    SaveAsDoc(*document, doc);
    std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(fromDoc);
    // Our .doc names one author a change; a .doc of another program names
    // the author once for all: every insertion is made the first author's.
    SC_CharacterPropertiesTable& table = fromDoc->MainTextStory().CharacterPropertiesTable();
    for (uint32_t i = 0; i < table.TotalAllocated(); ++i)
        if (table.Retrieve(i)->getRevisionMark() == kPropsOn && table.Retrieve(i)->getVeltrixObject())
            table.Retrieve(i)->getVeltrixObject()->setIndexToAuthorIDOfRevisionEdit(1);
    const std::string out = dir + "/dates-again.docx";
    Save(*fromDoc, out, std::string());
    const std::string part = Member(out, "word/document.xml", dir);
    std::vector<std::string> dates;
    for (size_t at = part.find("<w:ins "); at != std::string::npos; at = part.find("<w:ins ", at + 1))
    {
        const size_t date = part.find("w:date=\"", at);
        dates.push_back(date == std::string::npos ? "-" : part.substr(date + 8, 16));
    }
    EXPECT_EQ((std::vector<std::string>{"2026-03-01T10:00", "2026-03-05T08:00"}), dates) << part;
}

// LibreOffice's fixture and its edited copy saved as .doc files: python3-uno
// lists the same bookmarks (names and texts), fields (commands and shown
// results), hyperlinks (targets and texts) and tracked changes in each .doc
// as in its .docx. Only a hyperlink inside a field's result is not listed
// from the .doc: LibreOffice reads a .doc field's result as the field alone
// (our reader finds the HYPERLINK field there).
TEST(DocxMarks, SavedAsDocAsLibreOfficeReadsThem)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zv-docxmarksdoclo");
    int n = 0;
    const auto facts = [&dir, &n](const std::string& path) {
        const std::string listed = dir + "/facts" + std::to_string(n++);
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "marks_check.py", path, path, "--print"}, listed));
        return zvtest::readFile(listed);
    };
    for (const char* name : {"marks-lo.docx", "marks-edit.docx"})
    {
        std::unique_ptr<Scribent_DOM> document = Load(kData + name);
        ASSERT_TRUE(document) << name;
        const std::string out = dir + "/" + name + ".doc";
        SaveAsDoc(*document, out);
        std::string expected = facts(kData + name);
        const std::string inResult = "hyperlink #Around '2026'\n";
        if (std::string(name) == "marks-edit.docx" && expected.find(inResult) != std::string::npos)
            expected.erase(expected.find(inResult), inResult.size());
        EXPECT_EQ(expected, facts(out)) << name;
        for (const char* fact : {"bookmark Around 'marked words'", "bookmark Empty ''",
                                 "hyperlink https://example.org/page 'the site'", "hyperlink #Around 'the mark'",
                                 "field com.sun.star.text.TextField.DateTime 'Date (fixed)' '2026-03-04'",
                                 "field com.sun.star.text.TextField.GetReference ' Around' 'marked words'",
                                 "field com.sun.star.text.TextField.PageNumber 'Page number' '1'"})
            EXPECT_NE(std::string::npos, expected.find(fact)) << name << ": " << fact;
        if (std::string(name) == "marks-edit.docx")
        {
            std::unique_ptr<Scribent_DOM> fromDoc = ORX::WrdFilter::DocLoad(out);
            ASSERT_TRUE(fromDoc);
            EXPECT_NE(std::string::npos, DocMarks(*fromDoc).find("F HYPERLINK \\l \"Around\" =2026"))
                << DocMarks(*fromDoc);
        }
    }
}

// Dates of tracked changes between w:date and the binary date: to the minute,
// the weekday computed, what the binary form cannot hold refused.
TEST(DocxMarks, RevisionDates)
{
    struct Case
    {
        const char* text;
        bool read;
        const char* written;
        int weekday;
    };
    const Case cases[] = {
        {"2026-03-01T10:00:00Z", true, "2026-03-01T10:00:00Z", 0},
        {"2024-02-29T23:59:59.5+01:00", true, "2024-02-29T23:59:00Z", 4},
        {"1900-01-01", true, "1900-01-01T00:00:00Z", 1},
        {"2411-12-31T00:00", true, "2411-12-31T00:00:00Z", 6},
        {"1899-12-31T10:00:00Z", false, "", 0},
        {"2412-01-01T10:00:00Z", false, "", 0},
        {"2023-02-29T10:00:00Z", false, "", 0},
        {"2026-13-01T10:00:00Z", false, "", 0},
        {"2026-03-01T24:00:00Z", false, "", 0},
        {"2026-03-01 10:00", false, "", 0},
        {"2026-03-01T1", false, "", 0},
        {"2026-3-1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases)
    {
        WrdDateTime date;
        EXPECT_EQ(c.read, ORX::ZavOFilter::ReadRevisionDate(ORX::FromUtf8(std::string(c.text)), date)) << c.text;
        EXPECT_EQ(c.written, ORX::ToUtf8(ORX::ZavOFilter::RevisionDateText(date))) << c.text;
        if (c.read)
        {
            EXPECT_EQ(c.weekday, date.weekday) << c.text;
        }
    }
}

} // namespace marks_test
