/*
 * Checks the optional appearance and text values of shapes through real shape records. A table of
 * rows, each with a property id and a pair of get and set functions, drives one test through the
 * cycle of absent, written and deleted. The other tests cover what the table cannot show: values
 * stored by the shape itself, independence of neighbouring values, and the outline index read from
 * a child text box.
 */
#include "engines/presentation/objects/AppearanceCapabilities.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/objects/tests/ObjectTestSupport.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptTextAtoms.h"

namespace appearance_capabilities_test {

using namespace ORX::PZEngine;
using ORX::ObjectOrNothing;

namespace {

// The ids the shape's own table holds.
std::set<uint32_t> idsOf(const EshShape& shape)
{
    // Read through the fill group for text and line ids too: the test counts on all the groups
    // sharing one property table.
    std::set<uint32_t> ids;
    for (const auto& entry : shape.getFill().getTable()->getEntries())
        ids.insert(entry.first);
    return ids;
}

// Turns values of different types into text so that one comparison serves all rows; a stored false
// shows as "0" and stays distinct from "empty".
template <class T>
std::string show(const ObjectOrNothing<T>& value)
{
    return value.hasValue() ? std::to_string(*value.get()) : "empty";
}

// Colours need their own overload, since std::to_string does not take one; a plain function is
// preferred to the template here.
std::string show(const ObjectOrNothing<EshColor>& value)
{
    return value.hasValue() ? std::to_string(EshColor::encodeColor(*value.get())) : "empty";
}

// One optional value of a capability: the property id that holds it, a
// value to write, and how the capability reads and writes it as text.
struct Value
{
    // Put into the failure trace, so a failing row can be told from the others.
    const char* name;
    // Also decides which of the two shapes the test inspects.
    uint32_t id;
    // Receives both shapes and uses one, so fill and arrow rows fit the same signature.
    std::function<std::string(ClosedAutoShape&, OpenAutoShape&)> get;
    // With present false it writes an empty value, which must delete the property.
    std::function<void(ClosedAutoShape&, OpenAutoShape&, bool present)> set;
    std::string written;
};

// Shows as "255" in the table: encoded, pure red fills the lowest byte.
EshColor red()
{
    EshColor c;
    EshColor::rgb(255, 0, 0, c);
    return c;
}

// The decltype picks the right ObjectOrNothing type from the getter, so a row needs only the bare
// value. The expected text is a separate argument because a colour's text cannot be derived with
// std::to_string.
#define FILL_VALUE(Name, id, value, text)                                                                             \
    {#Name, id, [](ClosedAutoShape& c, OpenAutoShape&) { return show(c.Get##Name()); },                               \
     [](ClosedAutoShape& c, OpenAutoShape&, bool present) {                                                          \
         c.Set##Name(present ? decltype(c.Get##Name())(value) : decltype(c.Get##Name())());                            \
     },                                                                                                               \
     text}
// Same as above on the open shape, with the expected text derived from the number.
#define ARROW_VALUE(Name, id, value)                                                                                  \
    {#Name, id, [](ClosedAutoShape&, OpenAutoShape& o) { return show(o.Get##Name()); },                               \
     [](ClosedAutoShape&, OpenAutoShape& o, bool present) {                                                          \
         o.Set##Name(present ? decltype(o.Get##Name())(value) : decltype(o.Get##Name())());                            \
     },                                                                                                               \
     std::to_string(value)}

const std::vector<Value>& values()
{
    // Some values are chosen to be awkward: false for StrokeOn and 0 for an arrow width must not
    // pass for empty, and 70000 for line opacity must come back uncut.
    static const std::vector<Value> table = {
        FILL_VALUE(FillOn, 443, true, "1"),
        FILL_VALUE(FillType, 384, 4, "4"),
        FILL_VALUE(PrimaryFillColor, 385, red(), "255"),
        FILL_VALUE(PrimaryFillOpacity, 386, 32768, "32768"),
        FILL_VALUE(SecondaryFillColor, 387, red(), "255"),
        FILL_VALUE(SecondaryFillOpacity, 388, 100, "100"),
        FILL_VALUE(StrokeOn, 508, false, "0"),
        FILL_VALUE(PrimaryLineColor, 448, red(), "255"),
        FILL_VALUE(PrimaryLineOpacity, 449, 70000, "70000"),
        FILL_VALUE(SecondaryLineColor, 450, red(), "255"),
        FILL_VALUE(LineWeight, 459, 12700, "12700"),
        FILL_VALUE(LineStyle, 461, 2, "2"),
        FILL_VALUE(LineDashStyle, 462, 7, "7"),
        FILL_VALUE(LineCapStyle, 471, 1, "1"),
        FILL_VALUE(TextAnchor, 135, 4, "4"),
        FILL_VALUE(TextWrap, 133, 2, "2"),
        FILL_VALUE(TextRotate90, 137, 1, "1"),
        FILL_VALUE(FitShapeToText, 190, true, "1"),
        FILL_VALUE(Bullet, 945, true, "1"),
        ARROW_VALUE(StartArrow, 464, 2),
        ARROW_VALUE(StartArrowWidth, 466, 0),
        ARROW_VALUE(StartArrowLength, 467, 2),
        ARROW_VALUE(EndArrow, 465, 5),
        ARROW_VALUE(EndArrowWidth, 468, 2),
        ARROW_VALUE(EndArrowLength, 469, 0),
    };
    return table;
}

} // namespace

TEST(AppearanceCapabilitiesTest, EachValueIsOptionalAndLivesInItsOwnProperty)
{
    for (const Value& v : values())
    {
        SCOPED_TRACE(v.name);
        // Fresh shapes per row, so no value written by an earlier row can hide a fault in a later
        // one.
        ClosedAutoShape closed(*new EshShape);
        OpenAutoShape open(*new EshShape);
        // Ids 464 to 469 are the arrow rows and live on the open shape; 462 and 471, just outside,
        // are line values of the closed one.
        EshShape& shape = v.id >= 464 && v.id <= 469 ? *open.getShape() : *closed.getShape();

        // Absent: empty, and reading adds nothing to the table.
        std::set<uint32_t> before = idsOf(shape);
        EXPECT_EQ("empty", v.get(closed, open));
        EXPECT_EQ(before, idsOf(shape));

        v.set(closed, open, true);
        // Built on the ids found before, so the check holds whatever a new shape starts with. For
        // LineWeight the table must gain 459 and nothing else.
        std::set<uint32_t> expected = before;
        expected.insert(v.id);
        EXPECT_EQ(expected, idsOf(shape)); // only its own property
        // Taken again so that the next read is checked for side effects with the property present,
        // as it was with it absent.
        before = idsOf(shape);
        EXPECT_EQ(v.written, v.get(closed, open));
        EXPECT_EQ(before, idsOf(shape));

        v.set(closed, open, false); // an empty value deletes it
        EXPECT_EQ("empty", v.get(closed, open));
        // Asks the table itself, because the getter's answer alone would not prove that the entry
        // is gone.
        EXPECT_FALSE(shape.getFill().getTable()->isPropertySet(v.id));
    }
}

TEST(AppearanceCapabilitiesTest, StoredValuesAsTheShapeHoldsThem)
{
    Textbox box(*new EshShape);
    EshShape& shape = *box.getShape();
    // Written past the capability, straight into the shape, to see what the getters make of values
    // stored there.
    shape.getFill().setOpacity(65536);
    shape.getStroke().setOpacity(65536);
    shape.getStroke().setEndArrow(3);
    EXPECT_EQ("65535", show(box.GetPrimaryFillOpacity())); // fill opacity is capped
    EXPECT_EQ("65536", show(box.GetPrimaryLineOpacity()));  // line opacity is not

    OpenAutoShape line(*new EshShape);
    line.getShape()->getStroke().setEndArrow(3);
    // Start and end arrow have neighbouring ids, 464 and 465; writing and then deleting the first
    // must leave the 3 in the second.
    line.SetStartArrow(ObjectOrNothing<EshArrowTypeEnums>(1));
    EXPECT_EQ("3", show(line.GetEndArrow()));
    line.SetStartArrow(ObjectOrNothing<EshArrowTypeEnums>());
    EXPECT_EQ("3", show(line.GetEndArrow()));

    // An empty fill-on stays empty even where the shape type is filled by
    // default.
    box.SetFillOn(ObjectOrNothing<bool>(true));
    box.SetFillOn(ObjectOrNothing<bool>());
    EXPECT_EQ("empty", show(box.GetFillOn()));
    // The shape's own answer falls back to its type, so the getter has to test for presence and
    // not pass this answer on.
    EXPECT_TRUE(shape.hasFillOn());

    // One shape serves fill and text at once.
    box.SetPrimaryFillColor(ObjectOrNothing<EshColor>(red()));
    const DefaultStyledTextable& text = box;
    // The shape is reached through the text base class here and must be the same pointer; the
    // casts are needed because getShape() is not const.
    EXPECT_EQ(box.getShape(), const_cast<DefaultStyledTextable&>(text).getShape());
    EXPECT_TRUE(const_cast<DefaultStyledTextable&>(text).getShape()->getFill().isColorSet());
}

// Goes from no text box, through a box without a reference, to a box with two, so both empty cases
// come before the found one.
TEST(AppearanceCapabilitiesTest, OutlineIndexComesFromTheTextBox)
{
    ClosedAutoShape shape(*new EshShape);
    EXPECT_FALSE(shape.IsOutlineText());
    GenericObject* box = new GenericObject(*new PptEshClientTextBox);
    shape.AppendChild(*box);
    EXPECT_FALSE(shape.GetOutlineTextIndex().hasValue());
    PptOutlineTextRefAtom* first = new PptOutlineTextRefAtom;
    // The indexes 2 and 5 differ from each other and from 0, so neither a wrong pick nor a default
    // can pass.
    first->m_index = 2;
    PptOutlineTextRefAtom* second = new PptOutlineTextRefAtom;
    second->m_index = 5;
    // A header comes first in the box, so the lookup has to go by record type and not take the
    // first child.
    box->AppendChild(*new GenericObject(*new PptTextHeaderAtom));
    box->AppendChild(*new GenericObject(*first));
    box->AppendChild(*new GenericObject(*second));
    ASSERT_TRUE(shape.GetOutlineTextIndex().hasValue());
    EXPECT_EQ(2u, *shape.GetOutlineTextIndex().get());
    EXPECT_TRUE(shape.IsOutlineText());
}

}  // namespace appearance_capabilities_test
