// The conversion of a shape's DrawingML properties into OfficeArt values:
// the preset table (every row against the preset's name), each adjust rule
// once with its refusals (too few values, no or zero dimensions, results
// beyond 32 bits), the geometry of a shape's properties, the value maps of
// lines, dashes, anchors and text flow, and LibreOffice's .pptx of a deck of
// presets against its .ppt of the same deck.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/filter/GeometryBuilders.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_LineProps.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_TextBody.h"

namespace shape_props_converter_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;
typedef ShapePropsConverterUtils U;

// The model's number of a preset by its name (through the reader's table).
uint32_t CodeOf(const std::string& name)
{
    for (uint32_t code = 0; code < PZX_Filter::kPresetGeometryCount; ++code)
    {
        const wchar_t* n = PZX_Filter::PresetGeometryName(code);
        if (n && std::string(n, n + wcslen(n)) == name)
            return code;
    }
    ADD_FAILURE() << "no preset " << name;
    return 100000;
}

std::string Join(const std::vector<int32_t>& values)
{
    std::string out;
    for (int32_t v : values)
        out += (out.empty() ? "" : " ") + std::to_string(v);
    return out;
}

PZX_Transform2D Extent(uint64_t cx, uint64_t cy)
{
    PZX_Transform2D xfrm;
    xfrm.ext.cx = cx;
    xfrm.ext.cy = cy;
    return xfrm;
}

TEST(ShapePropsConverter, PresetTableEveryRow)
{
    const struct
    {
        const char* preset;
        int32_t type;
        const char* rule;
    } rows[] = {
        {"line", 20, nullptr}, {"bracePair", 186, "AdjustSimplest"}, {"lineInv", 0, nullptr},
        {"straightConnector1", 32, "AdjustConnectors"}, {"triangle", 5, "AdjustSimplest"}, {"bentConnector2", 33, "AdjustConnectors"},
        {"rtTriangle", 6, nullptr}, {"bentConnector3", 34, "AdjustConnectors"}, {"rect", 1, nullptr},
        {"bentConnector4", 35, "AdjustConnectors"}, {"diamond", 4, nullptr}, {"bentConnector5", 36, "AdjustConnectors"},
        {"parallelogram", 7, "AdjustParallelogram"}, {"curvedConnector2", 37, "AdjustConnectors"}, {"trapezoid", 8, "AdjustTrapezoid"},
        {"curvedConnector3", 38, "AdjustConnectors"}, {"nonIsoscelesTrapezoid", 0, nullptr}, {"curvedConnector4", 39, "AdjustConnectors"},
        {"pentagon", 56, nullptr}, {"curvedConnector5", 40, "AdjustConnectors"}, {"hexagon", 9, "AdjustSimplest2"},
        {"callout1", 41, "AdjustBorderCallout1"}, {"heptagon", 0, nullptr}, {"callout2", 42, "AdjustBorderCallout2"},
        {"octagon", 10, "AdjustSimplest"}, {"callout3", 43, "AdjustBorderCallout3"}, {"decagon", 0, nullptr},
        {"accentCallout1", 44, "AdjustBorderCallout1"}, {"dodecagon", 0, nullptr}, {"accentCallout2", 45, "AdjustBorderCallout2"},
        {"star4", 187, "AdjustStars"}, {"accentCallout3", 46, "AdjustBorderCallout3"}, {"star5", 12, nullptr},
        {"borderCallout1", 47, "AdjustBorderCallout1"}, {"star6", 0, nullptr}, {"borderCallout2", 48, "AdjustBorderCallout2"},
        {"star7", 0, nullptr}, {"borderCallout3", 49, "AdjustBorderCallout3"}, {"star8", 58, "AdjustStars"},
        {"accentBorderCallout1", 50, "AdjustBorderCallout1"}, {"star10", 0, nullptr}, {"accentBorderCallout2", 51, "AdjustBorderCallout2"},
        {"star12", 0, nullptr}, {"accentBorderCallout3", 52, "AdjustBorderCallout3"}, {"star16", 59, "AdjustStars"},
        {"wedgeRectCallout", 61, "AdjustWedgeRectCallout"}, {"star24", 92, "AdjustStars"}, {"wedgeRoundRectCallout", 62, "AdjustWedgeRoundRectCallout"},
        {"star32", 60, "AdjustStars"}, {"wedgeEllipseCallout", 63, "AdjustWedgeRectCallout"}, {"roundRect", 2, "AdjustSimplest"},
        {"cloudCallout", 106, "AdjustWedgeRectCallout"}, {"round1Rect", 0, nullptr}, {"cloud", 0, nullptr},
        {"round2SameRect", 0, nullptr}, {"ribbon", 53, "AdjustRibbon"}, {"round2DiagRect", 0, nullptr},
        {"ribbon2", 54, "AdjustRibbon2"}, {"snipRoundRect", 0, nullptr}, {"ellipseRibbon", 107, "AdjustEllipseRibbon"},
        {"snip1Rect", 0, nullptr}, {"ellipseRibbon2", 108, "AdjustEllipseRibbon2"}, {"snip2SameRect", 0, nullptr},
        {"leftRightRibbon", 0, nullptr}, {"snip2DiagRect", 0, nullptr}, {"verticalScroll", 97, "AdjustSimplest"},
        {"plaque", 21, "AdjustSimplest"}, {"horizontalScroll", 98, "AdjustSimplest"}, {"ellipse", 3, nullptr},
        {"wave", 64, "AdjustWave"}, {"teardrop", 0, nullptr}, {"doubleWave", 188, "AdjustWave"},
        {"homePlate", 15, "AdjustHomePlate"}, {"plus", 11, "AdjustSimplest"}, {"chevron", 55, "AdjustHomePlate"},
        {"flowChartProcess", 109, nullptr}, {"pieWedge", 0, nullptr}, {"flowChartDecision", 110, nullptr},
        {"pie", 0, nullptr}, {"flowChartInputOutput", 111, nullptr}, {"blockArc", 0, nullptr},
        {"flowChartPredefinedProcess", 112, nullptr}, {"donut", 23, "AdjustSimplest"}, {"flowChartInternalStorage", 113, nullptr},
        {"noSmoking", 57, "AdjustNoSmoking"}, {"flowChartDocument", 114, nullptr}, {"rightArrow", 13, "AdjustRightArrow"},
        {"flowChartMultidocument", 115, nullptr}, {"leftArrow", 66, "AdjustLeftArrow"}, {"flowChartTerminator", 116, nullptr},
        {"upArrow", 68, "AdjustUpArrow"}, {"flowChartPreparation", 117, nullptr}, {"downArrow", 67, "AdjustDownArrow"},
        {"flowChartManualInput", 118, nullptr}, {"stripedRightArrow", 93, "AdjustStripedRightArrow"}, {"flowChartManualOperation", 119, nullptr},
        {"notchedRightArrow", 94, "AdjustNotchedRightArrow"}, {"flowChartConnector", 120, "AdjustConnectors"}, {"bentUpArrow", 90, "AdjustLeftUpArrow"},
        {"flowChartPunchedCard", 121, nullptr}, {"leftRightArrow", 69, "AdjustRightLeftArrow"}, {"flowChartPunchedTape", 122, nullptr},
        {"upDownArrow", 70, "AdjustUpDownArrow"}, {"flowChartSummingJunction", 123, nullptr}, {"leftUpArrow", 89, "AdjustLeftUpArrow"},
        {"flowChartOr", 124, nullptr}, {"leftRightUpArrow", 182, "AdjustLeftRightUpArrow"}, {"flowChartCollate", 125, nullptr},
        {"quadArrow", 76, "AdjustQuadArrow"}, {"flowChartSort", 126, nullptr}, {"leftArrowCallout", 77, "AdjustLeftArrowCallout"},
        {"flowChartExtract", 127, nullptr}, {"rightArrowCallout", 78, "AdjustRightArrowCallout"}, {"flowChartMerge", 128, nullptr},
        {"upArrowCallout", 79, "AdjustUpArrowCallout"}, {"flowChartOfflineStorage", 129, nullptr}, {"downArrowCallout", 80, "AdjustDownArrowCallout"},
        {"flowChartOnlineStorage", 130, nullptr}, {"leftRightArrowCallout", 81, "AdjustLeftRightArrowCallout"}, {"flowChartMagneticTape", 131, nullptr},
        {"upDownArrowCallout", 82, "AdjustUpDownArrowCallout"}, {"flowChartMagneticDisk", 132, nullptr}, {"quadArrowCallout", 83, "AdjustQuadArrowCallout"},
        {"flowChartMagneticDrum", 133, nullptr}, {"bentArrow", 91, "AdjustBentArrow"}, {"flowChartDisplay", 134, nullptr},
        {"uturnArrow", 101, nullptr}, {"flowChartDelay", 135, nullptr}, {"circularArrow", 99, nullptr},
        {"flowChartAlternateProcess", 176, nullptr}, {"leftCircularArrow", 0, nullptr}, {"flowChartOffpageConnector", 177, "AdjustConnectors"},
        {"leftRightCircularArrow", 0, nullptr}, {"actionButtonBlank", 189, nullptr}, {"curvedRightArrow", 102, "AdjustCurvedRightArrow"},
        {"actionButtonHome", 190, nullptr}, {"curvedLeftArrow", 103, nullptr}, {"actionButtonHelp", 191, nullptr},
        {"curvedUpArrow", 104, nullptr}, {"actionButtonInformation", 192, nullptr}, {"curvedDownArrow", 105, nullptr},
        {"actionButtonForwardNext", 193, nullptr}, {"swooshArrow", 0, nullptr}, {"actionButtonBackPrevious", 194, nullptr},
        {"cube", 16, "AdjustSimplest"}, {"actionButtonEnd", 195, nullptr}, {"can", 22, "AdjustCan"},
        {"actionButtonBeginning", 196, nullptr}, {"lightningBolt", 73, nullptr}, {"actionButtonReturn", 197, nullptr},
        {"heart", 74, nullptr}, {"actionButtonDocument", 198, nullptr}, {"sun", 183, "AdjustSimplest"},
        {"actionButtonSound", 199, nullptr}, {"moon", 184, "AdjustSimplest"}, {"actionButtonMovie", 200, nullptr},
        {"smileyFace", 96, "AdjustSmile"}, {"gear6", 0, nullptr}, {"irregularSeal1", 71, nullptr},
        {"gear9", 0, nullptr}, {"irregularSeal2", 72, nullptr}, {"funnel", 0, nullptr},
        {"foldedCorner", 65, "AdjustFoldedCorner"}, {"mathPlus", 0, nullptr}, {"bevel", 84, "AdjustSimplest"},
        {"mathMinus", 0, nullptr}, {"frame", 0, nullptr}, {"mathMultiply", 0, nullptr},
        {"halfFrame", 0, nullptr}, {"mathDivide", 0, nullptr}, {"corner", 0, nullptr},
        {"mathEqual", 0, nullptr}, {"diagStripe", 0, nullptr}, {"mathNotEqual", 0, nullptr},
        {"chord", 0, nullptr}, {"cornerTabs", 0, nullptr}, {"arc", 19, nullptr},
        {"squareTabs", 0, nullptr}, {"leftBracket", 85, "AdjustBracket"}, {"plaqueTabs", 0, nullptr},
        {"rightBracket", 86, "AdjustBracket"}, {"chartX", 0, nullptr}, {"leftBrace", 87, "AdjustBrace"},
        {"chartStar", 0, nullptr}, {"rightBrace", 88, "AdjustBrace"}, {"chartPlus", 0, nullptr},
        {"bracketPair", 185, "AdjustSimplest"},
    };
    ASSERT_EQ(187u, sizeof(rows) / sizeof(rows[0]));
    std::vector<bool> seen(PZX_Filter::kPresetGeometryCount, false);
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.preset);
        const uint32_t code = CodeOf(r.preset);
        ASSERT_LT(code, PZX_Filter::kPresetGeometryCount);
        EXPECT_FALSE(seen[code]);
        seen[code] = true;
        EXPECT_EQ(r.type, int32_t(U::ShapeTypeOfPreset(code)));
        // The row's name is the file's, which the text rectangles go by.
        EXPECT_EQ(std::string(r.preset), std::string(U::PresetName(code) ? U::PresetName(code) : "-"));
        const char* rule = U::AdjustRuleName(code);
        EXPECT_EQ(std::string(r.rule ? r.rule : "-"), std::string(rule ? rule : "-"));
        // A row without a rule empties a list; one with a rule keeps it
        // unless the rule refuses it (here: one value, no dimensions).
        std::vector<int32_t> values = {16667};
        EXPECT_EQ(r.type, int32_t(U::ConvertPreset(code, nullptr, values)));
        if (!r.rule)
        {
            EXPECT_TRUE(values.empty());
        }
        // An empty list stays empty without a transform, with or without a
        // rule (the drawn type's defaults hold); with one, only rules
        // measuring by a side fill it (the table below).
        std::vector<int32_t> none;
        U::ConvertPreset(code, nullptr, none);
        EXPECT_TRUE(none.empty());
    }
    // A number past the table: type 0, the list as it was.
    std::vector<int32_t> values = {1, 2};
    EXPECT_EQ(0, int32_t(U::ConvertPreset(187, nullptr, values)));
    EXPECT_EQ(0, int32_t(U::ShapeTypeOfPreset(0xFFFFFFFFu)));
    EXPECT_EQ(nullptr, U::AdjustRuleName(187));
    EXPECT_EQ("1 2", Join(values));
}

TEST(ShapePropsConverter, AdjustRules)
{
    // Each rule once (inputs in 1/100000, width and height in EMU, outputs
    // in the 21600 space); values past a rule's outputs stay as they were.
    const struct
    {
        const char* preset;
        std::vector<int32_t> in;
        uint64_t cx, cy;
        std::vector<int32_t> out;
    } rows[] = {
        {"roundRect", {16667}, 100, 100, {3600}},
        {"triangle", {50000, 7}, 100, 100, {10800, 7}},
        {"hexagon", {25000}, 300, 100, {1800}},
        {"trapezoid", {25000}, 100, 300, {5400}},
        {"parallelogram", {25000}, 300, 200, {3600}},
        {"smileyFace", {4653}, 100, 100, {17520}},
        {"star8", {37500}, 100, 100, {2700}},
        {"noSmoking", {18750}, 100, 100, {4050}},
        {"can", {25000}, 100, 300, {5400}},
        {"foldedCorner", {16667}, 100, 100, {17999}},
        {"homePlate", {50000}, 400, 100, {18900}},
        {"leftBracket", {8333}, 100, 600, {299}},
        {"rightBrace", {8333, 30000}, 100, 600, {1259, 6480}},
        {"rightBrace", {8333, 70000}, 100, 600, {1259, 15119}},
        {"wave", {12500, -10000}, 100, 100, {2700, 8100}},
        {"wedgeRectCallout", {-20833, 62500}, 100, 100, {6300, 24300}},
        // The rounded callout's corners are a share of the smaller side.
        {"wedgeRoundRectCallout", {-87457, 17905, 16667}, 250, 100, {-8090, 14667, 3600}},
        {"wedgeRoundRectCallout", {-20833, 62500}, 100, 100, {6300, 24300}},
        {"ribbon", {16667, 50000}, 100, 100, {5400, 3600}},
        {"ribbon2", {16667, 50000}, 100, 100, {5400, 17999}},
        {"ellipseRibbon", {25000, 50000, 12500}, 100, 100, {5400, 5400, 18900}},
        {"ellipseRibbon2", {25000, 50000, 12500}, 100, 100, {5400, 16200, 2700}},
        {"bentArrow", {25000, 25000, 25000, 43750}, 100, 100, {16200, 3039, 25000, 43750}},
        {"leftUpArrow", {25000, 25000, 25000}, 100, 100, {10800, 18900, 5400}},
        {"bentUpArrow", {60000, 25000, 25000}, 100, 100, {10800, 21600, 5400}},
        {"leftRightUpArrow", {25000, 25000, 25000}, 100, 100, {5400, 8100, 2700}},
        {"leftRightUpArrow", {25000, 30000, 45000}, 100, 100, {4320, 8100, 2160}},
        {"quadArrow", {22500, 22500, 22500}, 100, 100, {5940, 8370, 4860}},
        {"rightArrow", {50000}, 200, 100, {16200, 5400}},
        {"leftArrow", {50000, 40000}, 200, 100, {4320, 5400}},
        {"leftRightArrow", {50000, 40000}, 300, 100, {2880, 5400}},
        {"upArrow", {50000, 40000}, 100, 200, {4320, 5400}},
        {"downArrow", {50000, 40000}, 100, 200, {17280, 5400}},
        {"upDownArrow", {50000, 40000}, 100, 200, {5400, 4320}},
        {"notchedRightArrow", {50000, 50000}, 200, 100, {16200, 5400}},
        {"stripedRightArrow", {50000, 50000}, 200, 100, {16200, 5400}},
        {"rightArrowCallout", {25000, 25000, 25000, 64977}, 200, 100, {14035, 5400, 18900, 8100}},
        {"leftArrowCallout", {25000, 25000, 25000, 64977}, 200, 100, {7564, 5400, 2700, 8100}},
        {"upArrowCallout", {25000, 25000, 25000, 64977}, 100, 200, {7564, 5400, 2700, 8100}},
        {"downArrowCallout", {25000, 25000, 25000, 64977}, 100, 200, {14035, 5400, 18900, 8100}},
        {"leftRightArrowCallout", {25000, 25000, 25000, 48123}, 200, 100, {5602, 5400, 2700, 8100}},
        {"upDownArrowCallout", {25000, 25000, 25000, 48123}, 100, 200, {5602, 5400, 2700, 8100}},
        // The shaft of an arrow callout across a side that is not the
        // smaller one scales by it, as its head does.
        {"leftArrowCallout", {25000, 25000, 25000, 64977}, 100, 200, {7564, 8100, 5400, 9450}},
        {"upDownArrowCallout", {25000, 25000, 25000, 48123}, 200, 100, {5602, 8100, 5400, 9450}},
        {"quadArrowCallout", {18515, 18515, 18515, 48123}, 100, 100, {5602, 6800, 3999, 8800}},
        // The arrow callouts pin their values as the presets do: a box
        // reaching past a head's base ends at that base, a head wider than
        // the side across is as wide as it, a shaft wider than the head as
        // wide as the head.
        {"rightArrowCallout", {25000, 25000, 25000, 90000}, 200, 100, {18900, 5400, 18900, 8100}},
        {"downArrowCallout", {25000, 25000, 25000, 90000}, 100, 200, {18900, 5400, 18900, 8100}},
        {"leftArrowCallout", {25000, 25000, 25000, 90000}, 200, 100, {2700, 5400, 2700, 8100}},
        {"leftRightArrowCallout", {25000, 25000, 25000, 90000}, 200, 100, {2700, 5400, 2700, 8100}},
        {"quadArrowCallout", {18515, 18515, 18515, 90000}, 100, 100, {3999, 6800, 3999, 8800}},
        {"rightArrowCallout", {25000, 80000, 25000, 64977}, 200, 100, {14035, 0, 18900, 8100}},
        {"upArrowCallout", {60000, 25000, 25000, 64977}, 200, 100, {7564, 8100, 5400, 8100}},
        // No values given: a rule measuring by a side converts the preset's
        // defaults, so an arrow's head on a long shape is half its height,
        // not half its length.
        {"rightArrow", {}, 200, 100, {16200, 5400}},
        {"rightArrow", {}, 100, 100, {10800, 5400}},
        {"upArrow", {}, 100, 300, {3600, 5400}},
        {"hexagon", {}, 300, 100, {1800}},
        {"leftBracket", {}, 100, 600, {299}},
        {"rightArrowCallout", {}, 200, 100, {14035, 5400, 18900, 8100}},
        {"quadArrowCallout", {}, 100, 100, {5602, 6800, 3999, 8800}},
        {"rightArrow", {}, 0, 100, {}},
        {"triangle", {}, 200, 100, {}},
        {"cube", {-25000}, 100, 100, {-5400}},
        {"callout1", {18750, -8333, 112500, -38333}, 100, 100, {-8279, 24300, -1799, 4050}},
        {"borderCallout2", {10000, 20000, 30000, 40000, 50000, 60000}, 100, 100,
         {12960, 10800, 8640, 6480, 4320, 2160}},
        {"accentCallout3", {0, 12500, 25000, 37500, 50000, 62500, 75000, 87500}, 100, 100,
         {18900, 16200, 13500, 10800, 8100, 5400, 2700, 0}},
        // Connectors convert every value and never lengthen the list.
        {"bentConnector3", {50000, -12345, 7}, 100, 100, {10800, -2666, 1}},
        {"straightConnector1", {100000}, 0, 0, {21600}},
        {"flowChartOffpageConnector", {1000, 2000}, 100, 100, {216, 432}},
        // Fixed values whatever the inputs; a fourth is left alone.
        {"curvedRightArrow", {1}, 100, 100, {12960, 19440, 14400}},
        {"curvedRightArrow", {1, 2, 3, 4}, 0, 0, {12960, 19440, 14400, 4}},
        // No rule: the list is emptied.
        {"pentagon", {50000, 2}, 100, 100, {}},
        {"ellipse", {1}, 100, 100, {}},
        {"heptagon", {1}, 100, 100, {}},
        {"chartPlus", {1}, 100, 100, {}},
        // Too few values for the rule: emptied, never read past the end.
        {"callout1", {1, 2, 3}, 100, 100, {}},
        {"borderCallout3", {1, 2, 3, 4, 5, 6, 7}, 100, 100, {}},
        {"rightBrace", {8333}, 100, 100, {}},
        {"bentArrow", {25000, 25000}, 100, 100, {}},
        {"ellipseRibbon", {1, 2}, 100, 100, {}},
        {"upArrowCallout", {1, 2, 3}, 100, 100, {}},
        // A rule dividing by a side: a zero width, height or side empties.
        {"rightArrow", {50000}, 0, 100, {}},
        {"hexagon", {25000}, 300, 0, {}},
        {"leftBracket", {8333}, 0, 0, {}},
        // Rules without a side do not need one.
        {"triangle", {25000}, 0, 0, {5400}},
        // A side beyond 31 bits reads as negative (the low 32 bits); the
        // result saturates instead of overflowing.
        {"hexagon", {25000}, 1, 3294967296ULL, {-2147483647 - 1}},
        {"hexagon", {-25000}, 1, 3294967296ULL, {2147483647}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string(r.preset) + " " + Join(r.in));
        std::vector<int32_t> values = r.in;
        const PZX_Transform2D xfrm = Extent(r.cx, r.cy);
        U::ConvertPreset(CodeOf(r.preset), &xfrm, values);
        EXPECT_EQ(Join(r.out), Join(values));
    }
    // Without a transform a rule dividing by a side empties the list.
    std::vector<int32_t> values = {50000};
    U::ConvertPreset(CodeOf("rightArrow"), nullptr, values);
    EXPECT_TRUE(values.empty());
}

// The way back: the OfficeArt values a rule gives, on a shape of each
// size, turn back into the preset's values that gave them (within the
// units the forward rule truncates), from the presets' defaults; a preset
// without a rule and a rule that needs a side on a shape without one find
// none.
TEST(ShapePropsConverter, AdjustRulesBackward)
{
    const struct
    {
        const char* preset;
        std::vector<int32_t> values, start;
        int32_t w, h;
    } rows[] = {
        {"roundRect", {23148}, {16667}, 300, 200},
        {"hexagon", {30000}, {25000}, 300, 100},
        {"parallelogram", {40000}, {25000}, 300, 200},
        {"star8", {30000}, {37500}, 100, 100},
        {"can", {30000}, {25000}, 100, 300},
        {"homePlate", {60000}, {50000}, 400, 100},
        {"leftBracket", {12000}, {8333}, 100, 600},
        {"rightBrace", {8333, 30000}, {8333, 50000}, 100, 600},
        {"wave", {12500, -10000}, {12500, 0}, 100, 100},
        {"wedgeRectCallout", {-40000, 70000}, {-20833, 62500}, 100, 100},
        {"wedgeRoundRectCallout", {-87457, 17905, 16667}, {-20833, 62500, 16667}, 250, 100},
        {"ellipseRibbon", {25000, 40000, 12500}, {25000, 50000, 12500}, 100, 100},
        {"rightArrow", {44444, 30556}, {50000, 50000}, 400, 200},
        {"upDownArrow", {50000, 40000}, {50000, 50000}, 100, 200},
        {"rightArrowCallout", {25000, 25000, 25000, 64977}, {25000, 25000, 25000, 64977}, 200, 100},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(std::string(r.preset) + " " + Join(r.values));
        std::vector<int32_t> drawn = r.values;
        U::ConvertPreset(CodeOf(r.preset), r.w, r.h, drawn);
        std::vector<int32_t> back = r.start;
        ASSERT_TRUE(U::PresetAdjustValues(CodeOf(r.preset), r.w, r.h, drawn, back)) << Join(drawn);
        ASSERT_LE(r.values.size(), back.size());
        std::vector<int32_t> again = back;
        U::ConvertPreset(CodeOf(r.preset), r.w, r.h, again);
        for (size_t k = 0; k < drawn.size(); ++k)
            EXPECT_NEAR(drawn[k], again[k], 1) << Join(back);
        for (size_t k = 0; k < r.values.size(); ++k)
            EXPECT_NEAR(r.values[k], back[k], 10) << Join(back);
    }
    std::vector<int32_t> none = {50000};
    EXPECT_FALSE(U::PresetAdjustValues(CodeOf("rightArrow"), 0, 100, {16200, 5400}, none));
    EXPECT_FALSE(U::PresetAdjustValues(CodeOf("ellipse"), 100, 100, {1}, none));
    EXPECT_EQ(Join({50000}), Join(none));

    // The names back: a preset by its name, a drawn type's preset.
    uint32_t prst = 0;
    ASSERT_TRUE(U::PresetNumber("flowChartDecision", prst));
    EXPECT_EQ(110, int32_t(U::ShapeTypeOfPreset(prst)));
    ASSERT_TRUE(U::PresetOfShapeType(13, prst));
    EXPECT_STREQ("rightArrow", U::PresetName(prst));
    EXPECT_FALSE(U::PresetNumber("noSuchPreset", prst));
    EXPECT_FALSE(U::PresetOfShapeType(0, prst));
}

boost::shared_ptr<PZX_PresetGeometry> Preset(const std::string& name, const std::vector<int32_t>& values)
{
    boost::shared_ptr<PZX_PresetGeometry> preset = boost::make_shared<PZX_PresetGeometry>();
    preset->prst = CodeOf(name);
    preset->avLst = boost::make_shared<PZX_GeometryGuideList>();
    for (size_t i = 0; i < values.size(); ++i)
    {
        boost::shared_ptr<PZX_GeometryGuide> guide = boost::make_shared<PZX_GeometryGuide>();
        guide->fmla.args[0].value = values[i];
        preset->avLst->guides.Append(guide);
    }
    return preset;
}

TEST(ShapePropsConverter, GeometryOfShapeProperties)
{
    EshShapeTypeEnums type = EshShapeType_textBox;
    std::vector<int32_t> values = {9, 9};

    // No geometry or a custom one: false, the type untouched, no values.
    PZX_ShapeProps props;
    EXPECT_FALSE(U::ConvertShapeProps(props, nullptr, type, values));
    EXPECT_EQ(EshShapeType_textBox, type);
    EXPECT_TRUE(values.empty());
    props.geometry = boost::make_shared<PZX_CustomGeometry>();
    values = {9};
    EXPECT_FALSE(U::ConvertShapeProps(props, nullptr, type, values));
    EXPECT_EQ(EshShapeType_textBox, type);
    EXPECT_TRUE(values.empty());

    // A preset without an adjust list: its type, no values.
    props.geometry = boost::make_shared<PZX_PresetGeometry>();
    EXPECT_TRUE(U::ConvertShapeProps(props, nullptr, type, values));
    EXPECT_EQ(EshShapeType_rectangle, type);
    EXPECT_TRUE(values.empty());

    // The values of the guides in order, whatever the operator and the
    // argument's kind (a name stores 0); dimensions from the shape's own
    // transform: a rightArrow 200 x 100 with one value gets two.
    boost::shared_ptr<PZX_PresetGeometry> arrow = Preset("rightArrow", {50000});
    props.geometry = arrow;
    props.xfrm = boost::make_shared<PZX_Transform2D>(Extent(200, 100));
    const PZX_Transform2D inherited = Extent(100, 100);
    EXPECT_TRUE(U::ConvertShapeProps(props, &inherited, type, values));
    EXPECT_EQ(13, int32_t(type));
    EXPECT_EQ("16200 5400", Join(values));

    // Without a transform of its own the inherited one gives them; with
    // neither, the rule leaves the list empty.
    props.xfrm.reset();
    EXPECT_TRUE(U::ConvertShapeProps(props, &inherited, type, values));
    EXPECT_EQ("10800 5400", Join(values));
    EXPECT_TRUE(U::ConvertShapeProps(props, nullptr, type, values));
    EXPECT_EQ(13, int32_t(type));
    EXPECT_TRUE(values.empty());

    boost::shared_ptr<PZX_PresetGeometry> connector = Preset("bentConnector3", {50000, 0, 0});
    connector->avLst->guides.Get(1).fmla.op = PZ_Types::PZ_Formula::kMulDiv;
    connector->avLst->guides.Get(1).fmla.args[0].value = -1000;
    connector->avLst->guides.Get(2).fmla.args[0].kind = PZ_Types::PZ_VarArgument<int>::kName;
    connector->avLst->guides.Get(2).fmla.args[0].name = zvstring(1, (unsigned short)'w');
    values.clear();
    U::AppendAdjustValues(connector.get(), values);
    EXPECT_EQ("50000 -1000 0", Join(values));
    props.geometry = connector;
    EXPECT_TRUE(U::ConvertShapeProps(props, nullptr, type, values));
    EXPECT_EQ(34, int32_t(type));
    EXPECT_EQ("10800 -216 0", Join(values));
    U::AppendAdjustValues(nullptr, values);
    EXPECT_EQ("10800 -216 0", Join(values));

    // Guides named as the preset's definition names them keep their places
    // and the values left out their defaults; a name the preset does not
    // have leaves the list in document order.
    const struct
    {
        const char* preset;
        std::vector<std::pair<const char*, int32_t>> guides;
        const char* expected;
    } named[] = {
        {"wedgeRectCallout", {{"adj2", 30000}}, "6300 17280"},
        {"wedgeRectCallout", {{"adj2", 30000}, {"adj1", -20833}}, "6300 17280"},
        {"rightArrow", {{"adj2", 25000}}, "18900 5400"},
        {"rightArrow", {{"adj1", 30000}}, "16200 7560"},
        {"roundRect", {{"adj", 16667}}, "3600"},
        {"roundRect", {{"radius", 5000}}, "1080"},
    };
    for (const auto& row : named)
    {
        boost::shared_ptr<PZX_PresetGeometry> preset = Preset(row.preset, {});
        for (const auto& guide : row.guides)
        {
            boost::shared_ptr<PZX_GeometryGuide> g = boost::make_shared<PZX_GeometryGuide>();
            g->name = zvstring(std::wstring(guide.first, guide.first + std::strlen(guide.first)).c_str());
            g->fmla.args[0].value = guide.second;
            preset->avLst->guides.Append(g);
        }
        props.geometry = preset;
        props.xfrm = boost::make_shared<PZX_Transform2D>(Extent(200, 100));
        EXPECT_TRUE(U::ConvertShapeProps(props, nullptr, type, values));
        EXPECT_EQ(row.expected, Join(values)) << row.preset << " " << row.guides.size();
    }

    // GetDimensions: only the shape's own transform, the smaller side (the
    // width when equal), the low 32 bits of the extent.
    int32_t ss = -1, w = -1, h = -1;
    props.xfrm.reset();
    U::GetDimensions(props, ss, w, h);
    EXPECT_EQ("-1 -1 -1", Join({ss, w, h}));
    props.xfrm = boost::make_shared<PZX_Transform2D>(Extent(300, 200));
    U::GetDimensions(props, ss, w, h);
    EXPECT_EQ("200 300 200", Join({ss, w, h}));
    props.xfrm = boost::make_shared<PZX_Transform2D>(Extent(4294967296ULL + 50, 50));
    U::GetDimensions(props, ss, w, h);
    EXPECT_EQ("50 50 50", Join({ss, w, h}));
}

TEST(ShapePropsConverter, LineValuesAnchorsAndTextFlow)
{
    typedef int32_t (*Map)(int32_t);
    const struct
    {
        const char* name;
        Map map;
        std::vector<int32_t> values; // for codes 0, 1, ...; then -1 and the code past the table
    } maps[] = {
        {"end type", U::ConvertLineEndType, {0, 3, 1, 2, 5, 4, 0, 0}},
        {"end width", U::ConvertLineEndWidth, {1, 0, 2, 0, 0}},
        {"end length", U::ConvertLineEndLength, {1, 0, 2, 0, 0}},
        {"cap", U::ConvertLineCap, {2, 1, 0, 2, 2}},
        {"compound", U::ConvertCompoundLineType, {4, 0, 3, 1, 2, 0, 0}},
        {"dash", U::ConvertPresetDashStyle, {8, 0, 4, 7, 3, 10, 6, 2, 1, 9, 5, 0, 0}},
        {"text flow", U::ConvertTextDirection, {2, 1, 1, 1, 1, 0, 1, 0, 0}},
    };
    for (const auto& m : maps)
    {
        SCOPED_TRACE(m.name);
        const int32_t count = int32_t(m.values.size()) - 2;
        for (int32_t code = 0; code < count; ++code)
            EXPECT_EQ(m.values[code], m.map(code)) << code;
        EXPECT_EQ(m.values[count], m.map(-1));
        EXPECT_EQ(m.values[count + 1], m.map(count));
    }
    // The model's codes by name, so that a renumbering shows.
    EXPECT_EQ(5, U::ConvertLineEndType(PZX_LineEndProps::arrow));
    EXPECT_EQ(0, U::ConvertLineCap(PZX_LineProps::rnd));
    EXPECT_EQ(2, U::ConvertPresetDashStyle(PZX_PresetLineDashProperties::sysDot));
    EXPECT_EQ(0, U::ConvertTextDirection(PZX_TextBodyProps::VertHorizontal));

    const struct
    {
        int32_t anchoring;
        int32_t plain, centred;
    } anchors[] = {
        {PZX_TextBodyProps::AnchorTop, 0, 3},         {PZX_TextBodyProps::AnchorCenter, 1, 4},
        {PZX_TextBodyProps::AnchorJustified, 1, 4},   {PZX_TextBodyProps::AnchorDistributed, 1, 4},
        {PZX_TextBodyProps::AnchorBottom, 2, 5},      {-1, 0, 0},
        {5, 0, 0},
    };
    for (const auto& a : anchors)
    {
        EXPECT_EQ(a.plain, U::ConvertAnchor(a.anchoring, false)) << a.anchoring;
        EXPECT_EQ(a.centred, U::ConvertAnchor(a.anchoring, true)) << a.anchoring;
    }

    // Dash stops in order, dash before space, as 16.16 fractions of the
    // line width.
    PZX_CustomLineDashPropertiesList stops;
    const int32_t lengths[][2] = {{100000, 50000}, {800000, 0}, {1, 300000}};
    for (const auto& l : lengths)
    {
        boost::shared_ptr<PZX_CustomLineDashProperties> stop = boost::make_shared<PZX_CustomLineDashProperties>();
        stop->d = l[0];
        stop->sp = l[1];
        stops.stops.Append(stop);
    }
    std::unique_ptr<EshTablePropVal<int32_t>> dashes = U::ConvertCustomDashStyle(stops);
    ASSERT_EQ(6u, dashes->size());
    std::vector<int32_t> got;
    for (uint32_t i = 0; i < dashes->size(); ++i)
        got.push_back((*dashes)[i]);
    EXPECT_EQ("65536 32768 524288 0 0 196608", Join(got));
    EXPECT_EQ(0u, U::ConvertCustomDashStyle(PZX_CustomLineDashPropertiesList())->size());
}

} // namespace shape_props_converter_test

namespace shape_props_converter_test {

// One preset shape of a slide as the .pptx stores it and as the .ppt does.
struct PairedShape
{
    std::string preset;        // the .pptx preset's name, "custom" or "-"
    std::vector<int32_t> dml;  // its adjust values as written
    int32_t type = -1;         // our shape type of the .pptx shape (-1: none)
    std::vector<int32_t> ours; // our adjust values
    int32_t pptType = -1;
    std::vector<int32_t> ppt;  // the .ppt's adjust values 0 to 9, those set ("-" for one not set)
    std::vector<bool> pptSet;
};

std::vector<std::vector<PairedShape>> ReadPresetDecks(const std::string& stem)
{
    std::vector<std::vector<PairedShape>> slides;
    const std::string dir = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/convert/tests/data/";
    PZX_Presentation model;
    {
        FILE* file = std::fopen((dir + stem + ".pptx").c_str(), "rb");
        EXPECT_NE(nullptr, file);
        if (!file)
            return slides;
        std::vector<std::string> warnings;
        PZX_Filter::ReadPptxPackage(file, model, warnings);
        std::fclose(file);
    }
    std::unique_ptr<PZEngine::PZ_Presentation> engine(new PZEngine::PZ_Presentation);
    {
        FILE* file = std::fopen((dir + stem + ".ppt").c_str(), "rb");
        EXPECT_NE(nullptr, file);
        if (!file)
            return slides;
        std::unique_ptr<PptFilter::PptFilter> filter(PptFilter::PptFilter::NewPptL());
        std::vector<std::string> warnings;
        PptFilter::WarningList progress(warnings);
        bool password = false;
        filter->LoadFile(file, *engine, progress, password);
        std::fclose(file);
    }
    EXPECT_EQ(model.slides.GetCount(), engine->SlideCount());
    for (uint32_t s = 0; s < model.slides.GetCount() && s < engine->SlideCount(); ++s)
    {
        std::vector<PairedShape> shapes;
        const PZX_ShapeTree& tree = *model.slides.Get(s).spTree;
        for (unsigned int i = 0; i < tree.children.GetCount(); ++i)
        {
            const PZX_Shape* shape = dynamic_cast<const PZX_Shape*>(&tree.children.Get(i));
            if (!shape)
                continue;
            PairedShape p;
            const PZX_PresetGeometry* preset = dynamic_cast<const PZX_PresetGeometry*>(shape->spPr.geometry.get());
            if (preset)
            {
                const wchar_t* name = PZX_Filter::PresetGeometryName(preset->prst);
                p.preset = std::string(name, name + wcslen(name));
            }
            else
                p.preset = shape->spPr.geometry ? "custom" : "-";
            U::AppendAdjustValues(shape->spPr.geometry.get(), p.dml);
            EshShapeTypeEnums type = EshShapeType_notPrimitive;
            if (U::ConvertShapeProps(shape->spPr, nullptr, type, p.ours))
                p.type = type;
            shapes.push_back(p);
        }
        const Smart_ptr<PZEngine::PZ_Slide> slide = engine->Slide(s);
        size_t next = 0;
        for (uint32_t i = 0; i < slide->NumChildren(); ++i)
        {
            const EshShape* record = dynamic_cast<const EshShape*>(slide->GetChild(i)->getEshObject());
            if (!record)
                continue;
            EXPECT_LT(next, shapes.size()) << "slide " << s;
            if (next >= shapes.size())
                break;
            PairedShape& p = shapes[next++];
            const EshShapeProperties& props = record->getShapeProperties();
            p.pptType = props.getShapeType();
            for (uint16_t a = 0; a < 10; ++a)
            {
                p.pptSet.push_back(props.isAdjSet(a));
                p.ppt.push_back(props.isAdjSet(a) ? props.getAdj(a) : 0);
            }
        }
        EXPECT_EQ(shapes.size(), next) << "slide " << s;
        slides.push_back(shapes);
    }
    return slides;
}

TEST(ShapePropsConverter, LibreOfficeDeckAgainstPpt)
{
    // LibreOffice's .pptx and .ppt of the same shapes: the preset's shape
    // type is the .ppt's, and our adjust values are within 2 of each the
    // .ppt sets (LibreOffice rounds the proportions it writes, a few a unit
    // off, and we truncate as the rules say). Where they differ more, LibreOffice's two files
    // disagree with each other: the .pptx's own geometry decides.
    const struct
    {
        const char* preset;
        size_t index;
    } knownApart[] = {
        // The .pptx's box proportion 64808 puts the box's top at 7601; the
        // .ppt says 7000 (its down-arrow twin converts exactly).
        {"upArrowCallout", 0},
        // The .ppt's box reaches past the head's base (14000 against 2500),
        // which LibreOffice draws as stored; the .pptx's preset pins the box
        // to the head's base (2499), as LibreOffice draws it.
        {"rightArrowCallout", 0},
        {"downArrowCallout", 0},
        // The .pptx keeps the DrawingML default 18750 for the line's start
        // (4050) where the .ppt has 4000.
        {"borderCallout1", 3},
        {"borderCallout2", 5},
    };
    const std::vector<std::vector<PairedShape>> slides = ReadPresetDecks("presets");
    ASSERT_EQ(4u, slides.size());
    size_t presets = 0, custom = 0, values = 0, apart = 0;
    for (size_t s = 0; s < slides.size(); ++s)
        for (const PairedShape& p : slides[s])
        {
            SCOPED_TRACE("slide " + std::to_string(s + 1) + " " + p.preset);
            if (p.preset == "custom")
            {
                // A custom geometry has no shape type of ours.
                EXPECT_EQ(-1, p.type);
                ++custom;
                continue;
            }
            ++presets;
            // The one preset LibreOffice writes whose type has no row.
            if (p.preset == "blockArc")
            {
                EXPECT_EQ(0, p.type);
                EXPECT_EQ(95, p.pptType);
                continue;
            }
            EXPECT_EQ(p.pptType, p.type);
            for (size_t a = 0; a < p.ppt.size(); ++a)
            {
                if (!p.pptSet[a])
                    continue;
                ASSERT_LT(a, p.ours.size());
                ++values;
                bool known = false;
                for (const auto& k : knownApart)
                    known = known || (p.preset == k.preset && a == k.index);
                if (known)
                {
                    EXPECT_GT(std::abs(p.ours[a] - p.ppt[a]), 2) << a;
                    ++apart;
                }
                else
                    EXPECT_LE(std::abs(p.ours[a] - p.ppt[a]), 2) << a << ": " << Join(p.ours);
            }
        }
    EXPECT_EQ(70u, presets);
    EXPECT_EQ(4u, custom);
    EXPECT_EQ(5u, apart);
    std::printf("%zu presets, %zu custom geometries, %zu adjust values compared, %zu apart\n", presets, custom,
                values, apart);
}

} // namespace shape_props_converter_test
