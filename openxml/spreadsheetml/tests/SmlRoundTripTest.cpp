// Committed fragments and parts, laid out as our writers write them, read
// through the recording builders and written back through the tree
// generators: canonically equal, well-formed, valid against the schema, and
// colours, fills, borders and cell formats read as openpyxl reads them.
#include "openxml/spreadsheetml/SmlStates.h"
#include "openxml/spreadsheetml/SmlWriters.h"
#include "openxml/spreadsheetml/echo/SmlParts.h"
#include "openxml/spreadsheetml/tests/SmlTestSupport.h"

#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace ORX::OfficeOpenXML;
using namespace XlsX::SML;

namespace {

template <class Writer, class Generator>
std::string WriteBack(Generator* (*make)(const EchoTree&), const EchoTree& node, const char* name)
{
    Writer w(make(node));
    return smltest::Write(w, name);
}

} // namespace

TEST(SmlRoundTrip, CommittedFilesComeBackCanonicallyEqual)
{
    ZV_REQUIRE_TOOL("xmllint");
    ZV_REQUIRE_TOOL("python3-openpyxl");
    const char* const fragments[] = {"color-theme-tint.xml", "color-rgb.xml", "color-auto.xml", "color-indexed.xml",
                                     "colors.xml", "extlst.xml", "fonts.xml", "numfmts.xml", "fills.xml",
                                     "borders.xml", "cellxfs.xml", "cellstylexfs.xml"};
    const char* const parts[] = {"sst-hand.xml", "sst-empty.xml"};
    const std::string data = std::string(ZV_SOURCE_DIR) + "/openxml/spreadsheetml/tests/data/";
    const std::string dir = zvtest::makeTempDir("smlfrag");
    auto check = [&](const std::string& file, const std::string& written, const std::string& journal) {
        const std::string out = dir + "/" + file, journalPath = out + ".journal";
        std::ofstream(out) << written;
        std::ofstream(journalPath) << journal;
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, std::string(ZV_SOURCE_DIR) +
                                         "/openxml/spreadsheetml/tests/check_fragments.py",
                                         data + file, out, journalPath}))
            << file << "\n" << written << "\n" << journal;
    };
    for (const char* file : fragments)
    {
        const std::string xml = zvtest::readFile(data + file);
        const std::string root = xml.substr(1, xml.find_first_of(" >") - 1);
        struct Kind { const char* root; const BindingType& type; std::string (*write)(const EchoTree&); } kinds[] = {
            {"color", CT_Color_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_Color_Writer>(EchoGeneratorCT_Color, n, "color"); }},
            {"colors", CT_Colors_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_Colors_Writer>(EchoGeneratorCT_Colors, n, "colors"); }},
            {"extLst", CT_ExtensionList_State::Type,
             [](const EchoTree& n) {
                 return WriteBack<CT_ExtensionList_Writer>(EchoGeneratorCT_ExtensionList, n, "extLst");
             }},
            {"fonts", CT_Fonts_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_Fonts_Writer>(EchoGeneratorCT_Fonts, n, "fonts"); }},
            {"numFmts", CT_NumFmts_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_NumFmts_Writer>(EchoGeneratorCT_NumFmts, n, "numFmts"); }},
            {"fills", CT_Fills_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_Fills_Writer>(EchoGeneratorCT_Fills, n, "fills"); }},
            {"borders", CT_Borders_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_Borders_Writer>(EchoGeneratorCT_Borders, n, "borders"); }},
            {"cellXfs", CT_CellXfs_State::Type,
             [](const EchoTree& n) { return WriteBack<CT_CellXfs_Writer>(EchoGeneratorCT_CellXfs, n, "cellXfs"); }},
            {"cellStyleXfs", CT_CellStyleXfs_State::Type,
             [](const EchoTree& n) {
                 return WriteBack<CT_CellStyleXfs_Writer>(EchoGeneratorCT_CellStyleXfs, n, "cellStyleXfs");
             }},
        };
        for (const Kind& k : kinds)
        {
            if (root != k.root)
                continue;
            EchoContext context;
            context.captureTypes.insert("CT_Extension");
            EchoTree tree;
            smltest::Read(xml, k.type, context, tree);
            ASSERT_EQ(1u, tree.children.size()) << file;
            check(file, k.write(*tree.children[0]), context.journal);
        }
    }
    for (const char* file : parts)
    {
        const std::string xml = zvtest::readFile(data + file);
        EchoContext context;
        EchoTree root;
        ReadSpreadsheetMLPart(new XmlMemorySource(xml.data(), xml.size()), SmlPartKind::SharedStrings, context, root);
        check(file, WriteSpreadsheetMLPart(SmlPartKind::SharedStrings, root), context.journal);
    }
}
