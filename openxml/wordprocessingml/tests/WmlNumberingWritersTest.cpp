// The numbering part's writers: the root with no generator and with one
// that gives nothing, levels and overrides in the schema's order through the
// tree generators, a picture bullet whose relationship prefix is declared,
// and a level's custom number format block written once in its place.
#include "openxml/wordprocessingml/WmlGenerators.h"
#include "openxml/wordprocessingml/WmlWriters.h"
#include "openxml/wordprocessingml/echo/WmlParts.h"
#include "openxml/wordprocessingml/tests/WmlWriting.h"

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/xml/EchoSource.h"
#include "foundation/xml/XmlBaseParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace wml_numbering_writers_test {

using namespace ORX::OfficeOpenXML;
using namespace ZavO::WML;

namespace {

const std::string kDecl = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n";
const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kR = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string E(const std::string& name, const std::string& attributes = "", const std::string& content = "")
{
    return "\n<w:" + name + attributes + ">" + content + "</w:" + name + ">";
}

// The numbering part read and written back, or the error.
std::string Echo(const std::string& xml)
{
    std::string written;
    try
    {
        if (!EchoWordprocessingMLPart(new XmlMemorySource(xml.data(), xml.size()), WmlPartKind::Numbering, written))
            return "not a numbering part";
    }
    catch (const CsException& e)
    {
        return "throws " + std::to_string(e.m_code);
    }
    return written;
}

struct Root : inumbering_Generator
{
    bool empty = false;
    iCT_Numbering_Generator* Get_numbering_Generator() override
    {
        struct Nothing : iCT_Numbering_Generator
        {
        };
        return empty ? new Nothing : nullptr;
    }
};

} // namespace

TEST(WmlNumberingWriters, RootWithoutGeneratorOrContent)
{
    // Always the document element, as the main document's root writes it.
    for (bool empty : {false, true})
    {
        Root* root = new Root;
        root->empty = empty;
        numbering_Writer w(root);
        EXPECT_EQ(kDecl + "<w:numbering" + kW + "></w:numbering>", WriteEchoDocument(w));
    }
    numbering_Writer none(nullptr);
    EXPECT_EQ(kDecl + "<w:numbering" + kW + "></w:numbering>", WriteEchoDocument(none));
}

TEST(WmlNumberingWriters, DefinitionsLevelsAndOverrides)
{
    const std::string in =
        "<w:numbering xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'>"
        "<w:abstractNum w:abstractNumId='0'><w:lvl w:tentative='1' w:tplc='4090019' w:ilvl='1'>"
        "<w:rPr><w:b/></w:rPr><w:pPr><w:ind w:left='1440' w:hanging='360'/></w:pPr><w:lvlJc w:val='left'/>"
        "<w:lvlText w:val='%2.'/><w:suff w:val='space'/><w:isLgl/><w:pStyle w:val='List'/><w:lvlRestart w:val='0'/>"
        "<w:numFmt w:val='lowerLetter'/><w:start w:val='1'/></w:lvl>"
        "<w:numStyleLink w:val='S'/><w:tmpl w:val='1a2b'/><w:multiLevelType w:val='hybridMultilevel'/>"
        "<w:nsid w:val='1a2b'/></w:abstractNum>"
        "<w:num w:numId='2'><w:lvlOverride w:ilvl='0'><w:lvl w:ilvl='0'><w:start w:val='3'/></w:lvl>"
        "<w:startOverride w:val='5'/></w:lvlOverride><w:abstractNumId w:val='0'/></w:num>"
        "</w:numbering>";
    const std::string out = Echo(in);
    EXPECT_EQ(kDecl + "<w:numbering" + kW + kR + ">" +
                  E("abstractNum", " w:abstractNumId=\"0\"",
                    E("nsid", " w:val=\"00001A2B\"") + E("multiLevelType", " w:val=\"hybridMultilevel\"") +
                        E("tmpl", " w:val=\"00001A2B\"") + E("numStyleLink", " w:val=\"S\"") +
                        E("lvl", " w:ilvl=\"1\" w:tplc=\"04090019\" w:tentative=\"1\"",
                          E("start", " w:val=\"1\"") + E("numFmt", " w:val=\"lowerLetter\"") + E("lvlRestart", " w:val=\"0\"") +
                              E("pStyle", " w:val=\"List\"") + E("isLgl", " w:val=\"1\"") + E("suff", " w:val=\"space\"") +
                              E("lvlText", " w:val=\"%2.\"") + E("lvlJc", " w:val=\"left\"") +
                              E("pPr", "", E("ind", " w:left=\"1440\" w:hanging=\"360\"")) +
                              E("rPr", "", E("b", " w:val=\"1\"")))) +
                  E("num", " w:numId=\"2\"",
                    E("abstractNumId", " w:val=\"0\"") +
                        E("lvlOverride", " w:ilvl=\"0\"", E("startOverride", " w:val=\"5\"") +
                                                            E("lvl", " w:ilvl=\"0\"", E("start", " w:val=\"3\"")))) +
                  "</w:numbering>",
              out);
    std::string complaint;
    // wml.xsd's document elements include w:numbering.
    EXPECT_TRUE(wml_test::ValidDocument(out, complaint)) << complaint;
}

// Word's custom number format: a markup-compatibility block inside the
// level, written once where it stood, its fallback not repeated; a picture
// bullet's r:id under the r declared on the root, so that a reader of
// namespaces parses the part.
TEST(WmlNumberingWriters, CustomFormatBlockAndPictureBullet)
{
    const std::string in =
        "<w:numbering xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'"
        " xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'"
        " xmlns:w14='http://schemas.microsoft.com/office/word/2010/wordml'"
        " xmlns:v='urn:schemas-microsoft-com:vml' xmlns:o='urn:schemas-microsoft-com:office:office'"
        " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships' mc:Ignorable='w14'>"
        "<w:numPicBullet w:numPicBulletId='0'><w:pict><v:shape id='b1' style='width:9pt;height:9pt' o:bullet='t'>"
        "<v:imagedata r:id='rId1' o:title='dot'/></v:shape></w:pict></w:numPicBullet>"
        "<w:abstractNum w:abstractNumId='1'><w:lvl w:ilvl='0'><w:start w:val='1'/>"
        "<mc:AlternateContent><mc:Choice Requires='w14'><w:numFmt w:val='custom' w:format='001, 002, 003, ...'/>"
        "</mc:Choice><mc:Fallback><w:numFmt w:val='decimal'/></mc:Fallback></mc:AlternateContent>"
        "<w:lvlText w:val='%1'/><w:lvlPicBulletId w:val='0'/></w:lvl></w:abstractNum>"
        "<w:num w:numId='1'><w:abstractNumId w:val='1'/></w:num></w:numbering>";
    const std::string out = Echo(in);
    const std::size_t block = out.find("<mc:AlternateContent>");
    ASSERT_NE(std::string::npos, block) << out;
    EXPECT_EQ(std::string::npos, out.find("<mc:AlternateContent>", block + 1)) << out;
    // The block stands after w:start and before w:lvlText; no numFmt outside it.
    EXPECT_LT(out.find("<w:start"), block);
    EXPECT_LT(out.find("</mc:AlternateContent>"), out.find("<w:lvlText"));
    EXPECT_EQ(2u, [&] {
        std::size_t n = 0;
        for (std::size_t at = out.find("<w:numFmt"); at != std::string::npos; at = out.find("<w:numFmt", at + 1))
            ++n;
        return n;
    }());
    EXPECT_NE(std::string::npos, out.find(" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""))
        << out;
    EXPECT_NE(std::string::npos, out.find("<v:imagedata r:id=\"rId1\" o:title=\"dot\">")) << out;
    EXPECT_EQ(out, Echo(out));

    // python3-lxml parses it with its namespaces.
    const std::string dir = zvtest::makeTempDir("wmlnumbering");
    std::ofstream(dir + "/numbering.xml", std::ios::binary) << out;
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys; from lxml import etree; r = etree.parse(sys.argv[1]).getroot(); "
                                     "ns = {'r': 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'}; "
                                     "sys.exit(0 if r.xpath('//@r:id', namespaces=ns) == ['rId1'] else 1)",
                                     dir + "/numbering.xml"},
                                    dir + "/lxml.log"))
        << zvtest::readFile(dir + "/lxml.log");
}

// LibreOffice's and Word's custom list format: the block requires w14, which
// no element inside uses, and mc:Ignorable names w14 and w15, used nowhere.
// The prefixes keep the declarations the document element read had, so the
// list and the choice keep their meaning; one declared and named nowhere is
// not repeated.
TEST(WmlNumberingWriters, PrefixesNamedOnlyInValuesStayDeclared)
{
    const std::string in =
        "<w:numbering xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'"
        " xmlns:mc='http://schemas.openxmlformats.org/markup-compatibility/2006'"
        " xmlns:w14='http://schemas.microsoft.com/office/word/2010/wordml'"
        " xmlns:w15='http://schemas.microsoft.com/office/word/2012/wordml'"
        " xmlns:wne='http://schemas.microsoft.com/office/word/2006/wordml' mc:Ignorable='w14 w15'>"
        "<w:abstractNum w:abstractNumId='1'><w:lvl w:ilvl='0'><w:start w:val='1'/>"
        "<mc:AlternateContent><mc:Choice Requires='w14'><w:numFmt w:val='custom' w:format='001, 002, 003, ...'/>"
        "</mc:Choice><mc:Fallback><w:numFmt w:val='decimal'/></mc:Fallback></mc:AlternateContent>"
        "<w:lvlText w:val='%1.'/></w:lvl></w:abstractNum>"
        "<w:num w:numId='1'><w:abstractNumId w:val='1'/></w:num></w:numbering>";
    const std::string out = Echo(in);
    EXPECT_NE(std::string::npos, out.find(" xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"")) << out;
    EXPECT_NE(std::string::npos, out.find(" xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"")) << out;
    EXPECT_NE(std::string::npos, out.find(" mc:Ignorable=\"w14 w15\"")) << out;
    EXPECT_EQ(std::string::npos, out.find("xmlns:wne")) << out;
    EXPECT_NE(std::string::npos, out.find("<mc:Choice Requires=\"w14\">")) << out;
    EXPECT_EQ(out, Echo(out));

    // Every prefix the values name resolves for a reader of namespaces.
    const std::string dir = zvtest::makeTempDir("wmlrequires");
    std::ofstream(dir + "/numbering.xml", std::ios::binary) << out;
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys; from lxml import etree; r = etree.parse(sys.argv[1]).getroot(); "
                                     "mc = 'http://schemas.openxmlformats.org/markup-compatibility/2006'; "
                                     "names = r.get('{%s}Ignorable' % mc).split() + "
                                     "[p for c in r.iter('{%s}Choice' % mc) for p in c.get('Requires').split()]; "
                                     "sys.exit(0 if all(c.nsmap.get(p) for c in r.iter('{%s}Choice' % mc) "
                                     "for p in names) else 1)",
                                     dir + "/numbering.xml"},
                                    dir + "/lxml.log"))
        << zvtest::readFile(dir + "/lxml.log");
}

} // namespace wml_numbering_writers_test
