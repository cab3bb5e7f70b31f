// Pictures of .docx packages: VML lengths and crops, the frames read into
// picture keys or kept as placeholders, the accessor reading parts on
// demand, the drawings written on save (kept, or new inline ones with their
// parts), and damaged pictures.
#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Runs.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdPicture.h"
#include "formats/officeart/EshColor.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshSp.h"
#include "formats/officeart/render/EshDrawingShapes.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/MarksForDoc.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"
#include "openxml/docx/pictures/PictureBuilders.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace picture_test {

using namespace ORX::SCEngine;
using ORX::OfficeOpenXML::DocxKind;

// Builds small .docx packages round a given body, loads them, and turns the model's pictures or
// shapes into one line of text that a table of expected strings is compared with. PackageWithBody,
// LoadPackage and Save carry the packages; Pictures and DrawnShapes describe a loaded document;
// Member reads a part back out of a saved one. Several tests then save the document and let Python
// scripts compare input and output or validate the result. Each test works in its own temporary
// directory, and a loaded document must be checked for null before use, since LoadPackage reports
// a failure and still returns.
const std::string kData = ZV_SOURCE_DIR "/openxml/docx/tests/data/";
const std::string kChecks = ZV_SOURCE_DIR "/openxml/docx/tests/";
const std::string kXsd = ZV_SOURCE_DIR "/openxml/codegen/xsd/";

// Takes the text byte by byte, without decoding UTF-8, so it suits the ASCII strings given to it
// here. The cast matters where char is signed: a byte of 0x80 or more would otherwise be appended
// as a negative value.
ORX::zvstring Z(const char* s)
{
    ORX::zvstring out;
    for (; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    return out;
}

// Declared on the root of each body built by PackageWithBody, so the fragments below can use these
// prefixes freely. The prefix xa is bound to the same namespace as a; one case writes xa:blip with
// it and expects a placeholder, which pins that the frame is then not read as a picture.
const char* const kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:xa=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

// pictures-pd.docx (rId9 a 100 x 50 PNG, rId10 a 120 x 80 JPEG) with the
// body given.
std::string PackageWithBody(const std::string& dir, const std::string& name, const std::string& body)
{
    // The new document part lies beside the package under its name plus ".xml", so a distinct
    // package name within one directory also keeps the part files apart.
    const std::string out = dir + "/" + name;
    const std::string part = out + ".xml";
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before Python opens it; a named stream would have to be closed first.
    std::ofstream(part, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " << kNamespaces
                                          << "><w:body>" << body << "</w:body></w:document>";
    // Members are copied in their stored order and just word/document.xml is replaced, so the
    // relationships of the source package still stand and bodies may name rId9 and rId10. The part
    // goes in as a file name, not as an argument, so a long body meets no limit on the command
    // line. A failed run is recorded, and the path is returned all the same.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    data = open(sys.argv[3], 'rb').read() if i.filename == 'word/document.xml' "
                                     "else src.read(i.filename)\n"
                                     "    out.writestr(i, data)\n"
                                     "out.close()\n",
                                     kData + "pictures-pd.docx", out, part}));
    return out;
}

// Gives null when the file cannot be opened or the load throws a CsException, after recording a
// test failure in both cases, so callers must test the result before they use it. The handle is
// closed before the document is handed out; whatever reads a part later cannot rely on it.
std::unique_ptr<Scribent_DOM> LoadPackage(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(nullptr, f) << path;
    if (!f)
        return nullptr;
    int status = 0;
    std::unique_ptr<Scribent_DOM> document;
    try
    {
        document = ORX::ZavOFilter::DocxLoad(f, ORX::zvstring(), status);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << path << ": " << e.m_code;
    }
    std::fclose(f);
    return document;
}

// Writes the document to out, with source as the package it was read from. Opening out with "wb"
// empties it at once, so out must be another path than source. The ASSERT leaves this function
// alone and not the calling test, and a CsException becomes a recorded failure, after which the
// caller goes on with what was written.
void Save(Scribent_DOM& document, const std::string& out, const std::string& source)
{
    FILE* f = std::fopen(out.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    try
    {
        ORX::ZavOFilter::DocxSave(document, f, source, ORX::zvstring(), DocxKind::Document);
    }
    catch (const CsException& e)
    {
        ADD_FAILURE() << out << ": " << e.m_code;
    }
    std::fclose(f);
}

// Gives "-" for a missing border, else STYLE/WIDTH with the width in twips and the colour directly
// after it. A one point single border in red 0xC0, green 0x20, blue 0x80 gives "1/20#c02080"; the
// same border in the automatic colour gives "1/20".
std::string BorderText(const ORX::Smart_ptr<SC_Border>& b)
{
    if (!b)
        return "-";
    // The colour where one is set (not the automatic one).
    std::string colour;
    const ORX::Smart_ptr<SC_Color> c = b->GetColor();
    // The colour is judged by the border's colour index and not by its value. Black that was set
    // explicitly therefore prints as "#000000", while the automatic colour prints nothing, and the
    // expected strings can tell the two apart.
    if (c && b->getVeltrixObject().colourIndex != eWord97Auto)
    {
        // Eight characters hold "#", six hex digits and the closing zero exactly. The padding to
        // six digits keeps small values readable: 0x102030 gives "#102030", and black gives
        // "#000000" rather than "#0".
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06x", static_cast<unsigned>(c->HexValue()));
        colour = hex;
    }
    return std::to_string(b->GetStyle()) + "/" + std::to_string(b->GetWidth()) + colour;
}

// The story's pictures and placeholders: "P@OFFSET ID WxH crop L,T,R,B
// borders T L B R" (each STYLE/WIDTH and a colour set) and "#@OFFSET" for a
// placeholder character.
std::string Pictures(Scribent_DOM& document)
{
    // Walks the main story character by character and looks up a picture for each picture
    // character. Offsets count every character of the story, which is why a picture after the text
    // "x" stands at 1 and one that opens the document at 0.
    SC_Story& story = document.MainTextStory();
    std::string out;
    for (uint32_t i = 0; i < story.GetDocText().GetNumChars(); ++i)
    {
        const unsigned short c = story.GetDocText().GetChar(i);
        // A frame that could not be read as a picture is stood for by this character. It has no
        // picture run to look up, so the offset is all there is to print.
        if (c == 0x8709)
            out += (out.empty() ? "" : " | ") + std::string("#@") + std::to_string(i);
        // Character 1 stands for a picture in the text; any other character ends the step here,
        // the placeholder included, once it has been noted above.
        if (c != 1)
            continue;
        ORX::Smart_ptr<SC_PictureProperties> run = story.PictureList().GetPictureFromTextOffset(i);
        const auto* key = run ? dynamic_cast<const SC_PictureAccessorKeyW2007*>(run->getKey()) : nullptr;
        // A picture character with no run, or with a key of another kind than a package's, prints
        // as "?@OFFSET". None of the expected strings holds that, so such a picture fails the
        // comparison instead of vanishing from the line.
        if (!key)
        {
            out += (out.empty() ? "" : " | ") + std::string("?@") + std::to_string(i);
            continue;
        }
        const WrdPictureHelper& h = key->pictureHelper();
        // The sizes and crops are printed as the key holds them: twips for the size, 65536ths of
        // the picture for the crops. " kept" is added when the run still has the XML node it was
        // read from.
        out += (out.empty() ? "" : " | ") + std::string("P@") + std::to_string(i) + " " + ORX::ToUtf8(key->getId()) +
               " " + std::to_string(h.getWidthInTwips()) + "x" + std::to_string(h.getHeightInTwips()) + " crop " +
               std::to_string(h.getCropLeft()) + "," + std::to_string(h.getCropTop()) + "," +
               std::to_string(h.getCropRight()) + "," + std::to_string(h.getCropBottom()) + " borders " +
               BorderText(h.getTopBorder()) + " " + BorderText(h.getLeftBorder()) + " " +
               BorderText(h.getBottomBorder()) + " " + BorderText(h.getRightBorder()) +
               (run->getXmlNode() ? " kept" : "");
    }
    return out;
}

// Puts the text "x" in a run before the frame, so the picture is expected at offset 1. The
// argument fill becomes the whole content of pic:blipFill and shape that of pic:spPr, so a case
// can leave out or spoil the part it is about while the rest of the frame stays good.
std::string Inline(const std::string& extent, const std::string& fill, const std::string& shape = "")
{
    return "<w:p><w:r><w:t>x</w:t></w:r><w:r><w:drawing><wp:inline>" + extent +
           "<wp:docPr id=\"4\" name=\"P\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr><pic:cNvPr id=\"4\" "
           "name=\"P\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>" +
           fill + "</pic:blipFill><pic:spPr>" + shape + "</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline>" +
           "</w:drawing></w:r></w:p>";
}

// One inch by half an inch. A twip is 635 EMUs, so 914400 gives 1440 twips and 457200 gives 720,
// the "1440x720" of the expected strings.
const std::string kExtent = "<wp:extent cx=\"914400\" cy=\"457200\"/>";
// Names the PNG of the source package. At 100 x 50 pixels it has the same 2 to 1 shape as kExtent,
// so the usual frame shows it undistorted.
const std::string kBlip = "<a:blip r:embed=\"rId9\"/><a:stretch><a:fillRect/></a:stretch>";

// Unlike Inline this puts no text before the picture, so VML pictures and their placeholders are
// expected at offset 0.
std::string Vml(const std::string& shape)
{
    return "<w:p><w:r><w:pict>" + shape + "</w:pict></w:r></w:p>";
}

// Lengths come out in twips and crops in 65536ths, and both tables hold the odd inputs beside the
// plain ones. A length that is found but unreadable differs from one that is not found at all,
// which is why the style has a flag beside each number.
TEST(DocxPictures, VmlLengthsAndCrops)
{
    using ORX::ZavOFilter::VMLUtils::parseShapeStyle;
    struct Style
    {
        const char* style;
        int32_t width, height;
        bool widthFound, heightFound;
    };
    // 72pt is 72 x 20 = 1440 twips, 2cm is 2 / 2.54 x 1440 = 1133.9, rounded to 1134, and a bare
    // 100 counts 15 twips for each pixel, so 1500. Units go by their exact case: 10PT is found but
    // gives 0. The space before " width" hides that name while the height after it is still read,
    // and an empty first declaration ends the reading, so ";width:72pt" finds nothing. "height:"
    // without a value counts as found, with 0.
    const Style styles[] = {
        {"width:72pt;height:1in", 1440, 1440, true, true},
        {"width:2cm", 1134, 0, true, false},
        {"width:100", 1500, 0, true, false},
        {"height:10PT", 0, 0, false, true},
        {" width:72pt;height:36pt", 0, 720, false, true},
        {";width:72pt", 0, 0, false, false},
        {"position:absolute;width:1.5in;height:12.7mm", 2160, 720, true, true},
        {"width:6pc;height:", 1440, 0, true, true},
        {"width:72pt;width:1in;height:1pt", 1440, 20, true, true},
    };
    for (const Style& s : styles)
    {
        const ORX::ZavOFilter::VMLUtils::ShapeStyle got = parseShapeStyle(Z(s.style));
        EXPECT_EQ(s.width, got.width) << s.style;
        EXPECT_EQ(s.height, got.height) << s.style;
        EXPECT_EQ(s.widthFound, got.widthFound) << s.style;
        EXPECT_EQ(s.heightFound, got.heightFound) << s.style;
    }
    // A 10,000-character style is read declaration by declaration; a number
    // of more than 127 characters is read up to its 127th.
    const ORX::ZavOFilter::VMLUtils::ShapeStyle longStyle =
        parseShapeStyle(Z(("x:" + std::string(9990, '9') + ";width:10pt").c_str()));
    // 10pt is 200 twips. The width stands behind a declaration of nearly ten thousand characters,
    // so this fails if the style is cut at some fixed length before it is split.
    EXPECT_EQ(200, longStyle.width);
    // Both strings are ones, 127 and 200 of them. Equal results show that the digits from the
    // 128th on count for nothing, not even for the size of the number.
    EXPECT_EQ(ORX::ZavOFilter::VMLUtils::atof(Z(std::string(127, '1').c_str())),
              ORX::ZavOFilter::VMLUtils::atof(Z(std::string(200, '1').c_str())));

    struct Crop
    {
        const char* text;
        bool ok;
        int32_t crop;
    };
    // "6554f" is already in 65536ths and is taken as it stands. A plain number is rounded to a
    // whole one with halves going away from zero, so 2.5 gives 3, -2.5 gives -3 and 0.1 gives 0.
    // Text that is no number, the empty text included, is refused, whereas 1e400, too large for a
    // double, is accepted and gives 0.
    const Crop crops[] = {{"6554f", true, 6554}, {"0.1", true, 0},     {"2.5", true, 3}, {"-2.5", true, -3},
                          {"0", true, 0},        {"abc", false, 0},   {"", false, 0},   {"1e400", true, 0}};
    for (const Crop& c : crops)
    {
        int32_t got = 0;
        EXPECT_EQ(c.ok, ORX::ZavOFilter::VmlCrop(Z(c.text), got)) << c.text;
        // On a refusal just the answer counts; what is left in got is not part of the rule, so it
        // is not compared.
        if (c.ok)
        {
            EXPECT_EQ(c.crop, got) << c.text;
        }
    }
    // DrawingML crops are in 100000ths, so 25000 becomes 25000 x 65536 / 100000 = 16384. 10000
    // gives 6553.6 and so 6554, yet -10000 gives -6553: the results are those of adding a half and
    // then cutting toward zero, which is not symmetric about zero.
    const std::pair<int32_t, int32_t> drawingCrops[] = {{10000, 6554}, {0, 0}, {100000, 65536}, {25000, 16384},
                                                        {-10000, -6553}};
    for (const auto& c : drawingCrops)
        EXPECT_EQ(c.second, ORX::ZavOFilter::convert_crop(c.first)) << c.first;
}

// What each frame becomes: a picture with its key, or a placeholder kept
// as read.
TEST(DocxPictures, FramesReadIntoKeys)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxframes");
    // The body goes into the package as it stands, and expected is the complete line from
    // Pictures. A picture or placeholder too many fails the case as surely as a missing one.
    struct Case
    {
        std::string body;
        std::string expected;
    };
    // Names rId9, which is a picture part that exists, but under the chart URI. The frame's kind
    // must therefore come from its graphic data and not from whether the relationship leads to a
    // picture.
    const std::string chart =
        "<w:p><w:r><w:drawing><wp:inline>" + kExtent +
        "<wp:docPr id=\"7\" name=\"Chart\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rId9\"/></a:graphicData>"
        "</a:graphic></wp:inline></w:drawing></w:r></w:p>";
    // An outline's width of 12700 EMUs is one point, so 20 twips; with no width said it is 9525
    // EMUs, so 15. Bad input is treated by where it stands. A DrawingML crop of "x" is read as 0
    // and the picture stays, while a VML crop of "x" turns the frame into a placeholder. An extent
    // of "12.5", or a missing one, gives a placeholder, but -5 keeps the picture with a width of
    // 0. The VML border width 8 counts eighths of a point, so 20 twips.
    const Case cases[] = {
        {Inline(kExtent, kBlip), "P@1 rId9 1440x720 crop 0,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        {Inline(kExtent, "<a:blip r:embed=\"rId9\"/><a:srcRect l=\"10000\" t=\"0\" r=\"x\"/><a:stretch/>"),
         "P@1 rId9 1440x720 crop 6554,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        {Inline(kExtent, kBlip, "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"),
         "P@1 rId9 1440x720 crop 0,0,0,0 borders 1/20#000000 1/20#000000 1/20#000000 1/20#000000 kept"},
        {Inline(kExtent, kBlip, "<a:ln w=\"600\"/>"), "P@1 rId9 1440x720 crop 0,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        // An outline's colour, a system colour's, 0.75 point when no width
        // is said; none without a fill.
        {Inline(kExtent, kBlip, "<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"C02080\"/></a:solidFill></a:ln>"),
         "P@1 rId9 1440x720 crop 0,0,0,0 borders 1/40#c02080 1/40#c02080 1/40#c02080 1/40#c02080 kept"},
        {Inline(kExtent, kBlip, "<a:ln><a:solidFill><a:sysClr val=\"windowText\" lastClr=\"102030\"/></a:solidFill></a:ln>"),
         "P@1 rId9 1440x720 crop 0,0,0,0 borders 1/15#102030 1/15#102030 1/15#102030 1/15#102030 kept"},
        {Inline(kExtent, kBlip, "<a:ln w=\"38100\"><a:noFill/></a:ln>"),
         "P@1 rId9 1440x720 crop 0,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        // An anchored frame is read as an inline picture, kept as read.
        {"<w:p><w:r><w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" "
         "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\">"
         "<wp:posOffset>0</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
         "</wp:posOffset></wp:positionV><wp:extent cx=\"1270000\" cy=\"635\"/><wp:wrapNone/><wp:docPr id=\"5\" "
         "name=\"A\"/><a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
         "<pic:pic><pic:blipFill><a:blip r:embed=\"rId10\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
         "</wp:anchor></w:drawing></w:r></w:p>",
         "P@0 rId10 2000x1 crop 0,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        // Not readable as a picture: kept whole behind a placeholder.
        {chart, "#@0"},
        {Inline("<wp:extent cx=\"12.5\" cy=\"457200\"/>", kBlip), "#@1"},
        {Inline("<wp:extent cy=\"457200\"/>", kBlip), "#@1"},
        {Inline(kExtent, "<a:blip/>"), "#@1"},
        {Inline(kExtent, "<xa:blip r:embed=\"rId9\"/>"), "#@1"},
        {"<w:p><w:r><w:drawing/></w:r></w:p>", "#@0"},
        {Inline("<wp:extent cx=\"-5\" cy=\"457200\"/>", kBlip),
         "P@1 rId9 0x720 crop 0,0,0,0 borders 0/0 0/0 0/0 0/0 kept"},
        // VML.
        {Vml("<v:shapetype id=\"t75\"/><v:shape style=\"width:72pt;height:36pt\"><v:imagedata r:id=\"rId9\" "
             "croptop=\"6554f\" cropleft=\"2.5\"/><w10:bordertop type=\"single\" width=\"8\"/>"
             "<w10:borderleft type=\"none\" width=\"8\"/></v:shape>"),
         "P@0 rId9 1440x720 crop 3,6554,0,0 borders 1/20 0/0 0/0 0/0 kept"},
        {Vml("<v:shape style=\"width:72pt\"><v:imagedata o:title=\"x\"/></v:shape>"), "#@0"},
        {Vml("<v:shape style=\"width:72pt\"><v:imagedata r:id=\"rId9\"/><v:textbox/></v:shape>"), "#@0"},
        {Vml("<v:rect style=\"width:72pt\"><v:imagedata r:id=\"rId9\"/></v:rect>"), "#@0"},
        {Vml("<v:shape style=\"width:abc\"><v:imagedata r:id=\"rId9\"/></v:shape>"), "#@0"},
        {Vml("<v:shape><v:imagedata r:id=\"rId9\" cropbottom=\"x\"/></v:shape>"), "#@0"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // The running number gives each case a package of its own in the shared directory, so the
        // files of a failed case are not overwritten by the next one.
        const std::string path = PackageWithBody(dir, "f" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.body;
        EXPECT_EQ(c.expected, Pictures(*document)) << c.body;
        // The checker answers with text, and the empty text means that the document's rules hold.
        // It runs for placeholders too, since they are characters with kept XML behind them and
        // must fit the run lists as well.
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body;
        // Saved over itself, the main part keeps every element as read.
        const std::string out = path + ".out.docx", diff = path + ".diff";
        // The package just read is also the source of the save, while the output goes to another
        // path, so both are there for the comparison below.
        Save(*document, out, path);
        // The script's output is caught in a file and read back for the failure message; without
        // it just the exit status would show which case differed and not where.
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff))
            << c.body << "\n" << zvtest::readFile(diff);
    }
}

// How the text flows round a floating frame: its wrapping element, the side
// it names and its distances from the text (EMUs to twips), as a .doc
// shape's wrap mode and kind; no wrapping element, none.
TEST(DocxPictures, FloatingFramesReadTheirWrapping)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxwrap");
    // The place is the same in all cases and behindDoc is 1 throughout, so a change in the result
    // can come from the distances or the wrapping element alone.
    auto frame = [](const std::string& distances, const std::string& wrap) {
        return "<w:p><w:r><w:drawing><wp:anchor " + distances +
               " simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"1\" locked=\"0\" layoutInCell=\"1\" "
               "allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\">"
               "<wp:posOffset>914400</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\">"
               "<wp:posOffset>0</wp:posOffset></wp:positionV>" +
               kExtent + wrap +
               "<wp:docPr id=\"5\" name=\"A\"/><a:graphic><a:graphicData "
               "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
               "<a:blip r:embed=\"rId9\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:anchor>"
               "</w:drawing></w:r></w:p>";
    };
    // At 635 EMUs to the twip these are 10 above, 20 below, 180 on the left and 360 on the right.
    // All four differ, so two sides mixed up would show. The result prints them as left, top,
    // right, bottom: "180,10,360,20".
    const std::string dist = "distT=\"6350\" distB=\"12700\" distL=\"114300\" distR=\"228600\"";
    struct Case
    {
        std::string body;
        const char* expected;
    };
    // The first number is the wrap mode: 1 for top and bottom, 2 square, 3 none, 4 tight, 5
    // through. The second is the side: 0 for both or none said, 1 left, 2 right, 3 the largest. In
    // the last case "x", "-5" and a number beyond the range of a length each give 0, without harm
    // to the wrap mode beside them.
    const Case cases[] = {
        {frame(dist, "<wp:wrapSquare wrapText=\"bothSides\"/>"), "2 0 180,10,360,20"},
        {frame(dist, "<wp:wrapSquare wrapText=\"left\"/>"), "2 1 180,10,360,20"},
        {frame(dist, "<wp:wrapTight wrapText=\"right\"><wp:wrapPolygon edited=\"0\"/></wp:wrapTight>"),
         "4 2 180,10,360,20"},
        {frame(dist, "<wp:wrapThrough wrapText=\"largest\"/>"), "5 3 180,10,360,20"},
        {frame(dist, "<wp:wrapTopAndBottom/>"), "1 0 180,10,360,20"},
        {frame(dist, "<wp:wrapNone/>"), "3 0 180,10,360,20"},
        {frame("", ""), "3 0 0,0,0,0"},
        // Distances that are no length, or too long, are none.
        {frame("distT=\"x\" distB=\"-5\" distL=\"99999999999\" distR=\"0\"", "<wp:wrapSquare/>"), "2 0 0,0,0,0"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "w" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.body;
        SC_PictureList& pictures = document->MainTextStory().PictureList();
        // The size is asserted before begin() is dereferenced below; on an empty list there would
        // be nothing to dereference.
        ASSERT_EQ(1u, pictures.size()) << c.body;
        const SC_FloatingPicture* floating =
            static_cast<const SC_PictureProperties&>(**pictures.begin()).getFloating();
        // getFloating gives null for a picture that stays in its line, so the pointer must be
        // tested before its wrapping is read.
        ASSERT_NE(nullptr, floating) << c.body;
        const std::string got = std::to_string(floating->wrapMode) + " " + std::to_string(floating->wrapKind) + " " +
                                std::to_string(floating->wrapDistances[0]) + "," +
                                std::to_string(floating->wrapDistances[1]) + "," +
                                std::to_string(floating->wrapDistances[2]) + "," +
                                std::to_string(floating->wrapDistances[3]);
        EXPECT_EQ(c.expected, got) << c.body;
    }
}

// Where an anchored frame floats: its offsets or its alignments across and
// down, and what they are measured from ("H,V" relations as the engine
// numbers them, then "left,top,right,bottom" twips, then the alignments);
// "inline" for a frame that names no place the layout knows (it stays in
// its line). Frames placed by alignment stayed in their lines.
TEST(DocxPictures, AnchoredFramesFloatWhereTheyArePlaced)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxplaces");
    // across and down are complete position elements, or empty for a frame that lacks one.
    // behindDoc is 1, so each floating result ends in " behind".
    const auto frame = [](const std::string& across, const std::string& down) {
        return "<w:p><w:r><w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"1\" locked=\"0\" "
               "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>" + across + down + kExtent +
               "<wp:wrapNone/><wp:docPr id=\"5\" name=\"A\"/><a:graphic><a:graphicData "
               "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>" + kBlip +
               "</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
    };
    // The position elements are built from an axis, a relation and the inner offset or alignment.
    // That lets a case pass an empty inside, a position which names a relation but no place.
    const auto position = [](const char* axis, const char* from, const std::string& inside) {
        return std::string("<wp:position") + axis + " relativeFrom=\"" + from + "\">" + inside + "</wp:position" + axis +
               ">";
    };
    const auto offset = [](const char* emus) { return std::string("<wp:posOffset>") + emus + "</wp:posOffset>"; };
    const auto align = [](const char* value) { return std::string("<wp:align>") + value + "</wp:align>"; };
    struct Case
    {
        std::string across;
        std::string down;
        const char* expected;
    };
    const Case cases[] = {
        {position("H", "page", offset("914400")), position("V", "paragraph", offset("-635")),
         "1,2 1440,-1,2880,719 0,0 behind"},
        {position("H", "margin", align("right")), position("V", "margin", align("top")), "0,0 0,0,1440,720 3,1 behind"},
        {position("H", "column", align(" center ")), position("V", "page", align("bottom")),
         "2,1 0,0,1440,720 2,3 behind"},
        {position("H", "character", align("inside")), position("V", "line", align("outside")),
         "3,3 0,0,1440,720 4,5 behind"},
        {position("H", "page", align("left")), position("V", "paragraph", offset("635")), "1,2 0,1,1440,721 1,0 behind"},
        // No place the layout knows: the margins' own areas, a value that
        // names no alignment, an alignment of nothing, no position.
        {position("H", "leftMargin", align("right")), position("V", "page", align("top")), "inline"},
        {position("H", "page", align("diagonal")), position("V", "page", align("top")), "inline"},
        {position("H", "page", ""), position("V", "page", align("top")), "inline"},
        {"", position("V", "page", align("top")), "inline"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string body = frame(c.across, c.down);
        const std::string path = PackageWithBody(dir, "p" + std::to_string(n++) + ".docx", body);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << body;
        ORX::Smart_ptr<SC_PictureProperties> run = document->MainTextStory().PictureList().GetPictureFromTextOffset(0);
        // The "inline" cases need the run as well: a frame with an unknown place must still be
        // read as a picture and not turn into a placeholder.
        ASSERT_TRUE(run) << body;
        // Stays as it is when the run has no floating data, which is how a picture kept in its
        // line shows itself.
        std::string got = "inline";
        if (const SC_FloatingPicture* f = run->getFloating())
            got = std::to_string(f->horizontal) + "," + std::to_string(f->vertical) + " " + std::to_string(f->left) +
                  "," + std::to_string(f->top) + "," + std::to_string(f->right) + "," + std::to_string(f->bottom) + " " +
                  std::to_string(f->alignAcross) + "," + std::to_string(f->alignDown) + (f->behindText ? " behind" : "");
        EXPECT_EQ(c.expected, got) << body;
    }
}

// The same kind numbers come from two sources, the first bytes of the data and the name of the
// part. They differ when nothing is recognised: the bytes give 0, while a name falls back to 5,
// the kind of a JPEG.
TEST(DocxPictures, KindsFromBytesAndNames)
{
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a'};
    const unsigned char tiff[] = {'I', 'I', 42, 0};
    const unsigned char wmf[22] = {0xD7, 0xCD, 0xC6, 0x9A};
    // An EMF is recognised here with its first bytes and the mark " EMF" at bytes 40 to 43 in
    // place. The array has to reach well beyond the mark, and what is not set is zero.
    unsigned char emf[88] = {1, 0, 0, 0};
    emf[40] = ' ', emf[41] = 'E', emf[42] = 'M', emf[43] = 'F';
    EXPECT_EQ(6, PictureKindOfBytes(png, sizeof png));
    EXPECT_EQ(5, PictureKindOfBytes(jpeg, sizeof jpeg));
    EXPECT_EQ(kBlipGif, PictureKindOfBytes(gif, sizeof gif));
    EXPECT_EQ(kBlipTiff, PictureKindOfBytes(tiff, sizeof tiff));
    EXPECT_EQ(3, PictureKindOfBytes(wmf, sizeof wmf));
    EXPECT_EQ(2, PictureKindOfBytes(emf, sizeof emf));
    // Three bytes are too few to match the longer PNG signature, and the length must be obeyed
    // although the array goes on behind it. The next line gives a null pointer with length 0,
    // which must be answered without a read.
    EXPECT_EQ(0, PictureKindOfBytes(png, 3));
    EXPECT_EQ(0, PictureKindOfBytes(nullptr, 0));
    // The ending is compared without regard to case and is looked for in the last part of the path
    // alone. "word/media.old/pic" has a dot in a folder name and none in its own, so it gives the
    // fallback 5, as does the unknown ending .bin.
    const std::pair<const char*, int32_t> names[] = {
        {"word/media/image1.png", 6}, {"word/media/IMAGE.GIF", kBlipGif}, {"word/media.old/pic.png", 6},
        {"word/media.old/pic", 5},    {"word/media/x.EMF", 2},           {"word/media/x.wmf", 3},
        {"word/media/x.bin", 5},      {"word/media/x.tif", kBlipTiff},   {"x.bmp", 7}};
    for (const auto& n : names)
        EXPECT_EQ(n.second, PictureKindOfName(Z(n.first))) << n.first;
}

// The accessor reads a part only when asked, sizes pictures by their pixels
// and refuses keys of other kinds.
TEST(DocxPictures, AccessorReadsPartsOnDemand)
{
    FILE* f = std::fopen((kData + "pictures-pd.docx").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    SC_PictureAccessorW2007 accessor(f);
    std::fclose(f); // the accessor keeps a handle of its own
    // The key names its part by relationship id and not by path, so the accessor has to go through
    // the document's relationships to reach the bytes.
    SC_PictureAccessorKeyW2007 key;
    key.pictureHelper().setID(Z("rId9"));
    ASSERT_TRUE(accessor.isAcceptable(key));
    ORX::Smart_ptr<SC_PictureData> data = accessor.readPictureData(key);
    ASSERT_TRUE(data);
    EXPECT_EQ(6, data->getBlipType());
    EXPECT_EQ(100u, data->getWidth());
    EXPECT_EQ(50u, data->getHeight());
    // No uncompressed size is recorded for the PNG, and the next number is the size of the part in
    // the fixture. A new picture put into pictures-pd.docx would need a new count here.
    EXPECT_EQ(0u, data->getUncompSize());
    EXPECT_EQ(217u, data->getNumBytes());

    // 100 x 50 pixels shown at 3,000 x 750 twips: natural 1,500 x 750,
    // scales 2,000 and 1,000.
    key.pictureHelper().setWidthInTwips(3000);
    key.pictureHelper().setHeightInTwips(750);
    std::unique_ptr<SC_Picture> picture = accessor.readPicture(key);
    ASSERT_TRUE(picture);
    // At 96 dots to the inch a pixel is 15 twips, so 100 x 50 pixels give 1500 x 750. That natural
    // size comes from the data, while the final size is what the key asks for.
    EXPECT_EQ(1500, picture->getWidthInTwips());
    EXPECT_EQ(750, picture->getHeightInTwips());
    EXPECT_EQ(3000, picture->getFinalWidthInTwips());
    EXPECT_EQ(750, picture->getFinalHeightInTwips());
    EXPECT_EQ(0.0, picture->getCroppingLeft());
    // 16384 of 65536 is a quarter, so the picture gives its crop as the fraction 0.25. The key is
    // changed in place and the picture read anew to take the change in.
    key.pictureHelper().setCropLeft(16384);
    picture = accessor.readPicture(key);
    EXPECT_EQ(0.25, picture->getCroppingLeft());
    EXPECT_EQ(0.0, picture->getCroppingTop());

    // The JPEG's pixels come from its header.
    SC_PictureAccessorKeyW2007 jpeg;
    jpeg.pictureHelper().setID(Z("rId10"));
    data = accessor.readPictureData(jpeg);
    ASSERT_TRUE(data);
    EXPECT_EQ(5, data->getBlipType());
    EXPECT_EQ(120u, data->getWidth());
    EXPECT_EQ(80u, data->getHeight());

    // No relationship: no data, and a picture at the key's own size.
    SC_PictureAccessorKeyW2007 missing;
    missing.pictureHelper().setID(Z("rId77"));
    missing.pictureHelper().setWidthInTwips(1440);
    missing.pictureHelper().setHeightInTwips(720);
    // An id without a relationship gives no data, yet readPicture still gives a picture. The
    // layout can thus keep the room that the document asked for even when the bytes cannot be had.
    EXPECT_FALSE(accessor.readPictureData(missing));
    picture = accessor.readPicture(missing);
    ASSERT_TRUE(picture);
    EXPECT_EQ(1440, picture->getFinalWidthInTwips());
    EXPECT_EQ(720, picture->getFinalHeightInTwips());

    // Keys of other kinds are not this accessor's.
    SC_PictureAccessorKeyExternal external(data);
    // The key is wrapped round good picture data, so a refusal can come from its kind alone. The
    // three calls after this one must answer with nothing by themselves, without relying on the
    // caller to have asked isAcceptable first.
    EXPECT_FALSE(accessor.isAcceptable(external));
    EXPECT_FALSE(accessor.readPictureData(external));
    EXPECT_FALSE(accessor.readPicture(external));
    EXPECT_FALSE(accessor.createWrdPicture(external, true));
}

// Brings a part into one form, so the tests can search it for exact pieces of text. lxml writes
// plain ASCII here and puts character references for the rest, so an accented e shows as "&#233;".
// A failed run is recorded, and the text returned may then be empty or broken.
std::string Member(const std::string& package, const std::string& member, const std::string& dir)
{
    // The counter lives as long as the process, so calls with the same directory and member still
    // write to different files.
    static int made = 0;
    const std::string out = dir + "/member" + std::to_string(made++) + ".xml";
    // Parsed and written again, white space between elements dropped and
    // empty elements closed at once.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "from lxml import etree\n"
                                     "root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))\n"
                                     "for e in root.iter():\n"
                                     "    if e.text is not None and not e.text.strip(): e.text = None\n"
                                     "    if e.tail is not None and not e.tail.strip(): e.tail = None\n"
                                     "sys.stdout.buffer.write(etree.tostring(root))",
                                     package, member},
                                    out));
    return zvtest::readFile(out);
}

// Pictures saved over their package: drawings and VML as read; a VML
// picture whose size changed, and pictures of another source, as new
// inline drawings numbered above the kept ones, no room kept round them,
// valid against the drawing schema; python3-docx and LibreOffice see the same pictures in and out.
TEST(DocxPictures, SavedAsReadOrAsNewInlineDrawings)
{
    ZV_REQUIRE_TOOL("python3-docx");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxpicsave");
    std::unique_ptr<Scribent_DOM> document = LoadPackage(kData + "pictures-vml.docx");
    ASSERT_TRUE(document);
    const std::string same = dir + "/same.docx";
    Save(*document, same, kData + "pictures-vml.docx");
    // The size in the style is the original one in points. Had the picture been written anew, it
    // would be a w:drawing, and this v:shape would be gone.
    EXPECT_NE(std::string::npos, Member(same, "word/document.xml", dir)
                                     .find("<v:shape id=\"pic1\" type=\"#_x0000_t75\" style=\"width:72pt;height:36pt\">"));

    // Resized: a new inline drawing of the new size, over the same part,
    // with its crop and its top border as the outline.
    ORX::Smart_ptr<SC_PictureProperties> run = document->MainTextStory().PictureList().GetPictureFromTextOffset(12);
    ASSERT_TRUE(run);
    // Points at the key inside the run and not at a copy, so the changes made through it below are
    // seen by the saves that follow.
    auto* key = dynamic_cast<SC_PictureAccessorKeyW2007*>(run->getKey());
    ASSERT_TRUE(key);
    // The new width is 2880 twips, 1828800 EMUs at 635 each. The height is left alone at 720
    // twips, so 457200.
    key->pictureHelper().setWidthInTwips(2880);
    const std::string resized = dir + "/resized.docx";
    Save(*document, resized, kData + "pictures-vml.docx");
    const std::string part = Member(resized, "word/document.xml", dir);
    // The old VML must be gone. Were it left beside the new drawing, the picture would show twice.
    EXPECT_EQ(std::string::npos, part.find("v:imagedata r:id=\"rId9\"")) << part;
    // The crop does not come back as the round number one might expect: 6554 of 65536 is 10000.6
    // of 100000, written as 10001. The border of 20 twips becomes an outline of 12700 EMUs. Its
    // colour is the automatic one, which is written as the theme's text colour tx1 and not as a
    // fixed black.
    for (const char* piece :
         {"<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"1828800\" "
          "cy=\"457200\"/><wp:docPr id=\"1\" name=\"Picture 1\"/>"
          "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr><a:graphic>"
          "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
          "<pic:cNvPr id=\"1\" name=\"Picture 1\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
          "<a:blip r:embed=\"rId9\"/><a:srcRect t=\"10001\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
          "<pic:spPr><a:xfrm><a:ext cx=\"1828800\" cy=\"457200\"/></a:xfrm><a:prstGeom prst=\"rect\"/>"
          "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></pic:spPr></pic:pic>"
          "</a:graphicData></a:graphic></wp:inline></w:drawing>"})
        EXPECT_NE(std::string::npos, part.find(piece)) << part;
    // A border's colour set goes into the outline.
    ORX::Smart_ptr<SC_Border> top = key->pictureHelper().getTopBorder();
    ASSERT_TRUE(top);
    // The channels are given as red, green and blue, and the outline must show them in that order
    // as C02080. Three different values make a swap visible.
    top->SetColor(SC_Color(0xC0, 0x20, 0x80, 255));
    // The changed border is handed back to the helper, so the test does not depend on whether
    // getTopBorder shares its object with the key.
    key->pictureHelper().setTopBorder(*top);
    const std::string coloured = dir + "/coloured.docx";
    Save(*document, coloured, kData + "pictures-vml.docx");
    const std::string colouredPart = Member(coloured, "word/document.xml", dir);
    EXPECT_NE(std::string::npos,
              colouredPart.find("<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"C02080\"/></a:solidFill></a:ln>"))
        << colouredPart;
    const std::string valid = dir + "/valid.txt";
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "picture_check.py", "inline-valid", resized}, valid))
        << zvtest::readFile(valid);
    // The check prints how many new inline drawings it found valid. Comparing the count as well
    // keeps a file without such a drawing from passing.
    EXPECT_EQ("valid 1\n", zvtest::readFile(valid));
    // After the drawing alone, the whole package is validated, which also takes in the markup
    // round the new drawing.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", resized}, valid))
        << zvtest::readFile(valid);

    // A kept drawing's ids stay; new ones are numbered above them, a
    // rewritten picture keeping its own name.
    std::unique_ptr<Scribent_DOM> lo = LoadPackage(kData + "pictures-lo.docx");
    ASSERT_TRUE(lo);
    // The picture to change is found by its anchor in the text. Should the fixture's text shift,
    // no run would match, nothing would be resized, and the save below would be a plain one.
    for (auto it = lo->MainTextStory().PictureList().begin(); it != lo->MainTextStory().PictureList().end(); ++it)
        if (static_cast<SC_PictureProperties&>(**it).Anchor() == 11)
            dynamic_cast<SC_PictureAccessorKeyW2007*>(static_cast<SC_PictureProperties&>(**it).getKey())
                ->pictureHelper()
                .setHeightInTwips(1440);
    const std::string renumbered = dir + "/renumbered.docx";
    Save(*lo, renumbered, kData + "pictures-lo.docx");
    const std::string loPart = Member(renumbered, "word/document.xml", dir);
    EXPECT_NE(std::string::npos, loPart.find("<wp:docPr id=\"4\" name=\"PNG\"/>")) << loPart;
    EXPECT_NE(std::string::npos, loPart.find("<wp:docPr id=\"2\" name=\"JPEG\" descr=\"\"/>")) << loPart;

    // Other readers see the same pictures in and out.
    // LibreOffice's drawings fixture of the WordprocessingML binding holds
    // a chart and a VML text shape beside its pictures.
    const std::string kDrawings = ZV_SOURCE_DIR "/openxml/wordprocessingml/tests/data/";
    const std::string files[] = {"pictures-lo.docx", "pictures-pd.docx", "pictures-vml.docx",
                                 "libreoffice-drawings.docx"};
    std::vector<std::string> ins, outs;
    for (const std::string& file : files)
    {
        // One fixture lives in another directory and is told by its name; the others come from
        // this test's own data.
        const std::string source = (file == "libreoffice-drawings.docx" ? kDrawings : kData) + file;
        std::unique_ptr<Scribent_DOM> d = LoadPackage(source);
        ASSERT_TRUE(d) << file;
        ins.push_back(dir + "/in-" + file);
        outs.push_back(dir + "/out-" + file);
        // The source is copied under a name with "in-", beside the output with "out-". Later the
        // graphics listing is split by these file names, so the two prefixes are what tells the
        // blocks of a pair apart.
        ASSERT_EQ(0, zvtest::runCommand({"cp", source, ins.back()}));
        Save(*d, outs.back(), source);
        const std::string diff = dir + "/" + file + ".diff";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", source, outs.back(), "--text"},
                                        diff))
            << file << "\n" << zvtest::readFile(diff);
        // Every other member as stored (the statistics follow the story).
        const std::string facts = dir + "/" + file + ".facts";
        // The script prints a line for each member compared, and the parts named after the source
        // are those a save may change. Any other member has to come back as it was stored.
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "check_saved.py", outs.back(), source, "word/document.xml",
                                         "[Content_Types].xml", "docProps/app.xml", "word/numbering.xml"},
                                        facts));
        std::istringstream factLines(zvtest::readFile(facts));
        // rfind with position 0 looks for the text at the very start of the line, so this is a
        // prefix test. A line that starts in any other way is a member that differs, and the whole
        // line is shown.
        for (std::string line; std::getline(factLines, line);)
            EXPECT_EQ(0u, line.rfind("same ", 0)) << file << ": " << line;
        const std::string a = dir + "/a-" + file + ".txt", b = dir + "/b-" + file + ".txt";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "picture_check.py", "shapes", source}, a));
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "picture_check.py", "shapes", outs.back()}, b));
        // The listings begin with the name of the file, which differs between source and output.
        // Cutting up to the first space leaves the parts that must agree; a listing without a
        // space would make substr throw.
        EXPECT_EQ(zvtest::readFile(a).substr(zvtest::readFile(a).find(' ')),
                  zvtest::readFile(b).substr(zvtest::readFile(b).find(' ')))
            << file;
    }
    // LibreOffice is asked for here and not at the top of the test, so the checks above are done
    // whether or not it is installed.
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    std::vector<std::string> args{ZV_PYTHON, kChecks + "picture_check.py", "graphics"};
    // The arguments go in pairs, each source right before its output, and one run of the script
    // handles them all.
    for (size_t i = 0; i < ins.size(); ++i)
        args.push_back(ins[i]), args.push_back(outs[i]);
    const std::string graphics = dir + "/graphics.txt";
    ASSERT_EQ(0, zvtest::runCommand(args, graphics, 600)) << zvtest::readFile(graphics);
    // "in-NAME N" and its lines, then "out-NAME N" and the same lines.
    const std::string text = zvtest::readFile(graphics);
    std::map<std::string, std::string> blocks;
    std::string current;
    std::istringstream lines(text);
    // A line that starts with "graphic " is added to the block being read. Any other line opens a
    // new block: for "in-a.docx 3" the key is "in-a.docx", and the block begins with "3", so the
    // number of graphics is compared together with their lines.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("graphic ", 0) == 0)
            blocks[current] += line + "\n";
        else
            blocks[current = line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1) + "\n";
    for (const std::string& file : files)
    {
        // Looking up a missing name in the map creates an empty block, and two empty blocks would
        // compare as equal. The source's block must therefore be shown to hold something first.
        EXPECT_NE("", blocks[std::string("in-") + file]) << text;
        EXPECT_EQ(blocks[std::string("in-") + file], blocks[std::string("out-") + file]) << file << "\n" << text;
    }
    // The sizes are in hundredths of a millimetre, so 5080 x 2540 is 2 x 1 inches. The line shows
    // that a cropped graphic really took part in the comparison.
    EXPECT_NE(std::string::npos, text.find("graphic 5080 2540 crop 113 0 339 0")) << text;
}

// pictures-lo.docx with its document relationships replaced by rels (none
// when empty): its pictures' ids then name no part.
std::string WithoutPictureRelationships(const std::string& dir, const std::string& name, const std::string& rels)
{
    const std::string out = dir + "/" + name;
    // The script tells the two cases apart by its third argument: an empty one leaves the
    // relationships part out altogether, any other text is written as the whole part. The
    // remaining members are copied as they are, so the document still names the ids.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile\n"
                                     "src = zipfile.ZipFile(sys.argv[1])\n"
                                     "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                                     "for i in src.infolist():\n"
                                     "    if i.filename != 'word/_rels/document.xml.rels':\n"
                                     "        out.writestr(i, src.read(i.filename))\n"
                                     "    elif sys.argv[3]:\n"
                                     "        out.writestr(i, sys.argv[3])\n"
                                     "out.close()\n",
                                     kData + "pictures-lo.docx", out, rels}));
    return out;
}

// The w:drawing elements of a document part, in order, without their
// namespace declarations (a save declares them on the root).
std::vector<std::string> Drawings(const std::string& part)
{
    std::vector<std::string> out;
    // The tag is matched with its closing bracket, so a w:drawing that carried attributes would
    // not be found. The next search starts one character on, which is enough to get past the tag
    // just found.
    for (size_t at = part.find("<w:drawing>"); at != std::string::npos; at = part.find("<w:drawing>", at + 1))
    {
        // The 12 is the length of "</w:drawing>", added so that the closing tag is part of the
        // piece.
        std::string drawing = part.substr(at, part.find("</w:drawing>", at) + 12 - at);
        // Erases from the space before xmlns to the second quote after it. In ' xmlns:a="u"' the
        // quotes stand at 9 and 11, so 12 characters go. x is not moved on, because the erase
        // brings the following text to that place and a second declaration may start right there.
        // It relies on double quotes, which lxml writes.
        for (size_t x = drawing.find(" xmlns:"); x != std::string::npos; x = drawing.find(" xmlns:", x))
            drawing.erase(x, drawing.find('"', drawing.find('"', x) + 1) + 1 - x);
        out.push_back(drawing);
    }
    return out;
}

// Pictures whose relationships the package lacks (its relationships part
// removed, or holding none of theirs) have no bytes: saved over their
// package they go back as read, naming the same ids, and load again as the
// same pictures; a resized one becomes a new inline drawing naming its id;
// a picture of another source added beside them takes none of their ids.
TEST(DocxPictures, PicturesWithoutTheirPartsSavedAsRead)
{
    const std::string dir = zvtest::makeTempDir("zv-docxpicnorels");
    std::unique_ptr<Scribent_DOM> lo = LoadPackage(kData + "pictures-lo.docx");
    ASSERT_TRUE(lo);
    // Both expected values come from the untouched package. Whatever the reader and the save do
    // without the relationships is thus measured against the same document with them.
    const std::string expected = Pictures(*lo);
    const std::vector<std::string> drawings = Drawings(Member(kData + "pictures-lo.docx", "word/document.xml", dir));
    ASSERT_EQ(3u, drawings.size());
    const std::string styles =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/></Relationships>";
    // The empty text takes the relationships part away, and the other gives one that names the
    // styles alone. Either way the ids of the pictures lead nowhere.
    for (const std::string& rels : {std::string(), styles})
    {
        SCOPED_TRACE(rels.empty() ? "no relationships part" : "styles only");
        const std::string source = WithoutPictureRelationships(dir, rels.empty() ? "norels.docx" : "styles.docx", rels);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(source);
        ASSERT_TRUE(document);
        // The line must match that of the complete package, " kept" included. Frames are therefore
        // read into keys without a look at whether their part is there.
        EXPECT_EQ(expected, Pictures(*document));
        const std::string same = dir + "/same.docx";
        Save(*document, same, source);
        EXPECT_EQ(drawings, Drawings(Member(same, "word/document.xml", dir)));
        std::unique_ptr<Scribent_DOM> again = LoadPackage(same);
        ASSERT_TRUE(again);
        EXPECT_EQ(expected, Pictures(*again));

        // The JPEG (rId3) made lower: a new drawing of the new size naming rId3;
        // the anchored PNG (rId4) replaced by a PNG of another source, which
        // gets a part and an id of its own.
        SC_PictureList& list = document->MainTextStory().PictureList();
        // The pointers lead into the document's own picture list in story order, so changes made
        // through them are what the save sees. They hold as long as nothing is added to or taken
        // from the list.
        std::vector<SC_PictureProperties*> runs;
        for (auto it = list.begin(); it != list.end(); ++it)
            runs.push_back(&static_cast<SC_PictureProperties&>(**it));
        ASSERT_EQ(3u, runs.size());
        // A cast to a reference throws when the key is of another kind, so a wrong picture cannot
        // be changed unnoticed. 720 twips is the 457200 looked for in the saved extent below.
        dynamic_cast<SC_PictureAccessorKeyW2007&>(*runs[1]->getKey()).pictureHelper().setHeightInTwips(720);
        FILE* f = std::fopen((kData + "pictures-pd.docx").c_str(), "rb");
        ASSERT_NE(nullptr, f);
        SC_PictureAccessorW2007 accessor(f);
        std::fclose(f);
        SC_PictureAccessorKeyW2007 png;
        png.pictureHelper().setID(Z("rId9"));
        ORX::Smart_ptr<SC_PictureData> data = accessor.readPictureData(png);
        ASSERT_TRUE(data);
        // The new key carries the picture's data and no relationship id, so the save has to add a
        // part and find a free id for it.
        runs[2]->setKey(new SC_PictureAccessorKeyExternal(data));
        // The run lets go of the drawing it was read from. While it was held, the old frame with
        // its old id would still be there to be written back.
        runs[2]->setXmlNode(nullptr);
        const std::string edited = dir + "/edited.docx";
        Save(*document, edited, source);
        const std::vector<std::string> out = Drawings(Member(edited, "word/document.xml", dir));
        ASSERT_EQ(3u, out.size());
        EXPECT_EQ(drawings[0], out[0]);
        EXPECT_NE(std::string::npos, out[1].find("<wp:extent cx=\"1828800\" cy=\"457200\"/>")) << out[1];
        EXPECT_NE(std::string::npos, out[1].find("<a:blip r:embed=\"rId3\"/>")) << out[1];
        const std::string relsOut = Member(edited, "word/_rels/document.xml.rels", dir);
        // The two pictures that stay still name rId2 and rId3, although nothing defines these ids.
        // Given to the new part, they would make a lost picture show the wrong one. The quotes in
        // the search keep rId2 from matching rId20. rId4 is not in the list, since the picture
        // that named it is the one replaced.
        for (const char* id : {"rId2", "rId3"})
        {
            EXPECT_EQ(std::string::npos, relsOut.find(std::string("Id=\"") + id + "\"")) << relsOut;
            EXPECT_EQ(std::string::npos, out[2].find(std::string("\"") + id + "\"")) << out[2];
        }
        again = LoadPackage(edited);
        ASSERT_TRUE(again);
        const std::string reread = Pictures(*again);
        // The spaces on both sides make the id and the size match as whole words. The second
        // picture must read back at 720 high, the first at the size it had.
        EXPECT_NE(std::string::npos, reread.find(" rId2 1440x720 ")) << reread;
        EXPECT_NE(std::string::npos, reread.find(" rId3 2880x720 ")) << reread;
        EXPECT_EQ(std::string::npos, reread.find("#@")) << reread;
    }
}

// The shape anchors of the main story: a text box's "T@cp"; a drawn
// shape's "D@cp left,top,right,bottom relations wrap [behind]", then its
// OfficeArt shape's type (or "group"), flips, and the fill and line
// colours (as OfficeArt stores them, blue first) and the line's width where it has them.
std::string DrawnShapes(Scribent_DOM& document)
{
    std::string out;
    char hex[16];
    // The opaque list holds runs of several kinds, so the type is tested before the data is cast.
    // A shape anchor without data is passed over too, and leaves no trace in the text.
    for (const SC_BaseRunList::RunPtr& base : document.MainTextStory().OpaqueList())
    {
        const SC_OpaqueRun& run = static_cast<const SC_OpaqueRun&>(*base);
        if (run.DataTypeId() != eOpaqueDocShapeAnchor || !run.Data())
            continue;
        const WordShapeAddress& anchor = static_cast<const WordShapeAddress&>(*run.Data());
        const WrdFileShapeAddress& a = *anchor.GetSchemaAddress();
        out += out.empty() ? "" : " | ";
        // An anchor without a drawing of its own belongs to a text box, and its position alone is
        // printed.
        if (!anchor.OwnDrawing())
        {
            out += "T@" + std::to_string(run.Anchor());
            continue;
        }
        out += "D@" + std::to_string(run.Anchor()) + " " + std::to_string(a.left) + "," + std::to_string(a.top) + "," +
               std::to_string(a.right) + "," + std::to_string(a.bottom) + " " +
               std::to_string(anchor.GetOwnLook()->horizontal) + "/" + std::to_string(anchor.GetOwnLook()->vertical) +
               " w" + std::to_string(a.wrapMode) + (a.belowText ? " behind" : "") +
               (anchor.GetOwnLook()->inLine ? " inline" : "");
        // The drawing may hold no shape under the anchor's id. That prints " none" and goes on
        // with the next run, as everything below reads from the shape.
        EshContentBase* shape = anchor.OwnDrawing()->topShape(a.shapeId);
        if (!shape)
        {
            out += " none";
            continue;
        }
        const EshSp& sp = shape->getContentData().getSp();
        out += sp.isGroup() ? " group" : " type " + std::to_string(sp.getInstance());
        // A group's members (ids from 2 in the drawing made for it).
        if (sp.isGroup())
        {
            // There is no list of members to ask for, so ids from 2 to 63 are tried and the
            // group's own is left out. Nested shapes count as well: a group with a rectangle and
            // an inner group that holds an oval gives 3. Members with ids beyond 63 would not be
            // counted.
            int members = 0;
            for (uint32_t id = 2; id < 64; ++id)
                members += id != a.shapeId && anchor.OwnDrawing()->anyShape(id) ? 1 : 0;
            out += " members " + std::to_string(members);
        }
        if (anchor.GetOwnLook()->alignAcross)
            out += " across " + std::to_string(anchor.GetOwnLook()->alignAcross);
        out += std::string(sp.isFlipH() ? " flipH" : "") + (sp.isFlipV() ? " flipV" : "");
        // The shape's own properties are read from here on. Most are printed just when they are
        // set, so an expected string without " fill " also says that the shape has no fill colour.
        const EshOpt& opt = shape->getContentData().getPrimary();
        for (const auto& p : {std::make_pair(0x0181u, " fill "), std::make_pair(0x01C0u, " line ")})
            if (opt.isPropertySet(p.first))
            {
            {
                // Blue comes first, the order in which these colours are stored, so DC2828 in the
                // package prints as 2828DC and 112233 as 332211.
                const EshColor& colour = opt.getColorProperty(p.first);
                std::snprintf(hex, sizeof hex, "%02X%02X%02X", colour.getBlue(), colour.getGreen(), colour.getRed());
                out += p.second + std::string(hex);
            }
            }
        if (opt.isPropertySet(0x01CB))
            out += " width " + std::to_string(opt.getProperty(0x01CB, EshOpt::PType(0))->getLong());
        // A shade: its kind, direction and stops; arrowheads: kind, width
        // and length of each end.
        if (opt.isPropertySet(0x0180))
        {
            // The shading is read through the fill of an EshShape. A shape of another class ends
            // its entry here, so its arrowheads, dash and turn are not printed either.
            const EshShape* art = dynamic_cast<const EshShape*>(shape);
            if (!art)
                continue;
            // The angle is a 16.16 fixed number, so the division by 65536 gives whole degrees. An
            // angle or focus that is not set prints as 0.
            const EshFill& fill = art->getFill();
            out += " shade " + std::to_string(fill.getFillType()) + " angle " +
                   std::to_string(fill.isAngleSet() ? fill.getAngle() / 65536 : 0) + " focus " +
                   std::to_string(fill.isFocusSet() ? fill.getFocus() : 0) + " stops";
            if (const EshTablePropVal<EshGradientStop>* stops = fill.getColors())
                for (uint32_t i = 0; i < stops->size(); ++i)
                {
                    const EshGradientStop& stop = (*stops)[i];
                    // The stops print red first, unlike the fill and line colours above, so the
                    // same red is 0000FF there and FF0000 here.
                    std::snprintf(hex, sizeof hex, "%02X%02X%02X", unsigned(stop.m_colour.red),
                                  unsigned(stop.m_colour.green), unsigned(stop.m_colour.blue));
                    // The position is a fraction from 0 to 1. Times 100 plus a half, cut to a
                    // whole number, it gives the nearest percent, so that 0.5 prints as 50 even
                    // when it is stored a little below.
                    out += " " + std::string(hex) + "@" + std::to_string(int(stop.m_position * 100 + 0.5));
                }
        }
        // The two ends keep their sizes under different ids: the head's width and length are
        // 0x01D2 and 0x01D3, the tail's 0x01D4 and 0x01D5. A stealth head of large width and small
        // length prints "2/2/0", and an oval tail without sizes prints "4/1/1", the medium of
        // both.
        for (uint16_t end : {0x01D0, 0x01D1})
            if (opt.isPropertySet(end))
                out += std::string(end == 0x01D0 ? " head " : " tail ") +
                       std::to_string(opt.getProperty(end, EshOpt::PType(0))->getLong()) + "/" +
                       std::to_string(opt.getProperty(end == 0x01D0 ? 0x01D2 : 0x01D4, EshOpt::PType(0))->getLong()) +
                       "/" +
                       std::to_string(opt.getProperty(end == 0x01D0 ? 0x01D3 : 0x01D5, EshOpt::PType(0))->getLong());
        if (opt.isPropertySet(0x01CE))
            out += " dash " + std::to_string(opt.getProperty(0x01CE, EshOpt::PType(0))->getLong());
        // The turn is a 16.16 fixed number of degrees. to_string gives "30.000000", cut to four
        // characters "30.0"; a negative turn loses one more to its sign, so -30 prints as "-30.",
        // which is what the expected strings hold.
        if (opt.isPropertySet(0x0004))
            out += " turned " + std::to_string(opt.getProperty(0x0004, EshOpt::PType(0))->getLong() / 65536.0).substr(0, 4);
        // The first adjust value counts in 21600ths of the shape, where DrawingML has 100000ths:
        // 25000 there is a quarter and prints as 5400 here.
        if (opt.isPropertySet(0x0147))
            out += " adjust " + std::to_string(opt.getProperty(0x0147, EshOpt::PType(0))->getLong());
        // A free-form's coordinate space and path.
        if (opt.isPropertySet(0x0142) && opt.isPropertySet(0x0145) && opt.isPropertySet(0x0146))
            out += " path " + std::to_string(opt.getProperty(0x0142, EshOpt::PType(0))->getLong()) + "x" +
                   std::to_string(opt.getProperty(0x0143, EshOpt::PType(0))->getLong());
    }
    return out;
}

// These prefixes are not among those declared on the root, so ShapeRun puts them on its run.
// Without them the part would not parse.
const char* const kShapeNamespaces =
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";

// A paragraph "x" then a run of the element.
std::string ShapeRun(const std::string& element)
{
    // The "x" before the shape gives the anchor position 1, the "@1" of the expected strings.
    return std::string("<w:p><w:r><w:t>x</w:t></w:r><w:r ") + kShapeNamespaces + ">" + element + "</w:r></w:p>";
}

// A w:drawing's wp:anchor (placed 1 inch across the page, half an inch
// down the paragraph) of the graphic, with the extent and frame children
// given.
std::string ShapeAnchor(const std::string& graphic, const std::string& extent = "cx=\"914400\" cy=\"457200\"",
                        const std::string& wrap = "<wp:wrapNone/>", const std::string& attributes = "behindDoc=\"0\"")
{
    // A group is told from a single shape by its first eight characters, so graphic must start
    // with the element itself. The choice sets the URI of the graphic data, which has to agree
    // with what stands inside.
    const bool group = graphic.compare(0, 8, "<wpg:wgp") == 0;
    // 914400 EMUs across and 457200 down are 1440 and 720 twips. With the default extent of 1440 x
    // 720 the shape's rectangle is 1440,720,2880,1440, measured from the page across (1) and from
    // the paragraph down (2), so "1/2" in the results.
    return "<w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"1\" " + attributes +
           " locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH "
           "relativeFrom=\"page\"><wp:posOffset>914400</wp:posOffset></wp:positionH><wp:positionV "
           "relativeFrom=\"paragraph\"><wp:posOffset>457200</wp:posOffset></wp:positionV><wp:extent " +
           extent + "/>" + wrap + "<wp:docPr id=\"5\" name=\"S\"/><a:graphic><a:graphicData uri=\"" +
           (group ? "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"
                  : "http://schemas.microsoft.com/office/word/2010/wordprocessingShape") +
           "\">" + graphic + "</a:graphicData></a:graphic></wp:anchor></w:drawing>";
}

// The argument rest goes between the shape's properties and its body properties, the place the
// schema has for a style or a text box.
std::string Wsp(const std::string& properties, const std::string& rest = "")
{
    return "<wps:wsp><wps:cNvSpPr/><wps:spPr>" + properties + "</wps:spPr>" + rest + "<wps:bodyPr/></wps:wsp>";
}

// Shapes drawn from their own properties get shape anchors placed as a
// text box's, each holding an OfficeArt drawing of its shape made from its
// DrawingML (a preset's type and adjust values, fill, outline, flips,
// theme colours) or its VML; text boxes, pictures, unknown geometry and
// shapes of no size are left as before (kept, not drawn). Each is saved
// as read.
TEST(DocxPictures, DrawnShapesReadIntoDrawings)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxdrawn");
    const std::string rect = "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
    const std::string outline = "<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"112233\"/></a:solidFill></a:ln>";
    const std::string red = "<a:solidFill><a:srgbClr val=\"DC2828\"/></a:solidFill>";
    // The size repeats the default extent of the anchor, so a shape fills its frame exactly and is
    // not scaled.
    const std::string xfrm = "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>";
    struct Case
    {
        std::string body;
        std::string expected;
    };
    // VML's arcsize 16384f is a quarter of half the short side, so it becomes 2700 of 21600, while
    // DrawingML's 25000 is a quarter of the whole side and becomes 5400. Theme colours are worked
    // out before they are stored: black with half its luminance taken and a half added gives
    // 808080. A VML line that runs from 72pt,36pt back to 0,0 has the same rectangle as one drawn
    // forward, and both flips record its direction.
    const Case cases[] = {
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:noFill/>" + outline))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 line 332211 width 25400"},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
                                         "25000\"/></a:avLst></a:prstGeom>" + red + "<a:ln><a:noFill/></a:ln>"),
                              "cx=\"914400\" cy=\"457200\"", "<wp:wrapSquare wrapText=\"bothSides\"/>",
                              "behindDoc=\"1\"")),
         "D@1 1440,720,2880,1440 1/2 w2 behind type 2 fill 2828DC adjust 5400"},
        // Dashes by their OfficeArt kind.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"112233\"/>"
                                                "</a:solidFill><a:prstDash val=\"sysDot\"/></a:ln>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 line 332211 width 12700 dash 2"},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"112233\"/>"
                                                "</a:solidFill><a:prstDash val=\"lgDashDot\"/></a:ln>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 line 332211 width 12700 dash 9"},
        // A line without height, drawn rising (flipped upright).
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm flipV=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/>"
                                  "</a:xfrm><a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom>" + outline),
                              "cx=\"914400\" cy=\"0\"")),
         "D@1 1440,720,2880,720 1/2 w3 type 20 flipV line 332211 width 25400"},
        // Colours of the theme (accent1 4F81BD) and its transforms, from
        // the shape's own fill or its style; the style's line as wide as the
        // theme's second line style.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect, "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"><a:shade "
                                               "val=\"50000\"/></a:schemeClr></a:lnRef><a:fillRef idx=\"1\"><a:schemeClr "
                                               "val=\"accent1\"/></a:fillRef></wps:style>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill BD814F line 8A5D38 width 25400"},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:solidFill><a:schemeClr val=\"tx1\"><a:lumMod val=\"50000\"/>"
                                                "<a:lumOff val=\"50000\"/></a:schemeClr></a:solidFill>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill 808080"},
        // Turned by 30 degrees about its centre.
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm rot=\"1800000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
                                  "cy=\"457200\"/></a:xfrm>" + rect + red))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill 2828DC turned 30.0"},
        // Mirrored once, an OfficeArt shape turns the other way.
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm rot=\"1800000\" flipH=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
                                  "cy=\"457200\"/></a:xfrm>" + rect + red))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 flipH fill 2828DC turned -30."},
        // No fill and no outline said, nor a style: neither.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"ellipse\"/>"))), "D@1 1440,720,2880,1440 1/2 w3 type 3"},
        {ShapeRun(ShapeAnchor("<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
                              "cx=\"914400\" cy=\"457200\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"100\" cy=\"50\"/>"
                              "</a:xfrm></wpg:grpSpPr>" +
                              Wsp("<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"50\" cy=\"50\"/></a:xfrm>" + rect + red) +
                              "</wpg:wgp>")),
         "D@1 1440,720,2880,1440 1/2 w3 group members 1"},
        // A text box is drawn with its text.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect, "<wps:txbx><w:txbxContent><w:p><w:r><w:t>In</w:t></w:r></w:p>"
                                               "</w:txbxContent></wps:txbx>"))),
         "T@1"},
        // A free-form geometry, a guide of its own giving a point.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:custGeom><a:avLst/><a:gdLst><a:gd name=\"mid\" fmla=\"*/ w 1 2\"/>"
                                         "</a:gdLst><a:pathLst><a:path><a:moveTo><a:pt x=\"0\" y=\"457200\"/></a:moveTo>"
                                         "<a:lnTo><a:pt x=\"mid\" y=\"0\"/></a:lnTo><a:lnTo><a:pt x=\"914400\" "
                                         "y=\"457200\"/></a:lnTo><a:close/></a:path></a:pathLst>"
                                         "</a:custGeom>" + red))),
         "D@1 1440,720,2880,1440 1/2 w3 type 0 fill 2828DC path 914400x457200"},
        // Shaded: a linear gradient down (90 degrees) of three stops given
        // out of order; one toward a path's centred focus, its stops from
        // the edge in. Arrowheads at both ends, sized or the usual medium.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:gradFill><a:gsLst><a:gs pos=\"100000\"><a:srgbClr val=\"0000FF\"/>"
                                                "</a:gs><a:gs pos=\"0\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs "
                                                "pos=\"50000\"><a:srgbClr val=\"00FF00\"/></a:gs></a:gsLst><a:lin "
                                                "ang=\"5400000\"/></a:gradFill>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill 0000FF shade 7 angle -180 focus 100 stops FF0000@0 00FF00@50 "
         "0000FF@100"},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"FFFFFF\"/></a:gs>"
                                                "<a:gs pos=\"100000\"><a:srgbClr val=\"000000\"/></a:gs></a:gsLst>"
                                                "<a:path path=\"circle\"><a:fillToRect l=\"50000\" t=\"50000\" "
                                                "r=\"50000\" b=\"50000\"/></a:path></a:gradFill>"))),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill 000000 shade 6 angle 0 focus 0 stops 000000@0 FFFFFF@100"},
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/></a:xfrm>"
                                  "<a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom><a:ln w=\"12700\"><a:solidFill>"
                                  "<a:srgbClr val=\"112233\"/></a:solidFill><a:headEnd type=\"stealth\" w=\"lg\" "
                                  "len=\"sm\"/><a:tailEnd type=\"oval\"/></a:ln>"),
                              "cx=\"914400\" cy=\"0\"")),
         "D@1 1440,720,2880,720 1/2 w3 type 20 line 332211 width 12700 head 2/2/0 tail 4/1/1"},
        // A shape in its line (wp:inline), of its extent.
        {ShapeRun("<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"457200\"/><wp:docPr id=\"5\" name=\"S\"/>"
                  "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">" +
                  Wsp(xfrm + rect + red) + "</a:graphicData></a:graphic></wp:inline></w:drawing>"),
         "D@1 0,0,1440,720 -1/-1 w3 inline type 1 fill 2828DC"},
        // Not drawn: a free-form geometry without paths or with a formula
        // it cannot read, an unknown preset, no geometry,
        // no size, a size that is no number, a group of nothing it draws.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:custGeom><a:pathLst/></a:custGeom>" + red))), ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:custGeom><a:gdLst><a:gd name=\"g\" fmla=\"nope 1\"/></a:gdLst><a:pathLst>"
                                         "<a:path><a:moveTo><a:pt x=\"g\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"5\" "
                                         "y=\"5\"/></a:lnTo></a:path></a:pathLst></a:custGeom>" + red))),
         ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"noSuchShape\"/>" + red))), ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + red))), ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + red), "cx=\"0\" cy=\"0\"")), ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + rect + red), "cx=\"abc\" cy=\"457200\"")), ""},
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm><a:off x=\"99999999999\" y=\"0\"/><a:ext cx=\"5\" cy=\"5\"/></a:xfrm>" +
                                  rect + red))),
         ""},
        {ShapeRun(ShapeAnchor("<wpg:wgp><wpg:grpSpPr/>" + Wsp(xfrm + "<a:custGeom/>") + "</wpg:wgp>")), ""},
        // VML: filled white and outlined black 0.75 point unless said; a
        // line by its ends, flipped where they run back.
        {ShapeRun("<w:pict><v:rect style=\"position:absolute;margin-left:72pt;margin-top:36pt;width:72pt;height:36pt;"
                  "mso-position-horizontal-relative:page\"/></w:pict>"),
         "D@1 1440,720,2880,1440 1/2 w3 type 1 fill FFFFFF line 000000 width 9525"},
        {ShapeRun("<w:pict><v:roundrect style=\"position:absolute;width:72pt;height:36pt\" arcsize=\"16384f\" "
                  "fillcolor=\"#dc2828\" stroked=\"f\"><w10:wrap type=\"square\"/></v:roundrect></w:pict>"),
         "D@1 0,0,1440,720 2/2 w2 type 2 fill 2828DC adjust 2700"},
        {ShapeRun("<w:pict><v:line style=\"position:absolute;z-index:-1\" from=\"72pt,36pt\" to=\"0,0\" "
                  "strokecolor=\"red\"><v:stroke weight=\"12700\"/></v:line></w:pict>"),
         "D@1 0,0,1440,720 2/2 w3 behind type 20 flipH flipV line 0000FF width 12700"},
        {ShapeRun("<w:pict><v:oval style=\"position:absolute;width:72pt;height:36pt\" filled=\"f\"><v:stroke "
                  "on=\"f\"/></v:oval></w:pict>"),
         "D@1 0,0,1440,720 2/2 w3 type 3"},
        // A group in a space of its own (coordsize), its members placed in
        // it, one of them a group; placed by alignment (centred between the
        // margins) where its style says.
        {ShapeRun("<w:pict><v:group style=\"position:absolute;margin-left:0;margin-top:36pt;width:72pt;height:36pt;"
                  "mso-position-horizontal:center;mso-position-horizontal-relative:margin\" coordsize=\"200,100\">"
                  "<v:rect style=\"position:absolute;left:0;top:0;width:100;height:100\" fillcolor=\"#dc2828\"/>"
                  "<v:group style=\"position:absolute;left:100;top:0;width:100;height:100\"><v:oval "
                  "style=\"position:absolute;width:1000;height:500\" stroked=\"f\"/></v:group></v:group></w:pict>"),
         "D@1 0,720,1440,1440 0/2 w3 group members 3 across 2"},
        // A block's fallback only where it has no choice.
        {ShapeRun("<mc:AlternateContent><mc:Fallback><w:pict><v:oval style=\"position:absolute;width:72pt;"
                  "height:36pt\"/></w:pict></mc:Fallback></mc:AlternateContent>"),
         "D@1 0,0,1440,720 2/2 w3 type 3 fill FFFFFF line 000000 width 9525"},
        {ShapeRun("<mc:AlternateContent><mc:Choice Requires=\"wpc\"><w:drawing/></mc:Choice><mc:Fallback><w:pict>"
                  "<v:oval style=\"position:absolute;width:72pt;height:36pt\"/></w:pict></mc:Fallback>"
                  "</mc:AlternateContent>"),
         ""},
        {ShapeRun("<w:pict><v:rect style=\"position:absolute;width:72pt;height:36pt\"><v:textbox/></v:rect>"
                  "</w:pict>"),
         ""},
        {ShapeRun("<w:pict><v:rect style=\"width:72pt;height:36pt\"/></w:pict>"), ""},
        {ShapeRun("<w:pict><v:line style=\"position:absolute\" from=\"1pt,1pt\" to=\"1pt,1pt\"/></w:pict>"), ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = PackageWithBody(dir, "s" + std::to_string(n++) + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(path);
        ASSERT_TRUE(document) << c.body;
        // An empty expected text means that no shape anchor was made. The frame is not lost by
        // that: the save below must still bring it back.
        EXPECT_EQ(c.expected, DrawnShapes(*document)) << c.body;
        EXPECT_EQ("", zvwp::CheckInvariants(*document)) << c.body;
        const std::string out = path + ".out.docx", diff = path + ".diff";
        // Saving goes back to the kept XML and not to the drawing made from it. The comparison
        // therefore holds for shapes that were drawn just in part and for those not drawn at all.
        Save(*document, out, path);
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_roundtrip_check.py", path, out}, diff))
            << c.body << "\n" << zvtest::readFile(diff);
    }
}

// A picture floating without the element it was read from (one pasted) is
// saved as a new anchored drawing, valid, that reads back floating at its
// place: offsets or alignments, relations, wrapping, distances, crop.
TEST(DocxPictures, NewFloatingPicturesSavedAnchored)
{
    ZV_REQUIRE_TOOL("python3");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxfloatsave");
    // A package with two letters and no picture. Whatever drawing is found after the save must
    // come from the picture inserted between them.
    const std::string source = PackageWithBody(dir, "source.docx", "<w:p><w:r><w:t>ab</w:t></w:r></w:p>");
    struct Case
    {
        SC_FloatingPicture place;
        const char* expected;
    };
    // The vector gets its full size at once. The references taken to its elements below would be
    // left hanging by a later push_back that moves them.
    std::vector<Case> cases(2);
    SC_FloatingPicture& offsets = cases[0].place;
    offsets.left = 1440;
    offsets.top = -20;
    offsets.right = 4320;
    // The bottom less the top is 1440 and the right less the left 2880, so the picture is 2 x 1
    // inches. The top of -20 twips checks that a negative offset goes out and comes back with its
    // sign.
    offsets.bottom = 1420;
    offsets.horizontal = 1;
    offsets.vertical = 2;
    offsets.wrapMode = 2;
    offsets.wrapKind = 1;
    // The first and last of the distances are set to different values and the middle two left at
    // 0, so an exchange of sides on the way out or in would show.
    offsets.wrapDistances[0] = 180;
    offsets.wrapDistances[3] = 60;
    offsets.crop[1] = 0.25;
    // The colour is one number with red in the highest byte, and the width is in EMUs: 38100 is
    // three points.
    offsets.line = 0xC02080;
    offsets.lineWidth = 38100;
    cases[0].expected = "1,2 1440,-20,4320,1420 0,0 wrap 2,1 180,0,0,60 crop 0,0.25,0,0 line c02080/38100";
    SC_FloatingPicture& aligned = cases[1].place;
    // A picture placed by alignment needs its rectangle for the size alone, so it starts at 0,0.
    // Wrapping and outline are left at their defaults, which the expected text shows as mode 3 and
    // no line.
    aligned.right = 2880;
    aligned.bottom = 720;
    aligned.alignAcross = 3;
    aligned.alignDown = 1;
    aligned.behindText = true;
    cases[1].expected = "0,0 0,0,2880,720 3,1 behind wrap 3,0 0,0,0,0 crop 0,0,0,0 line none";
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        std::unique_ptr<Scribent_DOM> document = LoadPackage(source);
        ASSERT_TRUE(document);
        const std::string bytes(64, 'p');
        // The bytes are no real image. Its size of 20 x 10 pixels and its kind 6 are stated beside
        // them, and the test looks at where the picture floats, not at its pixels.
        ORX::Smart_ptr<ORX::SCEngine::SC_PictureData> data(new ORX::SCEngine::SC_PictureDataW2003(
            reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()), 20, 10, 6, 0));
        // The empty range from 1 to 1 is the point between the two letters, so the picture is
        // looked up at offset 1 afterwards.
        ORX::SC_Operations::SC_AddPicture()(*document, 0, ORX::SCEngine::SC_CursorRange(1, 1),
                                            ORX::SCEngine::SC_CharUpdateProps(), data.get());
        ORX::Smart_ptr<SC_PictureProperties> run = document->MainTextStory().PictureList().GetPictureFromTextOffset(1);
        ASSERT_TRUE(run);
        // The place is copied because the case is constant and the run takes the object over.
        // After the move the local pointer is empty, so the key has to be set before it.
        std::unique_ptr<SC_FloatingPicture> floating(new SC_FloatingPicture(c.place));
        floating->key = std::make_shared<SC_PictureAccessorKeyExternal>(data);
        run->setFloating(std::move(floating));
        const std::string out = dir + "/out" + std::to_string(n++) + ".docx";
        Save(*document, out, source);
        const std::string valid = dir + "/valid.txt";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", out}, valid))
            << zvtest::readFile(valid);
        std::unique_ptr<Scribent_DOM> again = LoadPackage(out);
        ASSERT_TRUE(again);
        ORX::Smart_ptr<SC_PictureProperties> read = again->MainTextStory().PictureList().GetPictureFromTextOffset(1);
        ASSERT_TRUE(read);
        const SC_FloatingPicture* f = read->getFloating();
        ASSERT_TRUE(f) << Member(out, "word/document.xml", dir);
        // A stream prints 0.25 as "0.25" and 0 as "0". std::to_string would give "0.250000", and
        // the expected text would have to carry the zeros.
        std::ostringstream got;
        got << f->horizontal << "," << f->vertical << " " << f->left << "," << f->top << "," << f->right << ","
            << f->bottom << " " << f->alignAcross << "," << f->alignDown << (f->behindText ? " behind" : "")
            << " wrap " << f->wrapMode << "," << f->wrapKind << " " << f->wrapDistances[0] << ","
            << f->wrapDistances[1] << "," << f->wrapDistances[2] << "," << f->wrapDistances[3] << " crop "
            << f->crop[0] << "," << f->crop[1] << "," << f->crop[2] << "," << f->crop[3] << " line ";
        // A negative colour stands for no outline. Otherwise the number is printed in hex and the
        // stream set back to decimal before the width, or 38100 would come out as 94d4.
        if (f->line < 0)
            got << "none";
        else
            got << std::hex << f->line << std::dec << "/" << f->lineWidth;
        EXPECT_EQ(c.expected, got.str()) << Member(out, "word/document.xml", dir);
    }
}

// The drawn shapes of a .doc (here the .doc our save writes of a package's
// shapes) saved as a .docx: a group as a wpg:wgp whose members stand in its
// child space, one nested; a path of its own as an a:custGeom; turned and
// flipped shapes on their a:xfrm (a quarter turn unturned in its frame, at
// its place); presets DrawingML has with their adjust values, others as
// their type's path. A group's member that cannot be written (an arc) is
// left out and counted, its group written; nothing else is counted. They
// were left out of the .docx but for rectangles, rounded rectangles,
// ellipses and lines, unturned. The part is valid (the 2010 shapes in
// markup-compatibility blocks).
TEST(DocxPictures, DrawnShapesOfADocSavedAsDrawingML)
{
    ZV_REQUIRE_TOOL("python3");
    ZV_REQUIRE_TOOL("python3-lxml");
    ZV_REQUIRE_TOOL("xmllint");
    const std::string dir = zvtest::makeTempDir("zv-docxdrawnback");
    const std::string rect = "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
    const std::string red = "<a:solidFill><a:srgbClr val=\"DC2828\"/></a:solidFill>";
    const std::string xfrm = "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>";
    // The argument turn is pasted into the a:xfrm tag, so it must begin with a space. The numbers
    // are in the units of the group round the member, not in EMUs.
    const auto member = [&](const std::string& geometry, int x, int y, int w, int h, const std::string& turn = "") {
        return Wsp("<a:xfrm" + turn + "><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\"/><a:ext cx=\"" + std::to_string(w) + "\" cy=\"" + std::to_string(h) + "\"/></a:xfrm>" +
                   geometry + red);
    };
    // The child space is 200 x 100 whatever the size of the group. In the outer group of 914400
    // EMUs a member 100 wide is thus 457200 wide on the page, and the saved part must show the
    // 100.
    const auto group = [](const std::string& members, const std::string& tag = "wgp", int w = 914400,
                          int h = 457200) {
        return "<wpg:" + tag + "><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
               std::to_string(w) + "\" cy=\"" + std::to_string(h) +
               "\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"200\" cy=\"100\"/></a:xfrm></wpg:grpSpPr>" + members +
               "</wpg:" + tag + ">";
    };
    // The path's own space of 300 x 200 has other proportions than the frame it stands in. The
    // saved path can therefore show that its points were kept and not worked out again for the
    // frame.
    const std::string triangle = "<a:custGeom><a:avLst/><a:gdLst/><a:pathLst><a:path w=\"300\" h=\"200\"><a:moveTo>"
                                 "<a:pt x=\"0\" y=\"200\"/></a:moveTo><a:lnTo><a:pt x=\"150\" y=\"0\"/></a:lnTo>"
                                 "<a:lnTo><a:pt x=\"300\" y=\"200\"/></a:lnTo><a:close/></a:path></a:pathLst>"
                                 "</a:custGeom>";
    struct Case
    {
        std::string body;
        std::vector<std::string> pieces; // in the saved part, in this order
        std::string warning;
    };
    // Angles are in 60000ths of a degree, so 5400000 is a quarter turn. The shape of 914400 x
    // 457200 then stands 914400 high and reaches (914400 - 457200) / 2 = 228600 beyond its
    // unturned frame above and below, the values of the effect extent. A triangle without an
    // adjust value is written with 50000, the middle. The star is written as a path in a space of
    // 21600 x 21600.
    const Case cases[] = {
        {ShapeRun(ShapeAnchor(group(member("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
                                           "25000\"/></a:avLst></a:prstGeom>", 0, 0, 100, 100) +
                                    member(rect, 120, 40, 80, 60)))),
         {"<wp:posOffset>914400</wp:posOffset>", "<wp:extent cx=\"914400\" cy=\"457200\"/>",
          "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\"><wpg:wgp ",
          "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"200\" cy=\"100\"/>", "<wps:cNvPr id=\"2\" name=\"Shape 2\"/>",
          "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm><a:prstGeom prst=\"roundRect\"><a:avLst>"
          "<a:gd name=\"adj\" fmla=\"val 25000\"/></a:avLst></a:prstGeom><a:solidFill><a:srgbClr val=\"DC2828\"/>",
          "<a:off x=\"120\" y=\"40\"/><a:ext cx=\"80\" cy=\"60\"/></a:xfrm><a:prstGeom prst=\"rect\">", "</wpg:wgp>"},
         ""},
        // A group in a group, and a member that is an arc: its pie filled
        // without line, then its line unfilled (it was left out).
        {ShapeRun(ShapeAnchor(group(member(rect, 0, 0, 100, 100) +
                                    group(member(rect, 0, 0, 200, 100), "grpSp", 100, 100) +
                                    member("<a:prstGeom prst=\"arc\"><a:avLst/></a:prstGeom>", 0, 0, 50, 50)))),
         {"<wpg:wgp ", "<a:prstGeom prst=\"rect\">", "<wpg:grpSp><wpg:cNvPr id=\"3\" name=\"Group 3\"/>", "<a:ext cx=\"100\" cy=\"100\"/>"
          "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"200\" cy=\"100\"/>", "</wpg:grpSp>", "<a:custGeom>",
          "stroke=\"0\"><a:moveTo>", "<a:close/></a:path>", "fill=\"none\"><a:moveTo>", "</wpg:wgp>"},
         ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + triangle + red))),
         {"<a:custGeom>", "<a:pathLst><a:path w=\"300\" h=\"200\"><a:moveTo><a:pt x=\"0\" y=\"200\"/></a:moveTo>"
          "<a:lnTo><a:pt x=\"150\" y=\"0\"/></a:lnTo><a:lnTo><a:pt x=\"300\" y=\"200\"/></a:lnTo><a:close/>"
          "</a:path></a:pathLst></a:custGeom><a:solidFill><a:srgbClr val=\"DC2828\"/>"},
         ""},
        // Turned by a quarter: the frame stands unturned where it was.
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
                                  "cy=\"457200\"/></a:xfrm>" + triangle + red))),
         {"<wp:posOffset>914400</wp:posOffset>", "<wp:posOffset>457200</wp:posOffset>",
          "<wp:extent cx=\"914400\" cy=\"457200\"/><wp:effectExtent l=\"0\" t=\"228600\" r=\"0\" b=\"228600\"/>",
          "<a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/>",
          "<a:custGeom>"},
         ""},
        // Simple presets turned keep their fallback.
        {ShapeRun(ShapeAnchor(Wsp("<a:xfrm rot=\"1800000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
                                  "cy=\"457200\"/></a:xfrm>" + rect + red))),
         {"<mc:AlternateContent", "<a:xfrm rot=\"1800000\">", "<a:prstGeom prst=\"rect\">", "rotation:30;"}, ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"rightArrow\"><a:avLst><a:gd name=\"adj1\" fmla=\"val "
                                         "30000\"/><a:gd name=\"adj2\" fmla=\"val 70000\"/></a:avLst></a:prstGeom>" +
                                  red))),
         {"<a:prstGeom prst=\"rightArrow\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 30000\"/><a:gd name=\"adj2\" "
          "fmla=\"val 70000\"/></a:avLst></a:prstGeom>"},
         ""},
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"triangle\"><a:avLst/></a:prstGeom>" + red))),
         {"<a:prstGeom prst=\"triangle\"><a:avLst><a:gd name=\"adj\" fmla=\"val 50000\"/></a:avLst>"}, ""},
        // A preset of no kin here: its type's path.
        {ShapeRun(ShapeAnchor(Wsp(xfrm + "<a:prstGeom prst=\"star5\"><a:avLst/></a:prstGeom>" + red))),
         {"<a:custGeom>", "<a:path w=\"21600\" h=\"21600\"><a:moveTo>", "<a:close/></a:path>"}, ""},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string name = "d" + std::to_string(n++);
        const std::string path = PackageWithBody(dir, name + ".docx", c.body);
        std::unique_ptr<Scribent_DOM> package = LoadPackage(path);
        ASSERT_TRUE(package) << c.body;
        const std::string doc = dir + "/" + name + ".doc";
        FILE* f = std::fopen(doc.c_str(), "w+b");
        ASSERT_NE(nullptr, f);
        ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
        // The .doc is closed before it is loaded by name in the next step; bytes still in the
        // buffer would be missing from the file.
        std::fclose(f);
        std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(doc);
        ASSERT_TRUE(document) << c.body;
        const std::string out = dir + "/" + name + "-back.docx";
        FILE* o = std::fopen(out.c_str(), "wb");
        ASSERT_NE(nullptr, o);
        std::vector<std::string> warnings;
        // No source package is named, so there is nothing to copy drawings from, and each one has
        // to be written from the model that the .doc gave.
        ORX::ZavOFilter::DocxSave(*document, o, std::string(), ORX::zvstring(), DocxKind::Document, &warnings);
        std::fclose(o);
        std::string warned;
        // Other warnings are passed over. 32 is the length of the prefix, so warned holds what was
        // left out, and the last such warning counts if there are several.
        for (const std::string& w : warnings)
            if (w.rfind("zelvane: left out of the .docx: ", 0) == 0)
                warned = w.substr(32);
        EXPECT_EQ(c.warning, warned) << c.body;
        // Valid, read as a reader without the 2010 shapes reads it.
        const std::string valid = dir + "/" + name + ".valid";
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kChecks + "docx_validate.py", out}, valid))
            << zvtest::readFile(valid);
        const std::string part = Member(out, "word/document.xml", dir);
        // The pieces must follow one another: each search starts behind the last find. A piece
        // that is missing is reported and leaves the place unchanged, so the ones after it are
        // still looked for.
        size_t at = 0;
        for (const std::string& piece : c.pieces)
        {
            const size_t found = part.find(piece, at);
            EXPECT_NE(std::string::npos, found) << piece << "\n" << part;
            if (found != std::string::npos)
                at = found + piece.size();
        }
    }
}

} // namespace picture_test

namespace picture_test {

// A picture's name and alternative text (wp:docPr name and descr) go into
// a .doc on its frame shape, inline or floating, and come back from it
// into a .docx; a picture without them takes the usual "Picture N". They
// were dropped on the way into the .doc.
TEST(DocxPictures, NamesAndDescriptionsThroughADoc)
{
    ZV_REQUIRE_TOOL("python3");
    const std::string dir = zvtest::makeTempDir("zv-docxpicnames");
    // All three pictures show the same part with the same graphic, so they can be told apart by
    // their wp:docPr alone.
    const std::string graphic = "<a:graphic><a:graphicData "
                                "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
                                "<pic:blipFill>" + kBlip + "</pic:blipFill></pic:pic></a:graphicData></a:graphic>";
    // The accented letter is written as its two UTF-8 bytes, and the t after it is no hex digit,
    // so the escape ends there. One picture stands in its line, one floats, and one has an empty
    // name. The title is given as well, but the checks below do not look for it.
    const std::string body =
        "<w:p><w:r><w:t>x</w:t></w:r><w:r><w:drawing><wp:inline>" + kExtent +
        "<wp:docPr id=\"4\" name=\"Red \xc3\xa9toile\" descr=\"a red square\" title=\"T\"/>" + graphic +
        "</wp:inline></w:drawing></w:r></w:p>"
        "<w:p><w:r><w:drawing><wp:anchor simplePos=\"0\" relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" "
        "layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"page\">"
        "<wp:posOffset>914400</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
        "</wp:posOffset></wp:positionV>" + kExtent +
        "<wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"5\" name=\"Floating\" descr=\"beside the text\"/>" +
        graphic + "</wp:anchor></w:drawing></w:r></w:p>"
        "<w:p><w:r><w:drawing><wp:inline>" + kExtent + "<wp:docPr id=\"6\" name=\"\"/>" + graphic +
        "</wp:inline></w:drawing></w:r></w:p>";
    std::unique_ptr<Scribent_DOM> package = LoadPackage(PackageWithBody(dir, "named.docx", body));
    ASSERT_TRUE(package);
    const std::string doc = dir + "/named.doc";
    FILE* f = std::fopen(doc.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    // The names have to pass through the .doc file itself: the document is written, closed and
    // loaded again, and the package read first plays no part in the save that follows.
    ORX::WrdFilter::DocSave(*package, f, std::string(), ORX::zvstring(), nullptr, ORX::ZavOFilter::MarksForDoc);
    std::fclose(f);
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::DocLoad(doc);
    ASSERT_TRUE(document);
    const std::string out = dir + "/back.docx";
    FILE* o = std::fopen(out.c_str(), "wb");
    ASSERT_NE(nullptr, o);
    ORX::ZavOFilter::DocxSave(*document, o, std::string(), ORX::zvstring(), DocxKind::Document);
    std::fclose(o);
    const std::string part = Member(out, "word/document.xml", dir);
    // The accent is looked for as "&#233;" because Member writes ASCII. Each piece is searched
    // from the start of the part, so their order is not tested. The number after "Picture " is
    // left open, as it depends on the other drawings.
    for (const char* piece : {"name=\"Red &#233;toile\" descr=\"a red square\"",
                              "name=\"Floating\" descr=\"beside the text\"", "name=\"Picture "})
        EXPECT_NE(std::string::npos, part.find(piece)) << piece << "\n" << part;
}

} // namespace picture_test
