// The factory of inserted shapes and pictures: the records it builds, their
// flags, rotation and anchor, and the object class each becomes.
#include <gtest/gtest.h>

#include <memory>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/PZ_ObjectFactory.h"
#include "formats/officeart/EshRectAtom.h"
#include "formats/officeart/EshShape.h"
#include "formats/powerpoint/PptEshShape.h"

namespace pz_object_factory_test {

using namespace ORX::PZEngine;

namespace {

// The four edges all differ and none is zero, so an edge that is mixed up or left unset shows in
// the comparisons.
CsOrientedBounds<int32_t, double> bounds(double rotation = 0, bool flipH = false, bool flipV = false)
{
    CsOrientedBounds<int32_t, double> b;
    b.m_rect = CsRect<int32_t>(100, 200, 1100, 700);
    b.m_rotation = rotation;
    b.m_flipHorizontal = flipH;
    b.m_flipVertical = flipV;
    return b;
}

// The client anchor the factory appended as the object's last child.
const EshRectAtom* anchorOf(const PZ_Object& object)
{
    // Null comes back for an object without children and, through the dynamic_cast, for a last
    // child whose record is no EshRectAtom.
    if (object.NumChildren() == 0)
        return nullptr;
    return dynamic_cast<const EshRectAtom*>(object.GetChild(object.NumChildren() - 1)->getEshObject());
}

} // namespace

// The type decides the class: 202 gives a Textbox and 1 a ClosedAutoShape. The id, flags and
// anchor do not depend on it and are checked alike for both rows.
TEST(PZ_ObjectFactory, ShapesByTypeWithTheirRecords)
{
    struct Row
    {
        EshShapeTypeEnums type;
        bool textbox; // a Textbox with fill and line off, else a ClosedAutoShape with the defaults
    } rows[] = {{static_cast<EshShapeTypeEnums>(202), true}, {static_cast<EshShapeTypeEnums>(1), false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type);
        std::unique_ptr<PZ_Object> object(PZ_ObjectFactory::createShape(row.type, bounds(), 1025));
        // Checking both casts makes a row fail also when the object is of some third class.
        EXPECT_EQ(row.textbox, dynamic_cast<Textbox*>(object.get()) != nullptr);
        EXPECT_EQ(!row.textbox, dynamic_cast<ClosedAutoShape*>(object.get()) != nullptr);
        const EshShape& shape = *AutoShape::queryForType(*object)->getShape();
        EXPECT_NE(nullptr, dynamic_cast<const PptEshShape*>(&shape));
        EXPECT_EQ(1025u, shape.getContentProperties().getShapeID());
        EXPECT_EQ(row.type, shape.getShapeProperties().getShapeType());
        // True only when the property is stored and says off. A ClosedAutoShape passes with the
        // property either absent or on.
        EXPECT_EQ(row.textbox, shape.getFill().isOnSet() && !shape.getFill().getOn());
        EXPECT_EQ(row.textbox, shape.getStroke().isOnSet() && !shape.getStroke().getOn());
        const EshSp& sp = shape.getContentData().getSp();
        // The type is kept twice, as a shape property and as the instance of this record, and the
        // two must agree.
        EXPECT_EQ(row.type, sp.getInstance());
        EXPECT_TRUE(sp.hasAnchor());
        EXPECT_TRUE(sp.getFlag(EshSp::HaveShapeType));
        // createShape sets the child flag by itself, whereas createEshShape takes it as its last
        // argument.
        EXPECT_TRUE(sp.isChild());
        const EshRectAtom* anchor = anchorOf(*object);
        ASSERT_NE(nullptr, anchor);
        EXPECT_EQ(0xF010, anchor->getType());
        EXPECT_EQ(CsRect<int32_t>(100, 200, 1100, 700), anchor->getBounds());
    }
}

TEST(PZ_ObjectFactory, RotationFlipsAndChildFlag)
{
    std::unique_ptr<EshShape> plain(createEshShape(static_cast<EshShapeTypeEnums>(1), bounds(), 7, false));
    // A rotation of 0 is left out of the properties, so an upright shape has none set.
    EXPECT_FALSE(plain->getContentProperties().isRotationSet());
    EXPECT_FALSE(plain->getContentData().getSp().isChild());
    EXPECT_FALSE(plain->getContentData().getSp().isFlipH());

    std::unique_ptr<EshShape> turned(createEshShape(static_cast<EshShapeTypeEnums>(1), bounds(45, true, true), 7, true));
    ASSERT_TRUE(turned->getContentProperties().isRotationSet());
    // The bounds come back as they were given: the rotation is the stored 45, not the 225 that
    // would be seen with both flips applied.
    CsOrientedBounds<int32_t, double> back;
    turned->getContentProperties().getBounds(back);
    EXPECT_DOUBLE_EQ(45.0, back.m_rotation);
    EXPECT_TRUE(back.m_flipHorizontal);
    EXPECT_TRUE(back.m_flipVertical);
    EXPECT_EQ(CsRect<int32_t>(100, 200, 1100, 700), back.m_rect);
}

TEST(PZ_ObjectFactory, ImagesNameTheirPicture)
{
    // The picture number 3 comes before the shape id 1030. Both are plain integers, so the
    // compiler would accept them the wrong way round.
    std::unique_ptr<PZ_Object> object(PZ_ObjectFactory::createImage(bounds(), 3, 1030));
    Picture* picture = dynamic_cast<Picture*>(object.get());
    ASSERT_NE(nullptr, picture);
    const EshShape& shape = *picture->getShape();
    EXPECT_EQ(75, shape.getShapeProperties().getShapeType());
    ASSERT_TRUE(shape.getImageData().isBlipSet());
    EXPECT_EQ(3u, shape.getImageData().getBlip());
    EXPECT_NE(nullptr, anchorOf(*object));
    // The common function gives a Picture that names no blip yet, unlike the result of createImage
    // above.
    std::unique_ptr<Picture> common(
        createCommonShape<Picture>(static_cast<EshShapeTypeEnums>(75), bounds(), 1031, false));
    EXPECT_FALSE(common->getShape()->getImageData().isBlipSet());
    EXPECT_FALSE(common->getShape()->getContentData().getSp().isChild());
}

} // namespace pz_object_factory_test
