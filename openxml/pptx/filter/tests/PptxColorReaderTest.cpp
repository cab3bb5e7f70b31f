/*
 * Feeds single colour elements as text to PptxColorText and compares the complete output, so a
 * change in wording, order or rounding fails a case. One table holds readable colours with their
 * resolved values, the other input that must be refused with one exact message. Both go through a
 * helper that turns a thrown CsException into an "error: " line, which lets failures be compared
 * as plain strings like results.
 */
#include <string>

#include <gtest/gtest.h>

#include "openxml/pptx/filter/PptxColorReader.h"

using namespace ORX::PZX_Filter;

namespace {

// The verb's output for the text, or its error line.
std::string ColorText(const std::string& xml)
{
    int32_t line = 0;
    try {
        return PptxColorText(xml.data(), xml.size(), &line);
    } catch (const CsException& e) {
        return "error: " + DescribePptxColorFailure(e, line);
    }
}

} // namespace

// Elements are accepted with a declared prefix, an undeclared one or none. Percentages are in
// thousandths, so '50%' prints as 50000 and gives alpha 0x80. Hue is in 60000ths of a degree:
// 14400000 is 240 degrees, blue. lumMod scales the HSL luminance: 4F81BD has about 0.525, and
// 75000 brings it to 0.394, giving 376092.
TEST(PptxColorReader, KindsValuesAndTransformsInDocumentOrder)
{
    struct Case
    {
        const char* xml;
        // First the colour as read with its transforms in order, then the resolved value as
        // #AARRGGBB, or for a scheme colour a line saying it needs a theme.
        const char* out;
    } cases[] = {
        {"<a:srgbClr val='4F81BD'><a:lumMod val='75000'/></a:srgbClr>", "srgbClr 4F81BD lumMod 75000\n#FF376092\n"},
        {"<srgbClr val='000000'><inv/><alpha val='50%'/><gray/></srgbClr>", "srgbClr 000000 inv alpha 50000 gray\n#80FFFFFF\n"},
        {"<a:srgbClr xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main' val='FF0000'><a:comp/></a:srgbClr>",
         "srgbClr FF0000 comp\n#FF00FFFF\n"},
        {"<?xml version='1.0'?><a:prstClr val='transparent'/>", "prstClr transparent\n#00000000\n"},
        {"<a:prstClr val='darkSeaGreen'/>", "prstClr dkSeaGreen\n#FF8FBC8B\n"},
        {"<a:sysClr val='windowText' lastClr='123456'/>", "sysClr windowText lastClr 123456\n#FF123456\n"},
        {"<a:sysClr val='window'/>", "sysClr window lastClr 000000\n#FFFFFFE1\n"},
        {"<a:prstClr/>", "prstClr white\n#FFFFFFFF\n"},
        {"<a:scrgbClr r='100000' g='0' b='0'/>", "scrgbClr 100000 0 0\n#FFFF0000\n"},
        {"<a:hslClr hue='14400000' sat='100000' lum='50000'/>", "hslClr 14400000 100000 50000\n#FF0000FF\n"},
        {"<a:schemeClr val='accent2'><a:tint val='40000'/><a:gamma/><a:invGamma/></a:schemeClr>",
         "schemeClr accent2 tint 40000 gamma invGamma\nscheme accent2 5 needs a theme\n"},
        {"<a:schemeClr val='phClr'/>", "schemeClr phClr\nscheme phClr 10 needs a theme\n"},
        // Values beyond 0..100 % saturate.
        {"<a:scrgbClr r='200000' g='-50000' b='2147483647'/>", "scrgbClr 200000 -50000 2147483647\n#FFFF00FF\n"},
        {"<a:hslClr hue='0' sat='2147483647' lum='2147483647'/>", "hslClr 0 2147483647 2147483647\n#FF00FFFF\n"},
        {"<a:hslClr hue='0' sat='-2147483648' lum='-5'/>", "hslClr 0 -2147483648 -5\n#FF000000\n"},
        {"<a:hslClr hue='0' sat='300000' lum='50000'/>", "hslClr 0 300000 50000\n#FFFF0000\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ColorText(c.xml)) << c.xml;
}

// Range cases sit one step outside the limit: hex 1000000 is 16777216, one above FFFFFF, and hue
// 21600001 is one above 360 * 60000. That hue is reported although sat and lum are missing too, so
// its range is checked before the required attributes.
TEST(PptxColorReader, MalformedInputGivesOneReason)
{
    // Well-formed apart from its length: 100000 transforms must end in an error. The exact limit
    // is not pinned here.
    std::string many = "<a:srgbClr val='112233'>";
    for (int i = 0; i < 100000; ++i)
        many += "<a:alpha val='1'/>";
    many += "</a:srgbClr>";
    struct Case
    {
        // A string rather than a pointer, as the long case is built at run time.
        std::string xml;
        const char* out;
    } cases[] = {
        {"<a:srgbClr val='1000000'/>", "error: srgbClr val 16777216 out of range (1004)"},
        {"<a:hslClr hue='21600001'/>", "error: hue 21600001 out of range (1004)"},
        {"<a:hslClr hue='-1'/>", "error: hue -1 out of range (1004)"},
        // Every attribute of a colour is required but sysClr's lastClr.
        {"<a:srgbClr/>", "error: cannot be read (1003)"},
        {"<a:schemeClr><a:alpha val='1'/></a:schemeClr>", "error: cannot be read (1003)"},
        {"<a:sysClr lastClr='000000'/>", "error: cannot be read (1003)"},
        {"<a:hslClr hue='0' sat='0'/>", "error: cannot be read (1003)"},
        {"<a:scrgbClr r='0' b='0'/>", "error: cannot be read (1003)"},
        {"<a:sysClr val='window' lastClr='1000000'/>", "error: sysClr lastClr 16777216 out of range (1004)"},
        {"<a:prstClr val='notAColour'/>", "error: bad value 'notAColour'"},
        {"<a:srgbClr val='000000'><a:lumMod val='-1'/></a:srgbClr>", "error: lumMod -1 out of range (1004)"},
        {"<a:srgbClr val='000000'><a:shade val='100001'/></a:srgbClr>", "error: shade 100001 out of range (1004)"},
        {"<a:srgbClr val='000000'/><a:srgbClr val='000000'/>", "error: more than one colour (23559)"},
        {"<a:fgClr/>", "error: no colour (23558)"},
        {"", "error: no colour (23558)"},
        {"this is no XML", "error: no colour (23558)"},
        {"<a:srgbClr val='000000'", "error: malformed XML at line 1"},
        {many, "error: too many colour transforms (-4)"},
    };
    // Cut to 80 characters because the long case would put about 1.8 million into a failure
    // message.
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ColorText(c.xml)) << c.xml.substr(0, 80);
}
