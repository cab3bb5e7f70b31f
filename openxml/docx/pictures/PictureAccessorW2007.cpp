/*
 * Tells what kind of picture a run of bytes is and how large it is, reads picture members from an
 * open package, and turns a picture key into a model picture or a Word picture record. A request
 * starts at the accessor, which checks the key's type, finds the member by its stored name or by
 * the main part's relationship id, and gets back bytes whose kind and pixel size have been worked
 * out. That natural size is then set against the key's size in twips to give a scale in
 * thousandths. The archive reads through the accessor's own file handle, so the handle has to
 * outlive it.
 */
#include "openxml/docx/pictures/PictureAccessorW2007.h"

#include "engines/wordprocessing/model/SC_Border.h"
#include "engines/wordprocessing/model/SC_Picture.h"
#include "engines/wordprocessing/model/WrdPictureHelper.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshShape.h"
#include "formats/officeart/EshSp.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"
#include "foundation/zip/ZipLimits.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/docx/ZavoArchive.h"
#include "platform/graphics/PgImage.h"

#include <algorithm>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace ORX {
namespace SCEngine {

namespace {

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: D7 CD
// reads as 0xCDD7. No length is checked here; that is up to the caller.
uint32_t PicLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t PicLe32(const unsigned char* p) { return PicLe16(p) | (PicLe16(p + 2) << 16); }
// The narrowing to 16 bits brings the sign back before widening: FF FF reads as 65535 and becomes
// -1.
int32_t PicSle16(const unsigned char* p) { return static_cast<int16_t>(PicLe16(p)); }
int32_t PicSle32(const unsigned char* p) { return static_cast<int32_t>(PicLe32(p)); }

// Needs the first record type to be 1 and the " EMF" mark at offset 40. The 88-byte minimum also
// covers the frame at offsets 24 to 39, which load() reads without a length test of its own.
bool PicIsEmf(const unsigned char* b, size_t n)
{
    return n >= 88 && PicLe32(b) == 1 && b[40] == 0x20 && b[41] == 'E' && b[42] == 'M' && b[43] == 'F';
}

// The 22 bytes are the whole placeable header, so the bounding box at offset 6 and the units per
// inch at offset 14 can be read once this holds.
bool PicIsPlaceableWmf(const unsigned char* b, size_t n)
{
    return n >= 22 && b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A;
}

// A pixel count at 96 an inch from a length of units per inch, within
// what a picture can be.
uint32_t PicPixels(int64_t length, int64_t unitsPerInch)
{
    // An inverted or empty frame gives 0, and a header stating 0 units per inch does not reach the
    // division.
    if (length <= 0 || unitsPerInch <= 0)
        return 0;
    // Half the divisor is added to round to the nearest pixel: 100 units at 2540 an inch are 3.78
    // pixels and give 4. The product is formed in 64 bits, as 96 times a 32-bit difference can
    // pass 32 bits.
    const int64_t pixels = (length * 96 + unitsPerInch / 2) / unitsPerInch;
    return pixels > 0 && pixels <= 0x7FFFFFFF ? static_cast<uint32_t>(pixels) : 0;
}

// A 16.16 crop fraction of a side of the given twips, in twips; the header
// holds 16 bits.
int16_t PicCropTwips(int32_t fraction, int32_t side)
{
    // A fraction of 16384 (a quarter) of a 1440 twip side gives 360.
    const double v = static_cast<double>(fraction) * side / 65536.0;
    // The cast below cuts toward zero, so half is added away from zero on either side: -2.5
    // becomes -3. The limits are applied while the value is still a double, because casting one
    // outside 16 bits is undefined.
    const double rounded = v < 0 ? v - 0.5 : v + 0.5;
    return static_cast<int16_t>(std::max(-32768.0, std::min(32767.0, rounded)));
}

// The ids the pictures of a saved document's text take: those of the first
// drawing's block of ids, as Word numbers shapes.
const uint32_t kPicFirstShapeId = 1025;
// How many ids are handed out before they start again: 1025 up to 1049600.
const uint32_t kPicShapeIds = 1u << 20;

} // namespace

// Each signature is tested behind its own length check, so a short buffer falls through to the
// next test. The result drives load(), which reads the header at offsets that depend on the kind.
int32_t PictureKindOfBytes(const unsigned char* b, size_t n)
{
    // An empty vector may hand over a null pointer; it counts as no known kind.
    if (!b)
        return 0;
    if (n >= 8 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return EshBlipType_png;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return EshBlipType_jpeg;
    if (n >= 6 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F' && b[3] == '8')
        return kBlipGif;
    if (PicIsEmf(b, n))
        return EshBlipType_emf;
    // A WMF without the placeable header is known by its type word, 1 or 2, and its header size of
    // 9 words, which is the 18 bytes asked for. An EMF also starts with the word 1, but its second
    // word is 0, so the two tests do not overlap.
    if (PicIsPlaceableWmf(b, n) || (n >= 18 && (PicLe16(b) == 1 || PicLe16(b) == 2) && PicLe16(b + 2) == 9))
        return EshBlipType_wmf;
    if (n >= 4 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                   (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42)))
        return kBlipTiff;
    // The 26 bytes reach to the end of the height field at offset 22, which load() reads.
    if (n >= 26 && b[0] == 'B' && b[1] == 'M')
        return EshBlipType_dib;
    return 0;
}

// Used by ReadMember when the bytes match no signature, so it has an answer for every name.
int32_t PictureKindOfName(const ORX::zvstring& name)
{
    size_t start = name.size();
    // Stops at the nearest "/" or ".", so a dot in a folder name is not taken for an extension:
    // "a.png/image1" stops at the slash and gives JPEG.
    while (start > 0 && name[start - 1] != '/' && name[start - 1] != '.')
        --start;
    // The test for 0 comes first because it guards the index before the start of the name.
    if (start == 0 || name[start - 1] != '.')
        return EshBlipType_jpeg;
    std::string extension;
    for (size_t i = start; i < name.size(); ++i)
    {
        const unsigned short c = name[i];
        // Characters beyond ASCII become "?" instead of being cut to their low byte, which could
        // turn them into a matching letter: U+0170 would be cut to "p".
        extension.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c < 0x80 ? char(c) : '?');
    }
    if (extension == "png")
        return EshBlipType_png;
    if (extension == "gif")
        return kBlipGif;
    if (extension == "emf")
        return EshBlipType_emf;
    if (extension == "wmf")
        return EshBlipType_wmf;
    if (extension == "tif" || extension == "tiff")
        return kBlipTiff;
    if (extension == "bmp" || extension == "dib")
        return EshBlipType_dib;
    return EshBlipType_jpeg;
}

SC_PictureAccessorKeyW2007::SC_PictureAccessorKeyW2007() : m_helper(new WrdPictureHelper) {}

// Defined here because the header only declares WrdPictureHelper, and the unique_ptr needs the
// complete type to delete it.
SC_PictureAccessorKeyW2007::~SC_PictureAccessorKeyW2007() {}

// The id lives in the helper, so a reader that calls setID on the helper sets the key's id as
// well.
const ORX::zvstring& SC_PictureAccessorKeyW2007::getId() const
{
    return m_helper->getID();
}

// Call it once the helper is completely filled, since later changes are measured against this
// snapshot. The order of the six values has to match unchangedSinceRead().
void SC_PictureAccessorKeyW2007::rememberAsRead()
{
    m_read[0] = m_helper->getWidthInTwips();
    m_read[1] = m_helper->getHeightInTwips();
    m_read[2] = m_helper->getCropLeft();
    m_read[3] = m_helper->getCropTop();
    m_read[4] = m_helper->getCropRight();
    m_read[5] = m_helper->getCropBottom();
}

// Compares size and crop only; a change of borders, names or colours does not show here. For a key
// that was not remembered the stored values are zeros, so it counts as unchanged only while its
// size and crop are zero too.
bool SC_PictureAccessorKeyW2007::unchangedSinceRead() const
{
    return m_read[0] == m_helper->getWidthInTwips() && m_read[1] == m_helper->getHeightInTwips() &&
           m_read[2] == m_helper->getCropLeft() && m_read[3] == m_helper->getCropTop() &&
           m_read[4] == m_helper->getCropRight() && m_read[5] == m_helper->getCropBottom();
}

// Takes over the caller's bytes without a copy. The pixel size stays 0 by 0 until load() is
// called.
SC_PictureDataW2007::SC_PictureDataW2007(std::vector<unsigned char>&& bytes, int32_t blipType)
    : m_bytes(std::move(bytes)), m_blipType(blipType)
{
}

void SC_PictureDataW2007::reset()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The kind is left as it was.
    std::vector<unsigned char>().swap(m_bytes);
    m_width = m_height = 0;
}

void SC_PictureDataW2007::load()
{
    m_width = m_height = 0;
    const unsigned char* b = m_bytes.data();
    const size_t n = m_bytes.size();
    int w = 0, h = 0;
    // The image library finds the size of these two kinds. If it fails or reports a side of 0 or
    // less, the size stays 0 by 0.
    if (PictureKindOfBytes(b, n) == EshBlipType_png || PictureKindOfBytes(b, n) == EshBlipType_jpeg)
    {
        if (pg::Image::peekSize(b, n, w, h) && w > 0 && h > 0)
        {
            m_width = static_cast<uint32_t>(w);
            m_height = static_cast<uint32_t>(h);
        }
        return;
    }
    switch (PictureKindOfBytes(b, n))
    {
    case kBlipGif:
        m_width = PicLe16(b + 6);
        m_height = PicLe16(b + 8);
        break;
    case EshBlipType_dib:
        // The header size stands at offset 14. From 40 bytes up, width and height are 32-bit
        // fields; the old 12-byte header has 16-bit ones, so such a bitmap keeps size 0.
        if (PicLe32(b + 14) >= 40)
        {
            const int32_t width = PicSle32(b + 18), height = PicSle32(b + 22);
            // A negative height marks a bitmap stored from the top down, so -600 means 600 rows.
            // INT32_MIN is refused because its negation does not fit 32 bits.
            if (width > 0 && height != 0 && height != INT32_MIN)
            {
                m_width = static_cast<uint32_t>(width);
                m_height = static_cast<uint32_t>(height < 0 ? -height : height);
            }
        }
        break;
    case EshBlipType_emf:
        // The frame, in hundredths of a millimetre (2540 an inch).
        m_width = PicPixels(int64_t(PicSle32(b + 32)) - PicSle32(b + 24), 2540);
        // Widened before subtracting, since the difference of two 32-bit edges may not fit 32
        // bits. A frame 2540 units high gives 96 pixels.
        m_height = PicPixels(int64_t(PicSle32(b + 36)) - PicSle32(b + 28), 2540);
        break;
    case EshBlipType_wmf:
        // A plain WMF has no bounding box or units in its header, so its size stays 0 by 0.
        if (PicIsPlaceableWmf(b, n))
        {
            // With 1440 units per inch, a box 2880 units wide gives 192 pixels.
            m_width = PicPixels(int64_t(PicSle16(b + 10)) - PicSle16(b + 6), PicLe16(b + 14));
            m_height = PicPixels(int64_t(PicSle16(b + 12)) - PicSle16(b + 8), PicLe16(b + 14));
        }
        break;
    default:
        break;
    }
    // A size with one side missing could not give a scale, so it is dropped as a whole.
    if (!m_width || !m_height)
        m_width = m_height = 0;
}

} // namespace SCEngine

namespace OfficeOpenXML {

ZavoArchiveNoDOM::ZavoArchiveNoDOM(FILE* file)
{
    // A temporary copy arrives positioned at its end, after the last write, so reading has to
    // begin with a rewind.
    std::fseek(file, 0, SEEK_SET);
    InitReading(file);
    m_mainPart = ZavoArchive::LocateMainPart(*this);
    // Needs m_mainPart from the line before: the relationships file is found from the main part's
    // name, and getDocTargetFromId resolves targets against it later.
    ReadRelsFile(RelationshipsPartOf(m_mainPart), m_documentRelationships);
}

ORX::zvstring ZavoArchiveNoDOM::getDocTargetFromId(const ORX::zvstring& id) const
{
    for (const MsoxRelationshipPtr& r : m_documentRelationships)
    {
        // A relationship may lack an id; it is passed over before the id is dereferenced.
        if (!r->getId() || *r->getId() != id)
            continue;
        // The first relationship with this id decides. An external or missing target ends the
        // search with an empty name.
        if (r->getTargetMode() != MsoxRelationship::Internal || !r->getTarget())
            return ORX::zvstring();
        try
        {
            return ResolveTarget(m_mainPart, *r->getTarget());
        }
        catch (const CsException&)
        {
            return ORX::zvstring();
        }
    }
    return ORX::zvstring();
}

ORX::Smart_ptr<SCEngine::SC_PictureData> ZavoArchiveNoDOM::ReadPicture(const ORX::zvstring& id)
{
    const ORX::zvstring member = getDocTargetFromId(id);
    if (member.empty())
        return ORX::Smart_ptr<SCEngine::SC_PictureData>();
    return ReadMember(member);
}

// Gives a null pointer for each failure it finds and turns a CsException into the same, so one
// unreadable picture does not stop the document. Other exceptions pass through.
ORX::Smart_ptr<SCEngine::SC_PictureData> ZavoArchiveNoDOM::ReadMember(const ORX::zvstring& member)
{
    ORX::Smart_ptr<SCEngine::SC_PictureData> none;
    try
    {
        // The declared size is used as a limit and as a check, so a member over the limit is
        // refused before a byte of it is read.
        const uint64_t declared = getSize(member);
        if (declared == 0 || declared > ZipLimits::maxInMemoryMemberSize())
            return none;
        std::unique_ptr<minizip::ZipInputStream> stream(getReaderStream(member, false));
        if (!stream)
            return none;
        // The buffer grows with the bytes actually read, never by what the
        // member declares.
        std::vector<unsigned char> bytes;
        unsigned char chunk[65536];
        for (;;)
        {
            // A result of 0 or less ends the loop whether the data ended or reading failed; the
            // size comparison after the loop tells the two apart.
            const int32_t got = stream->ReadBytes(chunk, sizeof chunk);
            if (got <= 0)
                break;
            // Ends at the first chunk that passes the declared size, so the buffer does not grow
            // beyond it.
            if (bytes.size() + static_cast<size_t>(got) > declared)
                return none;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        if (bytes.size() != declared)
            return none;
        // The signature goes before the name: a member called image1.png that holds JPEG bytes is
        // taken as JPEG.
        int32_t kind = SCEngine::PictureKindOfBytes(bytes.data(), bytes.size());
        if (!kind)
            kind = SCEngine::PictureKindOfName(member);
        SCEngine::SC_PictureDataW2007* data = new SCEngine::SC_PictureDataW2007(std::move(bytes), kind);
        // The smart pointer takes the object before load() runs, so an exception there does not
        // leak it.
        ORX::Smart_ptr<SCEngine::SC_PictureData> held(data);
        data->load();
        return held;
    }
    catch (const CsException&)
    {
        return none;
    }
}

} // namespace OfficeOpenXML

namespace SCEngine {

namespace {

// The cast is made only after the visitor has confirmed the key's class; a key of another format
// gives null.
const SC_PictureAccessorKeyW2007* PicW2007Key(const SC_PictureAccessorW2007& accessor, const SC_PictureAccessorKey& key)
{
    return accessor.isAcceptable(key) ? static_cast<const SC_PictureAccessorKeyW2007*>(&key) : nullptr;
}

// A stream of the same file with an offset of its own: the file opened
// again through its descriptor (two streams sharing one offset would read
// each other's positions), or, for a stream without a descriptor (one in
// memory), a temporary copy of its bytes.
FILE* PicOwnHandle(FILE* file)
{
    if (!file)
        throw CsException(1);
    const int fd = fileno(file);
    if (fd >= 0)
    {
        // Opening the descriptor's path makes a new open file with its own offset, whereas a
        // duplicated descriptor would share the old one.
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int own = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (own >= 0)
        {
            // fdopen takes the descriptor over only when it succeeds; otherwise it is closed here
            // and the copy below is tried.
            if (FILE* f = ::fdopen(own, "rb"))
                return f;
            ::close(own);
        }
    }
    // The system removes this file when it is closed, so the accessor's fclose is all the cleanup
    // it needs.
    FILE* copy = std::tmpfile();
    if (!copy)
        throw CsException(1);
    // The caller's position is noted so that it can be put back after the copy. A stream that
    // cannot tell its position gives -1 and is not moved back.
    const long at = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    std::vector<unsigned char> chunk(1 << 16);
    size_t n = 0;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
        if (std::fwrite(chunk.data(), 1, n, copy) != n)
        {
            std::fclose(copy);
            throw CsException(1);
        }
    if (at >= 0)
        std::fseek(file, at, SEEK_SET);
    // Brings out write errors still waiting in the buffer, such as a full disk, and readies the
    // stream for the change from writing to reading.
    if (std::fflush(copy) != 0)
    {
        std::fclose(copy);
        throw CsException(1);
    }
    return copy;
}

} // namespace

SC_PictureAccessorW2007::SC_PictureAccessorW2007(FILE* file) : m_file(PicOwnHandle(file))
{
    // The destructor does not run for an object whose constructor throws, so the handle opened
    // above is closed here by hand.
    try
    {
        m_archive.reset(new OfficeOpenXML::ZavoArchiveNoDOM(m_file));
    }
    catch (...)
    {
        std::fclose(m_file);
        throw;
    }
}

SC_PictureAccessorW2007::~SC_PictureAccessorW2007()
{
    // The archive reads from m_file, so it goes first.
    m_archive.reset();
    std::fclose(m_file);
}

ORX::Smart_ptr<SC_PictureData> SC_PictureAccessorW2007::readPictureData(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyW2007* k = PicW2007Key(*this, key);
    if (!k)
        return ORX::Smart_ptr<SC_PictureData>();
    // The member name is tested before the id, because an id from a header's own relationships may
    // name a different picture in the main part's list.
    if (!k->getPartMember().empty())
        return m_archive->ReadMember(k->getPartMember());
    return m_archive->ReadPicture(k->getId());
}

// Works without data too, so a picture whose bytes cannot be read still gets its place and size.
std::unique_ptr<SC_Picture> SC_PictureAccessorW2007::PictureOf(const SC_PictureAccessorKeyW2007& key,
                                                               SC_PictureData* data)
{
    WrdPictureHelper helper;
    key.pictureHelper().copyBordersTo(helper);
    const int32_t width = key.pictureHelper().getWidthInTwips(), height = key.pictureHelper().getHeightInTwips();
    // The picture properties hold 16-bit sizes: a natural size beyond them
    // is taken at the largest, the scale making up the difference.
    const int64_t naturalWidth = data ? std::min<int64_t>(int64_t(data->getWidth()) * 15, 0xFFFF) : 0;
    // 5000 pixels would be 75000 twips and are held as 65535.
    const int64_t naturalHeight = data ? std::min<int64_t>(int64_t(data->getHeight()) * 15, 0xFFFF) : 0;
    if (naturalWidth > 0 && naturalHeight > 0)
    {
        // Thousandths of the natural size, rounded half up.
        const auto scale = [](int32_t shown, int64_t natural) {
            // A natural width of 3000 twips shown at 1500 gives 500. The divisor is above 0 here,
            // as both natural sizes were tested first.
            const int64_t v = static_cast<int64_t>(shown * 1000.0 / natural + 0.5);
            return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(v, 0x7FFFFFFF)));
        };
        helper.setScaleFactorX(scale(width, naturalWidth));
        helper.setScaleFactorY(scale(height, naturalHeight));
        helper.setWidthInTwips(static_cast<int32_t>(naturalWidth));
        helper.setHeightInTwips(static_cast<int32_t>(naturalHeight));
    }
    else
    {
        // No pixel size to scale: shown at the key's size.
        helper.setScaleFactorX(1000);
        helper.setScaleFactorY(1000);
        helper.setWidthInTwips(width);
        helper.setHeightInTwips(height);
    }
    std::unique_ptr<SC_Picture> picture(new SC_PictureExternal);
    const WrdPictureHelper& k = key.pictureHelper();
    // The crop is set twice, as 16.16 numbers in the helper and as fractions in the picture: 16384
    // becomes 0.25.
    if (k.getCropTop() || k.getCropBottom() || k.getCropLeft() || k.getCropRight())
    {
        helper.setCropLeft(k.getCropLeft());
        helper.setCropTop(k.getCropTop());
        helper.setCropRight(k.getCropRight());
        helper.setCropBottom(k.getCropBottom());
        picture->setCropping(k.getCropLeft() / 65536.0, k.getCropTop() / 65536.0, k.getCropRight() / 65536.0,
                             k.getCropBottom() / 65536.0);
    }
    // Comes after the last setter, since the record released here carries what the helper was
    // given. Its properties then pass to the picture.
    std::unique_ptr<WrdPicture> word(helper.releaseWrdPicture());
    if (word)
        picture->setPictureProperties(word->releaseWrdPictureProperties());
    return picture;
}

std::unique_ptr<SC_Picture> SC_PictureAccessorW2007::readPicture(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyW2007* k = PicW2007Key(*this, key);
    if (!k)
        return std::unique_ptr<SC_Picture>();
    ORX::Smart_ptr<SC_PictureData> data = readPictureData(key);
    return PictureOf(*k, data.get());
}

EshPictureColours SC_PictureAccessorW2007::readPictureColours(const SC_PictureAccessorKey& key)
{
    const SC_PictureAccessorKeyW2007* k = PicW2007Key(*this, key);
    return k ? k->pictureHelper().getColours() : EshPictureColours();
}

// Both strings are overwritten even when the key is refused. The result says whether the key was
// accepted, not whether it has a name.
bool SC_PictureAccessorW2007::readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name,
                                               ORX::zvstring& description)
{
    const SC_PictureAccessorKeyW2007* k = PicW2007Key(*this, key);
    name = k ? k->pictureHelper().getName() : ORX::zvstring();
    description = k ? k->pictureHelper().getDescription() : ORX::zvstring();
    return k != nullptr;
}

std::unique_ptr<WrdPicture> SC_PictureAccessorW2007::createWrdPicture(const SC_PictureAccessorKey& key, bool flag)
{
    const SC_PictureAccessorKeyW2007* k = PicW2007Key(*this, key);
    // Gives null for a foreign key as well, so testing both together below is enough.
    ORX::Smart_ptr<SC_PictureData> data = readPictureData(key);
    if (!k || !data)
        return std::unique_ptr<WrdPicture>();
    std::unique_ptr<WrdPicture> word = SC_PictureAccessor::createWrdPicture(*data, flag);
    if (!word || !word->getWrdPictureProperties())
        return word;
    // The record shows the picture as the document does: at the key's size
    // over its natural size, with the key's crop and borders.
    WrdPictureHelper helper(*word);
    const WrdPictureHelper& shown = k->pictureHelper();
    // Read before the key's values are applied, because the branch without a natural size
    // overwrites them.
    const int32_t naturalWidth = helper.getWidthInTwips(), naturalHeight = helper.getHeightInTwips();
    const auto scale = [](int32_t size, int32_t natural) {
        const int64_t v = static_cast<int64_t>(size * 1000.0 / natural + 0.5);
        return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(v, 0x7FFFFFFF)));
    };
    const bool cropped = shown.getCropTop() || shown.getCropBottom() || shown.getCropLeft() || shown.getCropRight();
    WrdPictureProperties& header = *word->getWrdPictureProperties();
    if (naturalWidth > 0 && naturalHeight > 0)
    {
        // The header's crop is in twips of the unscaled picture and the
        // scale applies to what is left, so the picture keeps the size the
        // document shows it at.
        const int16_t left = PicCropTwips(shown.getCropLeft(), naturalWidth),
                      right = PicCropTwips(shown.getCropRight(), naturalWidth),
                      top = PicCropTwips(shown.getCropTop(), naturalHeight),
                      bottom = PicCropTwips(shown.getCropBottom(), naturalHeight);
        // With a natural width of 3000 and a quarter cut from each side, 750 twips go on the left
        // and right and 1500 remain. Shown at 1500, the scale is 1000, where the uncropped width
        // would give 500.
        const int32_t width = naturalWidth - left - right, height = naturalHeight - top - bottom;
        // A crop that leaves nothing of a side is kept out of the header, as there would be no
        // width or height to divide by.
        if (cropped && width > 0 && height > 0)
        {
            header.cropLeft = left;
            header.cropRight = right;
            header.cropTop = top;
            header.cropBottom = bottom;
            helper.setScaleFactorX(scale(shown.getWidthInTwips(), width));
            helper.setScaleFactorY(scale(shown.getHeightInTwips(), height));
        }
        else
        {
            helper.setScaleFactorX(scale(shown.getWidthInTwips(), naturalWidth));
            helper.setScaleFactorY(scale(shown.getHeightInTwips(), naturalHeight));
        }
    }
    else
    {
        helper.setWidthInTwips(shown.getWidthInTwips());
        helper.setHeightInTwips(shown.getHeightInTwips());
    }
    // The shape's crop says the same for readers that take it from there.
    if (cropped)
    {
        helper.setCropLeft(shown.getCropLeft());
        helper.setCropTop(shown.getCropTop());
        helper.setCropRight(shown.getCropRight());
        helper.setCropBottom(shown.getCropBottom());
    }
    shown.copyBordersTo(helper);
    shown.copyNamesTo(helper);
    const EshPictureColours colours = shown.getColours();
    if (colours.adjusted())
        helper.setColours(colours);
    // A picture's shape needs an id of its own and its type stated: a reader
    // such as LibreOffice's takes a shape of id 0 for none and shows the
    // picture whole at its natural size.
    if (EshShape* shape = word->getPictureGlobals() ? dynamic_cast<EshShape*>(word->getShape()) : nullptr)
    {
        EshSp& sp = shape->getContentData().getSp();
        // An id already set is kept. Otherwise the accessor's counter hands out 1025, 1026 and so
        // on, so pictures from one accessor get different ids until the range is used up.
        if (sp.getShapeId() == 0)
            sp.setShapeId(kPicFirstShapeId + (m_pictureShapes++ % kPicShapeIds));
        sp.setFlag(EshSp::HaveShapeType, true);
    }
    return word;
}

} // namespace SCEngine
} // namespace ORX
