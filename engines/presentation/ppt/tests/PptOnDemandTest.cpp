// Payloads, pictures, sounds and embedded fonts read on demand, over
// records.ppt and the script-made payloads.ppt and blip_past_end.ppt
// (make_ppt_lists.py).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptMark.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "foundation/base/CsException.h"

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;
using ppttest::OpenedPpt;
using ppttest::codeOf;
using ppttest::cursorOffset;

namespace {

// Byte i is i * step + add, cut to 8 bits, so the run wraps: pattern(100, 3, 1) begins 1, 4, 7 and
// reaches 0 at i = 85, where 85 * 3 + 1 = 256.
std::vector<uint8_t> pattern(uint32_t n, uint32_t step, uint32_t add)
{
    std::vector<uint8_t> out;
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(i * step + add));
    return out;
}

// Copies the bytes, so the result stays valid after the buffer is freed; n = 0 gives an empty
// vector.
std::vector<uint8_t> bytesOf(const unsigned char* p, uint32_t n)
{
    return std::vector<uint8_t>(p, p + n);
}

// A payload record of payloads.ppt: where it starts and the mark of the
// cursor standing on it.
struct Payload
{
    // The offset the record itself reports once read; BinaryDataRetriever takes it as its
    // position.
    uint32_t offset;
    // Owned here until a test releases it into SetMark.
    std::unique_ptr<OcMark> mark;
};

// The n-th (from 0) record of the type among the children of the
// containers of containerType inside parent.
Payload payload(const OpenedPpt& ppt, const PptContainer& parent, uint16_t containerType, uint16_t type, uint32_t n)
{
    PptBinaryReader& r = ppt.binary();
    PptContainer& p = const_cast<PptContainer&>(parent);
    for (uint32_t i = 0; i < p.getNumChildren(); ++i)
    {
        if (p.getChildType(i) != containerType)
            continue;
        // Each candidate container is read whole into a fresh object, since the search for the
        // child needs its child list.
        PptContainer c(containerType);
        r.seek(p, i);
        r.read(static_cast<EshObject&>(c));
        const uint32_t j = c.getChildIndex(0, type, -1);
        // A container without such a child doesn't count towards n.
        if (j == EshObject::NoIndex)
            continue;
        // Counts matches down: with n = 1 the first match lowers n to 0 and is skipped, the second
        // is taken.
        if (n-- > 0)
            continue;
        r.seek(c, j);
        Payload out;
        // The mark is taken before the record is read, because reading moves the cursor off the
        // record's start.
        out.mark.reset(r.createMark());
        std::unique_ptr<EshObject> record(ppt.reader->getObjectFactory().createObject(type, 0));
        r.read(*record);
        // The cast is unchecked, so the type asked for must be one whose object derives from
        // EshRecord.
        out.offset = static_cast<EshRecord&>(*record).getOffset();
        return out;
    }
    // Reached when parent holds n or fewer matches, so a changed fixture fails here instead of
    // yielding an empty mark.
    throw CsException(23554);
}

struct PayloadsPpt : OpenedPpt
{
    PayloadsPpt() : OpenedPpt(ppttest::kPptData + "payloads.ppt")
    {
        sounds = readContainer<PptSoundCollection>(binary(), *document);
        environment = readContainer<PptEnvironment>(binary(), *document);
    }
    std::unique_ptr<PptContainer> sounds, environment;
};

} // namespace

TEST(BinaryDataRetriever, ReadsThePayloadAtItsPositionOnEveryCall)
{
    PayloadsPpt ppt;
    const Payload ding = payload(ppt, *ppt.sounds, 2022, 2023, 0);
    const Payload quiet = payload(ppt, *ppt.sounds, 2022, 2023, 1);
    const std::vector<uint8_t> data = pattern(100, 3, 1);
    struct Row
    {
        uint32_t position;
        uint16_t type;
        uint8_t version;
        // Size asked for: 0 takes the whole payload, a smaller one cuts it (10 of 100 bytes), a
        // larger one (5000) comes back as the real 100.
        uint32_t sizeIn;
        // 0 stands for no exception; otherwise the code expected from the CsException.
        int32_t code;
        std::vector<uint8_t> bytes;
    };
    const Row rows[] = {
        {ding.offset, 2023, 0, 0, 0, data},
        {ding.offset, 2023, 0, 0, 0, data}, // again: the same bytes
        {ding.offset, 2023, 0, 10, 0, pattern(10, 3, 1)},
        {ding.offset, 2023, 0, 5000, 0, data},
        {quiet.offset, 2023, 0, 0, 0, {}},
        // The position now holds another record, or a record of another
        // version: refused, never read as the wrong record.
        {ding.offset - 18, 2023, 0, 0, 4001, {}},
        {ding.offset, 2023, 1, 0, 4001, {}},
        // Past the stream, or inside a record where no whole header fits.
        {0x7FFFFF00u, 2023, 0, 0, 1000, {}},
    };
    PptBinaryReader& r = ppt.binary();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.position) + " size " + std::to_string(row.sizeIn));
        // A new retriever for each row, so no result can rest on an earlier call; only the reader
        // is shared.
        PZ_PptFileReader::BinaryDataRetriever retriever(ppt.reader, row.position, row.type, row.version);
        const uint32_t before = cursorOffset(r);
        // Goes in as the wanted size and comes back as the number of bytes delivered.
        uint32_t size = row.sizeIn;
        unsigned char* buffer = nullptr;
        EXPECT_EQ(row.code, codeOf([&] { buffer = retriever.getBuffer(size); }));
        // Checked for failing rows too: the shared cursor must be put back even when getBuffer
        // throws.
        EXPECT_EQ(before, cursorOffset(r));
        if (row.code == 0)
        {
            EXPECT_EQ(row.bytes.size(), size);
            EXPECT_EQ(row.bytes, bytesOf(buffer, size));
        }
        // The caller owns the buffer; after a throw it is still null, which delete[] accepts.
        delete[] buffer;
    }
}

TEST(SoundsAndFonts, PayloadsComeFromTheirMarks)
{
    PayloadsPpt ppt;
    PptBinaryReader& r = ppt.binary();
    Payload ding = payload(ppt, *ppt.sounds, 2022, 2023, 0);
    Payload quiet = payload(ppt, *ppt.sounds, 2022, 2023, 1);

    CsString name, extension;
    name.append("ding");
    extension.append(".wav");
    Smart_ptr<PZ_SoundInternal> sound(new PZ_SoundInternal(ppt.reader, name, extension));
    sound->addString(extension);
    EXPECT_EQ(1004, codeOf([&] { sound->getSound(); })); // no mark yet
    // The sound takes over the mark, hence release() and the non-const payloads.
    sound->SetMark(ding.mark.release());
    // Name and extension from the constructor, plus the one string added above.
    ASSERT_EQ(3u, sound->getStrings().size());
    EXPECT_TRUE(sound->getStrings()[0] == "ding");
    EXPECT_TRUE(sound->getStrings()[1] == ".wav");
    EXPECT_TRUE(sound->isFromFile());
    const uint32_t before = cursorOffset(r);
    // The second pass shows that reading doesn't use up the mark.
    for (int i = 0; i < 2; ++i)
    {
        Smart_ptr<PZ_Sound> bytes = sound->getSound();
        EXPECT_EQ(pattern(100, 3, 1), bytesOf(bytes->getBuffer(), bytes->getSize()));
        EXPECT_EQ(before, cursorOffset(r));
    }
    Smart_ptr<PZ_SoundInternal> silent(new PZ_SoundInternal(ppt.reader, name, extension));
    silent->SetMark(quiet.mark.release());
    // An empty payload gives a sound of size 0, not an exception.
    EXPECT_EQ(0u, silent->getSound()->getSize());

    // The embedded font: the FontEmbedDataBlob in the font collection.
    std::unique_ptr<PptContainer> fonts = readContainer<PptFontCollection>(r, *ppt.environment);
    const uint32_t at = fonts->getChildIndex(0, 4024, -1);
    ASSERT_NE(EshObject::NoIndex, at);
    // The cursor must still stand on the blob when createMark runs below, so the failing GetBuffer
    // in between may not move it.
    r.seek(*fonts, at);
    Smart_ptr<PZ_EmbeddedFont> embedded(new PZ_EmbeddedFont(ppt.reader));
    EXPECT_EQ(1004, codeOf([&] { delete[] embedded->GetBuffer(); }));
    embedded->SetMark(r.createMark());
    // GetBuffer reports no length, so the size is set by hand to the 100 bytes compared below.
    embedded->SetSize(100);
    EXPECT_TRUE(embedded->GetFontName() == "Unknown");
    EXPECT_EQ(100u, embedded->GetSize());
    std::unique_ptr<unsigned char[]> buffer(embedded->GetBuffer());
    EXPECT_EQ(pattern(100, 7, 0), bytesOf(buffer.get(), 100));
}

TEST(PictureFromFile, ReadsTheBlipOfItsNumber)
{
    OpenedPpt ppt(ppttest::kRecordData + "records.ppt");
    PptBinaryReader& r = ppt.binary();
    const uint32_t before = cursorOffset(r);
    Smart_ptr<PZ_ImageInternal> picture(new PZ_ImageInternal(1, ppt.reader));
    Smart_ptr<PZ_Image> image = picture->getImage();
    EXPECT_EQ(EshBlipType_png, image->getType());
    EXPECT_FALSE(image->getMetafileAttributes().hasValue());
    // Stops the test before memcmp could read beyond a short buffer.
    ASSERT_GT(image->getSize(), 8u);
    EXPECT_EQ(0, std::memcmp(image->getBuffer(), "\x89PNG", 4));
    EXPECT_EQ(before, cursorOffset(r));
    // The first image is still held, so the two reads are compared as separate results.
    Smart_ptr<PZ_Image> again = picture->getImage();
    EXPECT_EQ(bytesOf(image->getBuffer(), image->getSize()), bytesOf(again->getBuffer(), again->getSize()));
    // retrieveAtom hands over ownership of the blip.
    std::unique_ptr<EshBlip> blip(picture->retrieveAtom());
    ASSERT_NE(nullptr, blip);
    EXPECT_EQ(EshBlip::Png, blip->getRecordType());

    // A number outside the store fails; only retrieveAtom answers null.
    Smart_ptr<PZ_ImageInternal> missing(new PZ_ImageInternal(2, ppt.reader));
    EXPECT_EQ(1000, codeOf([&] { missing->getImage(); }));
    EXPECT_EQ(nullptr, missing->retrieveAtom());
    EXPECT_EQ(before, cursorOffset(r));
}

TEST(PictureFromFile, ABlipRunningPastPicturesFails)
{
    OpenedPpt ppt(ppttest::kPptData + "blip_past_end.ppt");
    Smart_ptr<PZ_ImageInternal> picture(new PZ_ImageInternal(1, ppt.reader));
    // Any exception code will do here; retrieveAtom must answer null for the same picture without
    // throwing.
    EXPECT_NE(0, codeOf([&] { picture->getImage(); }));
    EXPECT_EQ(nullptr, picture->retrieveAtom());
}
