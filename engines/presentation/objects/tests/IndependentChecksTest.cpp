// The objects' answers on shapes and comments that LibreOffice wrote into a
// .ppt, compared with what LibreOffice itself reads from the same file. The
// shapes are read with the OfficeArt reader; the comment records are decoded
// by a separate olefile script and built by hand here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/GeometryUtilities.h"
#include "engines/presentation/objects/TypeQueries.h"
#include "engines/presentation/objects/tests/ObjectTestSupport.h"
#include "engines/presentation/objects/tests/SlideDrawings.h"
#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshShape.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace independent_checks_test {

using namespace ORX::PZEngine;
using namespace ObjectTestSupport;

namespace {

// Relative to the source root. Script paths are passed on in this form, while kData puts
// ZV_SOURCE_DIR in front for the data files.
const std::string kDir = "engines/presentation/objects/tests/";
const std::string kData = std::string(ZV_SOURCE_DIR) + "/" + kDir + "data/";

// 1/100 mm in master units (1/576 inch).
double masterUnits(const std::string& hundredthsOfMm)
{
    // An inch is 2540 hundredths of a millimetre, so 1270 gives 288. Text that does not start with
    // a number makes std::stod throw.
    return std::stod(hundredthsOfMm) * 576.0 / 2540.0;
}

uint32_t rgbOf(const EshColor& c)
{
    // Packs the channels as 0xRRGGBB, the layout expected of the script's colour numbers: red
    // 0x12, green 0x34 and blue 0x56 give 0x123456.
    return (uint32_t(c.getRed()) << 16) | (uint32_t(c.getGreen()) << 8) | c.getBlue();
}

// Runs the script that reports LibreOffice's own reading of a data file. Callers check status
// before they use out, so that a failed run is not taken for an empty answer.
PythonOutput lo(const std::string& mode, const std::string& file)
{
    return runPythonScript(kDir + "read_lo_objects.py", mode + " " + kData + file);
}

// The counterpart of lo for the separate decoder script; both take the mode first and then the
// full path of the file.
PythonOutput records(const std::string& mode, const std::string& file)
{
    return runPythonScript(kDir + "decode_ppt_objects.py", mode + " " + kData + file);
}

} // namespace

// Pairs the shapes of both readers by position, so the two lists must come in the same order and
// the group without an anchor has to be dropped first. Each shape record is then wrapped in an
// object with an anchor of its own, and the object's answers are compared field by field.
TEST(IndependentChecks, ShapeGeometryAndAppearanceAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const PythonOutput theirs = lo("shapes", "geometry.ppt");
    ASSERT_EQ(0, theirs.status);
    const auto seen = outputLines(theirs.out, "shape");
    std::vector<ReadShape> shapes = readSlideShapes(kData + "geometry.ppt");
    // The slide's top group has no client anchor; every shape has one.
    shapes.erase(std::remove_if(shapes.begin(), shapes.end(), [](const ReadShape& s) { return !s.hasAnchor; }),
                 shapes.end());
    // The fixed count keeps two empty lists from passing as agreement.
    ASSERT_EQ(7u, shapes.size());
    ASSERT_EQ(shapes.size(), seen.size()) << theirs.out;

    for (size_t i = 0; i < shapes.size(); ++i)
    {
        // shape CX CY WIDTH HEIGHT ANGLE MIRRORX MIRRORY FILL LINE LINEWIDTH START END
        const std::vector<std::string>& l = seen[i];
        ASSERT_EQ(13u, l.size());
        // Must be read before release() below empties the pointer. It also decides the casts
        // further down.
        const bool line = shapes[i].shape->isLine();
        std::unique_ptr<AutoShape> object;
        if (line)
            object.reset(new OpenAutoShape(*shapes[i].shape.release()));
        else
            object.reset(new ClosedAutoShape(*shapes[i].shape.release()));
        SCOPED_TRACE("shape " + std::to_string(object->GetID()));
        const CsRect<int32_t>& a = shapes[i].anchor;
        // Centre and size are read through the client anchor, so the object has to get one before
        // the first comparison.
        object->AppendChild(*anchorObject(a[0], a[1], a[2], a[3]));

        EXPECT_NEAR(masterUnits(l[1]), object->GetCenter()[0], 1.0);
        EXPECT_NEAR(masterUnits(l[2]), object->GetCenter()[1], 1.0);
        EXPECT_NEAR(masterUnits(l[3]), object->GetSize()[0], 1.0);
        EXPECT_NEAR(masterUnits(l[4]), object->GetSize()[1], 1.0);
        // LibreOffice turns counter-clockwise and keeps the mirror flags
        // apart; seen as this system sees a rotation, the two agree (a line
        // gets its angle from its ends, within a few hundredths).
        CsOrientedBounds<int32_t, double> theirBounds;
        // The script's angle is in hundredths of a degree and runs the other way: 3000 becomes
        // -30. GetRotation then applies the flips by the same rule as for the object.
        theirBounds.m_rotation = -std::stod(l[5]) / 100.0;
        theirBounds.m_flipHorizontal = l[6] == "1";
        theirBounds.m_flipVertical = l[7] == "1";
        // The angles are compared along the shorter way round the circle: 359.95 against 0.02
        // differs by 359.93, but the other way by only 0.07, which passes.
        const double difference =
            std::fmod(std::fabs(Utilities::GetRotation(theirBounds) - object->GetRotation()), 360.0);
        EXPECT_LT(std::min(difference, 360.0 - difference), 0.1) << object->GetRotation();

        if (Fillable* fill = Fillable::queryForCapability(*object))
        {
            // A dash in the script's field or a colour without a value skips the check, so only
            // colours known on both sides are compared.
            if (fill->GetPrimaryFillColor().hasValue() && l[8] != "-")
            {
                EXPECT_EQ(std::stoul(l[8]), rgbOf(*fill->GetPrimaryFillColor().get()));
            }
        }
        // The flag chose the class at construction, so it must choose the cast here too; a
        // static_cast to the other class would be undefined behaviour.
        const Lineable& stroke = line ? static_cast<const Lineable&>(static_cast<OpenAutoShape&>(*object))
                                      : static_cast<const Lineable&>(static_cast<ClosedAutoShape&>(*object));
        if (stroke.GetPrimaryLineColor().hasValue() && l[9] != "-")
        {
            EXPECT_EQ(std::stoul(l[9]), rgbOf(*stroke.GetPrimaryLineColor().get()));
        }
        if (stroke.GetLineWeight().hasValue() && l[10] != "-")
        {
            // A weight of 12700 comes to about 35.3, so a tolerance of one unit leaves room for a
            // rounded number on the other side.
            EXPECT_NEAR(std::stod(l[10]), *stroke.GetLineWeight().get() / 360.0, 1.0); // EMU to 1/100 mm
        }
        if (line)
        {
            const OpenAutoShape& arrows = static_cast<OpenAutoShape&>(*object);
            // A stored value of 0 counts as no arrow, just like a property that is absent.
            auto has = [](const ORX::ObjectOrNothing<EshArrowTypeEnums>& v) { return v.hasValue() && *v.get() != 0; };
            EXPECT_EQ(l[11] != "-", has(arrows.GetStartArrow()));
            EXPECT_EQ(l[12] != "-", has(arrows.GetEndArrow()));
            // Without this, lines that had lost their end arrows would still pass, since both
            // sides would agree on none.
            EXPECT_TRUE(has(arrows.GetEndArrow()));
        }
    }
}

namespace {

// Four hex digits make one 16-bit unit: 00410042 gives 0x0041 and 0x0042. One to three digits left
// over at the end are dropped, and empty input gives an empty string.
CsString unitsOfHex(const std::string& hex)
{
    CsString s;
    for (size_t i = 0; i + 4 <= hex.size(); i += 4)
        s.append(static_cast<unsigned short>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return s;
}

// The reverse of unitsOfHex, with upper-case digits and leading zeros. The result is compared as
// text, so the script must write its digits in the same form.
std::string hexOf(const CsString& s)
{
    std::string out;
    char buf[8];
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
    {
        std::snprintf(buf, sizeof buf, "%04X", s.m_pBuffer[i]);
        out += buf;
    }
    return out;
}

} // namespace

// Comments are rebuilt from the decoder's lines and asked for their text and position. The table
// is compared by its number of cells alone.
TEST(IndependentChecks, CommentsAndTableCellsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-olefile");
    const PythonOutput ours = records("comments", "objects.ppt");
    const PythonOutput theirs = lo("comments", "objects.ppt");
    ASSERT_EQ(0, ours.status);
    ASSERT_EQ(0, theirs.status);

    // The comment containers as LibreOffice wrote them: strings, then the
    // comment atom.
    std::vector<std::unique_ptr<Comment>> comments;
    // The comment being filled: strings collect in it until a comment line completes it.
    std::unique_ptr<Comment> open(new Comment(*new PptCommentContainer));
    std::istringstream in(ours.out);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "string")
        {
            int instance = 0;
            std::string hex;
            // When the line has no hex word, the extraction fails and hex stays empty, so the
            // record gets an empty text.
            words >> instance >> hex;
            PptCString* text = new PptCString;
            text->setInstance(static_cast<int16_t>(instance));
            text->m_text = unitsOfHex(hex);
            open->AppendChild(*new GenericObject(*text));
        }
        else if (kind == "comment")
        {
            int32_t index = 0, x = 0, y = 0;
            words >> index >> x >> y;
            PptCommentAtom* atom = new PptCommentAtom;
            atom->m_index = static_cast<uint32_t>(index);
            atom->m_anchor = CsPoint<int32_t>(x, y);
            open->AppendChild(*new GenericObject(*atom));
            // The atom ends a container, so the finished comment moves to the list and a fresh one
            // is opened. The last one opened never reaches the list, and strings after the final
            // atom would be lost with it.
            comments.push_back(std::move(open));
            open.reset(new Comment(*new PptCommentContainer));
        }
    }
    const auto positions = outputLines(theirs.out, "comment");
    const auto texts = outputLines(theirs.out, "text");
    ASSERT_EQ(2u, comments.size()) << ours.out;
    ASSERT_EQ(comments.size(), positions.size()) << theirs.out;
    ASSERT_EQ(comments.size(), texts.size()) << theirs.out;

    alignas(16) char slide[64] = {};
    alignas(16) char presentation[64] = {};
    for (size_t i = 0; i < comments.size(); ++i)
    {
        SCOPED_TRACE("comment " + std::to_string(i));
        CsString text;
        comments[i]->GetText(text, *reinterpret_cast<const PZ_Slide*>(slide),
                             *reinterpret_cast<const PZ_Presentation*>(presentation), static_cast<TTextMode>(0));
        // Field 0 is the keyword, so a line with nothing after it means an empty text.
        EXPECT_EQ(texts[i].size() > 1 ? texts[i][1] : "", hexOf(text));
        // LibreOffice places the marker by its top-left corner (mm); the
        // centre lies half the marker's size beyond it.
        const CsPoint<int32_t> centre = comments[i]->GetCenter();
        const CsPoint<uint32_t> size = comments[i]->GetSize();
        // Positions come in millimetres here, not in hundredths, hence 25.4: 12.7 gives 288. The
        // size is halved as an integer, so an odd one loses half a unit, which the tolerance
        // covers.
        EXPECT_NEAR(std::stod(positions[i][1]) * 576.0 / 25.4 + size[0] / 2, centre[0], 1.0);
        EXPECT_NEAR(std::stod(positions[i][2]) * 576.0 / 25.4 + size[1] / 2, centre[1], 1.0);
    }

    // The table: as many cells as LibreOffice's table has.
    const PythonOutput ourTables = records("tables", "objects.ppt");
    const PythonOutput theirTables = lo("tables", "objects.ppt");
    ASSERT_EQ(0, ourTables.status);
    ASSERT_EQ(0, theirTables.status);
    const auto tables = outputLines(ourTables.out, "table");
    const auto theirCounts = outputLines(theirTables.out, "table");
    ASSERT_EQ(1u, tables.size()) << ourTables.out;
    ASSERT_EQ(1u, theirCounts.size()) << theirTables.out;
    // Built by hand with the number of cells the decoder found. The group added first is a child
    // too but must not count as a cell: 4 cells make 5 children and a count of 4.
    Table table(*new PptContainer(0xF003));
    table.AppendChild(*new GenericObject(*new PptEshGroup));
    for (unsigned long c = 0; c < std::stoul(tables[0][1]); ++c)
        table.AppendChild(*new Cell(*new EshShape));
    uint32_t cells = 0;
    for (uint32_t c = 0; c < table.NumChildren(); ++c)
        cells += queryForCellType(*table.GetChild(c)) ? 1 : 0;
    EXPECT_EQ(std::stoul(theirCounts[0][1]), cells);
}

}  // namespace independent_checks_test
