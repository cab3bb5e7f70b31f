// Build steps: the timeline gathered from the shapes' animation info atoms
// and the visibility of shapes and paragraphs as the position moves, over
// shapes built here, and the timeline of two POI-made files against a walk of
// their records with olefile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/renderer/PptAnimationResolver.h"
#include "engines/presentation/renderer/PptCache.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace ppt_animation_resolver_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using renderertest::add;

namespace {

struct Build
{
    uint16_t order;
    int32_t buildType;
};

// A shape with the id whose client data holds one animation info container
// with the builds; no builds: a shape with a client anchor only.
std::unique_ptr<PZ_Object> shape(uint32_t id, const std::vector<Build>& builds)
{
    EshShape* record = new EshShape;
    record->getContentPropertiesReference().setShapeID(id);
    std::unique_ptr<PZ_Object> object(renderertest::object(record));
    add(*object, new PptAtom(0xF010, 0));
    if (builds.empty())
        return object;
    PZ_Object* info = add(*add(*object, new PptContainer(0xF011)), new PptContainer(0x1014));
    for (const Build& b : builds)
    {
        PptAnimationInfoAtom* atom = new PptAnimationInfoAtom;
        atom->m_order = b.order;
        atom->m_buildType = b.buildType;
        add(*info, atom);
    }
    return object;
}

struct Fixture
{
    PptCache cache;
    renderertest::FakeHooks hooks;
    PptObjectFactory factory;
    PptAnimationResolver resolver{cache, factory, hooks};

    bool rendered(PZ_Object& object)
    {
        PptShapeEshObjectIterator children(&object);
        return resolver.isRendered(static_cast<const EshShape&>(*object.getEshObject()), children);
    }
    // The shape test, then the paragraph test for each level in text order.
    std::vector<bool> paragraphs(PZ_Object& object, const std::vector<uint16_t>& levels)
    {
        rendered(object);
        std::vector<bool> shown;
        for (uint16_t level : levels)
            shown.push_back(resolver.isParagraphRendered(level));
        return shown;
    }
};

typedef std::vector<bool> Shown;

} // namespace

TEST(PptAnimationResolver, TimelineFromTheAtoms)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<Build>>> shapes; // in drawing order
        std::vector<uint32_t> timeline;                             // shape ids, the state before first
    } rows[] = {
        {"no atoms", {{5, {}}, {6, {}}}, {}},
        {"order 0 or build type 0 add nothing", {{5, {{0, 1}}}, {6, {{3, 0}}}}, {}},
        {"by order", {{5, {{2, 1}}}, {6, {{1, 1}}}}, {0, 6, 5}},
        {"same order: smaller shape id first", {{20, {{1, 1}}}, {10, {{1, 2}}}, {15, {{1, 1}}}}, {0, 10, 15, 20}},
        {"a shape built twice", {{7, {{3, 1}, {1, 2}}}, {8, {{2, 1}}}}, {0, 7, 8, 7}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        Fixture f;
        f.resolver.slide(false, 256);
        for (const auto& s : row.shapes)
        {
            std::unique_ptr<PZ_Object> object = shape(s.first, s.second);
            f.rendered(*object);
        }
        EXPECT_EQ(row.timeline, f.resolver.timelineShapeIds());
        // Without entries every shape and paragraph is visible.
        if (row.timeline.empty())
        {
            std::unique_ptr<PZ_Object> object = shape(9, {});
            EXPECT_EQ((Shown{true, true}), f.paragraphs(*object, {0, 1}));
        }
    }
}

TEST(PptAnimationResolver, VisibilityAsThePositionMoves)
{
    Fixture f;
    std::unique_ptr<PZ_Object> whole = shape(10, {{1, 1}});     // built as one object
    std::unique_ptr<PZ_Object> byParagraph = shape(11, {{2, 2}}); // by first-level paragraphs
    std::unique_ptr<PZ_Object> still = shape(12, {});
    const std::vector<uint16_t> levels = {0, 1, 0, 0};
    f.resolver.slide(false, 256);

    // Position 0, the state before the first build.
    EXPECT_FALSE(f.rendered(*whole));
    EXPECT_TRUE(f.rendered(*byParagraph));
    EXPECT_EQ((Shown{false, false, false, false}), f.paragraphs(*byParagraph, levels));
    EXPECT_TRUE(f.rendered(*still));
    EXPECT_EQ((std::vector<uint32_t>{0, 10, 11}), f.resolver.timelineShapeIds());

    EXPECT_TRUE(f.resolver.incrementAnimation()); // position 1: the first shape
    f.resolver.slide(false, 256);                  // the same slide keeps its place
    EXPECT_TRUE(f.rendered(*whole));
    EXPECT_EQ((Shown{false, false, false, false}), f.paragraphs(*byParagraph, levels));

    EXPECT_TRUE(f.resolver.incrementAnimation()); // position 2: the paragraph build
    f.resolver.slide(false, 256);
    // One unit: the first paragraph and the deeper one below it.
    EXPECT_EQ((Shown{true, true, false, false}), f.paragraphs(*byParagraph, levels));
    EXPECT_TRUE(f.resolver.incrementAnimation()); // a paragraph still hidden: one unit more
    EXPECT_EQ(2, f.resolver.getStepIndex());
    EXPECT_EQ(2, f.resolver.getParagraphStep());
    f.resolver.slide(false, 256);
    EXPECT_EQ((Shown{true, true, true, false}), f.paragraphs(*byParagraph, levels));
    f.resolver.incrementAnimation();
    f.resolver.slide(false, 256);
    EXPECT_EQ((Shown{true, true, true, true}), f.paragraphs(*byParagraph, levels));

    // Past the last entry: everything visible, no entry read past the end.
    EXPECT_FALSE(f.resolver.incrementAnimation());
    EXPECT_EQ(3, f.resolver.getStepIndex());
    f.resolver.slide(false, 256);
    EXPECT_TRUE(f.rendered(*whole));
    EXPECT_EQ((Shown{true, true, true, true}), f.paragraphs(*byParagraph, levels));
    EXPECT_FALSE(f.resolver.incrementAnimation());
    EXPECT_EQ(3, f.resolver.getStepIndex());

    // Another slide starts again at position 0 with a new timeline.
    f.resolver.slide(false, 257);
    EXPECT_EQ(0, f.resolver.getStepIndex());
    EXPECT_TRUE(f.resolver.timelineShapeIds().empty());
}

TEST(PptAnimationResolver, EachParagraphBuildStartsAtItsFirstParagraph)
{
    Fixture f;
    std::unique_ptr<PZ_Object> first = shape(10, {{1, 3}}); // by second-level paragraphs
    std::unique_ptr<PZ_Object> second = shape(11, {{2, 2}});
    f.resolver.slide(false, 1);
    f.rendered(*first);
    f.rendered(*second);
    f.resolver.incrementAnimation();
    f.resolver.slide(false, 1);
    // Levels 0 and 1 are units of their own; level 2 goes with the unit before it.
    EXPECT_EQ((Shown{true, false, false}), f.paragraphs(*first, {0, 1, 2}));
    f.resolver.incrementAnimation();
    f.resolver.slide(false, 1);
    EXPECT_EQ((Shown{true, true, true}), f.paragraphs(*first, {0, 1, 2}));
    f.resolver.incrementAnimation(); // nothing hidden: the next entry
    EXPECT_EQ(1, f.resolver.getParagraphStep());
    f.resolver.slide(false, 1);
    EXPECT_EQ((Shown{true, false}), f.paragraphs(*second, {0, 0}));
}

TEST(PptAnimationResolver, RenderAllMasterModeAndOddLevels)
{
    {
        Fixture f; // render-all on: true, and nothing is read
        std::unique_ptr<PZ_Object> whole = shape(10, {{1, 1}});
        f.resolver.slide(true, 256);
        EXPECT_TRUE(f.rendered(*whole));
        EXPECT_EQ((Shown{true}), f.paragraphs(*whole, {0}));
        EXPECT_TRUE(f.resolver.timelineShapeIds().empty());
    }
    {
        Fixture f; // a master being drawn hides nothing
        std::unique_ptr<PZ_Object> whole = shape(10, {{1, 1}});
        std::unique_ptr<PZ_Object> byParagraph = shape(11, {{2, 2}});
        f.resolver.slide(false, 256);
        f.hooks.m_masterMode = true;
        EXPECT_TRUE(f.rendered(*whole));
        EXPECT_EQ((Shown{true, true}), f.paragraphs(*byParagraph, {0, 0}));
        f.hooks.m_masterMode = false;
        EXPECT_FALSE(f.rendered(*whole));
        // Levels above 4 are shown whatever the build says.
        EXPECT_EQ((Shown{false, true}), f.paragraphs(*byParagraph, {0, 9}));
        f.resolver.reset();
        EXPECT_TRUE(f.rendered(*whole)); // reset: render-all on again
        EXPECT_TRUE(f.resolver.timelineShapeIds().empty());
    }
}

// The timeline of each file's slide, shape ids by order number, as a walk of
// its AnimationInfo atoms with olefile derives it.
TEST(PptAnimationResolver, TimelineOfPoiFilesAgreesWithOlefile)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& path : {renderertest::kRecordData + "animations.ppt",
                                    renderertest::kRendererData + "animations_permuted.ppt"})
    {
        SCOPED_TRACE(path);
        const PythonOutput walk =
            runPythonScript("engines/presentation/renderer/tests/walk_ppt_builds.py", "builds " + path);
        ASSERT_EQ(0, walk.status) << walk.out;
        std::vector<std::pair<uint32_t, uint32_t>> builds; // (order, shape id)
        for (const auto& line : outputLines(walk.out, "build"))
            if (line[1] != "0" && line[2] != "0")
                builds.push_back({std::stoul(line[1]), std::stoul(line[3])});
        ASSERT_EQ(4u, builds.size()) << walk.out;
        std::sort(builds.begin(), builds.end());
        std::vector<uint32_t> expected = {0};
        for (const auto& b : builds)
            expected.push_back(b.second);

        renderertest::LoadedPpt ppt(path);
        ASSERT_EQ(1u, ppt.presentation().SlideCount());
        PZ_Slide& slide = *ppt.presentation().Slide(0);
        Fixture f;
        f.resolver.slide(false, static_cast<int32_t>(slide.GetSlideId()));
        uint32_t hidden = 0;
        for (uint32_t i = 0; i < slide.NumChildren(); ++i)
            if (dynamic_cast<const EshShape*>(slide.GetChild(i)->getEshObject()) && !f.rendered(*slide.GetChild(i)))
                ++hidden;
        EXPECT_EQ(expected, f.resolver.timelineShapeIds());
        EXPECT_EQ(4u, hidden); // all four are built as one object
    }
}

} // namespace ppt_animation_resolver_test
