// Default text properties from the document's and the masters' text
// styles, and the list counter. Every style record built here marks itself:
// its level 0 sets a style bit of its own (so the bits show which styles
// were applied) and each level l sets the size tag * 10 + l and the
// alignment tag (so the size shows the last style and level applied).
#include "engines/presentation/renderer/PptTextStyleResolver.h"

#include <gtest/gtest.h>

#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/renderer/PptListCounter.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace ppt_text_style_resolver_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using ORX::Smart_ptr;

namespace {

// The index is the tag, so entry 0 is a placeholder with no bit and tags run from 1 to 10. A style
// tagged 11 would read past the end, so a new tag needs a new bit here and a higher limit in
// show().
const uint16_t kTagBits[] = {0,
                             PptCharProperty::Bold,
                             PptCharProperty::Italic,
                             PptCharProperty::Underline,
                             PptCharProperty::Shadowed,
                             PptCharProperty::Extended,
                             PptCharProperty::Condensed,
                             PptCharProperty::Embossed,
                             PptCharProperty::ResetNumbering,
                             PptCharProperty::EnablingNumbering1,
                             PptCharProperty::EnablingNumbering2};

// The type goes into the record header, while the tag and level go into the values: tag 3 at level
// 2 gives size 32 and alignment 3.
PptTxMasterStyleAtom* style(int16_t type, int tag, int levels = 5)
{
    PptTxMasterStyleAtom* s = new PptTxMasterStyleAtom(EshHeader(0, type, PptTxMasterStyleAtom::RecordType, 0, 0));
    for (int l = 0; l < levels; ++l)
    {
        PptCharProperty chars;
        chars.m_size = static_cast<uint16_t>(tag * 10 + l);
        chars.m_attributeMask = PptCharProperty::SizeDefined;
        // With the bit on level 0 alone, a result for a deeper level shows it only if the resolver
        // applied the levels from 0 upwards. Body text at level 2 must yield bit 3 from level 0
        // together with size 32 from level 2.
        if (l == 0)
        {
            // The mask names just this one bit, so applying the style leaves the bits of styles
            // applied earlier in place and the tags add up.
            chars.m_styleMask = kTagBits[tag];
            chars.m_style = kTagBits[tag];
        }
        PptParaProperty para;
        para.m_alignment = tag;
        para.m_mask = PptParaProperty::AlignmentDefined;
        s->addLevel(para, chars);
    }
    s->m_levelCount = static_cast<uint16_t>(levels);
    return s;
}

// "tags 1 3 / size 32": the styles applied and the last size.
std::string show(const PptCharProperty& p)
{
    std::string out = "tags";
    // Tags are listed in ascending order, whatever the order of application; the size alone tells
    // which style came last.
    for (int tag = 1; tag <= 10; ++tag)
        if (p.m_style & kTagBits[tag])
            out += " " + std::to_string(tag);
    return out + " / size " + std::to_string(p.m_size);
}

// Main master 100; title master 200 over it; master 300 names itself;
// masters 400 and 500 name each other.
struct Fixture
{
    Fixture()
    {
        GenericObject* document = new GenericObject(*new PptContainer(1000));
        GenericObject* environment = new GenericObject(*new PptContainer(1010));
        // The document's default style has type 4 and tag 1, and sits inside the environment
        // container, not directly under the document. Tag 1 therefore appears in every expected
        // result that uses this fixture.
        environment->AppendChild(*new GenericObject(*style(4, 1)));
        document->AppendChild(*environment);
        presentation.SetDocument(document);
        // Each pair is a text type and a tag. Tags are unique across the masters, so a tag in a
        // result identifies both the master and the type it came from.
        master(100, 0, {{0, 2}, {1, 3}, {4, 4}, {6, 5}, {2, 6}});
        master(200, 100, {{0, 7}, {6, 8}});
        master(300, 300, {{1, 9}});
        master(400, 500, {{1, 10}});
        master(500, 400, {});
        factory.init();
    }
    Smart_ptr<PZ_MasterSlide> master(uint32_t id, int32_t over, std::initializer_list<std::pair<int16_t, int>> styles)
    {
        Smart_ptr<PZ_MasterSlide> m(PZ_MasterSlide::NewL());
        m->SetSlideId(id);
        PptSlideAtom* atom = new PptSlideAtom;
        // This id links a master to the one beneath it; 0 ends the chain, as for master 100.
        atom->m_masterId = over;
        m->SetSlideAtom(atom);
        for (const auto& s : styles)
            m->AppendTxStyle(style(s.first, s.second));
        presentation.appendMasterSlide(m);
        return m;
    }
    PZ_Presentation presentation;
    PptObjectFactory factory;
};

} // namespace

TEST(PptTextStyleResolverTest, StylesApplyFromTheDocumentThroughTheMasterChain)
{
    struct Row
    {
        const char* name;
        int type;
        uint16_t level;
        uint32_t master;
        // For the centre title, the document gives 1, main master 100 gives 2 (type 0) then 5
        // (type 6), and title master 200 gives 7 then 8. The last one, tag 8 at level 0, leaves
        // size 80.
        const char* expected;
    } rows[] = {
        {"body at level 2 under a main master", 1, 2, 100, "tags 1 3 / size 32"},
        {"centre title under a title master", 6, 0, 200, "tags 1 2 5 7 8 / size 80"},
        {"notes take the style of other first", 2, 1, 100, "tags 1 4 6 / size 61"},
        {"master 0: the document default alone", 1, 3, 0, "tags 1 / size 13"},
        {"other text: the document default alone, whatever its master", 4, 1, 100, "tags 1 / size 11"},
        {"a title master without the type falls back to its main master", 1, 0, 200, "tags 1 3 / size 30"},
        {"an id that names no master adds nothing", 1, 0, 999, "tags 1 / size 10"},
        {"a master naming itself applies once", 1, 0, 300, "tags 1 9 / size 90"},
        {"two masters naming each other each apply once", 1, 0, 400, "tags 1 10 / size 100"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new fixture and resolver for each row keep styles cached for one row from affecting
        // the next.
        Fixture f;
        PptTextStyleResolver resolver(f.presentation, f.factory);
        PptCharProperty chars;
        // None of the styles sets a position, so this bit could survive only if the resolver kept
        // what the caller passed in.
        chars.m_position = 5;
        chars.m_attributeMask = PptCharProperty::PositionDefined;
        resolver.applyDefaults(chars, static_cast<PptTextType>(row.type), row.level, row.master);
        EXPECT_EQ(row.expected, show(chars));
        EXPECT_EQ(0, chars.m_attributeMask & PptCharProperty::PositionDefined); // reset first
    }

    // The paragraph form takes the same chain.
    Fixture f;
    PptTextStyleResolver resolver(f.presentation, f.factory);
    PptParaProperty para;
    resolver.applyDefaults(para, PptTextType_centerTitle, 4, 200);
    // Alignment equals the tag at every level, so 8 shows that master 200's type 6 style was
    // applied last, even at level 4.
    EXPECT_EQ(8, para.m_alignment);
    resolver.applyDefaults(para, PptTextType_body, 4, 0);
    EXPECT_EQ(1, para.m_alignment);
}

TEST(PptTextStyleResolverTest, MasterStylesAreCachedUntilReset)
{
    Fixture f;
    // The resolver reads the fixture's own presentation, as the style appended below reaches it
    // after reset(). The fixture is declared first so that it outlives the resolver.
    PptTextStyleResolver resolver(f.presentation, f.factory);
    PptCharProperty chars;
    resolver.applyDefaults(chars, PptTextType_body, 0, 100);
    EXPECT_EQ("tags 1 3 / size 30", show(chars));
    // A later body style of the master wins once the entries are reloaded.
    f.presentation.FindMasterSlide(100)->AppendTxStyle(style(1, 9));
    resolver.applyDefaults(chars, PptTextType_body, 0, 100);
    // The first call loaded master 100's styles, so the appended one has no effect yet.
    EXPECT_EQ("tags 1 3 / size 30", show(chars));
    resolver.reset();
    resolver.applyDefaults(chars, PptTextType_body, 0, 100);
    // Tag 3 is gone, so the later style of the same type replaces the earlier one instead of being
    // applied on top of it.
    EXPECT_EQ("tags 1 9 / size 90", show(chars));
}

TEST(PptTextStyleResolverTest, BadTypesAndLevelsAreRefused)
{
    Fixture f;
    PptTextStyleResolver resolver(f.presentation, f.factory);
    PptCharProperty chars;
    EXPECT_EQ(1005, codeOf([&] { resolver.applyDefaults(chars, static_cast<PptTextType>(9), 0, 100); }));
    EXPECT_EQ(1005, codeOf([&] { resolver.applyDefaults(chars, static_cast<PptTextType>(-1), 0, 100); }));
    // Levels run from 0 to 4, so 5 is the first one refused. The next check uses master 0, which
    // shows that the level is tested even when no master takes part.
    EXPECT_EQ(1005, codeOf([&] { resolver.applyDefaults(chars, PptTextType_body, 5, 100); }));
    EXPECT_EQ(1005, codeOf([&] { resolver.applyDefaults(chars, PptTextType_body, 0xFFFF, 0); }));

    // A presentation without a document has no defaults.
    PZ_Presentation empty;
    PptTextStyleResolver bare(empty, f.factory);
    // A missing document gives a null default style, not an exception, and applyDefaults then
    // leaves the properties empty although a master id is passed.
    EXPECT_EQ(nullptr, bare.defaultStyle());
    bare.applyDefaults(chars, PptTextType_body, 2, 100);
    EXPECT_EQ("tags / size 0", show(chars));
}

TEST(PptListCounterTest, NumbersRestartBelowTheLevelCounted)
{
    PptListCounter counter;
    std::string seen;
    for (uint16_t level : {0, 0, 0, 1, 1, 0, 1, 4, 2})
        seen += std::to_string(counter.nextCount(level)) + " ";
    // Counts start at 0. The second 0 at level 1 follows the fourth item at level 0, which
    // restarted the deeper levels, while level 0 itself carried on from 2 to 3 across the level 1
    // items.
    EXPECT_EQ("0 1 2 0 1 3 0 0 0 ", seen);
    counter.reset(1);
    // reset(1) leaves level 0 alone, so its count goes on from 3 to 4; reset() without an argument
    // clears level 0 as well.
    EXPECT_EQ(4, counter.nextCount(0));
    EXPECT_EQ(0, counter.nextCount(2));
    counter.reset();
    EXPECT_EQ(0, counter.nextCount(0));
    // The counter also stops at level 4, but refuses with 1004 where the resolver uses 1005.
    EXPECT_EQ(1004, codeOf([&] { counter.nextCount(5); }));
}

}  // namespace ppt_text_style_resolver_test
