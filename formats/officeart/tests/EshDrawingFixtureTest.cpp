// Shapes of a presentation made by LibreOffice (data/drawing_shapes.fodp,
// converted by make_drawing_shapes.py), read through the record parser into
// drawing objects, agree with an independent Python decoder of the same
// records (decode_drawing_shapes.py).
#include "formats/officeart/EshColorScheme.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshOpt.h"
#include "formats/officeart/EshParseRecords.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshSp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/geometry/CsOrientedBounds.h"

namespace esh_drawing_fixture_test {

namespace {

// Adjacent literals are joined at compile time, so ZV_SOURCE_DIR has to be a macro that expands to
// a string literal.
const char* const kStream = ZV_SOURCE_DIR "/formats/officeart/tests/data/drawing_shapes.pptstream";

// One line of the decoder's output. The colour and the two on flags stay text because "none" and
// "unset" are answers of their own: "unset" means the entry is absent from the table, which
// differs from an entry that says off.
struct Expected
{
    int type;
    std::string fill, filled, line;
    double rotation;
    int flipH;
};

// Runs the decoder as a child process and reads one shape per line, keyed by shape id. If the pipe
// can't be opened the map comes back empty, which the test rejects before comparing anything.
std::map<uint32_t, Expected> decodeWithPython()
{
    std::map<uint32_t, Expected> out;
    const std::string command = std::string(ZV_PYTHON) + " " ZV_SOURCE_DIR
                                "/formats/officeart/tests/decode_drawing_shapes.py " + kStream;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
    {
        std::istringstream in(line);
        uint32_t id;
        Expected e;
        std::string fill, filled, stroke, rotation, flip;
        in >> id >> e.type >> fill >> filled >> stroke >> rotation >> flip;
        // Each token after the type carries a label before its value, and the offsets 5, 7, 5, 9
        // and 6 skip those labels. They have to change together with the decoder's output format.
        e.fill = fill.substr(5);
        e.filled = filled.substr(7);
        e.line = stroke.substr(5);
        e.rotation = std::stod(rotation.substr(9));
        e.flipH = std::stoi(flip.substr(6));
        out[id] = e;
    }
    pclose(pipe);
    return out;
}

} // namespace

TEST(EshDrawingFixture, ShapesAgreeWithAnIndependentDecoder)
{
    std::ifstream file(kStream, std::ios::binary);
    ASSERT_TRUE(file.good());
    // The extra parentheses around the first argument keep this line from being parsed as a
    // function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

    // Each shape record starts a shape; the property table after it fills it.
    std::vector<std::unique_ptr<EshShape>> shapes;
    EshParseRecordBytes(bytes.data(), uint32_t(bytes.size()), [&](EshRecord* record, const EshHeader& header, uint32_t) {
        if (!record)
            return;
        // The header's type is tested before each cast, since the callback gets just the base
        // record. A property table that arrives before the first shape record is dropped.
        if (header.m_recordType == EshSp::RecordType)
        {
            shapes.emplace_back(new EshShape);
            shapes.back()->getContentData().getSp() = static_cast<EshSp&>(*record);
        }
        else if (header.m_recordType == EshOpt::PrimaryType && !shapes.empty())
            shapes.back()->getContentData().getPrimary() = static_cast<EshOpt&>(*record);
    });

    const std::map<uint32_t, Expected> expected = decodeWithPython();
    ASSERT_FALSE(expected.empty());
    EshColorScheme scheme;
    // Counts the interesting cases actually met, because shapes without a decoder line are skipped
    // and the loop alone could pass without comparing anything.
    std::map<std::string, int> seen;
    for (const auto& shape : shapes)
    {
        const uint32_t id = shape->getContentProperties().getShapeID();
        auto it = expected.find(id);
        if (it == expected.end())
            continue; // no property table
        const Expected& e = it->second;
        SCOPED_TRACE(testing::Message() << "shape " << id);
        EXPECT_EQ(shape->getShapeProperties().getShapeType(), e.type);

        if (e.fill != "none")
        {
            ASSERT_TRUE(shape->getFill().isColorSet());
            CsColour out;
            shape->resolveColor(out, shape->getFill().getColor(), scheme, nullptr);
            char hex[16];
            // Two lowercase digits per channel, red first: red 200, green 100 and blue 50 give
            // c86432.
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", out.red, out.green, out.blue);
            EXPECT_EQ(hex, e.fill);
            ++seen["fill " + e.fill];
        }
        else
            EXPECT_FALSE(shape->getFill().isColorSet());

        // An absent entry is checked on the table itself; hasFillOn would still answer, from the
        // shape type.
        if (e.filled == "unset")
            EXPECT_FALSE(shape->getFill().isOnSet());
        else
            EXPECT_EQ(shape->hasFillOn(), e.filled == "1");
        if (e.line == "unset")
            EXPECT_FALSE(shape->getStroke().isOnSet());
        else
        {
            EXPECT_EQ(shape->hasStrokeOn(), e.line == "1");
            ++seen["line " + e.line];
        }

        CsOrientedBounds<int32_t, double> bounds;
        shape->getContentProperties().getBounds(bounds);
        EXPECT_GE(bounds.m_rotation, 0.0);
        EXPECT_LE(bounds.m_rotation, 360.0);
        // Compares the angles as directions. With 270 read and -90 decoded the sum is 270 + 90 +
        // 720 = 1080, whose remainder by 360 is 0; the 720 keeps the dividend positive for decoded
        // angles below 720.
        EXPECT_NEAR(std::fmod(bounds.m_rotation - e.rotation + 720.0, 360.0), 0.0, 1e-4);
        EXPECT_EQ(bounds.m_flipHorizontal, e.flipH == 1);
        if (e.rotation != 0)
            ++seen["rotated"];
        if (e.flipH)
            ++seen["flipped"];
    }
    // The four shapes of the fixture were all met.
    EXPECT_EQ(seen["fill c86432"], 1);
    // A lower bound, as several shapes may have their line off. A key that was never met reads 0
    // from the map and fails the check.
    EXPECT_GE(seen["line 0"], 1);
    EXPECT_EQ(seen["rotated"], 1);
    EXPECT_EQ(seen["flipped"], 1);
}

}  // namespace esh_drawing_fixture_test
