// The guide and geometry value atoms: types, defaults, member atoms,
// assignment and clones, visitor reach.
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ppt_geometry_atoms_test {

// Runs every atom class through one table and one shared visitor, then looks at the value members,
// which the base-class pointers in the table can't reach. The last part builds a scaling atom from
// a header to show which values stay with the holder.
TEST(PptGeometryAtoms, TypesDefaultsAndVisitorReach)
{
    struct Case
    {
        const char* name;
        std::function<PptAtom*()> make;
        uint16_t type;
    };
    const Case cases[] = {
        {"PptGuideAtom", [] { return new PptGuideAtom; }, 0x03FB},
        {"PptGPointAtom", [] { return new PptGPointAtom; }, 0x0BDA},
        {"PptGLineAtom", [] { return new PptGLineAtom; }, 0x2714},
        {"PptGRectAtom", [] { return new PptGRectAtom; }, 0x0BD1},
        {"PptGRatioAtom", [] { return new PptGRatioAtom; }, 0x0BD7},
        {"PptGScalingAtom", [] { return new PptGScalingAtom; }, 0x2711},
        {"PptGRColorAtom", [] { return new PptGRColorAtom; }, 0x2712},
    };
    // One visitor serves all cases, so take() has to hand over the text of the current atom alone.
    // Text left from an earlier case would make the next comparison fail.
    ppttest::TraceVisitor trace;
    for (const Case& c : cases)
    {
        std::unique_ptr<PptAtom> atom(c.make());
        EXPECT_EQ(atom->getRecordType(), c.type) << c.name;
        EXPECT_EQ(atom->getType(), c.type) << c.name;
        EXPECT_EQ(atom->getVersion(), 0) << c.name;
        EXPECT_EQ(atom->getInstance(), 0) << c.name;
        EXPECT_TRUE(atom->accept(trace));
        // The expected text runs from the concrete class up through its bases, such as
        // "PptGuideAtom PptAtom EshAtom EshObject".
        EXPECT_EQ(trace.take(), std::string(c.name) + " PptAtom EshAtom EshObject");
    }

    const PptGuideAtom guide;
    // Both fields are ORed together, so one check covers both: the result is 0 only when each is
    // 0.
    EXPECT_EQ(guide.m_kind | guide.m_position, 0);
    const PptGRatioAtom ratio;
    EXPECT_EQ(ratio.m_numerator | ratio.m_denominator, 0);
    const PptGRectAtom rect;
    EXPECT_TRUE(rect.m_rect == CsRect<int32_t>(0, 0, 0, 0));
    const PptGRColorAtom colour;
    // The default index is 255 rather than 0, so a zeroed member would not pass as a new one.
    EXPECT_EQ(colour.m_colour.m_index, 255);
    EXPECT_EQ(colour.m_colour.m_colour, CsColour(0u));
    const PptGLineAtom line;
    for (const PptGPointAtom* p : {&line.m_first, &line.m_second})
    {
        EXPECT_EQ(p->getRecordType(), 0x0BDA);
        EXPECT_TRUE(p->m_point == CsPoint<int32_t>(0, 0));
    }

    // Members keep default headers when the holder comes from a file header.
    const PptGScalingAtom read(EshHeader(0, 0, 0x2711, 16, 300));
    EXPECT_EQ(read.getDataLength(), 16);
    // The holder's length 16 and offset 300 must not reach the members: both ratios still report
    // their own type, version 0 and offset 0.
    for (const PptGRatioAtom* r : {&read.m_x, &read.m_y})
    {
        EXPECT_EQ(r->getRecordType(), 0x0BD7);
        EXPECT_EQ(r->getVersion(), 0);
        EXPECT_EQ(r->getOffset(), 0u);
    }
}

TEST(PptGeometryAtoms, AssignmentAndClones)
{
    PptGScalingAtom scaling(EshHeader(0, 0, 0x2711, 16, 300));
    scaling.setId(5);
    scaling.m_x.m_numerator = 1;
    scaling.m_x.m_denominator = 2;
    scaling.m_y.m_numerator = 3;
    scaling.m_y.m_denominator = 4;
    // Only m_y gets a header and an id of its own; m_x is left without. The checks on the clone
    // can then tell the holder's id 5, m_y's id 6 and m_x's missing id apart.
    scaling.m_y.setHeader(EshHeader(0, 0, 0x0BD7, 8, 316));
    scaling.m_y.setId(6);
    auto clone = std::make_unique<PptGScalingAtom>();
    *clone = scaling;
    EXPECT_EQ(clone->getHeader(), scaling.getHeader());
    EXPECT_EQ(clone->getId(), 5);
    EXPECT_EQ(clone->m_x.m_numerator + clone->m_x.m_denominator, 3);
    EXPECT_EQ(clone->m_y.m_numerator, 3);
    EXPECT_EQ(clone->m_y.m_denominator, 4);
    EXPECT_EQ(clone->m_y.getOffset(), 316u);
    EXPECT_EQ(clone->m_y.getId(), 6);
    // Ids are copied member by member: neither the holder's 5 nor the sibling's 6 may spread to
    // m_x.
    EXPECT_FALSE(clone->m_x.hasId());

    PptGLineAtom line;
    line.m_first.m_point = CsPoint<int32_t>(1, 2);
    line.m_second.m_point = CsPoint<int32_t>(-3, 4);
    line.m_second.setId(8);
    PptGLineAtom lineClone;
    lineClone = line;
    EXPECT_TRUE(lineClone.m_first.m_point == CsPoint<int32_t>(1, 2));
    EXPECT_TRUE(lineClone.m_second.m_point == CsPoint<int32_t>(-3, 4));
    EXPECT_EQ(lineClone.m_second.getId(), 8);

    PptGRColorAtom colour;
    colour.m_colour.setColor(0xFE0A0B0Cu);
    // Alpha is changed after setColor(), so 17 is the value in place when the atom is assigned.
    colour.m_colour.m_colour.alpha = 17;
    PptGRColorAtom colourClone;
    colourClone = colour;
    EXPECT_EQ(colourClone.m_colour, colour.m_colour);

    PptGRectAtom rect;
    // Four different edge values, so a copy that swaps or repeats an edge can't compare equal.
    rect.m_rect = CsRect<int32_t>(1, 2, 3, 4);
    PptGuideAtom guide;
    guide.m_kind = 1;
    guide.m_position = 2880;
    PptGRectAtom rectClone;
    PptGuideAtom guideClone;
    rectClone = rect;
    guideClone = guide;
    EXPECT_TRUE(rectClone.m_rect == rect.m_rect);
    EXPECT_EQ(guideClone.m_position, 2880);
    EXPECT_EQ(guideClone.m_kind, 1);
}

}  // namespace ppt_geometry_atoms_test
