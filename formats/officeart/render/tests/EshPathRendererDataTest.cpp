// Geometry evaluation: the formula operations, argument kinds and their
// errors, vertex reading with the limo stretch, mapping into the shape
// rectangle, quadrant arcs; the preset library evaluated and checked by the
// independent Python model; random formula tables under the sanitizers.
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/officeart/EshGeometryProperties.h"
#include "formats/officeart/EshPropVal.h"
#include "formats/officeart/EshShapeLib.h"
#include "formats/officeart/render/EshPathRendererData.h"
#include "formats/officeart/render/EshRendererContext.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace esh_path_renderer_data_test {

namespace {

struct Arg
{
    uint32_t kind;
    int32_t value;
};

EshFormula formula(int op, Arg a, Arg b, Arg c)
{
    EshFormula f;
    f.m_operation = static_cast<uint8_t>(op);
    f.m_args[0] = EshFormulaArgument(a.kind, static_cast<int16_t>(a.value));
    f.m_args[1] = EshFormulaArgument(b.kind, static_cast<int16_t>(b.value));
    f.m_args[2] = EshFormulaArgument(c.kind, static_cast<int16_t>(c.value));
    return f;
}

// A geometry whose adjust values 0 to 2 hold a, b, c.
struct Geometry
{
    EshGeometryProperties g;
    EshRendererContext ctx{true};
    MfGdiDeviceContext dc;

    Geometry(const CsRect<int32_t>& shape = CsRect<int32_t>(0, 0, 21600, 21600))
    {
        ctx.m_dc = &dc;
        ctx.m_anchor = shape;
    }
    void formulas(std::initializer_list<EshFormula> list)
    {
        EshTablePropVal<EshFormula>* t = new EshTablePropVal<EshFormula>();
        for (const EshFormula& f : list)
            t->m_table.push_back(f);
        g.setComplexProperty(EshGeometryProperties::Guides, t);
    }
    void vertices(std::initializer_list<EshComputedValue> list)
    {
        EshPathParamTable* t = new EshPathParamTable();
        for (const EshComputedValue& v : list)
            t->m_table.push_back(v);
        g.setComplexProperty(EshGeometryProperties::Vertices, t);
    }
    void adjust(int i, int32_t v) { g.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i), uint32_t(v)); }
};

const Arg A{2, 0}, B{2, 1}, C{2, 2};

} // namespace

TEST(EshPathRendererData, Operations)
{
    struct Case
    {
        int op;
        int32_t a, b, c;
        int32_t expected;
    } cases[] = {
        {0, 5, 7, 3, 9},
        {0, INT32_MAX, 1, 0, INT32_MIN}, // wraps as 32 bits do
        {1, -7, 3, 2, -10},
        {1, -7, 3, 0, -21},
        {1, 65536, 65536, 0, 0},
        {2, -3, 0, 0, -1},
        {2, 3, 4, 0, 3},
        {3, -12, 0, 0, 12},
        {4, 3, -4, 0, -4},
        {5, 3, -4, 0, 3},
        {6, 1, 10, 20, 10},
        {6, 0, 10, 20, 20},
        {7, 3, 4, 12, 13},
        {8, 1, 1, 0, 45 * 65536},
        {8, 2, 1, 0, 26 * 65536},
        {9, 21600, 30 * 65536, 0, 10799},
        {10, 21600, 60 * 65536, 0, 10800},
        {11, 100, 1, 1, 70},
        {12, 100, 1, 1, 70},
        {13, 144, 0, 0, 12},
        {13, -4, 0, 0, 0},
        {14, 1, 2, 1, 65537},
        {15, 5, 10, 100, 86},
        {15, 5, 0, 100, 0},
        {16, 100, 45 * 65536 + 32768, 0, 99},
        {17, 1, 2, 3, 0}, // unknown: the slot keeps its 0
    };
    for (const Case& c : cases)
    {
        Geometry g;
        g.adjust(0, c.a);
        g.adjust(1, c.b);
        g.adjust(2, c.c);
        g.formulas({formula(c.op, A, B, C)});
        EshPathRendererData data(g.g, g.ctx);
        data.init();
        ASSERT_EQ(data.getResults().m_count, 1u);
        EXPECT_EQ(data.getResults().m_vector[0], c.expected) << "op " << c.op << " " << c.a << " " << c.b << " " << c.c;
    }
}

TEST(EshPathRendererData, ArgumentsAndErrors)
{
    // Constants are unsigned; results of earlier formulas; geometry
    // properties from the geometry rectangle (here the coordinate space).
    Geometry g;
    g.ctx.m_coord = CsRect<int32_t>(-100, 0, 50, 10);
    g.adjust(9, 77);
    g.formulas({formula(0, {1, -1}, {1, 0}, {1, 0}), formula(0, {3, 0}, {2, 9}, {1, 0}),
                formula(0, {4, 320}, {4, 321}, {1, 0}), formula(0, {4, 322}, {4, 323}, {1, 0}),
                formula(0, {4, 339}, {4, 999}, {0, 5}), formula(0, {3, 5}, {3, 4}, {1, 0})});
    EshPathRendererData data(g.g, g.ctx);
    data.init();
    const ChVector<int32_t>& r = data.getResults();
    EXPECT_EQ(r.m_vector[0], 65535);
    EXPECT_EQ(r.m_vector[1], 65535 + 77);
    EXPECT_EQ(r.m_vector[2], 25 + 5);
    EXPECT_EQ(r.m_vector[3], 150 + 10);
    EXPECT_EQ(r.m_vector[4], INT32_MIN); // limo x as stored: not set
    // A later slot reads 0 before it is evaluated.
    EXPECT_EQ(r.m_vector[5], INT32_MIN);

    // 7007 for an adjust index above 9 or a formula index past the table,
    // even where the operation ignores that argument.
    for (const EshFormula& bad : {formula(3, {1, 1}, {2, 10}, {1, 0}), formula(3, {1, 1}, {1, 0}, {3, 1})})
    {
        Geometry e;
        e.formulas({bad});
        EshPathRendererData d(e.g, e.ctx);
        try
        {
            d.init();
            ADD_FAILURE() << "no exception";
        }
        catch (const CsException& ex)
        {
            EXPECT_EQ(ex.m_code, 7007);
        }
    }

    // Reading past the vertex table, or from none, throws 1005; a formula
    // reference out of range reads 0.
    Geometry v;
    v.formulas({formula(0, {1, 42}, {1, 0}, {1, 0})});
    v.vertices({{true, 0}, {true, 7}, {true, -1}});
    EshPathRendererData d(v.g, v.ctx);
    d.init();
    EXPECT_EQ(d.getParam(), 42);
    EXPECT_EQ(d.getParam(), 0);
    EXPECT_EQ(d.getParam(), 0);
    EXPECT_THROW(d.getParam(), CsException);
    Geometry empty;
    EshPathRendererData none(empty.g, empty.ctx);
    none.init();
    try
    {
        none.getCoord();
        ADD_FAILURE() << "no exception";
    }
    catch (const CsException& ex)
    {
        EXPECT_EQ(ex.m_code, 1005);
    }
}

TEST(EshPathRendererData, LimoAndMapping)
{
    struct Case
    {
        CsRect<int32_t> shape;
        int32_t limoX, limoY;
        std::vector<int32_t> values; // vertex values, read as coordinates in pairs
        std::string expected;        // mapped points
        int32_t geoRight, geoBottom;
    } cases[] = {
        // Wider shape, limo x: the right edge grows by 21600; 21600 → 43200.
        {{0, 0, 200, 100}, 10800, EshGeometryProperties::LimoNotSet, {21600, 0, 10800, 21600, 0, 0},
         "(200,0) (50,100) (0,0)", 43200, 21600},
        // Wider with only limo y: nothing stretches.
        {{0, 0, 200, 100}, EshGeometryProperties::LimoNotSet, 10800, {21600, 21600}, "(200,100)", 21600, 21600},
        // Taller with limo y: bottom grows by 21600.
        {{0, 0, 100, 200}, 10800, 10800, {21600, 21600, 10800, 10800}, "(100,200) (50,50)", 21600, 43200},
        // Equal ratios pick y; no stretch at equal sizes.
        {{0, 0, 100, 100}, 10800, 10800, {21600, 21600}, "(100,100)", 21600, 21600},
        // Zero width maps every x to the left edge; y as usual.
        {{10, 20, 10, 80}, 10800, EshGeometryProperties::LimoNotSet, {0, 0, 21600, 21600, 99999, 10800},
         "(10,20) (10,80) (10,50)", 21600, 21600},
        // Zero height: every y at the top.
        {{0, 5, 100, 5}, EshGeometryProperties::LimoNotSet, EshGeometryProperties::LimoNotSet, {10800, 21600},
         "(50,5)", 21600, 21600},
    };
    for (const Case& c : cases)
    {
        Geometry g(c.shape);
        g.g.setSimpleProperty(EshGeometryProperties::LimoX, uint32_t(c.limoX));
        g.g.setSimpleProperty(EshGeometryProperties::LimoY, uint32_t(c.limoY));
        EshPathParamTable* t = new EshPathParamTable();
        for (int32_t v : c.values)
            t->m_table.push_back(EshComputedValue(false, v));
        g.g.setComplexProperty(EshGeometryProperties::Vertices, t);
        EshPathRendererData data(g.g, g.ctx);
        data.init();
        EXPECT_EQ(data.getGeometryRect()[2], c.geoRight);
        EXPECT_EQ(data.getGeometryRect()[3], c.geoBottom);
        std::string got;
        for (size_t i = 0; i < c.values.size() / 2; ++i)
        {
            const CsPoint<double> p = data.getPointF8();
            got += (i ? " (" : "(") + std::to_string(int(p[0])) + "," + std::to_string(int(p[1])) + ")";
        }
        EXPECT_EQ(got, c.expected);
    }

    // Plain parameters count toward the x/y parity: after one, the next
    // coordinate is a y.
    Geometry g(CsRect<int32_t>(0, 0, 200, 100));
    g.vertices({{false, 7}, {false, 21600}});
    EshPathRendererData data(g.g, g.ctx);
    data.init();
    EXPECT_EQ(data.getParam(), 7);
    EXPECT_EQ(data.getCoord(), 100);
}

// The bounds of the vertex table, guides solved, in geometry units: what a
// shape with an empty coordinate space takes as its space.
TEST(EshPathRendererData, VertexBounds)
{
    struct Case
    {
        std::vector<EshComputedValue> values;
        bool found;
        std::string expected; // left top right bottom
    } cases[] = {
        // LibreOffice's rectangle of 24 x 2.5 cm: (0,0) (g3,0) (g3,g2) (0,g2)
        // with guide 3 = 24000 and guide 2 = 2500.
        {{{false, 0}, {false, 0}, {true, 3}, {false, 0}, {true, 3}, {true, 2}, {false, 0}, {true, 2}},
         true, "0 0 24000 2500"},
        // Bounds away from the origin, negative values included.
        {{{false, 500}, {false, -300}, {false, 100}, {false, 900}, {false, 700}, {false, 200}}, true, "100 -300 700 900"},
        // One point: an empty box at it.
        {{{false, 40}, {false, 60}}, true, "40 60 40 60"},
        // A guide past the table counts as 0.
        {{{false, 10}, {false, 10}, {true, 99}, {false, 20}}, true, "0 10 10 20"},
        // No point at all.
        {{}, false, ""},
        {{{false, 7}}, false, ""},
    };
    for (const Case& c : cases)
    {
        Geometry g;
        g.ctx.m_coord = CsRect<int32_t>(0, 0, 0, 0);
        g.formulas({formula(1, {1, 24000}, {1, 1}, {1, 2}), formula(1, {1, 2500}, {1, 1}, {1, 2}),
                    formula(0, {1, 2500}, {1, 0}, {1, 0}), formula(0, {1, 24000}, {1, 0}, {1, 0})});
        EshPathParamTable* t = new EshPathParamTable();
        for (const EshComputedValue& v : c.values)
            t->m_table.push_back(v);
        g.g.setComplexProperty(EshGeometryProperties::Vertices, t);
        EshPathRendererData data(g.g, g.ctx);
        data.init();
        CsRect<int32_t> box;
        ASSERT_EQ(data.getVertexBounds(box), c.found) << c.expected;
        if (c.found)
            EXPECT_EQ(std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
                          std::to_string(box[3]),
                      c.expected);
        // The cursor is back at the start: the path is read from its first value.
        EXPECT_EQ(data.getCursor(), 0u);
    }
}

TEST(EshPathRendererData, QuadrantArcs)
{
    struct Case
    {
        CsPoint<double> from, to;
        bool horizontal;
        std::string box;
        bool clockwise;
    } cases[] = {
        {{0, 0}, {100, 50}, true, "-100 0 100 100", true},
        {{100, 50}, {0, 0}, true, "0 -50 200 50", true},
        {{0, 0}, {100, 50}, false, "0 -50 200 50", false},
        {{100, 0}, {0, 50}, true, "0 0 200 100", false},
        {{100, 0}, {0, 50}, false, "-100 -50 100 50", true},
    };
    for (const Case& c : cases)
    {
        Geometry g;
        EshPathRendererData data(g.g, g.ctx);
        CsPoint<double> f = c.from, t = c.to;
        CsRect<int32_t> box;
        data.getQuadrantArcBounds(f, t, c.horizontal, box);
        EXPECT_EQ(std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) + " " +
                      std::to_string(box[3]),
                  c.box);
        EXPECT_EQ(data.setQuadrantRotation(f, t, c.horizontal), c.clockwise);
        EXPECT_EQ(g.dc.m_arcDirection, c.clockwise ? MfGdiDeviceContext::AD_CLOCKWISE
                                                   : MfGdiDeviceContext::AD_COUNTERCLOCKWISE);
    }
}

// Every preset geometry evaluated at 21600 × 21600, dumped with the raw
// geometry and checked by the independent model (formula results and mapped
// points exactly; outlines against the published definitions).
TEST(EshPathRendererData, PresetLibraryAgreesWithTheIndependentModel)
{
    const std::string dir = std::string(ZV_BINARY_DIR) + "/render-geometry";
    const std::string dump = dir + ".txt";
    FILE* out = std::fopen(dump.c_str(), "w");
    ASSERT_NE(nullptr, out);
    int types = 0;
    for (int t = 1; t < 256; ++t)
    {
        if (t == 75 || !EshShapeLib::hasGeometry(static_cast<uint16_t>(t)))
            continue;
        EshGeometryProperties g;
        if (!EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(t), g))
            continue;
        ++types;
        std::fprintf(out, "type %d\nadjust", t);
        for (int i = 0; i < 10; ++i)
            std::fprintf(out, " %d", g.getAdjustValue(static_cast<unsigned>(i)));
        std::fprintf(out, "\n");
        for (uint32_t i = 0; g.getFormulas() && i < g.getFormulas()->size(); ++i)
        {
            const EshFormula& f = (*g.getFormulas())[i];
            std::fprintf(out, "formula %d", f.m_operation);
            for (const EshFormulaArgument& a : f.m_args)
                std::fprintf(out, " %u %d", a.m_kind, a.m_value);
            std::fprintf(out, "\n");
        }
        for (uint32_t i = 0; g.getVertices() && i < g.getVertices()->size(); ++i)
            std::fprintf(out, "vertex %d %d\n", (*g.getVertices())[i].m_isGuide ? 1 : 0,
                         (*g.getVertices())[i].m_value);
        const EshTablePropVal<EshPathCommand>* commands = g.getSegments();
        for (uint32_t i = 0; commands && i < commands->size(); ++i)
            std::fprintf(out, "command %u %u\n", (*commands)[i].m_type, (*commands)[i].m_count);

        EshRendererContext ctx(true);
        ctx.m_anchor = CsRect<int32_t>(0, 0, 21600, 21600);
        EshPathRendererData data(g, ctx);
        data.init();
        for (uint32_t i = 0; i < data.getResults().m_count; ++i)
            std::fprintf(out, "result %u %d\n", i, data.getResults().m_vector[i]);
        for (uint32_t i = 0; i + 1 < data.getVertexCount(); i += 2)
        {
            const CsPoint<double> p = data.getPointF8();
            std::fprintf(out, "point %d %d\n", int(p[0]), int(p[1]));
        }
    }
    ASSERT_EQ(0, std::fclose(out));
    ASSERT_GT(types, 100);

    const char* samples = "2+ 4 7+ 9+ 10+ 13 16+ 22+ 23+ 55 58 61 65 74 96 97+ 114 132 184+ 188";
    const std::string src = std::string(ZV_SOURCE_DIR) + "/formats/officeart/";
    const std::string command = std::string(ZV_PYTHON) + " '" + src + "tests/check_shape_outlines.py' --results '" +
                                dump + "' '" + src + "shapegen/presetShapeDefinitions.xml' '" + src +
                                "shapegen/legacy_shapes.txt' '" + dir + "' " + samples + " > '" + dir +
                                ".log' 2>&1";
    EXPECT_EQ(0, std::system(command.c_str())) << "see " << dir << ".log";
}

TEST(EshPathRendererData, RandomFormulaTables)
{
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> code(0, 20), kind(0, 5), value(0, 65535), count(1, 12);
    for (int run = 0; run < 10000; ++run)
    {
        EshGeometryProperties g;
        EshTablePropVal<EshFormula>* t = new EshTablePropVal<EshFormula>();
        const int n = count(random);
        for (int i = 0; i < n; ++i)
            t->m_table.push_back(formula(code(random), {uint32_t(kind(random)), value(random)},
                                         {uint32_t(kind(random)), value(random)},
                                         {uint32_t(kind(random)), value(random)}));
        g.setComplexProperty(EshGeometryProperties::Guides, t);
        for (int i = 0; i < 10; ++i)
            g.setSimpleProperty(uint16_t(EshGeometryProperties::AdjustValue + i),
                                uint32_t(value(random)) * uint32_t(value(random)));
        EshRendererContext ctx(true);
        ctx.m_anchor = CsRect<int32_t>(0, 0, value(random), value(random));
        EshPathRendererData data(g, ctx);
        try
        {
            data.init();
        }
        catch (const CsException& e)
        {
            ASSERT_EQ(e.m_code, 7007);
        }
    }
}

}  // namespace esh_path_renderer_data_test
