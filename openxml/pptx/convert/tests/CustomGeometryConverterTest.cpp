// Custom geometries as free-forms: guide formulas evaluated for the shape's
// size, paths turned into vertices and segments (arcs and quadratic curves
// as cubic curves, per-path fill and stroke marks, paths scaled into the
// first path's rectangle), and the record a converted shape carries; the
// text rectangles of presets and custom geometries in the shape's own size.
#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshTextFrame.h"
#include "formats/powerpoint/PptEshShape.h"
#include "foundation/engine/Utf8.h"
#include "openxml/pptx/convert/CustomGeometryConverter.h"
#include "openxml/pptx/convert/PresetOutlines.h"
#include "openxml/pptx/convert/ShapeInfoProviders.h"
#include "openxml/pptx/convert/ShapeInitializers.h"
#include "openxml/pptx/convert/ShapePropsConverter.h"
#include "openxml/pptx/convert/TextConverter.h"
#include "foundation/geometry/CsOrientedBounds.h"
#include "openxml/pptx/model/PZX_Shape.h"

namespace custom_geometry_test {

using namespace ORX;
using namespace ORX::PZX_Engine;
using namespace ORX::PZX_Engine_Conv;

PZ_Types::PZ_VarArgument<int> Arg(const std::string& text)
{
    PZ_Types::PZ_VarArgument<int> a;
    if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        a.kind = a.kConstant;
        a.value = std::stoi(text);
    } else {
        a.kind = a.kName;
        a.name = FromUtf8(text);
    }
    return a;
}

void AddGuide(PZX_GeometryGuideList& list, const std::string& name, int op, const std::string& a,
              const std::string& b = "0", const std::string& c = "0")
{
    boost::shared_ptr<PZX_GeometryGuide> guide(new PZX_GeometryGuide);
    guide->name = FromUtf8(name);
    guide->fmla.op = op;
    guide->fmla.args[0] = Arg(a);
    guide->fmla.args[1] = Arg(b);
    guide->fmla.args[2] = Arg(c);
    list.guides.Append(guide);
}

TEST(CustomGeometry, GuideFormulasAndBuiltInNames)
{
    typedef PZ_Types::PZ_Formula F;
    PZX_GeometryGuideList list;
    AddGuide(list, "md", F::kMulDiv, "w", "3", "4");          // 300
    AddGuide(list, "md0", F::kMulDiv, "w", "3", "0");         // division by zero
    AddGuide(list, "as", F::kAddSub, "h", "10", "md");         // 200 + 10 - 300
    AddGuide(list, "ad", F::kAddDiv, "w", "h", "3");           // 200
    AddGuide(list, "if", F::kIfElse, "as", "1", "2");          // as < 0: 2
    AddGuide(list, "ab", F::kAbs, "as");                       // 90
    AddGuide(list, "at", F::kAt2, "0", "5");                   // 90 degrees
    AddGuide(list, "c2", F::kCat2, "100", "3", "4");           // 100 * 3 / 5
    AddGuide(list, "co", F::kCos, "100", "cd4");               // cos 90 degrees
    AddGuide(list, "mx", F::kMax, "w", "h");
    AddGuide(list, "mn", F::kMin, "w", "h");
    AddGuide(list, "mo", F::kMod, "3", "4", "12");             // 13
    AddGuide(list, "p1", F::kPin, "10", "5", "20");
    AddGuide(list, "p2", F::kPin, "10", "25", "20");
    AddGuide(list, "s2", F::kSat2, "100", "3", "4");           // 100 * 4 / 5
    AddGuide(list, "si", F::kSin, "100", "cd8");
    AddGuide(list, "sq", F::kSqrt, "mo");
    AddGuide(list, "sqn", F::kSqrt, "as");                     // negative: 0
    AddGuide(list, "ta", F::kTan, "100", "cd8");
    AddGuide(list, "va", F::kVal, "unknown");
    AddGuide(list, "w", F::kVal, "7");                         // replaces the built-in w
    AddGuide(list, "after", F::kVal, "w");
    ShapeGuideValues values(400, 200);
    values.Add(list);
    const struct
    {
        const char* name;
        double value;
    } expected[] = {
        {"md", 300},  {"md0", 0},     {"as", -90},  {"ad", 200},   {"if", 2},       {"ab", 90},
        {"at", 5400000}, {"c2", 60},  {"co", 0},    {"mx", 400},   {"mn", 200},     {"mo", 13},
        {"p1", 10},   {"p2", 20},     {"s2", 80},   {"si", 70.7107}, {"sq", 3.60555}, {"sqn", 0},
        {"ta", 100},  {"va", 0},      {"after", 7}, {"hc", 200},   {"vc", 100},     {"ss", 200},
        {"ls", 400},  {"wd8", 50},    {"hd3", 66.6667}, {"ssd32", 6.25}, {"3cd4", 16200000}, {"7cd8", 18900000},
        {"r", 400},   {"b", 200},     {"l", 0},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        EXPECT_NEAR(e.value, values.Value(FromUtf8(e.name)), 1e-3);
    }
}

PZX_AdjPoint Pt(const std::string& x, const std::string& y)
{
    return {Arg(x), Arg(y)};
}

PZX_PathCommand Cmd(int kind, std::vector<PZX_AdjPoint> pts = {})
{
    PZX_PathCommand c;
    c.kind = kind;
    c.pts = std::move(pts);
    return c;
}

PZX_PathCommand ArcCmd(const std::string& wR, const std::string& hR, const std::string& st, const std::string& sw)
{
    PZX_PathCommand c;
    c.kind = PZX_PathCommand::kArcTo;
    c.wR = Arg(wR);
    c.hR = Arg(hR);
    c.stAng = Arg(st);
    c.swAng = Arg(sw);
    return c;
}

// "M x,y L x,y C x,y x,y x,y Z nofill noline E" of a converted geometry.
std::string Text(const PptFreeformGeometry& g)
{
    std::string out = std::to_string(g.rect[2]) + "x" + std::to_string(g.rect[3]) + ":";
    size_t v = 0;
    auto point = [&]() {
        std::string p = " " + std::to_string(g.vertices.at(v)) + "," + std::to_string(g.vertices.at(v + 1));
        v += 2;
        return p;
    };
    for (const EshPathCommand& s : g.segments) {
        switch (s.m_type) {
        case EshPathCommand_moveTo: out += " M" + point(); break;
        case EshPathCommand_lineTo: out += " L" + point(); break;
        case EshPathCommand_curveTo:
        {
            // One point after another: the operands of + have no order of their own.
            const std::string a = point(), b = point(), c = point();
            out += " C" + a + b + c;
            break;
        }
        case EshPathCommand_close: out += " Z"; break;
        case EshPathCommand_noFill: out += " nofill"; break;
        case EshPathCommand_noLine: out += " noline"; break;
        case EshPathCommand_end: out += " E"; break;
        default: out += " ?"; break;
        }
        EXPECT_EQ(1, s.m_count);
    }
    EXPECT_EQ(v, g.vertices.size());
    return out;
}

TEST(CustomGeometry, PathsBecomeFreeformSegments)
{
    typedef PZX_PathCommand C;
    PZX_CustomGeometry geometry;
    PptFreeformGeometry result;
    // Nothing to draw: no paths, or paths without commands.
    EXPECT_FALSE(CustomGeometryConverter::Convert(geometry, 1000, 500, result));
    geometry.paths.resize(2);
    EXPECT_FALSE(CustomGeometryConverter::Convert(geometry, 1000, 500, result));

    // A triangle in the shape's own space with a guide; a second path of
    // its own space (10 x 10) scaled into the first one's, filled none and
    // not stroked; a close before any point keeps the pen at the origin.
    geometry.gdLst.reset(new PZX_GeometryGuideList);
    AddGuide(*geometry.gdLst, "x1", PZ_Types::PZ_Formula::kMulDiv, "w", "1", "4");
    geometry.paths[0].commands = {Cmd(C::kMoveTo, {Pt("x1", "0")}), Cmd(C::kLineTo, {Pt("w", "h")}),
                                  Cmd(C::kLineTo, {Pt("l", "b")}), Cmd(C::kClose)};
    geometry.paths[1].w = 10;
    geometry.paths[1].h = 10;
    geometry.paths[1].fill = PZX_Path::kFillNone;
    geometry.paths[1].stroke = false;
    geometry.paths[1].commands = {Cmd(C::kClose), Cmd(C::kLineTo, {Pt("10", "5")}),
                                  Cmd(C::kQuadBezTo, {Pt("10", "10"), Pt("4", "10")})};
    ASSERT_TRUE(CustomGeometryConverter::Convert(geometry, 1000, 500, result));
    EXPECT_EQ("1000x500: M 250,0 L 1000,500 L 0,500 Z E M 0,0 L 1000,250 C 1000,417 800,500 400,500 nofill noline E",
              Text(result));

    // A path of its own size first makes the rectangle; the shape's size
    // path is scaled into it.
    std::swap(geometry.paths[0], geometry.paths[1]);
    ASSERT_TRUE(CustomGeometryConverter::Convert(geometry, 1000, 500, result));
    EXPECT_EQ("10x10: M 0,0 L 10,5 C 10,8 8,10 4,10 nofill noline E M 3,0 L 10,10 L 0,10 Z E", Text(result));
}

TEST(CustomGeometry, ArcsAsCubicCurves)
{
    const struct
    {
        const char* wR;
        const char* hR;
        const char* st;
        const char* sw;
        const char* text;
    } cases[] = {
        // A quarter circle from the right-hand point down to the bottom one.
        {"100", "100", "0", "5400000", "1000x1000: M 200,100 C 200,155 155,200 100,200 E"},
        // Counter-clockwise: up to the top point.
        {"100", "100", "0", "-5400000", "1000x1000: M 200,100 C 200,45 155,0 100,0 E"},
        // A half ellipse of radii 100 and 50 in two quarters, from its top.
        {"100", "50", "cd4", "cd2", "1000x1000: M 200,100 C 145,100 100,78 100,50 C 100,22 145,0 200,0 E"},
        // Half a turn more than a whole turn draws one whole turn: four
        // quarters back to the start.
        {"100", "100", "0", "32400000",
         "1000x1000: M 200,100 C 200,155 155,200 100,200 C 45,200 0,155 0,100 C 0,45 45,0 100,0 C 155,0 200,45 "
         "200,100 E"},
        // No sweep: nothing beyond the pen's point.
        {"100", "100", "0", "0", "1000x1000: M 200,100 E"},
        // A visual angle of 45 degrees on an ellipse of radii 200 and 100
        // ends where the ray from the centre (0, 100) meets the rim: at
        // (89.4, 189.4), not at the parameter's 45 degrees (141, 171).
        {"200", "100", "0", "cd8", "1000x1000: M 200,100 C 200,138 157,173 89,189 E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PZX_CustomGeometry geometry;
        geometry.paths.resize(1);
        geometry.paths[0].commands = {Cmd(PZX_PathCommand::kMoveTo, {Pt("200", "100")}),
                                      ArcCmd(c.wR, c.hR, c.st, c.sw)};
        PptFreeformGeometry result;
        ASSERT_TRUE(CustomGeometryConverter::Convert(geometry, 1000, 1000, result));
        EXPECT_EQ(c.text, Text(result));
    }
}

// A converted custom shape's record: type 0 with the rectangle, vertices
// and segments the renderer reads; the free-form follows the type through
// merging and is dropped when nothing shows.
TEST(CustomGeometry, RecordAndMerging)
{
    boost::shared_ptr<PptFreeformGeometry> freeform(new PptFreeformGeometry);
    freeform->rect = CsRect<int32_t>(0, 0, 10, 20);
    freeform->vertices = {0, 0, 10, 20};
    freeform->segments = {EshPathCommand(EshPathCommand_moveTo, 1), EshPathCommand(EshPathCommand_lineTo, 1),
                          EshPathCommand(EshPathCommand_end, 1)};
    boost::shared_ptr<PptTextRect> textRect(new PptTextRect);
    textRect->left = 0.25;
    textRect->bottom = 0.5;
    PptShapeInfoProviderImpl custom;
    custom.SetShapeType(0);
    custom.SetFreeform(freeform);
    custom.SetTextRect(textRect);

    PptEshShape record;
    PptShapeInitializer::ApplyFreeform(record, *freeform);
    const EshShapeProperties& props = record.getShapeProperties();
    EXPECT_EQ(10, props.getCoordRight());
    EXPECT_EQ(20, props.getCoordBottom());
    EXPECT_TRUE(props.isCoordLeftSet() && props.isCoordTopSet());
    ASSERT_TRUE(record.getPath().getParams() && record.getPath().getCommands());
    EXPECT_EQ(4u, record.getPath().getParams()->size());
    EXPECT_EQ(20, (*record.getPath().getParams())[3].m_value);
    EXPECT_EQ(3u, record.getPath().getCommands()->size());
    EXPECT_EQ(EshPathCommand_end, (*record.getPath().getCommands())[2].m_type);
    // The text rectangle in the free-form's space, else in the preset
    // types' 21600 units.
    PptShapeInitializer::ApplyTextRect(record, *textRect, freeform.get());
    ASSERT_TRUE(record.getPath().getTextBoxRects());
    const EshComputedRect& inFreeform = (*record.getPath().getTextBoxRects())[0];
    EXPECT_EQ(3, inFreeform[0].m_value); // 2.5 rounded away from zero
    EXPECT_EQ(0, inFreeform[1].m_value);
    EXPECT_EQ(10, inFreeform[2].m_value);
    EXPECT_EQ(10, inFreeform[3].m_value);
    PptEshShape presetRecord;
    PptShapeInitializer::ApplyTextRect(presetRecord, *textRect, nullptr);
    ASSERT_TRUE(presetRecord.getPath().getTextBoxRects());
    EXPECT_EQ(5400, (*presetRecord.getPath().getTextBoxRects())[0][0].m_value);
    EXPECT_EQ(10800, (*presetRecord.getPath().getTextBoxRects())[0][3].m_value);

    // Without override a shape with a type keeps its own; one without takes
    // the other's type and free-form; with override a preset replaces both.
    // The text rectangle goes with them.
    PptShapeInfoProviderImpl preset, empty;
    preset.SetShapeType(1);
    preset.Merge(custom, false, false);
    EXPECT_FALSE(preset.GetFreeform());
    EXPECT_FALSE(preset.GetTextRect());
    empty.Merge(custom, false, false);
    EXPECT_EQ(freeform, empty.GetFreeform());
    EXPECT_EQ(textRect, empty.GetTextRect());
    empty.Merge(preset, true, false);
    EXPECT_FALSE(empty.GetFreeform());
    EXPECT_FALSE(empty.GetTextRect());
    EXPECT_EQ(1, empty.GetShapeType().Get());

    // Postprocessing a shape that shows only its text keeps type, free-form
    // and text rectangle, so that the text stays inside the geometry; one
    // that shows nothing at all, or text in the whole box, loses them.
    ShapePostprocessParam param;
    PptShapeInfoProviderImpl texted;
    texted.SetShapeType(0);
    texted.SetFreeform(freeform);
    texted.SetTextRect(textRect);
    boost::shared_ptr<PptTextInfoProviderImpl> words(new PptTextInfoProviderImpl);
    words->text.plain = zvstring(L"text");
    texted.SetText(words);
    texted.Postprocess(param);
    EXPECT_TRUE(texted.GetShapeType().IsSet());
    EXPECT_EQ(freeform, texted.GetFreeform());
    EXPECT_EQ(textRect, texted.GetTextRect());
    PptShapeInfoProviderImpl box;
    box.SetShapeType(1);
    box.SetText(words);
    box.Postprocess(param);
    EXPECT_FALSE(box.GetShapeType().IsSet());
    custom.Postprocess(param);
    EXPECT_FALSE(custom.GetShapeType().IsSet());
    EXPECT_FALSE(custom.GetFreeform());
    EXPECT_FALSE(custom.GetTextRect());
}

// A preset's text rectangle is worked out in the shape's own width and
// height, as its definition says: a rounded rectangle's or a rounded
// callout's inset is a share of the smaller side on both sides (worked out
// in a square, the longer side's inset grew with its length).
TEST(CustomGeometry, PresetTextRectanglesInTheShapesOwnSize)
{
    const double k = 0.29289; // 1 - cos 45 degrees, of the corner's radius
    const struct
    {
        const char* what;
        uint32_t prst;
        int32_t w, h;
        const char* adjust; // "name value" pairs, empty for the defaults
        bool found;
        double left, top, right, bottom;
    } cases[] = {
        {"rounded rectangle, wide", 166, 4000000, 1000000, "", true, 1e6 * 0.16667 * k / 4e6, 0.16667 * k,
         1 - 1e6 * 0.16667 * k / 4e6, 1 - 0.16667 * k},
        {"rounded rectangle, tall, radius adjusted", 166, 1000000, 3000000, "adj 50000", true, 0.5 * k,
         1e6 * 0.5 * k / 3e6, 1 - 0.5 * k, 1 - 1e6 * 0.5 * k / 3e6},
        // The callout's tip (adj1, adj2) does not move its text.
        {"rounded callout", 152, 2286000, 914400, "adj1 -164504; adj2 -43122; adj3 16667", true,
         914400 * 0.16667 * k / 2286000, 0.16667 * k, 1 - 914400 * 0.16667 * k / 2286000, 1 - 0.16667 * k},
        {"ellipse: the inscribed rectangle whatever its size", 109, 3000000, 1000000, "", true, 0.14645, 0.14645,
         0.85355, 0.85355},
        {"triangle, apex at a quarter", 27, 2000000, 1000000, "adj 25000", true, 0.125, 0.5, 0.625, 1},
        {"rectangle: the whole box", 88, 2000000, 1000000, "", false, 0, 0, 1, 1},
        {"line: no rectangle of its own", 131, 2000000, 1000000, "", false, 0, 0, 1, 1},
        {"a shape without extent", 166, 0, 1000000, "", false, 0, 0, 1, 1},
        {"a number past the presets", 187, 2000000, 1000000, "", false, 0, 0, 1, 1},
    };
    for (const auto& c : cases)
    {
        PZX_GeometryGuideList avLst;
        std::istringstream pairs(c.adjust);
        std::string pair;
        while (std::getline(pairs, pair, ';'))
        {
            std::istringstream words(pair);
            std::string name, value;
            words >> name >> value;
            AddGuide(avLst, name, PZ_Types::PZ_Formula::kVal, value);
        }
        PptTextRect r;
        EXPECT_EQ(c.found, PresetOutlines::TextRect(c.prst, avLst.guides.GetCount() ? &avLst : nullptr, c.w, c.h, r))
            << c.what;
        if (!c.found)
            continue;
        EXPECT_NEAR(c.left, r.left, 1e-4) << c.what;
        EXPECT_NEAR(c.top, r.top, 1e-4) << c.what;
        EXPECT_NEAR(c.right, r.right, 1e-4) << c.what;
        EXPECT_NEAR(c.bottom, r.bottom, 1e-4) << c.what;
    }
}

// A custom geometry's rect names its guides or the shape's sizes; its
// sides are kept within the box and in order, and the whole box is none.
TEST(CustomGeometry, OwnTextRectangleOverItsGuides)
{
    typedef PZ_Types::PZ_Formula F;
    PZX_CustomGeometry geometry;
    geometry.gdLst.reset(new PZX_GeometryGuideList);
    AddGuide(*geometry.gdLst, "x1", F::kMulDiv, "w", "1", "4");
    AddGuide(*geometry.gdLst, "y2", F::kAddSub, "b", "0", "hd4");
    PptTextRect r;
    EXPECT_FALSE(CustomGeometryConverter::TextRect(geometry, 400, 200, r)) << "no rect";
    geometry.hasRect = true;
    const char* sides[][4] = {{"l", "t", "r", "b"}, {"x1", "10", "hc", "y2"}, {"r", "y2", "x1", "-50"},
                              {"unknown", "t", "900", "b"}};
    const double expected[][4] = {{0, 0, 1, 1}, {0.25, 0.05, 0.5, 0.75}, {0.25, 0, 1, 0.75}, {0, 0, 1, 1}};
    const bool found[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 4; ++k)
            geometry.rect[k] = Arg(sides[i][k]);
        EXPECT_EQ(found[i], CustomGeometryConverter::TextRect(geometry, 400, 200, r)) << i;
        if (!found[i])
            continue;
        EXPECT_NEAR(expected[i][0], r.left, 1e-9) << i;
        EXPECT_NEAR(expected[i][1], r.top, 1e-9) << i;
        EXPECT_NEAR(expected[i][2], r.right, 1e-9) << i;
        EXPECT_NEAR(expected[i][3], r.bottom, 1e-9) << i;
    }
    EXPECT_FALSE(CustomGeometryConverter::TextRect(geometry, 0, 200, r)) << "no width";
}

// A preset drawn as an OfficeArt type with a limo point (the rounded
// rectangle, octagon, cube, bevel, plaque, scrolls, bracket and brace
// pairs, alternate process, plus and the action buttons) keeps the type's
// own text rectangle: no rectangle of the preset's is written, and the
// type's, worked out as it is drawn (its space widened along the box's
// longer side), is the preset's in wide and tall boxes at default and
// moved adjust values. A rectangle given in the unwidened space made
// LibreOffice set a wide rounded rectangle's text in a square at its
// start, and the type's own rectangle worked out unwidened kept the text
// far from a long side.
TEST(CustomGeometry, LimoTypesKeepTheirOwnTextRectangle)
{
    int checked = 0;
    for (uint32_t prst = 0; prst <= 186; ++prst)
        for (const char* adjust : {"", "40000"})
            for (int tall = 0; tall < 2; ++tall)
            {
                const int32_t w = tall ? 1000000 : 4000000, h = tall ? 3000000 : 1000000;
                PZX_ShapeProps props;
                boost::shared_ptr<PZX_PresetGeometry> preset(new PZX_PresetGeometry);
                preset->prst = prst;
                if (*adjust)
                {
                    preset->avLst.reset(new PZX_GeometryGuideList);
                    AddGuide(*preset->avLst, "adj", PZ_Types::PZ_Formula::kVal, adjust);
                }
                props.geometry = preset;
                props.xfrm.reset(new PZX_Transform2D);
                props.xfrm->ext.cx = w;
                props.xfrm->ext.cy = h;
                PZX_CustomGeometry outline;
                EshShapeTypeEnums type = static_cast<EshShapeTypeEnums>(0);
                std::vector<int32_t> adjustValues;
                if (PresetOutlines::Build(prst, preset->avLst.get(), outline) ||
                    !ShapePropsConverterUtils::ConvertShapeProps(props, nullptr, type, adjustValues) ||
                    !EshShapeLib::hasLimo(static_cast<uint16_t>(type)))
                    continue;
                // Presets with more than one adjust value take the moved
                // value in their first only.
                const std::string what = std::string(ShapePropsConverterUtils::PresetName(prst)) + " " +
                                         (tall ? "tall" : "wide") + (*adjust ? " adjusted" : "");
                PptTextRect expected;
                PresetOutlines::TextRect(prst, preset->avLst.get(), w, h, expected);

                PptEshShape record;
                record.getShapeProperties().setShapeType(type);
                for (size_t i = 0; i < adjustValues.size(); ++i)
                    record.getShapeProperties().setAdj(static_cast<uint16_t>(i), adjustValues[i]);
                CsOrientedBounds<int32_t, double> bounds;
                bounds.m_rect = CsRect<int32_t>(0, 0, w, h);
                record.getShapeProperties().setBounds(bounds);
                PptShapeInitializer::ApplyTextRect(record, expected, nullptr);
                EXPECT_FALSE(record.getPath().getTextBoxRects()) << what;
                const EshTextFrame frame = textFrameOf(record);
                EXPECT_NEAR(expected.left, frame.left, 0.01) << what;
                EXPECT_NEAR(expected.top, frame.top, 0.01) << what;
                EXPECT_NEAR(expected.right, frame.right, 0.01) << what;
                EXPECT_NEAR(expected.bottom, frame.bottom, 0.01) << what;
                ++checked;
            }
    // The rounded rectangle at least: the table of presets is searched.
    EXPECT_GT(checked, 0);
}

// Every preset that no OfficeArt shape type draws is built from its
// definition into a free-form whose points fill the shape's box (the
// heptagon reaching its four sides, the chord its left, top and bottom):
// such presets became free-forms without paths, which showed nothing. The
// definition's unfilled paths (the chart presets' crosses) come after its
// filled ones, so that the fill does not cover them.
TEST(CustomGeometry, PresetsWithoutAnOfficeArtTypeKeepTheirOutline)
{
    const int32_t w = 2000000, h = 1000000;
    int built = 0;
    for (uint32_t prst = 0; prst <= 186; ++prst)
    {
        const char* name = ShapePropsConverterUtils::PresetName(prst);
        if (!name || ShapePropsConverterUtils::ShapeTypeOfPreset(prst) != 0)
            continue;
        PZX_CustomGeometry outline;
        ASSERT_TRUE(PresetOutlines::Build(prst, nullptr, outline)) << name;
        ASSERT_FALSE(outline.paths.empty()) << name;
        bool unfilled = false;
        for (const PZX_Path& path : outline.paths)
        {
            EXPECT_FALSE(unfilled && path.fill != PZX_Path::kFillNone) << name << ": a filled path after a line";
            unfilled = unfilled || path.fill == PZX_Path::kFillNone;
        }
        PptFreeformGeometry freeform;
        ASSERT_TRUE(CustomGeometryConverter::Convert(outline, w, h, freeform)) << name;
        ASSERT_GE(freeform.vertices.size(), 4u) << name;
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
        for (size_t i = 0; i + 1 < freeform.vertices.size(); i += 2)
        {
            x0 = std::min<int64_t>(x0, freeform.vertices[i]);
            x1 = std::max<int64_t>(x1, freeform.vertices[i]);
            y0 = std::min<int64_t>(y0, freeform.vertices[i + 1]);
            y1 = std::max<int64_t>(y1, freeform.vertices[i + 1]);
        }
        const int64_t rw = freeform.rect[2] - freeform.rect[0], rh = freeform.rect[3] - freeform.rect[1];
        ASSERT_GT(rw, 0) << name;
        ASSERT_GT(rh, 0) << name;
        // Within the box (curves' control points a little beyond it), over
        // most of it.
        EXPECT_GE(x0, freeform.rect[0] - rw / 10) << name;
        EXPECT_LE(x1, freeform.rect[2] + rw / 10) << name;
        EXPECT_GE(y0, freeform.rect[1] - rh / 10) << name;
        EXPECT_LE(y1, freeform.rect[3] + rh / 10) << name;
        EXPECT_GE(x1 - x0, rw / 2) << name;
        EXPECT_GE(y1 - y0, rh / 5) << name;
        ++built;
    }
    EXPECT_EQ(45, built);

    // The heptagon's seven corners, the top one on the middle of the top
    // side; the chart star's cross drawn after its filled square.
    PZX_CustomGeometry heptagon;
    uint32_t heptagonPrst = 0, chartStar = 0;
    for (uint32_t prst = 0; prst <= 186; ++prst)
        if (const char* name = ShapePropsConverterUtils::PresetName(prst))
        {
            if (std::string(name) == "heptagon")
                heptagonPrst = prst;
            if (std::string(name) == "chartStar")
                chartStar = prst;
        }
    ASSERT_TRUE(PresetOutlines::Build(heptagonPrst, nullptr, heptagon));
    PptFreeformGeometry corners;
    ASSERT_TRUE(CustomGeometryConverter::Convert(heptagon, w, h, corners));
    ASSERT_EQ(14u, corners.vertices.size());
    EXPECT_EQ(corners.rect[2] / 2, corners.vertices[4]);
    EXPECT_EQ(0, corners.vertices[5]);
    PZX_CustomGeometry star;
    ASSERT_TRUE(PresetOutlines::Build(chartStar, nullptr, star));
    ASSERT_EQ(2u, star.paths.size());
    EXPECT_EQ(PZX_Path::kFillNorm, star.paths[0].fill);
    EXPECT_FALSE(star.paths[0].stroke);
    EXPECT_EQ(PZX_Path::kFillNone, star.paths[1].fill);
}

} // namespace custom_geometry_test
