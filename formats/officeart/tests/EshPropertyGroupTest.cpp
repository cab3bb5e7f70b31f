/*
 * Checks that the typed property groups (fill, stroke, shadow, text box and others) read and write
 * the right numeric ids in an EshOpt table. A group is a view over a table it is given, so the
 * tests write through one side and read through the other. Uniform long, colour and boolean
 * properties are listed as rows of member pointers and run by three template checkers. Properties
 * that limit values, hold owned objects or belong to a whole shape have tests of their own. The
 * last test hands the ids to a Python script for comparison with a published list.
 */
#include "formats/officeart/EshBackground.h"
#include "formats/officeart/EshCallout.h"
#include "formats/officeart/EshExtrusion.h"
#include "formats/officeart/EshFill.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshShadow.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshShapeDefaults.h"
#include "formats/officeart/EshSkew.h"
#include "formats/officeart/EshStroke.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/base/CsString.h"

namespace esh_property_group_test {

namespace {

// One long or fixed-point property of a group G: its id, accessors (null
// when the group has none) and default (when it has one).
template <class G>
struct LongRow
{
    uint32_t id;
    // These are pointers to members, called on a group with .*; a row with a wrong signature does
    // not compile.
    bool (G::*is)() const;
    int32_t (G::*get)() const;
    void (G::*set)(int32_t);
    void (G::*unset)();
    // An ordinary function pointer, because the defaults are static members and can be asked for
    // without a group or a table.
    int32_t (*defaultValue)();
    // Compared only when defaultValue is given; rows without one carry a 0 that is not looked at.
    int32_t expectedDefault;
};

// Checks each row on a fresh table: absent reads 0 and adds nothing; the
// setter (or a stored entry for read-only groups) is read back under the
// row's id; unset removes it; the default matches.
template <class G>
void checkLongRows(const std::vector<LongRow<G>>& rows)
{
    for (const LongRow<G>& row : rows)
    {
        // Adds the id to any failure message inside this pass of the loop, since a line number
        // alone would not tell which row failed. Id 384 is shown as 0x180.
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << row.id);
        // The table is declared before the group because the group keeps working on it through the
        // pointer. A new table for each row also lets the entry counts below be absolute.
        EshOpt table;
        G group(0, &table);
        if (row.is)
        {
            EXPECT_FALSE((group.*row.is)());
        }
        if (row.get)
        {
            // An absent property reads as 0 even when its default is something else: the stroke
            // weight defaults to 9525 but reads 0 here. Callers that want the default have to ask
            // for it separately.
            EXPECT_EQ((group.*row.get)(), 0);
        }
        EXPECT_EQ(table.getPropertyCount(), 0u);
        // The value is negative and does not fit in 16 bits, so an accessor that narrowed it or
        // treated it as unsigned would not return it unchanged.
        if (row.set)
            (group.*row.set)(-123456);
        else
            table.setLongProperty(row.id, -123456);
        EXPECT_TRUE(table.isPropertySet(row.id));
        // Reading the entry from the table, past the group, ties the setter to the id in the row.
        // A setter and getter that agreed on a wrong id would pass if only compared with each
        // other.
        EXPECT_EQ(table.getProperty(row.id, EshOpt::Long)->getLong(), -123456);
        // One entry in total means that the setter wrote nothing under a second id.
        EXPECT_EQ(table.getPropertyCount(), 1u);
        if (row.is)
        {
            EXPECT_TRUE((group.*row.is)());
        }
        if (row.get)
        {
            EXPECT_EQ((group.*row.get)(), -123456);
        }
        if (row.unset)
        {
            (group.*row.unset)();
            EXPECT_FALSE(table.isPropertySet(row.id));
        }
        if (row.defaultValue)
        {
            EXPECT_EQ(row.defaultValue(), row.expectedDefault);
        }
    }
}

// The colour counterpart of LongRow. Colours travel by reference, and the default is written to an
// output argument instead of being returned.
template <class G>
struct ColorRow
{
    uint32_t id;
    bool (G::*is)() const;
    const EshColor& (G::*get)() const;
    void (G::*set)(const EshColor&);
    void (G::*unset)();
    void (*defaultValue)(EshColor&);
    uint32_t expectedDefault; // encoded colour reference
};

// Follows the same steps as checkLongRows, but calls is and get without a null test, so each
// colour row has to supply both. Only set, unset and defaultValue may be null.
template <class G>
void checkColorRows(const std::vector<ColorRow<G>>& rows)
{
    for (const ColorRow<G>& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "id 0x" << std::hex << row.id);
        EshOpt table;
        G group(0, &table);
        EXPECT_FALSE((group.*row.is)());
        EshColor black;
        EshColor::black(black);
        EXPECT_EQ((group.*row.get)(), black); // the zero colour
        EXPECT_EQ(table.getPropertyCount(), 0u);
        EshColor c;
        // A scheme colour differs from the black that an absent property reads as, so the later
        // comparison cannot pass by accident. It also shows that colours other than plain RGB
        // survive storage.
        EshColor::schemeIndex(9, c);
        if (row.set)
            (group.*row.set)(c);
        else
            table.setColorProperty(row.id, c);
        EXPECT_EQ(table.getColorProperty(row.id), c);
        EXPECT_TRUE((group.*row.is)());
        EXPECT_EQ((group.*row.get)(), c);
        if (row.unset)
        {
            (group.*row.unset)();
            EXPECT_FALSE(table.isPropertySet(row.id));
        }
        if (row.defaultValue)
        {
            EshColor d;
            row.defaultValue(d);
            // Comparing the encoded word rather than a colour object lets a row state its default
            // as one number, including defaults that are not plain RGB.
            EXPECT_EQ(EshColor::encodeColor(d), row.expectedDefault);
        }
    }
}

// The boolean counterpart of LongRow; here too a null pointer skips the matching check.
template <class G>
struct BoolRow
{
    uint32_t id;
    bool (G::*is)() const;
    bool (G::*get)() const;
    void (G::*set)(bool);
    void (G::*unset)();
    bool (*defaultValue)();
    bool expectedDefault;
};

// Runs each row on a fresh table like the other checkers, but stores two values in turn, since one
// value could not tell a working getter from one that returns a constant.
template <class G>
void checkBoolRows(const std::vector<BoolRow<G>>& rows)
{
    for (const BoolRow<G>& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "id " << row.id);
        EshOpt table;
        G group(0, &table);
        if (row.is)
        {
            EXPECT_FALSE((group.*row.is)());
        }
        if (row.get)
        {
            EXPECT_FALSE((group.*row.get)());
        }
        EXPECT_EQ(table.getPropertyCount(), 0u);
        // False comes first because a stored false must count as set, although it reads the same
        // as an absent property. True then has to replace that entry under the same id.
        for (bool value : {false, true})
        {
            if (row.set)
                (group.*row.set)(value);
            else
                table.setBoolProperty(row.id, value);
            EXPECT_TRUE(table.isPropertySet(row.id));
            EXPECT_EQ(table.getProperty(row.id, EshOpt::Bool)->getBool(), value);
            if (row.is)
            {
                EXPECT_TRUE((group.*row.is)());
            }
            if (row.get)
            {
                EXPECT_EQ((group.*row.get)(), value);
            }
        }
        if (row.unset)
        {
            (group.*row.unset)();
            EXPECT_FALSE(table.isPropertySet(row.id));
        }
        if (row.defaultValue)
        {
            EXPECT_EQ(row.defaultValue(), row.expectedDefault);
        }
    }
}

// Packs a colour with red in the lowest byte, then green, then blue, leaving the top byte zero.
// rgbWord(255, 0, 0) is 0x0000FF and rgbWord(203, 203, 203) is 0xCBCBCB.
uint32_t rgbWord(unsigned r, unsigned g, unsigned b)
{
    return r | (g << 8) | (b << 16);
}

} // namespace

TEST(EshFill, AccessorsUseTheFillIds)
{
    using G = EshFill;
    // The two opacity rows leave the getter null; reading opacity has an upper limit and is tested
    // separately below. Ids 399 and 400 have no setter in their rows, so the checker stores them
    // through the table.
    checkLongRows<G>({
        {384, &G::isFillTypeSet, &G::getFillType, &G::setFillType, &G::unsetFillType, &G::getDefaultType, 0},
        {386, &G::isOpacitySet, nullptr, &G::setOpacity, &G::unsetOpacity, nullptr, 0},
        {388, &G::isOpacity2Set, nullptr, &G::setOpacity2, &G::unsetOpacity2, nullptr, 0},
        {395, &G::isAngleSet, &G::getAngle, &G::setAngle, nullptr, &G::getDefaultAngle, 0},
        {396, &G::isFocusSet, &G::getFocus, &G::setFocus, nullptr, &G::getDefaultFocus, 0},
        {399, &G::isFocusRightSet, &G::getFocusRight, nullptr, nullptr, &G::getDefaultFocusRight, 0},
        {400, &G::isFocusBottomSet, &G::getFocusBottom, nullptr, nullptr, &G::getDefaultFocusBottom, 0},
    });
    checkColorRows<G>({
        {385, &G::isColorSet, &G::getColor, &G::setColor, &G::unsetColor, &G::getDefaultColor, rgbWord(255, 255, 255)},
        {387, &G::isColor2Set, &G::getColor2, &G::setColor2, &G::unsetColor2, nullptr, 0},
    });
    // Id 447 is checked for its setter only, by looking at the table entry.
    checkBoolRows<G>({
        {443, &G::isOnSet, &G::getOn, &G::setOn, &G::unsetOn, &G::getDefaultOn, true},
        {447, nullptr, nullptr, &G::setDetectMouseClick, nullptr, nullptr, false},
    });
}

TEST(EshFill, OpacityBlipTypeAndColours)
{
    EshOpt table;
    EshFill fill(EshFill::Kind, &table);
    EXPECT_EQ(fill.getType(), EshFill::Kind);
    // 0x18000 is above the limit and reads back as 0xFFFF, while 0x8000 is below it and comes back
    // unchanged.
    fill.setOpacity(0x18000);
    fill.setOpacity2(0x8000);
    EXPECT_EQ(fill.getOpacity(), 0xFFFF);
    EXPECT_EQ(fill.getOpacity2(), 0x8000);
    fill.setOpacity2(-5);
    EXPECT_EQ(fill.getOpacity2(), -5); // limited from above only

    EXPECT_FALSE(fill.isBlipSet());
    // 65538 is 0x10002. The fill's getter returns only the low 16 bits, which is 2, while the
    // table entry keeps the whole number.
    fill.setBlip(65538);
    EXPECT_TRUE(fill.isBlipSet());
    EXPECT_EQ(fill.getBlip(), 2);
    EXPECT_EQ(table.getProperty(390, EshOpt::Blip)->getBlip(), 65538u);

    EXPECT_EQ(fill.getTheFillType(), 0);
    fill.setFillType(7);
    EXPECT_EQ(fill.getTheFillType(), 7);

    EXPECT_FALSE(fill.isColorsSet());
    EXPECT_EQ(fill.getColors(), nullptr);
    // takeColors passes ownership of the table object on, so the test never deletes it. After the
    // second call the stops pointer is dangling and must not be used.
    auto* stops = new EshTablePropVal<EshGradientStop>;
    stops->m_table.push_back(EshGradientStop());
    fill.takeColors(stops);
    fill.takeColors(new EshTablePropVal<EshGradientStop>); // the first is freed (leak check)
    ASSERT_NE(fill.getColors(), nullptr);
    EXPECT_EQ(fill.getColors()->size(), 0u);
    // The five entries are the two opacities, the blip, the fill type and the colours. Setting the
    // second opacity and the colours twice replaced the entry and added none.
    EXPECT_EQ(table.getPropertyCount(), 5u);
}

TEST(EshStroke, AccessorsUseTheLineIds)
{
    using G = EshStroke;
    // Start and end arrows each have a style, a width and a length. The styles default to 0 but
    // the widths and lengths to 1, so an absent width, which reads 0, is not the same as the
    // default.
    checkLongRows<G>({
        {449, &G::isOpacitySet, &G::getOpacity, &G::setOpacity, &G::unsetOpacity, nullptr, 0},
        {452, &G::isFillTypeSet, &G::getFillType, &G::setFillType, nullptr, &G::getDefaultFillType, 0},
        {458, &G::isUnitSet, &G::getUnit, nullptr, nullptr, &G::getDefaultUnit, 0},
        {459, &G::isWeightSet, &G::getWeight, &G::setWeight, &G::unsetWeight, &G::getDefaultWeight, 9525},
        {460, &G::isMiterLimitSet, &G::getMiterLimit, &G::setMiterLimit, nullptr, &G::getDefaultMiterLimit, 0x80000},
        {461, &G::isLineStyleSet, &G::getLineStyle, &G::setLineStyle, &G::unsetLineStyle, &G::getDefaultLineStyle, 0},
        {462, &G::isPredefDashStyleSet, &G::getPredefDashStyle, &G::setPredefDashStyle, &G::unsetPredefDashStyle,
         &G::getDefaultPredefDashStyle, 0},
        {464, &G::isStartArrowSet, &G::getStartArrow, &G::setStartArrow, &G::unsetStartArrow, &G::getDefaultStartArrow,
         0},
        {465, &G::isEndArrowSet, &G::getEndArrow, &G::setEndArrow, &G::unsetEndArrow, &G::getDefaultEndArrow, 0},
        {466, &G::isStartArrowWidthSet, &G::getStartArrowWidth, &G::setStartArrowWidth, &G::unsetStartArrowWidth,
         &G::getDefaultStartArrowWidth, 1},
        {467, &G::isStartArrowLengthSet, &G::getStartArrowLength, &G::setStartArrowLength, &G::unsetStartArrowLength,
         &G::getDefaultStartArrowLength, 1},
        {468, &G::isEndArrowWidthSet, &G::getEndArrowWidth, &G::setEndArrowWidth, &G::unsetEndArrowWidth,
         &G::getDefaultEndArrowWidth, 1},
        {469, &G::isEndArrowLengthSet, &G::getEndArrowLength, &G::setEndArrowLength, &G::unsetEndArrowLength,
         &G::getDefaultEndArrowLength, 1},
        {470, &G::isJoinStyleSet, &G::getJoinStyle, &G::setJoinStyle, nullptr, &G::getDefaultJoinStyle, 2},
        {471, &G::isCapStyleSet, &G::getCapStyle, &G::setCapStyle, &G::unsetCapStyle, &G::getDefaultCapStyle, 2},
    });
    checkColorRows<G>({
        {448, &G::isColorSet, &G::getColor, &G::setColor, &G::unsetColor, &G::getDefaultColor, rgbWord(0, 0, 0)},
        {450, &G::isColor2Set, &G::getColor2, &G::setColor2, &G::unsetColor2, &G::getDefaultColor2,
         rgbWord(255, 255, 255)},
    });
    checkBoolRows<G>({{508, &G::isOnSet, &G::getOn, &G::setOn, &G::unsetOn, &G::getDefaultOn, true}});

    // The blip and the dash style do not fit the row checkers and are tried by hand. An empty dash
    // table still counts as set and gives a non-null pointer; null is kept for an absent one.
    EshOpt table;
    EshStroke stroke(EshStroke::Kind, &table);
    stroke.setBlip(9);
    EXPECT_EQ(table.getProperty(453, EshOpt::Blip)->getBlip(), 9u);
    EXPECT_EQ(stroke.getDashStyle(), nullptr);
    stroke.takeDashStyle(new EshTablePropVal<int32_t>);
    EXPECT_TRUE(stroke.isDashStyleSet());
    EXPECT_NE(stroke.getDashStyle(), nullptr);
}

TEST(EshShadow, ReadOnlyAccessorsAndDefaults)
{
    using G = EshShadow;
    // The setter and unset columns are null throughout, so the checker stores values through the
    // table and only the reading side of the group is tested. The diagonal scales default to
    // 0x10000, which is 1 in 16.16, and the cross terms to 0, which together make an identity
    // matrix.
    checkLongRows<G>({
        {512, &G::isShadowTypeSet, &G::getShadowType, nullptr, nullptr, &G::getDefaultType, 0},
        {516, &G::isOpacitySet, &G::getOpacity, nullptr, nullptr, &G::getDefaultOpacity, 0x10000},
        {517, &G::isOffsetXSet, &G::getOffsetX, nullptr, nullptr, &G::getDefaultOffsetX, 25400},
        {518, &G::isOffsetYSet, &G::getOffsetY, nullptr, nullptr, &G::getDefaultOffsetY, 25400},
        {519, &G::isOffset2XSet, &G::getOffset2X, nullptr, nullptr, &G::getDefaultOffset2X, 0},
        {520, &G::isOffset2YSet, &G::getOffset2Y, nullptr, nullptr, &G::getDefaultOffset2Y, 0},
        {521, &G::isScaleXXSet, &G::getScaleXX, nullptr, nullptr, &G::getDefaultScaleXX, 0x10000},
        {522, &G::isScaleXYSet, &G::getScaleXY, nullptr, nullptr, &G::getDefaultScaleXY, 0},
        {523, &G::isScaleYXSet, &G::getScaleYX, nullptr, nullptr, &G::getDefaultScaleYX, 0},
        {524, &G::isScaleYYSet, &G::getScaleYY, nullptr, nullptr, &G::getDefaultScaleYY, 0x10000},
        {525, &G::isPerspectiveXSet, &G::getPerspectiveX, nullptr, nullptr, &G::getDefaultPerspectiveX, 0},
        {526, &G::isPerspectiveYSet, &G::getPerspectiveY, nullptr, nullptr, &G::getDefaultPerspectiveY, 0},
        {527, &G::isWeightSet, &G::getWeight, nullptr, nullptr, &G::getDefaultWeight, 0x100},
        {528, &G::isOriginXSet, &G::getOriginX, nullptr, nullptr, &G::getDefaultOriginX, 0},
        {529, &G::isOriginYSet, &G::getOriginY, nullptr, nullptr, &G::getDefaultOriginY, 0},
    });
    checkColorRows<G>({
        {513, &G::isColorSet, &G::getColor, nullptr, nullptr, &G::getDefaultColor, rgbWord(128, 128, 128)},
        {514, &G::isColor2Set, &G::getColor2, nullptr, nullptr, &G::getDefaultColor2, rgbWord(203, 203, 203)},
    });
    checkBoolRows<G>({{574, &G::isOnSet, &G::getOn, nullptr, nullptr, &G::getDefaultOn, false}});
}

TEST(EshSkew, ReadOnlyAccessorsAndDefaults)
{
    using G = EshSkew;
    // The matrix defaults match those of the shadow, but both origins default to 0x8000, a half in
    // 16.16, where the shadow's origins default to 0.
    checkLongRows<G>({
        {577, &G::isOffsetXSet, &G::getOffsetX, nullptr, nullptr, &G::getDefaultOffsetX, 0},
        {578, &G::isOffsetYSet, &G::getOffsetY, nullptr, nullptr, &G::getDefaultOffsetY, 0},
        {579, &G::isScaleXXSet, &G::getScaleXX, nullptr, nullptr, &G::getDefaultScaleXX, 0x10000},
        {580, &G::isScaleXYSet, &G::getScaleXY, nullptr, nullptr, &G::getDefaultScaleXY, 0},
        {581, &G::isScaleYXSet, &G::getScaleYX, nullptr, nullptr, &G::getDefaultScaleYX, 0},
        {582, &G::isScaleYYSet, &G::getScaleYY, nullptr, nullptr, &G::getDefaultScaleYY, 0x10000},
        {586, &G::isOriginXSet, &G::getOriginX, nullptr, nullptr, &G::getDefaultOriginX, 0x8000},
        {587, &G::isOriginYSet, &G::getOriginY, nullptr, nullptr, &G::getDefaultOriginY, 0x8000},
    });
    checkBoolRows<G>({{639, &G::isOnSet, &G::getOn, nullptr, nullptr, &G::getDefaultOn, false}});
}

TEST(EshExtrusion, ReadOnlyAccessorsAndDefaults)
{
    using G = EshExtrusion;
    // The Y rotation has the lower id, 704, and X follows at 705, the reverse of the X, Y order of
    // the other pairs here. Several defaults are negative, among them -135 * 65536, which is -135
    // in 16.16, so they have to stay signed.
    checkLongRows<G>({
        {641, &G::isDiffusitySet, &G::getDiffusity, nullptr, nullptr, &G::getDefaultDiffusity, 0x10000},
        {644, &G::isForeDepthSet, &G::getForeDepth, nullptr, nullptr, &G::getDefaultForeDepth, 0},
        {645, &G::isBackDepthSet, &G::getBackDepth, nullptr, nullptr, &G::getDefaultBackDepth, 457200},
        {704, &G::isRotationAngleYSet, &G::getRotationAngleY, nullptr, nullptr, &G::getDefaultRotationAngleY, 0},
        {705, &G::isRotationAngleXSet, &G::getRotationAngleX, nullptr, nullptr, &G::getDefaultRotationAngleX, 0},
        {714, &G::isFacetSet, &G::getFacet, nullptr, nullptr, &G::getDefaultFacet, 30000},
        {715, &G::isViewpointXSet, &G::getViewpointX, nullptr, nullptr, &G::getDefaultViewpointX, 1250000},
        {716, &G::isViewpointYSet, &G::getViewpointY, nullptr, nullptr, &G::getDefaultViewpointY, -1250000},
        {717, &G::isViewpointZSet, &G::getViewpointZ, nullptr, nullptr, &G::getDefaultViewpointZ, 9000000},
        {718, &G::isViewpointOriginXSet, &G::getViewpointOriginX, nullptr, nullptr, &G::getDefaultViewpointOriginX,
         0x8000},
        {719, &G::isViewpointOriginYSet, &G::getViewpointOriginY, nullptr, nullptr, &G::getDefaultViewpointOriginY,
         -0x8000},
        {720, &G::isSkewAngleSet, &G::getSkewAngle, nullptr, nullptr, &G::getDefaultSkewAngle, -135 * 65536},
        {721, &G::isSkewAmtSet, &G::getSkewAmt, nullptr, nullptr, &G::getDefaultSkewAmt, 50},
        {722, &G::isBrightnessSet, &G::getBrightness, nullptr, nullptr, &G::getDefaultBrightness, 20000},
        {723, &G::isLightPositionXSet, &G::getLightPositionX, nullptr, nullptr, &G::getDefaultLightPositionX, 50000},
        {724, &G::isLightPositionYSet, &G::getLightPositionY, nullptr, nullptr, &G::getDefaultLightPositionY, 0},
        {725, &G::isLightPositionZSet, &G::getLightPositionZ, nullptr, nullptr, &G::getDefaultLightPositionZ, 10000},
        {726, &G::isLightLevelSet, &G::getLightLevel, nullptr, nullptr, &G::getDefaultLightLevel, 38000},
        {727, &G::isLight2PositionXSet, &G::getLight2PositionX, nullptr, nullptr, &G::getDefaultLight2PositionX,
         -50000},
        {728, &G::isLight2PositionYSet, &G::getLight2PositionY, nullptr, nullptr, &G::getDefaultLight2PositionY, 0},
        {729, &G::isLight2PositionZSet, &G::getLight2PositionZ, nullptr, nullptr, &G::getDefaultLight2PositionZ,
         10000},
        {730, &G::isLightLevel2Set, &G::getLightLevel2, nullptr, nullptr, &G::getDefaultLightLevel2, 38000},
    });
    // The default colour is the fill-or-line property colour, unadjusted.
    checkColorRows<G>({{647, &G::isColorSet, &G::getColor, nullptr, nullptr, &G::getDefaultColor, 0x100000F7u}});
    // Both switches default to false, the same as an absent one reads, so here the default and the
    // absent value agree.
    checkBoolRows<G>({
        {700, &G::isOnSet, &G::getOn, nullptr, nullptr, &G::getDefaultOn, false},
        {702, &G::isUseExtrusionColorSet, &G::getUseExtrusionColor, nullptr, nullptr, &G::getDefaultUseExtrusionColor,
         false},
    });
}

TEST(EshTextBox, AccessorsUseTheTextIds)
{
    using G = EshTextBox;
    // The left and right insets default to 91440, twice the 45720 of the top and bottom. Wrap
    // style and rotate have no default in their rows, so only storing, reading and removing are
    // checked for them.
    checkLongRows<G>({
        {129, &G::isInsetLeftSet, &G::getInsetLeft, &G::setInsetLeft, nullptr, &G::getDefaultInsetLeft, 91440},
        {130, &G::isInsetTopSet, &G::getInsetTop, &G::setInsetTop, nullptr, &G::getDefaultInsetTop, 45720},
        {131, &G::isInsetRightSet, &G::getInsetRight, &G::setInsetRight, nullptr, &G::getDefaultInsetRight, 91440},
        {132, &G::isInsetBottomSet, &G::getInsetBottom, &G::setInsetBottom, nullptr, &G::getDefaultInsetBottom, 45720},
        {133, &G::isWrapStyleSet, &G::getWrapStyle, &G::setWrapStyle, &G::unsetWrapStyle, nullptr, 0},
        {135, &G::isAnchorSet, &G::getAnchor, &G::setAnchor, &G::unsetAnchor, &G::getDefaultAnchor, 0},
        {136, &G::isFlowSet, &G::getFlow, &G::setFlow, nullptr, &G::getDefaultFlow, 0},
        {137, &G::isRotateSet, &G::getRotate, &G::setRotate, &G::unsetRotate, nullptr, 0},
    });
    checkBoolRows<G>({{190, &G::isFitShapeToTextSet, &G::getFitShapeToText, &G::setFitShapeToText,
                       &G::unsetFitShapeToText, &G::getDefaultFitShapeToText, false}});
}

// The groups of one shape are views over the same primary table, so what a group writes shows up
// in table at once. The entries pile up through the test, and each block relies on using ids that
// earlier blocks left alone.
TEST(EshShapeGroups, ShapeOwnGroupsUseTheirIds)
{
    EshShape shape;
    EshOpt& table = shape.getContentData().getPrimary();
    EshShapeProperties& p = shape.getShapeProperties();

    // Adjust value i is id 327 + i.
    p.setAdj(2, 5400);
    EXPECT_TRUE(table.isPropertySet(329));
    EXPECT_TRUE(p.isAdjSet(2));
    EXPECT_FALSE(p.isAdjSet(1));
    EXPECT_EQ(p.getAdj(2), 5400);

    // Each id stores its own number, so the four coordinate getters must add up to 1286. A getter
    // that read an unset id would add 0 and break the sum.
    for (uint32_t id : {320u, 321u, 322u, 323u})
        table.setLongProperty(id, int32_t(id));
    EXPECT_EQ(p.getCoordLeft() + p.getCoordTop() + p.getCoordRight() + p.getCoordBottom(), 320 + 321 + 322 + 323);
    EXPECT_TRUE(p.isCoordBottomSet());

    p.setMasterId(77);
    EXPECT_EQ(table.getProperty(769, EshOpt::Long)->getLong(), 77);
    EXPECT_TRUE(p.isMasterIdSet());
    p.setForceDash(true);
    EXPECT_TRUE(table.getProperty(511, EshOpt::Bool)->getBool());
    p.setBullet(true);
    EXPECT_TRUE(table.getProperty(945, EshOpt::Bool)->getBool());
    EXPECT_TRUE(p.getBullet());
    p.unsetBullet();
    EXPECT_FALSE(p.isBulletSet());
    // Stored through the table, to check the reading side of the hidden flag by itself.
    table.setBoolProperty(958, true);
    EXPECT_TRUE(p.isHiddenSet());
    EXPECT_TRUE(p.getHidden());

    shape.getShapeLocks().setText(true);
    EXPECT_TRUE(table.getProperty(125, EshOpt::Bool)->getBool());

    // The shape type is found in the instance number of the content's getSp() record, not looked
    // up as a table property like its neighbours.
    p.setShapeType(static_cast<EshShapeTypeEnums>(202));
    EXPECT_EQ(shape.getContentData().getSp().getInstance(), 202);
    EXPECT_EQ(p.getShapeType(), 202);

    // The picture: crops (fixed), the full 32-bit blip, the name.
    EshShapeImageData& image = shape.getImageData();
    // The order top, bottom, left, right follows ids 256 to 259, so the loop can expect id - 255:
    // 1 for the top crop and 4 for the right.
    image.setCropTop(1);
    image.setCropBottom(2);
    image.setCropLeft(3);
    image.setCropRight(4);
    for (uint32_t id = 256; id <= 259; ++id)
        EXPECT_EQ(table.getProperty(id, EshOpt::FixedPoint)->getLong(), int32_t(id - 255));
    EXPECT_EQ(image.getCropTop() + image.getCropBottom() + image.getCropLeft() + image.getCropRight(), 10);
    // This getter returns the full 0x10002, unlike the one in EshFill, which would give 2 for the
    // same number.
    image.setBlip(0x10002);
    EXPECT_EQ(image.getBlip(), 0x10002u);
    EXPECT_EQ(table.getProperty(260, EshOpt::Blip)->getBlip(), 0x10002u);
    image.takeBlipName(new CsString);
    EXPECT_TRUE(table.isPropertySet(261));

    // The WordArt text: strings stay the table's; absent reads null.
    EshTextPath& text = shape.getTextPath();
    EXPECT_EQ(text.getFont(), nullptr);
    EXPECT_EQ(EshTextPath::getDefaultFont(), nullptr);
    EXPECT_EQ(text.getString(), nullptr);
    // The test keeps the pointer only to compare it: getString must return the very object handed
    // over, not a copy. Ownership has passed on, so s is not deleted here.
    CsString* s = new CsString;
    text.takeString(s);
    EXPECT_EQ(text.getString(), s);
    EXPECT_TRUE(table.isPropertySet(192));
    table.takeStringProperty(197, new CsString);
    EXPECT_TRUE(text.isFontSet());
    EXPECT_NE(text.getFont(), nullptr);
    EXPECT_EQ(EshTextPath::getDefaultAlign(), 1);
    // The size is a 16.16 number, so the default 0x240000 means 36 and the 0x100000 stored below
    // means 16.
    EXPECT_EQ(EshTextPath::getDefaultSize(), 0x240000);
    table.setLongProperty(194, 2);
    table.setFixedPointProperty(195, 0x100000);
    table.setBoolProperty(250, true);
    table.setBoolProperty(251, true);
    // Underline is stored as false on purpose, so that it must report set and still read false,
    // while bold and italic read true.
    table.setBoolProperty(252, false);
    EXPECT_EQ(text.getAlign(), 2);
    EXPECT_EQ(text.getSize(), 0x100000);
    EXPECT_TRUE(text.getBold() && text.getItalic() && text.isUnderlineSet() && !text.getUnderline());

    // The free-form path.
    EshPath& path = shape.getPath();
    EXPECT_FALSE(path.isParamsSet());
    EXPECT_EQ(path.getParams(), nullptr);
    // The same id goes to the factory and to the table, which gives each entry the class made for
    // that id. The table takes over the new objects.
    table.takeComplexProperty(325, EshPropValFactory::createPropVal(325));
    table.takeComplexProperty(326, EshPropValFactory::createPropVal(326));
    table.takeComplexProperty(342, EshPropValFactory::createPropVal(342));
    table.takeComplexProperty(343, EshPropValFactory::createPropVal(343));
    table.setLongProperty(339, 10);
    table.setLongProperty(340, 20);
    EXPECT_NE(path.getParams(), nullptr);
    EXPECT_NE(path.getCommands(), nullptr);
    EXPECT_NE(path.getFormulas(), nullptr);
    EXPECT_NE(path.getTextBoxRects(), nullptr);
    EXPECT_TRUE(path.isLimoXSet() && path.isLimoYSet());
    EXPECT_EQ(path.getLimoX() + path.getLimoY(), 30);
}

// Runs the same calls through base class pointers on three kinds of owner, showing that each view
// writes to the primary table of its own owner.
TEST(EshShapeGroups, BlackAndWhiteBordersAndReset)
{
    EshShape shape;
    EshShapeDefaults defaults;
    EshBackground background;
    EshColor red;
    EshColor::rgb(255, 0, 0, red);

    // Through the interface: shape, shape defaults and background alike.
    EshBackgroundProperties* views[] = {&shape.getShapeProperties(),
                                        &defaults.getShapeDefaultsPropertiesReference(), &background.getProperties()};
    // Has to stay in the same order as views, because both are indexed by i.
    EshOpt* tables[] = {&shape.getContentData().getPrimary(), &defaults.getContentData().getPrimary(),
                        &background.getContentData().getPrimary()};
    for (int i = 0; i < 3; ++i)
    {
        EshBackgroundProperties& v = *views[i];
        EXPECT_FALSE(v.isBWModeSet());
        EXPECT_EQ(v.getBWMode(), EshBWMode_color);
        v.setBWMode(EshBWMode_grayScale);
        // Three different modes are used so that a mix-up between the ids shows. The table must
        // hold them as 2, 8 and 9 under 772, 773 and 774.
        v.setBWPure(EshBWMode_black);
        v.setBWNormal(EshBWMode_white);
        EXPECT_TRUE(v.isBWModeSet() && v.isBWPureSet() && v.isBWNormalSet());
        EXPECT_EQ(v.getBWMode(), EshBWMode_grayScale);
        EXPECT_EQ(v.getBWPure(), EshBWMode_black);
        EXPECT_EQ(v.getBWNormal(), EshBWMode_white);
        EXPECT_EQ(tables[i]->getProperty(772, EshOpt::Long)->getLong(), 2);
        EXPECT_EQ(tables[i]->getProperty(773, EshOpt::Long)->getLong(), 8);
        EXPECT_EQ(tables[i]->getProperty(774, EshOpt::Long)->getLong(), 9);
    }

    // Border colours are tried on the shape and the shape defaults only; the background is viewed
    // just through EshBackgroundProperties. These two owners come first in tables, so the index i
    // still matches.
    EshShapeDefaultsProperties* withBorders[] = {&shape.getShapeDefaultsPropertiesReference(),
                                                 &defaults.getShapeDefaultsPropertiesReference()};
    for (int i = 0; i < 2; ++i)
    {
        EshShapeDefaultsProperties& v = *withBorders[i];
        v.setBorderTopColor(red);
        v.setBorderLeftColor(red);
        v.setBorderBottomColor(red);
        v.setBorderRightColor(red);
        EXPECT_TRUE(v.isBorderTopColorSet() && v.isBorderLeftColorSet() && v.isBorderBottomColorSet() &&
                    v.isBorderRightColorSet());
        EXPECT_EQ(v.getBorderRightColor(), red);
        // All four sides were given the same red, so the loop does not depend on which side has
        // which id.
        for (uint32_t id = 923; id <= 926; ++id)
            EXPECT_EQ(tables[i]->getColorProperty(id), red);
        tables[i]->setLongProperty(459, 1); // an unrelated entry stays
        // Before this call the table holds eight entries: three black-and-white modes from the
        // first loop, four border colours and id 459. reset removes the seven that belong to the
        // view and leaves one.
        v.reset();
        EXPECT_EQ(tables[i]->getPropertyCount(), 1u);
        EXPECT_TRUE(tables[i]->isPropertySet(459));
    }
}

TEST(EshPropertyGroup, KindsAndCopyOfTheOwnersContent)
{
    EshShape shape;
    // The qualified name picks the getType of EshContentProperties and calls it without virtual
    // dispatch.
    EXPECT_EQ(shape.getShapeProperties().EshContentProperties::getType(), 18);
    EXPECT_EQ(shape.getShapeLocks().getType(), 23);
    EXPECT_EQ(shape.getImageData().getType(), 19);
    EXPECT_EQ(shape.getTextPath().getType(), 14);
    EXPECT_EQ(shape.getPath().getType(), 25);
    EXPECT_EQ(shape.getSkew().getType(), 17);
    EXPECT_EQ(shape.getTextBox().getType(), 15);
    EXPECT_EQ(shape.getFill().getType(), 20);
    EXPECT_EQ(shape.getStroke().getType(), 16);
    EXPECT_EQ(shape.getShadow().getType(), 21);
    EXPECT_EQ(shape.getExtrusion().getType(), 24);
    EXPECT_EQ(shape.getCallout().getType(), 22);
    EshBackground background;
    EXPECT_EQ(background.getProperties().getType(), 13);
    EXPECT_EQ(background.getFill().getType(), 20);

    // A group's copy assigns the whole content of its owner.
    EshShape other;
    other.getFill().setColor(EshColor::decodeColor(0x00010203));
    other.getContentData().getTertiary().setLongProperty(2, 1);
    other.getContentData().getSp().setShapeId(1025);
    // Index 2 of the bounds is the right edge, which getRight reads back as 99 after the copy.
    other.getContentData().getBounds()[2] = 99;
    shape.getStroke().setWeight(12700);
    // The two groups are of different classes on purpose: copy goes through the groups to their
    // owners. The weight set on shape just before is lost, because the content is replaced and not
    // merged, so the primary table ends with the fill colour as its one entry.
    shape.getFill().copy(other.getStroke());
    EXPECT_EQ(shape.getContentData().getPrimary().getPropertyCount(), 1u);
    EXPECT_FALSE(shape.getStroke().isWeightSet());
    EXPECT_TRUE(shape.getFill().isColorSet());
    EXPECT_TRUE(shape.getContentData().getTertiary().isPropertySet(2));
    EXPECT_EQ(shape.getContentProperties().getShapeID(), 1025u);
    EXPECT_EQ(shape.getContentProperties().getRight(), 99);

    // Over bare tables only the table is copied.
    EshOpt a, b;
    b.setLongProperty(384, 4);
    // These groups are built directly on tables, with no shape or background behind them, so there
    // is no further content for copy to carry over.
    EshFill fa(EshFill::Kind, &a), fb(EshFill::Kind, &b);
    fa.copy(fb);
    EXPECT_EQ(fa.getFillType(), 4);
}

TEST(EshPropertyGroup, EveryIdMatchesThePublishedPropertyList)
{
    // The path macros come from the build. Starting with a std::string makes each + append text,
    // where two plain literals could not be added.
    const std::string command = std::string(ZV_PYTHON) + " " + ZV_SOURCE_DIR +
                                "/formats/officeart/tests/check_property_ids.py";
    // A script that reports a mismatch by its exit code and a script that could not be started
    // both give a non-zero result, so the test cannot pass without the comparison having run.
    EXPECT_EQ(std::system(command.c_str()), 0) << "see the lines printed above";
}

}  // namespace esh_property_group_test
