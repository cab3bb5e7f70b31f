// The geometry of a .doc's drawn shapes as DrawingML: presets with their
// adjust values, paths of their own (lines, curves, arcs, quarter ellipses,
// angle ellipses, guides, sub-paths without fill or line), the library's
// path of a type DrawingML has no preset of, and what cannot be written.
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShape.h"
#include "foundation/xml/Literals.h"
#include "foundation/xml/XmlNode.h"
#include "openxml/docx/pictures/DrawnShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace drawn_shapes_test {

using ORX::OfficeOpenXML::Literals;
using ORX::OfficeOpenXML::XmlNode;

std::string Text(const wchar_t* w)
{
    std::string out;
    for (; w && *w; ++w)
        out.push_back(static_cast<char>(*w));
    return out;
}

// The node's children as name(attribute=value ...)[children], the
// "pt" elements as x,y.
std::string Dump(const XmlNode& node)
{
    std::string out;
    for (const XmlNode::Child& child : node.Children())
    {
        const std::string name = Text(Literals::CrcToString(child.first.GetLocalName()));
        if (name == "pt")
        {
            std::string x, y;
            for (const auto& a : child.second.Attributes())
                (Text(Literals::CrcToString(a.first.GetLocalName())) == "x" ? x : y) =
                    std::string(a.second.begin(), a.second.end());
            out += " " + x + "," + y;
            continue;
        }
        if (name == "avLst" || name == "gdLst" || name == "ahLst" || name == "cxnLst" || name == "rect")
            if (child.second.Children().empty())
                continue;
        out += (out.empty() || out.back() == '[' ? "" : " ") + name;
        if (!child.second.Attributes().empty())
        {
            out += "(";
            for (const auto& a : child.second.Attributes())
                out += (out.back() == '(' ? "" : " ") + Text(Literals::CrcToString(a.first.GetLocalName())) + "=" +
                       std::string(a.second.begin(), a.second.end());
            out += ")";
        }
        const std::string inside = Dump(child.second);
        if (!inside.empty())
            out += "[" + inside + "]";
    }
    return out;
}

struct Shape
{
    EshShape shape;
    explicit Shape(int type) { shape.getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(type)); }
    // Its own path: segments (kind, count) and vertex values (-1000000 - n
    // names guide n).
    Shape& Path(std::initializer_list<std::pair<uint32_t, uint16_t>> commands, std::initializer_list<int32_t> values)
    {
        auto* c = new EshTablePropVal<EshPathCommand>();
        for (const auto& cmd : commands)
            c->m_table.push_back(EshPathCommand(static_cast<EshPathCommandTypeEnums>(cmd.first), cmd.second));
        shape.getPath().getTable()->setProperty(EshPath::CommandsId, EshOpt::Complex, EshOpt::Value::of<EshPropVal*>(c));
        auto* v = new EshPathParamTable();
        for (int32_t value : values)
            v->m_table.push_back(value <= -1000000 ? EshComputedValue(true, -1000000 - value)
                                                  : EshComputedValue(false, value));
        shape.getPath().getTable()->setProperty(EshPath::ParamsId, EshOpt::Complex, EshOpt::Value::of<EshPropVal*>(v));
        return *this;
    }
    // Its coordinate space (geoRight, geoBottom).
    Shape& Space(int32_t right, int32_t bottom)
    {
        shape.getShapeProperties().getTable()->setLongProperty(EshShapeProperties::CoordRightId, right);
        shape.getShapeProperties().getTable()->setLongProperty(EshShapeProperties::CoordBottomId, bottom);
        return *this;
    }
    Shape& Adjust(uint16_t i, int32_t value)
    {
        shape.getShapeProperties().setAdj(i, value);
        return *this;
    }
    // One guide: operation 0 (a + b - c) of three constants.
    Shape& SumGuide(int16_t a, int16_t b, int16_t c)
    {
        auto* f = new EshTablePropVal<EshFormula>();
        EshFormula formula;
        formula.m_operation = 0;
        formula.m_args[0] = EshFormulaArgument(1, a);
        formula.m_args[1] = EshFormulaArgument(1, b);
        formula.m_args[2] = EshFormulaArgument(1, c);
        f->m_table.push_back(formula);
        shape.getPath().getTable()->setProperty(EshPath::FormulasId, EshOpt::Complex, EshOpt::Value::of<EshPropVal*>(f));
        return *this;
    }
};

std::string Geometry(Shape& s, int64_t w = 2000, int64_t h = 1000)
{
    XmlNode spPr;
    if (!ORX::ZavOFilter::AddShapeGeometry(spPr, s.shape, w, h))
        return "none";
    return Dump(spPr);
}

const char* const kPath = "custGeom[pathLst[path(w=1000 h=1000)[";
const char* const kQuarterArc =
    "custGeom[pathLst[path(w=21600 h=21600 stroke=0)[moveTo[ 0,21600] lnTo[ 0,0] cubicBezTo[ 11929,0 21600,9671 "
    "21600,21600] close] path(w=21600 h=21600 fill=none)[moveTo[ 0,0] cubicBezTo[ 11929,0 21600,9671 21600,21600]]]]";

TEST(DrawnShapes, GeometryAsDrawingML)
{
    enum { lineTo = 0, curveTo = 1, moveTo = 2, close = 3, end = 4, angleEllipse = 7, arcTo = 8, clockwiseArc = 11,
           quadrantX = 12, quadrantY = 13, quadratic = 14, noFill = 15, noLine = 16 };
    struct Case
    {
        int type;
        std::function<void(Shape&)> build;
        std::string expected;
    };
    const Case cases[] = {
        {1, nullptr, "prstGeom(prst=rect)"},
        {116, nullptr, "prstGeom(prst=flowChartTerminator)"},
        // A third of the smaller side rounded off; a sixth when unset.
        {2, [](Shape& s) { s.Adjust(0, 7200); }, "prstGeom(prst=roundRect)[avLst[gd(name=adj fmla=val 33333)]]"},
        {2, nullptr, "prstGeom(prst=roundRect)[avLst[gd(name=adj fmla=val 16667)]]"},
        {5, [](Shape& s) { s.Adjust(0, 5400); }, "prstGeom(prst=triangle)[avLst[gd(name=adj fmla=val 25000)]]"},
        // The head's base at three quarters across a shape twice as wide as
        // high: a head of half its height; the shaft half as thick.
        {13, nullptr, "prstGeom(prst=rightArrow)[avLst[gd(name=adj1 fmla=val 50000) gd(name=adj2 fmla=val 50000)]]"},
        {67, [](Shape& s) { s.Adjust(0, 10800).Adjust(1, 8100); },
         "prstGeom(prst=downArrow)[avLst[gd(name=adj1 fmla=val 25000) gd(name=adj2 fmla=val 50000)]]"},
        // Lines and a cubic curve, closed; a path's coordinate space.
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{moveTo, 1}, {lineTo, 2}, {curveTo, 1}, {close, 1}, {end, 1}},
                                                   {0, 0, 1000, 0, 1000, 1000, 500, 1000, 0, 800, 0, 500}); },
         std::string(kPath) + "moveTo[ 0,0] lnTo[ 1000,0] lnTo[ 1000,1000] cubicBezTo[ 500,1000 0,800 0,500] close]]]"},
        // Quarter ellipses, leaving across then down by turns; a quadratic
        // curve and a lone last point as a line.
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{moveTo, 1}, {quadrantX, 2}, {quadratic, 3}},
                                                   {0, 500, 500, 0, 1000, 500, 1000, 1000, 500, 1000, 0, 1000}); },
         std::string(kPath) + "moveTo[ 0,500] cubicBezTo[ 276,500 500,276 500,0] cubicBezTo[ 500,276 724,500 1000,500] "
                              "quadBezTo[ 1000,1000 500,1000] lnTo[ 0,1000]]]]"},
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{moveTo, 1}, {quadrantY, 1}}, {0, 0, 500, 500}); },
         std::string(kPath) + "moveTo[ 0,0] cubicBezTo[ 0,276 224,500 500,500]]]]"},
        // An arc clockwise from the right to the bottom of its box; one
        // counter-clockwise, from the right up to the top, joined by a line.
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{clockwiseArc, 1}},
                                                   {0, 0, 1000, 1000, 1000, 500, 500, 1000}); },
         std::string(kPath) + "moveTo[ 1000,500] cubicBezTo[ 1000,776 776,1000 500,1000]]]]"},
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{moveTo, 1}, {arcTo, 1}},
                                                   {0, 0, 0, 0, 1000, 1000, 1000, 500, 500, 0}); },
         std::string(kPath) + "moveTo[ 0,0] lnTo[ 1000,500] cubicBezTo[ 1000,224 776,0 500,0]]]]"},
        // An angle ellipse: its centre, radii, start and sweep
        // counter-clockwise in 16.16 degrees.
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{angleEllipse, 1}}, {500, 500, 500, 500, 0, 90 * 65536}); },
         std::string(kPath) + "moveTo[ 1000,500] cubicBezTo[ 1000,224 776,0 500,0]]]]"},
        // A guide's value; sub-paths of their own, one unfilled, one without
        // its line.
        {0, [](Shape& s) { s.Space(1000, 1000).SumGuide(300, 500, 100).Path(
             {{moveTo, 1}, {lineTo, 1}, {noFill, 1}, {end, 1}, {moveTo, 1}, {noLine, 1}, {lineTo, 1}, {end, 1}},
             {0, -1000000, 1000, 1000, 0, 0, 10, 10}); },
         "custGeom[pathLst[path(w=1000 h=1000 fill=none)[moveTo[ 0,700] lnTo[ 1000,1000]] "
         "path(w=1000 h=1000 stroke=0)[moveTo[ 0,0] lnTo[ 10,10]]]]"},
        // A path in a space empty both ways takes its vertices' bounds.
        {0, [](Shape& s) { s.Space(0, 0).Path({{moveTo, 1}, {lineTo, 1}}, {100, 200, 300, 600}); },
         "custGeom[pathLst[path(w=200 h=400)[moveTo[ 0,0] lnTo[ 200,400]]]]"},
        // A type of no kin here: the library's path (a five-pointed star).
        {12, nullptr, "custGeom[pathLst[path(w=21600 h=21600)[moveTo[ 0,8251] lnTo[ 8251,8251] lnTo[ 10800,0] "
                      "lnTo[ 13349,8251] lnTo[ 21600,8251] lnTo[ 14924,13349] lnTo[ 17474,21599] lnTo[ 10800,16500] "
                      "lnTo[ 4126,21599] lnTo[ 6676,13349] close]]]"},
        // An arc: the quarter circle about the space's lower left corner
        // from the top clockwise to the right (unset, and as LibreOffice
        // writes it, from 270 degrees to 0, beside a path of its own that is
        // not drawn), its pie filled without line, then the arc unfilled.
        {19, nullptr, kQuarterArc},
        {19, [](Shape& s) { s.Adjust(0, 270 * 65536).Adjust(1, 0).Space(21600, 21600).Path({{moveTo, 1}, {lineTo, 1}}, {0, 0, 5, 5}); },
         kQuarterArc},
        // The upper half of a circle in the middle of a space 1000 wide.
        {19, [](Shape& s) { s.Space(1000, 1000).Adjust(0, 180 * 65536).Adjust(1, 0).Adjust(2, 500).Adjust(3, 500).Adjust(4, 500); },
         "custGeom[pathLst[path(w=1000 h=1000 stroke=0)[moveTo[ 500,500] lnTo[ 0,500] cubicBezTo[ 0,224 224,0 500,0] "
         "cubicBezTo[ 776,0 1000,224 1000,500] close] path(w=1000 h=1000 fill=none)[moveTo[ 0,500] "
         "cubicBezTo[ 0,224 224,0 500,0] cubicBezTo[ 776,0 1000,224 1000,500]]]]"},
        // Not written: segments wanting more values than there are, a
        // picture frame, a path drawing nothing.
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{moveTo, 1}, {lineTo, 3}}, {0, 0, 10, 10}); }, "none"},
        {75, nullptr, "none"},
        {0, [](Shape& s) { s.Space(1000, 1000).Path({{end, 1}}, {0, 0}); }, "none"},
    };
    for (const Case& c : cases)
    {
        Shape shape(c.type);
        if (c.build)
            c.build(shape);
        EXPECT_EQ(c.expected, Geometry(shape)) << c.expected;
    }
}

} // namespace drawn_shapes_test
