// The reader base with an OfficeArt reader: mark, seek and read handed to it
// over the drawing group of a LibreOffice .ppt, and loadBlip taking pictures
// from a delay stream: the .ppt's picture stream, and a stream built here
// with pictures, other records and damaged places.
#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcMark.h"
#include "formats/common/tests/CommonTestSupport.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ExceptionCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace oc_load_blip_test {

namespace {

typedef std::vector<unsigned char> Bytes;

const std::string kPpt = std::string(ZV_SOURCE_DIR) + "/formats/officeart/tests/data/drawing.ppt";
// SHA-256 of the PNG embedded in drawing.fodp, the source of drawing.ppt (the
// value the OfficeArt fixture check computes from the source).
const char kSourcePngSha256[] = "b819acd0c5f547b67b7461def8421dc885cab37e18d346dbb9f6e73a47c34e88";

// A reader base with an OfficeArt reader that can be switched off, and a
// factory that can be withheld.
class DrawingReader : public OcBinaryReader
{
public:
    SsrwOORootStorage* getRootStorage() override { return m_root; }
    EshObjectFactory* getEshObjectFactory() override { return m_withFactory ? &m_factory : nullptr; }
    EshBinaryReader* getEshReader() override { return m_withEsh ? &m_esh : nullptr; }

    SsrwOORootStorage* m_root = nullptr;
    EshObjectFactory m_factory;
    EshBinaryReader m_esh;
    bool m_withEsh = true;
    bool m_withFactory = true;
};

struct Builder
{
    Bytes b;
    Builder& u8(uint32_t v)
    {
        b.push_back(static_cast<unsigned char>(v));
        return *this;
    }
    Builder& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Builder& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Builder& fill(size_t n, unsigned char v)
    {
        b.insert(b.end(), n, v);
        return *this;
    }
    Builder& text(const char* s)
    {
        b.insert(b.end(), s, s + std::strlen(s));
        return *this;
    }
    Builder& header(uint32_t version, uint32_t instance, uint32_t type, uint32_t length)
    {
        return u16((instance << 4) | version).u16(type).u32(length);
    }
};

std::string dataOf(const EshBlip& blip)
{
    const OcBinaryData* d = nullptr;
    if (auto* b = dynamic_cast<const EshBitmapBlip*>(&blip))
        d = &b->getPrimary().getData();
    else if (auto* m = dynamic_cast<const EshMetafileBlip*>(&blip))
        d = &m->getPrimary().getData();
    else if (auto* dib = dynamic_cast<const EshDibBlip*>(&blip))
        d = &dib->getPrimary().getData();
    if (!d || !d->m_pBuffer)
        return std::string();
    return std::string(reinterpret_cast<const char*>(d->m_pBuffer), d->m_length);
}

std::string sha256(const std::string& bytes)
{
    const std::string dir = scratchDir("loadblip");
    if (!writeFile(dir + "/picture.bin", Bytes(bytes.begin(), bytes.end())))
        return "not written";
    int status = 0;
    const std::string out = runCommand(std::string(ZV_PYTHON) +
                                           " -c 'import hashlib,sys; "
                                           "print(hashlib.sha256(open(sys.argv[1],\"rb\").read()).hexdigest())' '" +
                                           dir + "/picture.bin'",
                                       &status);
    return status == 0 ? out.substr(0, 64) : "python failed";
}

// The offset of the drawing group container in the PowerPoint document
// stream: the body of its drawing group holder (0x040B), found by walking
// the record headers; 0 when there is none.
uint32_t drawingGroupOffset(const Bytes& doc, uint32_t start, uint32_t end)
{
    uint32_t p = start;
    while (end - p >= 8 && p < end)
    {
        const uint16_t verInst = static_cast<uint16_t>(doc[p] | doc[p + 1] << 8);
        const uint16_t type = static_cast<uint16_t>(doc[p + 2] | doc[p + 3] << 8);
        const uint32_t len = doc[p + 4] | doc[p + 5] << 8 | doc[p + 6] << 16 | static_cast<uint32_t>(doc[p + 7]) << 24;
        if (len > end - p - 8)
            return 0;
        if (type == 0x040B)
            return p + 8;
        if ((verInst & 0xF) == 0xF)
            if (const uint32_t inner = drawingGroupOffset(doc, p + 8, p + 8 + len))
                return inner;
        p += 8 + len;
    }
    return 0;
}

// drawing.ppt opened read-only, with its two streams.
struct PptFile
{
    PptFile()
    {
        const std::string file = readFile(kPpt);
        bytes.assign(file.begin(), file.end());
        data = bytes.data();
        root.openInBuf(&data, static_cast<uint32_t>(bytes.size()));
        document.reset(root.openStream("PowerPoint Document"));
        pictures.reset(root.openStream("Pictures"));
    }
    ~PptFile()
    {
        document->close(true);
        pictures->close(true);
        root.close(true);
    }
    Bytes documentBytes()
    {
        Bytes out(document->getBytesAvailableToRead());
        uint32_t n = static_cast<uint32_t>(out.size());
        document->read(out.data(), &n);
        out.resize(n);
        return out;
    }
    Bytes bytes;
    const void* data = nullptr;
    SsrwOORootStorage root;
    std::unique_ptr<SsrwOOStgStream> document, pictures;
};

} // namespace

// The drawing group of drawing.ppt walked through the reader base: root,
// drawing group, blip store, its entry; a mark taken before the entry brings
// the reader back to it. The entry's delay offset leads into the picture
// stream, and the picture loaded there is the source's PNG.
TEST(LoadBlip, PowerPointEntryLoadsThePictureOfItsSource)
{
    PptFile ppt;
    const Bytes doc = ppt.documentBytes();
    const uint32_t group = drawingGroupOffset(doc, 0, static_cast<uint32_t>(doc.size()));
    ASSERT_NE(group, 0u);

    DrawingReader r;
    r.m_root = &ppt.root;
    ppt.document->seek(static_cast<int32_t>(group), STG_START);
    r.m_esh.start(ppt.document.get());
    EshRoot root;
    r.read(root);
    ASSERT_EQ(root.getNumChildren(), 1u);
    EXPECT_EQ(root.getChildType(0), 0xF000);
    r.seek(root, 0);
    EshContainer drawingGroup(static_cast<uint16_t>(0xF000));
    r.read(drawingGroup);
    EshContainer store(static_cast<uint16_t>(0xF001));
    r.read(store);
    ASSERT_EQ(store.getNumChildren(), 1u);
    ASSERT_EQ(store.getChildType(0), EshBSE::RecordType);

    r.seek(store, 0);
    OcMark before;
    r.mark(&before);
    const uint32_t depth = r.m_esh.getDepth(), position = r.m_esh.getReadPosition();
    EXPECT_EQ(depth, 2u); // inside the drawing group and the blip store
    EshBSE first;
    r.read(first);
    EXPECT_LT(r.m_esh.getDepth(), depth); // the blip store is read to its end
    r.seek(&before);
    EXPECT_EQ(r.m_esh.getDepth(), depth);
    EXPECT_EQ(r.m_esh.getReadPosition(), position);
    EshBSE entry;
    r.read(entry);
    EXPECT_EQ(entry.getOffset(), first.getOffset());
    EXPECT_EQ(entry.getBlipType(), 6); // PNG
    EXPECT_EQ(entry.getRef(), 1u);
    EXPECT_EQ(entry.getBlip(), nullptr);
    ASSERT_LT(entry.getFoDelay(), ppt.pictures->getBytesAvailableToRead());

    r.loadBlip(entry, ppt.pictures.get());
    ASSERT_NE(entry.getBlip(), nullptr);
    EXPECT_EQ(entry.getBlip()->getRecordType(), EshBlip::Png);
    EXPECT_NE(dynamic_cast<EshBitmapBlip*>(entry.getBlip()), nullptr);
    EXPECT_EQ(entry.getFoDelay(), 0xFFFFFFFFu);
    EXPECT_EQ(entry.getSize(), 8u + static_cast<uint32_t>(entry.getBlip()->getDataLength()));
    EXPECT_EQ(std::memcmp(entry.getBlip()->getUid().m_bytes, entry.getUid().m_bytes, 16), 0);
    const std::string png = dataOf(*entry.getBlip());
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(sha256(png), kSourcePngSha256);

    // Loaded once: a second call reads nothing and keeps the picture.
    EshBlip* loaded = entry.getBlip();
    r.loadBlip(entry, ppt.pictures.get());
    EXPECT_EQ(entry.getBlip(), loaded);
}

// Delay offsets at or past the end of a compound-file stream, or beyond what
// a stream position can hold, and places inside the picture record: the
// picture is abandoned and the entry left as it was.
TEST(LoadBlip, OffsetsOutsideThePictureStreamAbandonThePicture)
{
    PptFile ppt;
    const uint32_t size = ppt.pictures->getBytesAvailableToRead();
    ASSERT_GT(size, 8u);
    DrawingReader r;
    r.m_root = &ppt.root;
    for (uint32_t delay : {size, size - 3, size + 4096, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 1u, 8u})
    {
        SCOPED_TRACE(delay);
        EshBSE entry;
        entry.setCRef(1);
        entry.setFoDelay(delay);
        EXPECT_EQ(codeOf([&] { r.loadBlip(entry, ppt.pictures.get()); }), 0);
        EXPECT_EQ(entry.getBlip(), nullptr);
        EXPECT_EQ(entry.getFoDelay(), delay);
    }
}

// A delay stream built here: pictures of the first and last picture types,
// records that are not pictures, and a picture cut short at the end.
TEST(LoadBlip, TakesOnlyPictureRecordsFromTheDelayStream)
{
    Builder s;
    const uint32_t png = 0;
    s.header(0, 0x6E0, 0xF01E, 16 + 1 + 4).fill(16, 0x11).u8(0xFF).text("PNG!");
    const uint32_t emf = static_cast<uint32_t>(s.b.size());
    s.header(0, 0x3D4, 0xF01A, 16 + 34 + 3).fill(16, 0x22);
    s.u32(3).u32(0).u32(0).u32(10).u32(10).u32(100).u32(100).u32(3).u8(0xFE).u8(0xFE).text("EMF");
    const uint32_t dib = static_cast<uint32_t>(s.b.size());
    s.header(0, 0x7A8, 0xF01F, 16 + 1 + 12 + 4).fill(16, 0x33).u8(0xFF);
    s.u32(12).u16(1).u16(1).u16(1).u16(24).text("DIB!");
    const uint32_t shapeRecord = static_cast<uint32_t>(s.b.size());
    s.header(2, 1, 0xF00A, 8).u32(1025).u32(0xA00);
    const uint32_t propertyTable = static_cast<uint32_t>(s.b.size());
    s.header(3, 0, 0xF00B, 0);
    const uint32_t pictureContainer = static_cast<uint32_t>(s.b.size());
    s.header(15, 0, 0xF01E, 0);
    const uint32_t blipRangeOther = static_cast<uint32_t>(s.b.size());
    s.header(0, 0, 0xF018, 16).fill(16, 0x44);
    const uint32_t afterRange = static_cast<uint32_t>(s.b.size());
    s.header(0, 0, 0xF020, 16).fill(16, 0x55);
    const uint32_t notOfficeArt = static_cast<uint32_t>(s.b.size());
    s.header(0, 0, 0x1234, 4).u32(0);
    const uint32_t cutShort = static_cast<uint32_t>(s.b.size());
    s.header(0, 0x6E0, 0xF01E, 1000).fill(16, 0x66).u8(0xFF).text("short");
    const uint32_t end = static_cast<uint32_t>(s.b.size());

    struct Case
    {
        const char* what;
        uint32_t ref;
        uint32_t delay;
        bool holdsPicture;
        bool withStream;
        const std::type_info* loaded; // null: nothing loaded, entry unchanged
        const char* data;
    } cases[] = {
        {"PNG picture", 1, png, false, true, &typeid(EshBitmapBlip), "PNG!"},
        {"EMF picture", 3, emf, false, true, &typeid(EshMetafileBlip), "EMF"},
        {"DIB picture", 1, dib, false, true, &typeid(EshDibBlip), nullptr},
        {"no references", 0, png, false, true, nullptr, nullptr},
        {"no delay offset", 1, 0xFFFFFFFFu, false, true, nullptr, nullptr},
        {"picture held already", 1, png, true, true, nullptr, nullptr},
        {"no delay stream", 1, png, false, false, nullptr, nullptr},
        {"shape record", 1, shapeRecord, false, true, nullptr, nullptr},
        {"property table", 1, propertyTable, false, true, nullptr, nullptr},
        {"container of a picture type", 1, pictureContainer, false, true, nullptr, nullptr},
        {"picture range, no picture class", 1, blipRangeOther, false, true, nullptr, nullptr},
        {"type after the picture types", 1, afterRange, false, true, nullptr, nullptr},
        {"not an OfficeArt record", 1, notOfficeArt, false, true, nullptr, nullptr},
        {"picture longer than the stream", 1, cutShort, false, true, nullptr, nullptr},
        {"half a header", 1, end - 4, false, true, nullptr, nullptr},
        {"at the end", 1, end, false, true, nullptr, nullptr},
        {"past the end", 1, end + 100, false, true, nullptr, nullptr},
    };
    DrawingReader r;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        void* buffer = s.b.data();
        SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(s.b.size()));
        EshBSE entry;
        entry.setCRef(c.ref);
        entry.setFoDelay(c.delay);
        EshBlip* held = c.holdsPicture ? new EshBitmapBlip(EshBlip::Jpeg) : nullptr;
        entry.takeBlip(held);
        EXPECT_EQ(codeOf([&] { r.loadBlip(entry, c.withStream ? &stream : nullptr); }), 0);
        EXPECT_EQ(entry.getRef(), c.ref);
        if (!c.loaded)
        {
            EXPECT_EQ(entry.getBlip(), held);
            EXPECT_EQ(entry.getFoDelay(), c.delay);
            continue;
        }
        ASSERT_NE(entry.getBlip(), nullptr);
        const auto& blip = *entry.getBlip();
        EXPECT_EQ(typeid(blip), *c.loaded);
        EXPECT_EQ(entry.getBlip()->getOffset(), c.delay);
        EXPECT_EQ(entry.getFoDelay(), 0xFFFFFFFFu);
        if (c.data)
        {
            EXPECT_EQ(dataOf(*entry.getBlip()), c.data);
        }
    }

    // The DIB's bitmap header is decoded as for a picture held in the store.
    void* buffer = s.b.data();
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(s.b.size()));
    EshBSE entry;
    entry.setCRef(1);
    entry.setFoDelay(dib);
    r.m_withFactory = false; // the plain factory stands in
    r.loadBlip(entry, &stream);
    auto* loaded = dynamic_cast<EshDibBlip*>(entry.getBlip());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPrimary().m_bitCount, 24);
    EXPECT_EQ(loaded->getPrimary().m_width, 1);
}

// Mark, seek and read go to the OfficeArt reader: without one they throw
// 1003; a null mark throws 1004 whether there is a reader or not. With a
// reader that is not started, its own 1003 comes through unchanged.
TEST(LoadBlip, ReaderOperationsNeedAnOfficeArtReader)
{
    DrawingReader r;
    OcMark mark;
    EshRoot root;
    EshContainer container(static_cast<uint16_t>(0xF000));
    EshBSE entry;
    struct Case
    {
        const char* what;
        std::function<void()> call;
        int32_t withReader, withoutReader;
    } cases[] = {
        {"mark", [&] { r.mark(&mark); }, 1003, 1003},
        {"seek to a mark", [&] { r.seek(&mark); }, 1003, 1003},
        {"mark, null", [&] { r.mark(nullptr); }, 1004, 1004},
        {"seek, null mark", [&] { r.seek(static_cast<const OcMark*>(nullptr)); }, 1004, 1004},
        {"read the root", [&] { r.read(root); }, 1003, 1003},
        {"read an object", [&] { r.read(entry); }, 1003, 1003},
        // The root has no children yet.
        {"seek in the root", [&] { r.seek(root, 0); }, 1005, 1003},
        // No open container: the reader's stack is empty.
        {"seek in a container", [&] { r.seek(container, 0); }, 1000, 1003},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        r.m_withEsh = true;
        EXPECT_EQ(codeOf(c.call), c.withReader);
        r.m_withEsh = false;
        EXPECT_EQ(codeOf(c.call), c.withoutReader);
    }
}

}  // namespace oc_load_blip_test
