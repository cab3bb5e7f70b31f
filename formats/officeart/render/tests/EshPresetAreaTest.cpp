// Preset shapes drawn filled into a bitmap cover the area of their outline
// as the independent Python model computes it (check_shape_outlines.py
// --area), within 3 %.
#include "formats/officeart/render/tests/PresetBitmap.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace esh_preset_area_test {

namespace {

// Closed, filled outlines of one sub-path without a limo point: lines,
// curves, quadrants and arcs among them (the sum of sub-path areas would
// count overlaps twice).
const int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 55, 56, 58, 59, 60, 66, 67, 68, 69, 70,
                      71, 72, 73, 89, 92, 93, 94, 176, 177, 187, 188};

} // namespace

// The built-in tables of each type go out as plain text, the script turns them into one area per
// type, and just the types it answers for are drawn and measured.
TEST(EshPathRenderer, PresetFillsCoverTheirOutlineArea)
{
    const std::string dump = std::string(ZV_BINARY_DIR) + "/render-geometry-area.txt";
    FILE* out = std::fopen(dump.c_str(), "w");
    ASSERT_NE(out, nullptr);
    for (int t : kTypes)
    {
        EshGeometryProperties g;
        ASSERT_TRUE(EshShapeLib::cloneShapeProperties(static_cast<uint16_t>(t), g)) << t;
        // Tested before the type line is written, so a skipped type leaves nothing in the dump and
        // gets no area to compare.
        if (g.getLimo()[0] != EshGeometryProperties::LimoNotSet || g.getLimo()[1] != EshGeometryProperties::LimoNotSet)
            continue;
        std::fprintf(out, "type %d\nadjust", t);
        for (int i = 0; i < 10; ++i)
            std::fprintf(out, " %d", g.getAdjustValue(static_cast<unsigned>(i)));
        std::fprintf(out, "\n");
        // A type may come without a formula table; the null test then writes no formula lines.
        // Vertices and commands below are handled alike.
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
    }
    // Closing flushes the buffered text, so it has to happen before the script opens the dump; a
    // failed late write shows up here too.
    ASSERT_EQ(std::fclose(out), 0);

    // The 400 by 200 box must equal the size passed to draw below, or the two areas would differ
    // in scale.
    const std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                                "/formats/officeart/tests/check_shape_outlines.py --area 400 200 " + dump;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<int, double> areas;
    int t;
    double a;
    while (std::fscanf(pipe, "area %d %lf\n", &t, &a) == 2)
        areas[t] = a;
    pclose(pipe);
    // With no output from the script the loop below would check nothing and still pass.
    ASSERT_GT(areas.size(), 20u);
    for (const auto& entry : areas)
    {
        rendertest::PresetBitmap bitmap;
        ASSERT_TRUE(bitmap.draw(entry.first, 400, 200, false)) << entry.first;
        // The tolerance is relative: an expected area of 40000 accepts 38800 to 41200.
        EXPECT_NEAR(bitmap.inked(), entry.second, entry.second * 0.03) << "type " << entry.first;
    }
}

TEST(EshPathRenderer, EveryPresetDrawsWithItsDefaults)
{
    for (int t = 1; t < 256; ++t)
    {
        // Type 75, the picture shape, is left out along with numbers that have no geometry.
        if (t == 75 || !EshShapeLib::hasGeometry(static_cast<uint16_t>(t)))
            continue;
        rendertest::PresetBitmap bitmap;
        // Caught inside the loop, so one throwing type is reported with its code and the later
        // ones are still drawn.
        try
        {
            EXPECT_TRUE(bitmap.draw(t, 200, 100, true)) << t;
        }
        catch (const CsException& e)
        {
            ADD_FAILURE() << "type " << t << ": error " << e.m_code;
        }
    }
}

}  // namespace esh_preset_area_test
