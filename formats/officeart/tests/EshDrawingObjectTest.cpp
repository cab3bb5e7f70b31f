/*
 * Exercises the drawing objects purely in memory, without a stream or a parser. Values often go in
 * through one interface and are checked through another, for example set as bounds and read from
 * the property table or the shape record, so the tests pin down where a value is stored as well as
 * what the accessor returns. Each test builds its own objects and shares no state with the others.
 * Tables of cases cover angles and shape types, including negative and out-of-range ones.
 */
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshGroup.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshVisitor.h"

#include <gtest/gtest.h>

#include "foundation/geometry/CsOrientedBounds.h"

namespace esh_drawing_object_test {

namespace {

typedef CsOrientedBounds<int32_t, double> Bounds;

Bounds bounds(int32_t l, int32_t t, int32_t r, int32_t b, double rotation, bool flipH, bool flipV)
{
    Bounds out;
    out.m_rect = CsRect<int32_t>(l, t, r, b);
    out.m_rotation = rotation;
    out.m_flipHorizontal = flipH;
    out.m_flipVertical = flipV;
    return out;
}

} // namespace

TEST(EshDrawingObjects, KindsAndContentTables)
{
    EshShape shape;
    EshShapeDefaults defaults;
    EshBackground background;
    EshGroup group;
    EshPatriarch patriarch;
    EXPECT_EQ(shape.getType(), 7);
    EXPECT_EQ(defaults.getType(), 4);
    EXPECT_EQ(background.getType(), 12);
    EXPECT_EQ(group.getType(), 6);
    EXPECT_EQ(patriarch.getType(), 5);
    // The element type is spelled out because the addresses have different pointer types and no
    // common one would be deduced. The patriarch is not in the list; its shape id is checked
    // directly on the object below.
    for (const EshContentBase* o : std::initializer_list<const EshContentBase*>{&shape, &defaults, &background, &group})
    {
        EXPECT_TRUE(o->isAtom());
        EXPECT_EQ(o->getContentData().getPrimary().getType(), 0xF00B);
        EXPECT_EQ(o->getContentData().getTertiary().getType(), 0xF122);
        EXPECT_EQ(o->getContentData().getSp().getType(), 0xF00A);
        EXPECT_EQ(o->getContentData().getBounds(), CsRect<int32_t>(0, 0, 0, 0));
    }
    EXPECT_EQ(patriarch.getShapeID(), 0u);
    patriarch.setShapeID(1024);
    EXPECT_EQ(patriarch.getShapeID(), 1024u);
    EXPECT_EQ(shape.getQuickTimeData().getType(), 0xF121);
}

TEST(EshDrawingObjects, CopyAssignsAndMergeKeepsOwnEntries)
{
    EshShape source;
    source.getContentData().getPrimary().setLongProperty(384, 1);
    source.getContentData().getPrimary().setLongProperty(459, 2);
    source.getContentData().getTertiary().setLongProperty(2, 3);
    source.getContentProperties().getType(); // through the content interface
    source.getContentPropertiesReference().setShapeID(2049);
    source.getContentData().getBounds() = CsRect<int32_t>(1, 2, 3, 4);

    EshShape merged;
    // Both sides now hold 459, with 20 here and 2 in the source, while 384 and tertiary entry 2
    // exist in the source alone. That covers the conflict and the gap in one merge.
    merged.getContentData().getPrimary().setLongProperty(459, 20);
    merged.merge(source);
    EXPECT_EQ(merged.getContentData().getPrimary().getProperty(459, EshOpt::Long)->getLong(), 20);
    EXPECT_EQ(merged.getContentData().getPrimary().getProperty(384, EshOpt::Long)->getLong(), 1);
    EXPECT_TRUE(merged.getContentData().getTertiary().isPropertySet(2));
    // Merging works on the property tables: the shape id and the bounds keep their initial zeros
    // although the source has both set.
    EXPECT_EQ(merged.getContentProperties().getShapeID(), 0u);
    EXPECT_EQ(merged.getContentData().getBounds(), CsRect<int32_t>(0, 0, 0, 0));

    EshShape copied;
    copied.getContentData().getPrimary().setLongProperty(470, 1);
    copied.copy(source);
    // Copying replaces the table instead of adding to it, so the target's own 470 is gone and
    // exactly the source's 384 and 459 remain.
    EXPECT_FALSE(copied.getContentData().getPrimary().isPropertySet(470));
    EXPECT_EQ(copied.getContentData().getPrimary().getPropertyCount(), 2u);
    EXPECT_EQ(copied.getContentProperties().getShapeID(), 2049u);
    // The source's rectangle was set in the content data, and its edges are read here through the
    // content properties, so both must look at the same bounds.
    EXPECT_EQ(copied.getContentProperties().getLeft(), 1);
    EXPECT_EQ(copied.getContentProperties().getTop(), 2);
    EXPECT_EQ(copied.getContentProperties().getRight(), 3);
    EXPECT_EQ(copied.getContentProperties().getBottom(), 4);
    // The copy is independent of its source.
    source.getContentData().getPrimary().setLongProperty(384, 9);
    EXPECT_EQ(copied.getContentData().getPrimary().getProperty(384, EshOpt::Long)->getLong(), 1);
}

TEST(EshDrawingObjects, BoundsRotationAndFlips)
{
    struct Case
    {
        double written;
        double read;
    };
    // Written through setBounds (16.16 of the float), read normalised into
    // 0..360: a negative angle gains 360 until its size is at most 360, then
    // once more if still negative; a larger one loses 360 until then.
    const Case cases[] = {{0, 0}, {90, 90}, {-90, 270}, {720, 360}, {-720, 0}, {360, 360}, {-360, 0},
                          {450.5, 90.5}, {-450.25, 269.75}, {1000, 280}};
    // Worked through: -720 gains 360 to reach -360, whose size is allowed, and 360 once more for
    // being negative, giving 0. 720 loses 360 once and stays at 360. 1000 goes to 640 and then to
    // 280.
    for (const Case& c : cases)
    {
        EshShape shape;
        EshContentProperties& p = shape.getContentPropertiesReference();
        EXPECT_FALSE(p.isRotationSet());
        // The flips follow the sign of the angle, so the cases cover a horizontal flip, a vertical
        // flip and none.
        p.setBounds(bounds(10, 20, 30, 40, c.written, c.written > 0, c.written < 0));
        EXPECT_TRUE(p.isRotationSet()) << c.written; // property 4 even for 0
        // The table keeps the angle as written, and normalising happens on reading: 450.5 is
        // stored as 450.5 * 65536 = 29523968 and read as 90.5. The fractions used fit 16.16
        // exactly, so the comparison below needs no tolerance.
        EXPECT_EQ(shape.getContentData().getPrimary().getProperty(4, EshOpt::FixedPoint)->getLong(),
                  int32_t(c.written * 65536));
        // Starts from values that getBounds must overwrite; a rotation of -1 can't be a normalised
        // result.
        Bounds out = bounds(0, 0, 0, 0, -1, false, false);
        p.getBounds(out);
        EXPECT_DOUBLE_EQ(out.m_rotation, c.read) << c.written;
        EXPECT_EQ(out.m_rect, CsRect<int32_t>(10, 20, 30, 40));
        EXPECT_EQ(out.m_flipHorizontal, c.written > 0);
        EXPECT_EQ(out.m_flipVertical, c.written < 0);
        // The horizontal flip is kept in the shape record, not in the property table.
        EXPECT_EQ(shape.getContentData().getSp().isFlipH(), c.written > 0);
    }
    // Without property 4 the rotation reads 0.
    EshGroup group;
    // The 45 degrees and the flips are there to be cleared, which shows that a missing entry is
    // reported as 0 and not skipped.
    Bounds out = bounds(0, 0, 0, 0, 45, true, true);
    group.getContentProperties().getBounds(out);
    EXPECT_EQ(out.m_rotation, 0.0);
    EXPECT_FALSE(out.m_flipHorizontal);
}

TEST(EshDrawingObjects, FillAndStrokeFollowTheTableElseTheShapeType)
{
    struct Case
    {
        int type;
        bool fill;
        bool stroke;
    };
    // No fill or line entries: the library's defaults, a text box's negated.
    const Case cases[] = {{1, true, true}, {202, true, false}, {75, false, false}, {20, false, true},
                          {32, false, true}, {0, true, true}, {14, true, true}, {204, true, true},
                          {1000, true, true}, {-5, true, true}};
    for (const Case& c : cases)
    {
        EshShape shape;
        // The shape type is the instance of the shape record. The 16-bit cast keeps -5 negative,
        // so types outside the known range reach the lookup too; 0, 1000 and -5 all read as filled
        // and stroked.
        shape.getContentData().getSp().setInstance(int16_t(c.type));
        EXPECT_EQ(shape.hasFillOn(), c.fill) << c.type;
        EXPECT_EQ(shape.hasStrokeOn(), c.stroke) << c.type;
        EXPECT_FALSE(shape.hasShadowOn());
        // Entries win, whatever the type.
        shape.getFill().setOn(!c.fill);
        // Writing the opposite of the type's default means the checks below can't pass by falling
        // back to that default.
        shape.getStroke().setOn(!c.stroke);
        // The shadow was off for each listed type, so this entry alone turns it on.
        shape.getContentData().getPrimary().setBoolProperty(574, true);
        EXPECT_EQ(shape.hasFillOn(), !c.fill) << c.type;
        EXPECT_EQ(shape.hasStrokeOn(), !c.stroke) << c.type;
        EXPECT_TRUE(shape.hasShadowOn());
    }
}

TEST(EshDrawingObjects, ShapeTypePredicates)
{
    EshShape shape;
    // Sets the type on the one shared shape and then calls the given predicate, so each call is
    // independent of the type left by the one before.
    auto is = [&](int type, bool (EshShape::*predicate)() const) {
        shape.getContentData().getSp().setInstance(int16_t(type));
        return (shape.*predicate)();
    };
    // The range takes in the neighbours of both ends of each block, such as 40 and 53 for the
    // first callouts, 177 and 182 for the second, and 135 and 176 for word art.
    for (int type = -1; type <= 210; ++type)
    {
        EXPECT_EQ(is(type, &EshShape::isCallout), (type >= 41 && type <= 52) || (type >= 178 && type <= 181)) << type;
        EXPECT_EQ(is(type, &EshShape::isWordArt), type >= 136 && type <= 175) << type;
        EXPECT_EQ(is(type, &EshShape::isPictureFrame), type == 75) << type;
        EXPECT_EQ(is(type, &EshShape::isLine), type == 20) << type;
        EXPECT_EQ(is(type, &EshShape::isHostControl), type == 201) << type;
    }
}

TEST(EshDrawingObjects, GroupRecordTablePropertiesAndLocks)
{
    EshGroup group;
    EshGroupProperties& p = group.getGroupProperties();
    // Never initialised: no coordinate rectangle, setting it does nothing.
    EXPECT_EQ(group.getGroupRecord(), nullptr);
    // The coordinate rectangle lives in the group record, which init creates. Until then a write
    // has nowhere to go and a read gives the zero rectangle.
    p.setCoordBounds(CsRect<int32_t>(1, 2, 3, 4));
    EXPECT_EQ(p.getCoordBounds(), CsRect<int32_t>(0, 0, 0, 0));

    group.init();
    ASSERT_NE(group.getGroupRecord(), nullptr);
    EXPECT_EQ(group.getGroupRecord()->getType(), 0xF009);
    p.setCoordBounds(CsRect<int32_t>(0, 0, 21600, 10800));
    EXPECT_EQ(group.getGroupRecord()->getBounds(), CsRect<int32_t>(0, 0, 21600, 10800));
    EXPECT_EQ(p.getCoordBounds(), CsRect<int32_t>(0, 0, 21600, 10800));
    EshSpgr* record = group.getGroupRecord();
    group.init(); // a second init keeps the record
    // The same pointer proves that init did not replace the record, so the coordinates set above
    // and pointers held by callers survive a second call.
    EXPECT_EQ(group.getGroupRecord(), record);

    EXPECT_FALSE(p.isTablePropertiesSet());
    EshTableProperties t;
    t.m_flag1 = true;
    p.setTableProperties(t);
    EXPECT_TRUE(p.isTablePropertiesSet());
    // The table flags go to the tertiary table under 927; the primary table must stay without that
    // entry.
    EXPECT_TRUE(group.getContentData().getTertiary().isPropertySet(927));
    EXPECT_FALSE(group.getContentData().getPrimary().isPropertySet(927));
    EXPECT_TRUE(p.getTableProperties().m_flag1);
    EXPECT_FALSE(p.getTableProperties().m_flag0);

    EXPECT_EQ(p.getType(), 26);
    EXPECT_EQ(group.getContentLocks().getType(), 27);
    EXPECT_EQ(group.getDiagram().getType(), 28);
    // Comparing addresses shows that the general content interface hands out the group's own
    // properties object, not a second one with separate state.
    EXPECT_EQ(&group.getContentPropertiesReference(), &p);
}

namespace {

// Notes each object it is handed by a word, in call order. The using declaration is needed because
// overriding some overloads of visit would otherwise hide the rest of the base class's overloads.
struct SemanticRecorder : EshSemanticVisitor
{
    using EshSemanticVisitor::visit;
    bool visit(EshBackground&) override { return seen("background"); }
    bool visit(EshGroup&) override { return seen("group"); }
    bool visit(EshPatriarch&) override { return seen("patriarch"); }
    bool visit(EshShape&) override { return seen("shape"); }
    bool visit(EshShapeDefaults&) override { return seen("defaults"); }
    bool seen(const char* what)
    {
        m_seen += what;
        m_seen += ' ';
        return true;
    }
    std::string m_seen;
};

} // namespace

// The objects are visited through base pointers, so the right word appears only if accept
// dispatches on the real type. The expected text also fixes one visit per object, in list order.
TEST(EshDrawingObjects, VisitorsReachTheObjectsOwnVisit)
{
    EshBackground background;
    EshGroup group;
    EshPatriarch patriarch;
    EshShape shape;
    EshShapeDefaults defaults;
    SemanticRecorder recorder;
    for (EshObject* o : std::initializer_list<EshObject*>{&background, &group, &patriarch, &shape, &defaults})
        EXPECT_TRUE(o->accept(recorder));
    EXPECT_EQ(recorder.m_seen, "background group patriarch shape defaults ");
}

}  // namespace esh_drawing_object_test
