// Theme parts: the builders' checks and orders on small themes, the fill
// choice of a table style's fill, font charsets, and themes shared by their
// owners and parsed once per part.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxPropertyText.h"
#include "openxml/pptx/filter/PptxThemeBuilders.h"
#include "openxml/pptx/model/PZX_ColorSpec.h"
#include "openxml/pptx/model/PZX_FillProperty.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Theme.h"

namespace pptx_theme_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Filter;

// Folder of the script and the sample deck that the last two tests use to build their input; the
// other tests work on strings in memory.
const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

// Writes a colour scheme of twelve slots, leaving out the one named by skip. An empty skip matches
// no slot, so all are written. dk1 is the content of that slot: Colors("", "") gives a dk1 element
// with no colour in it.
std::string Colors(const std::string& skip = "", const std::string& dk1 = "<a:srgbClr val='000000'/>")
{
    // The name 'S' is what OrdersAndSlots searches for when it renames its second scheme, so the
    // two have to change together.
    std::string out = "<a:clrScheme name='S'>";
    for (const char* slot : {"dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5",
                             "accent6", "hlink", "folHlink"})
        if (slot != skip)
            out += std::string("<a:") + slot + ">" + (std::string(slot) == "dk1" ? dk1 : "<a:srgbClr val='FFFFFF'/>") +
                   "</a:" + slot + ">";
    return out + "</a:clrScheme>";
}

// Every ea and cs is present with an empty typeface. Leaving the text empty is accepted, while
// leaving the element out is an error, as the row without cs shows.
const char* const kFonts = "<a:fontScheme name='F'><a:majorFont><a:latin typeface='A'/><a:ea typeface=''/>"
                           "<a:cs typeface=''/></a:majorFont><a:minorFont><a:latin typeface='B'/><a:ea typeface=''/>"
                           "<a:cs typeface=''/></a:minorFont></a:fontScheme>";
// Three entries are the fewest that read: two fill styles or two line styles fail with 1003, while
// four fills are kept in OrdersAndSlots.
const char* const kThreeFills = "<a:solidFill><a:schemeClr val='phClr'/></a:solidFill><a:noFill/><a:gradFill/>";
// The widths differ so that a test can tell by the value which line it has: entry 1 has width 2.
const char* const kThreeLines = "<a:ln w='1'/><a:ln w='2'/><a:ln w='3'/>";

// fills and lines go into their own lists, while the background list gets the three standard fills
// in any case, so a failing row points at the argument it changed. effects must bring its own
// effectStyleLst element; the default leaves it out, and the theme still reads.
std::string Format(const std::string& fills = kThreeFills, const std::string& lines = kThreeLines,
                   const std::string& effects = "")
{
    return "<a:fmtScheme name='M'><a:fillStyleLst>" + fills + "</a:fillStyleLst><a:lnStyleLst>" + lines +
           "</a:lnStyleLst>" + effects + "<a:bgFillStyleLst>" + kThreeFills + "</a:bgFillStyleLst></a:fmtScheme>";
}

// Reads a theme whose themeElements hold the three parts, followed by the
// rest; the code of its failure, 0 when it read.
int Read(PZX_Theme& theme, const std::string& colors, const std::string& fonts, const std::string& format,
         const std::string& rest = "")
{
    // rest lands after themeElements has closed, the place for object defaults and extra colour
    // schemes. Text meant for the inside has to go through one of the other three arguments.
    const std::string xml = "<a:theme xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' name='T'>"
                            "<a:themeElements>" + colors + fonts + format + "</a:themeElements>" + rest + "</a:theme>";
    OfficeOpenXML::MsoxRelationshipList rels;
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    // The archive is null here, unlike in the table style tests, so these themes are read without
    // one. The other two members are addresses of locals that live until the read returns.
    const TopLevelParameter parameter = {nullptr, &rels, &divisor};
    try
    {
        // As in the table style tests, the source is handed over and not deleted here, and the
        // bytes belong to the local xml, which outlives the read.
        ReadPptxTheme(new OfficeOpenXML::XmlMemorySource(xml.data(), xml.size()), theme, parameter);
    }
    catch (const CsException& e)
    {
        // The theme keeps the state it had when the exception was thrown, and ChecksOfThemeParts
        // looks at exactly that.
        return e.m_code;
    }
    return 0;
}

// The first dk1 in this text is the value of bg1, which the "clrMap bg1 xx" row relies on when it
// replaces the first match.
const std::string kMap = "<a:clrMap bg1='dk1' tx1='lt1' bg2='dk2' tx2='lt2' accent1='accent1' accent2='accent2' "
                         "accent3='accent3' accent4='accent4' accent5='accent5' accent6='accent6' hlink='hlink' "
                         "folHlink='folHlink'/>";

TEST(PptxThemeBuilders, ChecksOfThemeParts)
{
    // The search text starts with a space, so it finds the attribute and not its value, which
    // follows a quote. The cut also removes the end of the element, so that is added back.
    const std::string noFolHlink = kMap.substr(0, kMap.find(" folHlink")) + "/>";
    // Each row changes one thing in a theme that otherwise reads. 1003 goes with something missing
    // or too few entries, 23559 with two colours, 23558 with none, 1004 with a width one above
    // 20116800, and 1 with a slot name that is not known. The font without script is inserted by a
    // replace of length 0 before the first closing majorFont.
    const struct
    {
        const char* what;
        std::string colors, fonts, format, rest;
        int code;
    } cases[] = {
        {"whole", Colors(), kFonts, Format(), "", 0},
        {"no accent6", Colors("accent6"), kFonts, Format(), "", 1003},
        {"two colours in dk1", Colors("", "<a:srgbClr val='000000'/><a:sysClr val='window'/>"), kFonts, Format(), "",
         23559},
        {"no colour in dk1", Colors("", ""), kFonts, Format(), "", 23558},
        {"no font scheme", Colors(), "", Format(), "", 1003},
        {"major font without cs", Colors(),
         "<a:fontScheme name='F'><a:majorFont><a:latin typeface='A'/><a:ea typeface=''/></a:majorFont>"
         "<a:minorFont><a:latin typeface='B'/><a:ea typeface=''/><a:cs typeface=''/></a:minorFont></a:fontScheme>",
         Format(), "", 1003},
        {"supplemental font without script", Colors(),
         std::string(kFonts).replace(std::string(kFonts).find("</a:majorFont>"), 0, "<a:font typeface='X'/>"),
         Format(), "", 1003},
        {"two fill styles", Colors(), kFonts, Format("<a:noFill/><a:noFill/>"), "", 1003},
        {"two line styles", Colors(), kFonts, Format(kThreeFills, "<a:ln/><a:ln/>"), "", 1003},
        {"line wider than 20116800", Colors(), kFonts, Format(kThreeFills, "<a:ln w='20116801'/><a:ln/><a:ln/>"), "",
         1004},
        {"effect styles whatever they hold", Colors(), kFonts,
         Format(kThreeFills, kThreeLines, "<a:effectStyleLst><a:anything x='1'><a:deeper/></a:anything></a:effectStyleLst>"),
         "", 0},
        {"spDef without lstStyle", Colors(), kFonts, Format(),
         "<a:objectDefaults><a:spDef><a:spPr/><a:bodyPr/></a:spDef></a:objectDefaults>", 1003},
        {"extra scheme without clrScheme", Colors(), kFonts, Format(),
         "<a:extraClrSchemeLst><a:extraClrScheme>" + kMap + "</a:extraClrScheme></a:extraClrSchemeLst>", 1003},
        {"clrMap without folHlink", Colors(), kFonts, Format(),
         "<a:extraClrSchemeLst><a:extraClrScheme>" + Colors() + noFolHlink + "</a:extraClrScheme></a:extraClrSchemeLst>",
         1003},
        {"clrMap bg1 xx", Colors(), kFonts, Format(),
         "<a:extraClrSchemeLst><a:extraClrScheme>" + Colors() + std::string(kMap).replace(kMap.find("dk1"), 3, "xx") +
             "</a:extraClrScheme></a:extraClrSchemeLst>",
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PZX_Theme theme;
        // Holding a copy keeps the default scheme alive, so its address cannot be reused by a new
        // scheme and the comparison below is reliable.
        const boost::shared_ptr<PZX_ColorScheme> defaultColors = theme.clrScheme;
        EXPECT_EQ(c.code, Read(theme, c.colors, c.fonts, c.format, c.rest));
        // Rows with a rest fail after themeElements has closed, so what they leave behind is not
        // checked here.
        if (c.code != 0 && c.rest.empty())
        {
            // A failure inside themeElements leaves the default schemes.
            EXPECT_EQ(defaultColors, theme.clrScheme);
            // In the rows with two fills or two lines the colours before them were valid, yet
            // clrScheme is still the default. The schemes reach the theme together, after the
            // whole of themeElements has passed.
            EXPECT_FALSE(theme.fmtScheme);
        }
    }
}

TEST(PptxThemeBuilders, OrdersAndSlots)
{
    PZX_Theme theme;
    // Colors() gives the same text on each call, so a position found in one copy is valid in the
    // other; 3 is the length of the quoted 'S'. The pattern fill is wrapped in a string because
    // two char pointers cannot be added.
    ASSERT_EQ(0, Read(theme, Colors() + Colors().replace(Colors().find("'S'"), 3, "'Second'"), kFonts,
                      Format(kThreeFills + std::string("<a:pattFill prst='pct5'><a:fgClr><a:srgbClr val='FF0000'/>"
                                                       "</a:fgClr></a:pattFill>"),
                             kThreeLines,
                             "<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle>"
                             "<a:effectLst><a:outerShdw dist='23000' dir='5400000'><a:schemeClr val='phClr'/>"
                             "</a:outerShdw></a:effectLst><a:scene3d><a:camera prst='orthographicFront'/>"
                             "<a:lightRig rig='threePt' dir='t'/></a:scene3d></a:effectStyle><a:effectStyle>"
                             "<a:effectDag/><a:sp3d/></a:effectStyle></a:effectStyleLst>"),
                      "<a:objectDefaults><a:lnDef><a:spPr><a:solidFill><a:srgbClr val='00FF00'/></a:solidFill>"
                      "<a:ln w='19050'/></a:spPr><a:bodyPr anchor='ctr' numCol='2'><a:spAutoFit/></a:bodyPr>"
                      "<a:lstStyle/><a:style><a:lnRef idx='2'><a:schemeClr val='accent1'/></a:lnRef>"
                      "<a:fillRef idx='1'><a:schemeClr val='accent1'/></a:fillRef><a:effectRef idx='0'>"
                      "<a:schemeClr val='accent1'/></a:effectRef><a:fontRef idx='minor'/></a:style>"
                      "</a:lnDef></a:objectDefaults>"
                      "<a:extraClrSchemeLst><a:extraClrScheme>" + Colors() + kMap +
                          "</a:extraClrScheme><a:extraClrScheme>" + Colors() +
                          "</a:extraClrScheme></a:extraClrSchemeLst><a:custClrLst><a:custClr/></a:custClrLst>"));
    // A second clrScheme replaces the first.
    EXPECT_EQ("Second", ToUtf8(theme.clrScheme->name));
    ASSERT_TRUE(theme.fmtScheme);
    // Four fills kept in order; the pattern with its preset and fore colour
    // (no back colour given).
    ASSERT_EQ(4u, theme.fmtScheme->fillStyleLst.GetCount());
    // The four checks follow the order in the text: solid, none, gradient, pattern. The concrete
    // type is all that tells the entries apart, hence the casts.
    EXPECT_NE(nullptr, dynamic_cast<const PZX_SolidFillProperty*>(&theme.fmtScheme->fillStyleLst.Get(0)));
    EXPECT_NE(nullptr, dynamic_cast<const PZX_NoFillProperty*>(&theme.fmtScheme->fillStyleLst.Get(1)));
    EXPECT_NE(nullptr, dynamic_cast<const PZX_GradientFillProperty*>(&theme.fmtScheme->fillStyleLst.Get(2)));
    const auto* pattern = dynamic_cast<const PZX_PatternFillProperty*>(&theme.fmtScheme->fillStyleLst.Get(3));
    ASSERT_NE(nullptr, pattern);
    // Optional attributes are asserted as set before they are read.
    ASSERT_TRUE(pattern->prst.IsSet());
    EXPECT_EQ(PZX_PatternFillProperty::pct5, pattern->prst.Get());
    ASSERT_TRUE(pattern->fgClr);
    const auto* fore = dynamic_cast<const PZX_RgbColorHex*>(pattern->fgClr.get());
    ASSERT_NE(nullptr, fore);
    EXPECT_EQ(0xFF0000u, fore->val);
    EXPECT_FALSE(pattern->bgClr);
    ASSERT_EQ(3u, theme.fmtScheme->lnStyleLst.GetCount());
    // Entry 1 was written with w='2', so this checks the order and the width together.
    EXPECT_EQ(2u, theme.fmtScheme->lnStyleLst.Get(1).members.PrvGet<5>()->Get());
    // Three effect styles in order: only the second has a shadow.
    const auto& effects = theme.fmtScheme->effectStyleLst;
    // The styles differ on purpose: an empty effectLst, a shadow followed by scene3d, and an
    // effectDag with sp3d. Those without a shadow still take their place, so the index of the
    // second stays 1.
    ASSERT_EQ(3u, effects.size());
    EXPECT_FALSE(effects[0]->outerShdw);
    ASSERT_TRUE(effects[1]->outerShdw);
    EXPECT_EQ(23000u, effects[1]->outerShdw->dist);
    EXPECT_TRUE(effects[1]->outerShdw->color);
    EXPECT_FALSE(effects[2]->outerShdw);
    // The definitions are read whole: shape properties, body properties,
    // list style and shape style.
    ASSERT_TRUE(theme.objectDefaults);
    ASSERT_TRUE(theme.objectDefaults->lnDef);
    const PZX_TextBodyProps& body = theme.objectDefaults->lnDef->bodyPr;
    EXPECT_EQ(PZX_TextBodyProps::AnchorCenter, body.anchor.Get());
    EXPECT_EQ(2, body.numCol.Get());
    EXPECT_TRUE(dynamic_cast<const PZX_SpAutofit*>(body.autofit.get()));
    // lIns was not written and stays unset. The reader puts in no default value, so code using the
    // model can tell an absent inset from a given one.
    EXPECT_FALSE(body.lIns.IsSet());
    // An empty lstStyle element still gives an object. In spDef, leaving the element out fails
    // with 1003.
    EXPECT_TRUE(theme.objectDefaults->lnDef->lstStyle);
    const PZX_ShapeProps& shape = theme.objectDefaults->lnDef->spPr;
    EXPECT_NE(nullptr, dynamic_cast<const PZX_SolidFillProperty*>(shape.fill.get()));
    ASSERT_TRUE(shape.ln);
    // The width is looked for in the text form of the line, and the same text is the failure
    // message, so a failed check shows the whole line.
    EXPECT_NE(std::string::npos, PptxLineModelText(*shape.ln).find("19050")) << PptxLineModelText(*shape.ln);
    ASSERT_TRUE(theme.objectDefaults->lnDef->style);
    const PZX_ShapeStyle& style = *theme.objectDefaults->lnDef->style;
    ASSERT_TRUE(style.lnRef && style.fillRef && style.fontRef);
    EXPECT_EQ(2u, style.lnRef->idx);
    EXPECT_EQ(1u, style.fillRef->idx);
    // Just lnDef was written, and a definition that is absent stays null.
    EXPECT_FALSE(theme.objectDefaults->spDef);
    // bg1="dk1" maps bg1 to scheme slot 2; a scheme without clrMap has none.
    ASSERT_EQ(2u, theme.extraClrSchemeLst.size());
    // An extra scheme may lack its clrMap, as the second one does, but one without clrScheme fails
    // with 1003.
    ASSERT_TRUE(theme.extraClrSchemeLst[0]->clrMap);
    EXPECT_EQ(PZX_ColorScheme::dk1, theme.extraClrSchemeLst[0]->clrMap->Get(PZX_ColorMap::bg1));
    // dk1 is the first slot written in a scheme but has the value 2, so the slot numbers do not
    // follow the order of the elements.
    EXPECT_EQ(2, int(PZX_ColorScheme::dk1));
    EXPECT_FALSE(theme.extraClrSchemeLst[1]->clrMap);
}

// A table style's fill hands its first fill to the setter, or an empty
// pointer when it holds none.
TEST(PptxThemeBuilders, FillChoiceHandsTheFirst)
{
    OfficeOpenXML::MsoxRelationshipList rels;
    ProgressDivisor divisor = {nullptr, 1, 0, 1};
    const TopLevelParameter parameter = {nullptr, &rels, &divisor};
    boost::shared_ptr<PZX_FillProperty> fill;
    // The setter writes into fill, so the result can be looked at after the builder is gone.
    PZ_Utils::SimpleSetterImpl<PZX_FillProperty> setter(fill);
    {
        // The builder is driven by hand in the order a parser would use: ask for a child's
        // builder, end that child, then finish the parent.
        CT_FillProperties_Builder builder(setter, parameter);
        // The caller owns the returned child builder and deletes it. No colour was read into it,
        // and the result still counts as a solid fill.
        delete builder.GetsolidFillBuilder();
        // Once a fill has been chosen, a further one gets a null builder, so its content cannot
        // replace the first.
        EXPECT_EQ(nullptr, builder.GetnoFillBuilder());
        builder.FinishChildren(OfficeOpenXML::XmlName());
    }
    EXPECT_NE(nullptr, dynamic_cast<PZX_SolidFillProperty*>(fill.get()));
    {
        CT_FillProperties_Builder builder(setter, parameter);
        // fill still holds the solid fill from the block above. Finding it empty afterwards proves
        // that the setter was called with an empty pointer and not merely left alone.
        builder.FinishChildren(OfficeOpenXML::XmlName());
    }
    EXPECT_FALSE(fill);
}

TEST(PptxThemeBuilders, Charsets)
{
    // A negative input stands for the same byte as its value plus 256: -128 gives the result of
    // 128, and -78 is byte 178. 0x1FF gives 21 like 255, its low byte. 3 has no entry of its own
    // and gives 0x300, well above the mapped results.
    const struct
    {
        int in;
        unsigned out;
    } cases[] = {{0, 0},   {1, 1},   {2, 2},   {77, 3},   {128, 6},  {-128, 6}, {129, 7},   {130, 8},
                 {134, 9}, {136, 10}, {161, 11}, {162, 12}, {163, 13}, {177, 14}, {-78, 15}, {186, 16},
                 {204, 17}, {222, 18}, {238, 19}, {255, 21}, {3, 0x300}, {0x1FF, 21}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, CT_TextFont_Builder::Charset(c.in)) << c.in;
}

// Two masters naming one theme part share one theme, parsed once; the
// notes master has its own.
TEST(PptxThemeBuilders, SharedThemeParsedOnce)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxthemes");
    // The script writes the decks into the temporary folder. Without them there is nothing to
    // open, so a failure ends the test here.
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_theme_decks.py", kTests + "data/masters-4x3.pptx", dir}));
    // Opened in binary mode, since a pptx is a zip package and translated line ends would damage
    // it.
    FILE* file = std::fopen((dir + "/theme-shared.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZX_Presentation presentation;
    std::vector<std::string> warnings;
    PptXArchive archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings);
    archive.Read(file);
    // The test opened the file and closes it, after Read has returned. The checks below use just
    // the model and the parse count, not the file.
    std::fclose(file);
    ASSERT_EQ(2u, presentation.slideMasters.GetCount());
    ASSERT_EQ(1u, presentation.notesMasters.GetCount());
    // These compare pointers, so they prove that both masters hold the same theme object as the
    // presentation and not an equal copy.
    EXPECT_EQ(presentation.theme, presentation.slideMasters.Get(0).theme);
    EXPECT_EQ(presentation.theme, presentation.slideMasters.Get(1).theme);
    EXPECT_NE(presentation.theme, presentation.notesMasters.Get(0).theme);
    // One parse for the theme the two masters share and one for the notes master. Parsing once per
    // master would have made it 3.
    EXPECT_EQ(2u, archive.GetThemeBuilder()->Parses());
    EXPECT_TRUE(warnings.empty());
}

// A theme with a relationships part (a picture fill's picture) reads whole:
// its relationships are read before its own stream, which shares the
// package's handle, so neither reads the other's member.
TEST(PptxThemeBuilders, ThemeWithRelationshipsReads)
{
    ZV_REQUIRE_TOOL("python3-lxml");
    const std::string dir = zvtest::makeTempDir("pptxthemerels");
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_theme_decks.py", kTests + "data/masters-4x3.pptx", dir}));
    FILE* file = std::fopen((dir + "/theme-with-rels.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZX_Presentation presentation;
    std::vector<std::string> warnings;
    PptXArchive archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings);
    // With EXPECT_NO_THROW an exception is recorded as a failure and the test goes on, so the file
    // is still closed.
    EXPECT_NO_THROW(archive.Read(file));
    std::fclose(file);
    ASSERT_EQ(2u, presentation.slideMasters.GetCount());
    ASSERT_TRUE(presentation.slideMasters.Get(0).theme);
    ASSERT_TRUE(presentation.slideMasters.Get(1).theme);
    // In this deck the two masters have different themes, unlike in the shared deck above.
    EXPECT_NE(presentation.slideMasters.Get(0).theme, presentation.slideMasters.Get(1).theme);
    // The format scheme reaches a theme only when its themeElements has been read to the end, so
    // its presence shows that the stream was not cut short.
    EXPECT_TRUE(presentation.slideMasters.Get(1).theme->fmtScheme);
    // Two parses are for the masters' separate themes checked above; the third is for a theme this
    // test does not look at.
    EXPECT_EQ(3u, archive.GetThemeBuilder()->Parses());
    EXPECT_TRUE(warnings.empty());
}

} // namespace pptx_theme_test
