// The picture provider of a presentation: the pictures of media.ppt decoded
// through the platform bitmap driver against ImageMagick's decoding of the
// same bytes, DIBs with and without their file header, and the pictures
// that decode to nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/driver/iPhoneBitmap.h"
#include "formats/officeart/EshBlip.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "platform/graphics/PgContext.h"
#include "platform/graphics/PgImage.h"

#include <zlib.h>

namespace pz_ppt_object_provider_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

// A picture held in memory.
class MemoryImage : public PZ_ImageBase
{
public:
    // Metafile attributes are optional; without them the picture is built with an empty holder,
    // which the test uses for an EMF that must not decode.
    MemoryImage(const std::vector<unsigned char>& bytes, EshBlipTypeEnums type,
                const ORX::ObjectOrNothing<PZ_Image::MetafileAttributes>& attributes =
                    ORX::ObjectOrNothing<PZ_Image::MetafileAttributes>())
        : m_bytes(bytes), m_type(type), m_attributes(attributes)
    {
    }
    // Builds a new PZ_Image on each call, or returns a null pointer when there are no bytes.
    Smart_ptr<PZ_Image> getImage() override
    {
        if (m_bytes.empty())
            return Smart_ptr<PZ_Image>();
        // The image gets its own array because m_bytes has to stay intact for further calls.
        unsigned char* copy = new unsigned char[m_bytes.size()];
        std::copy(m_bytes.begin(), m_bytes.end(), copy);
        return Smart_ptr<PZ_Image>(new PZ_Image(copy, uint32_t(m_bytes.size()), m_type, m_attributes));
    }
    bool isFromFile() const override { return false; }
    // There are no file records behind a picture in memory, so both record getters return null.
    EshBSE* getBSE() override { return nullptr; }
    EshBlip* retrieveAtom() override { return nullptr; }

private:
    std::vector<unsigned char> m_bytes;
    EshBlipTypeEnums m_type;
    ORX::ObjectOrNothing<PZ_Image::MetafileAttributes> m_attributes;
};

// Appends v low byte first, whatever the byte order of the machine: 40 becomes 40, 0, 0, 0.
void put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A 2 x 2 24-bit DIB (red, green / blue, white), with its "BM" file
// header when asked; bitsOffset overrides the file header's offset.
std::vector<unsigned char> dib(bool fileHeader)
{
    std::vector<unsigned char> info;
    // The info header's own size, then width and height. A positive height means the rows are
    // stored bottom-up.
    put32(info, 40);
    put32(info, 2);
    put32(info, 2);
    // One plane and 24 bits per pixel, as two 16-bit fields.
    info.push_back(1), info.push_back(0), info.push_back(24), info.push_back(0);
    // The six remaining fields are zero, which includes the compression field (uncompressed). They
    // complete the header: 16 bytes so far plus 24 make 40.
    for (int i = 0; i < 6; ++i)
        put32(info, 0);
    // Bottom-up rows of 2 BGR pixels, padded to 4 bytes.
    const unsigned char rows[] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
    // Two pixels take 6 bytes, padded to 8, so two rows add 16 bytes and the bare DIB is 56 bytes
    // long.
    info.insert(info.end(), rows, rows + sizeof rows);
    if (!fileHeader)
        return info;
    std::vector<unsigned char> out = {'B', 'M'};
    // The file size counts the 14-byte file header too: 14 + 56 = 70.
    put32(out, uint32_t(14 + info.size()));
    put32(out, 0);
    // The pixels start behind both headers, at byte 54.
    put32(out, 14 + 40);
    out.insert(out.end(), info.begin(), info.end());
    return out;
}

} // namespace

// What one request gave back. The type starts as unknown, so a provider that leaves its argument
// alone can be told from one that sets it.
struct Decoded
{
    MfGdiRasterBitmap* bitmap = nullptr;
    EshBlipTypeEnums type = EshBlipType_unknown;
};

// Shares a bitmap driver and the two helpers that ask for a picture and look inside the result.
class ProviderTest : public ::testing::Test
{
protected:
    ProviderTest() : m_driver(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(8, 8))) {}

    Decoded retrieve(PZ_PptObjectProvider& provider, uint32_t id)
    {
        Decoded d;
        d.bitmap = provider.retrieveBitmapFromBlip(*m_driver, id, MfGdiRasterBitmap::Orientation(), d.type);
        return d;
    }
    // Gives null for a null bitmap, for a bitmap of another class and for one without an image.
    // The pointer is borrowed from the bitmap and must not be deleted.
    static const pg::Image* imageOf(const MfGdiRasterBitmap* bitmap)
    {
        const iPhoneBitmap* b = dynamic_cast<const iPhoneBitmap*>(bitmap);
        return b && b->GetImage() ? b->GetImage().get() : nullptr;
    }

    std::unique_ptr<MfiPhoneGdiDeviceDriver> m_driver;
};

TEST_F(ProviderTest, PicturesThatDecodeAndPicturesThatDoNot)
{
    PZ_Presentation presentation;
    PZ_ImageList& store = presentation.GetImageList();
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage(dib(true), EshBlipType_dib)), 1);
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage(dib(false), EshBlipType_dib)), 2);
    std::vector<unsigned char> pastEnd = dib(false);
    // Keeps 40 of the 56 bytes.
    pastEnd.resize(40); // a header and no bits
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage(pastEnd, EshBlipType_dib)), 3);
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage(png, EshBlipType_png)), 4); // cut short
    // A JPEG header declaring 60000 x 60000 pixels and nothing after it.
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60, 1, 1, 0x11, 0};
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage(jpeg, EshBlipType_jpeg)), 5);
    // The attributes are left out here, unlike for the metafiles of media.ppt, whose unpacked size
    // the next test reads from them.
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage({1, 0, 0, 0}, EshBlipType_emf)), 6); // no attributes
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage({1, 2, 3}, EshBlipType_unknown)), 7);
    // MemoryImage returns a null image for this one, so the store has an entry but no picture
    // behind it.
    store.SetImage(Smart_ptr<PZ_ImageBase>(new MemoryImage({}, EshBlipType_png)), 8); // no bytes
    PZ_PptObjectProvider provider(presentation);

    // With and without the file header: the same pixels.
    const Decoded withHeader = retrieve(provider, 1), bare = retrieve(provider, 2);
    const pg::Image* a = imageOf(withHeader.bitmap);
    const pg::Image* b = imageOf(bare.bitmap);
    // Both pointers are used below, so the test stops if either picture failed to decode.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(EshBlipType_dib, withHeader.type);
    ASSERT_EQ(2, a->width());
    ASSERT_EQ(2, a->height());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(a->pixel(x, y), b->pixel(x, y)) << x << "," << y;
    // Red is in the second stored row, so finding it at the top also shows that the bottom-up rows
    // were turned over. Pixels read as alpha, red, green, blue from the high byte down.
    EXPECT_EQ(0xFFFF0000u, a->pixel(0, 0)); // red at the top left
    // Asked again, the cached bitmap comes back.
    EXPECT_EQ(withHeader.bitmap, retrieve(provider, 1).bitmap);

    struct Row
    {
        uint32_t id;
        // Ids 3 to 6 report their stored type although nothing decodes. Id 8 was stored as PNG but
        // has no bytes, so the type stays unknown, just as for an id that is missing.
        EshBlipTypeEnums type; // what the type argument holds afterwards
    } rows[] = {
        {3, EshBlipType_dib},      {4, EshBlipType_png}, {5, EshBlipType_jpeg}, {6, EshBlipType_emf},
        {7, EshBlipType_unknown}, {8, EshBlipType_unknown}, {99, EshBlipType_unknown}, // 99: not in the store
    };
    for (const Row& row : rows)
    {
        const Decoded d = retrieve(provider, row.id);
        // Either outcome counts as no picture: no bitmap at all, or a bitmap that holds no image.
        EXPECT_TRUE(!d.bitmap || !imageOf(d.bitmap)) << row.id;
        EXPECT_EQ(row.type, d.type) << row.id;
    }
}

// Each JPEG and PNG picture of media.ppt decodes to the pixels ImageMagick
// makes of the same bytes (per-channel mean absolute difference at most 1);
// the EMF and the WMF decode to what LibreOffice draws of the same
// metafile at the same size.
TEST_F(ProviderTest, PicturesOfALibreOfficeFileAgreeWithImageMagick)
{
    renderertest::LoadedPpt ppt(renderertest::kRecordData + "media.ppt");
    PZ_Presentation& presentation = ppt.presentation();
    PZ_PptObjectProvider provider(presentation);
    ZV_REQUIRE_TOOL("convert-im6.q16");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string work = zvtest::makeTempDir("zvtest-ppt-pictures");
    int compared = 0, metafiles = 0;
    // Collects one job per metafile, so that LibreOffice is started once after the loop and not
    // once per picture.
    std::string metafileJobs;
    for (const auto& entry : presentation.GetImageList().getImages())
    {
        SCOPED_TRACE(entry.first);
        Smart_ptr<PZ_Image> bytes = entry.second->getImage();
        ASSERT_TRUE(bytes);
        const Decoded d = retrieve(provider, entry.first);
        EXPECT_EQ(bytes->getType(), d.type);
        const pg::Image* ours = imageOf(d.bitmap);
        ASSERT_NE(nullptr, ours);
        // Metafiles are only prepared here: the unpacked file and our own drawing go to the work
        // directory, and the comparison follows after the loop.
        if (d.type == EshBlipType_emf || d.type == EshBlipType_wmf)
        {
            EXPECT_GT(ours->width(), 0);
            ++metafiles;
            // The metafile as the file stores it (deflated), inflated.
            const PZ_Image::MetafileAttributes* attributes = bytes->getMetafileAttributes().get();
            ASSERT_NE(nullptr, attributes);
            // The attributes give the unpacked size, which the buffer needs up front because
            // uncompress fails when the output does not fit.
            std::vector<unsigned char> metafile(attributes->getUncompressedBytes());
            // Goes in as the room available and comes back as the number of bytes written, which
            // is what fwrite uses below.
            uLongf size = static_cast<uLongf>(metafile.size());
            ASSERT_EQ(Z_OK, uncompress(metafile.data(), &size, bytes->getBuffer(), bytes->getSize()));
            // Files are named by type, not by id, so this holds one EMF and one WMF. A second of
            // either type would overwrite the first.
            const std::string stem = std::string(d.type == EshBlipType_emf ? "emf" : "wmf");
            const std::string path = work + "/" + stem + "." + stem;
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(nullptr, f);
            std::fwrite(metafile.data(), 1, size, f);
            std::fclose(f);
            // Drawn at the image's own size, so no scaling gets into the comparison.
            std::unique_ptr<pg::Context> drawn = pg::Context::createBitmap(ours->width(), ours->height());
            drawn->drawImage(pg::Rect{0, 0, double(ours->width()), double(ours->height())}, ours);
            ASSERT_TRUE(pg::savePng(*drawn, work + "/ours-" + stem + ".png"));
            // The separator is a leading space, so the list can follow the work directory
            // directly. An EMF of 200 by 100 adds " <work>/emf.emf:200:100".
            metafileJobs += " " + path + ":" + std::to_string(ours->width()) + ":" + std::to_string(ours->height());
            continue;
        }
        const std::string in = work + "/" + std::to_string(entry.first) + ".blip";
        const std::string out = work + "/" + std::to_string(entry.first) + ".png";
        FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        std::fwrite(bytes->getBuffer(), 1, bytes->getSize(), f);
        std::fclose(f);
        // Forces 8 bits per channel with alpha, so the reference file has one known pixel layout
        // whatever the source format was.
        ASSERT_EQ(0, zvtest::runCommand({"convert-im6.q16", in, "-depth", "8", "PNG32:" + out}));
        const std::string png = zvtest::readFile(out);
        pg::ImageRef theirs =
            pg::Image::fromPng(reinterpret_cast<const unsigned char*>(png.data()), png.size());
        ASSERT_TRUE(theirs);
        // Equal sizes are required first, because the loops below read both images with the same
        // coordinates.
        ASSERT_EQ(theirs->width(), ours->width());
        ASSERT_EQ(theirs->height(), ours->height());
        // One sum per colour channel: c = 0 is blue, 1 green and 2 red. Alpha is not compared.
        double sum[3] = {0, 0, 0};
        for (int y = 0; y < ours->height(); ++y)
            for (int x = 0; x < ours->width(); ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += std::abs(int((ours->pixel(x, y) >> (8 * c)) & 0xFF) -
                                       int((theirs->pixel(x, y) >> (8 * c)) & 0xFF));
        // Dividing by the pixel count gives the mean per channel. On a 100 by 100 picture a
        // channel may differ by 10000 in total.
        for (double s : sum)
            EXPECT_LE(s / (double(ours->width()) * ours->height()), 1.0);
        ++compared;
    }
    // The exact counts keep the test from passing when the picture list is empty or a picture goes
    // missing.
    EXPECT_EQ(2, metafiles);
    EXPECT_EQ(2, compared);

    // Gets the work directory first and then the jobs; its drawings are read back below as emf.png
    // and wmf.png.
    const PythonOutput lo =
        runPythonScript("formats/metafile/driver/tests/lo_render_picture.py", work + metafileJobs);
    ASSERT_EQ(0, lo.status) << lo.out;
    for (const char* stem : {"emf", "wmf"})
    {
        // Two renderers do not draw a metafile identically, so this check goes through the image
        // comparison tool with wider limits than the decoded pictures get.
        const PythonOutput diff = zvtest::imageDiffOutput(work + "/" + stem + ".png " + work + "/ours-" + stem +
                                                          ".png --mad 4 --within 32 --share 0.98");
        EXPECT_EQ(0, diff.status) << stem << ": " << diff.out;
        // Prints the measured difference on success as well, so a slow drift towards the limits
        // can be seen.
        std::printf("%s: %s", stem, diff.out.c_str());
    }
}

} // namespace pz_ppt_object_provider_test
