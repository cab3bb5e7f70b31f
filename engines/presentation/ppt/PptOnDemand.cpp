/*
 * Fetches bytes from a loaded .ppt at the moment a caller asks for them. Sounds and fonts hold an
 * owned mark and share readPayload; pictures go by number through readBlip; the retriever goes by
 * stream position and checks that the expected record still stands there. These paths move the one
 * cursor of the reader's binary reader, so a CursorKeeper is set up before the first seek. The
 * bytes end up in a new array that passes to the caller or to the image or sound built from it.
 */
#include "engines/presentation/ppt/PptOnDemand.h"

#include <cstring>
#include <memory>

#include "formats/common/OcMark.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptBinaryDataAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PptFilter {

using PZEngine::PZ_Image;
using PZEngine::PZ_Sound;

namespace {

// Saves the binary reader's cursor and puts it back when the read ends, on
// failure too.
class CursorKeeper
{
public:
    explicit CursorKeeper(PptBinaryReader& reader) : m_reader(reader), m_mark(reader.createMark()) {}
    ~CursorKeeper()
    {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program, most likely while a read failure is already unwinding.
        try
        {
            m_reader.seek(m_mark.get());
        }
        catch (...)
        {
        }
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    PptBinaryReader& m_reader;
    std::unique_ptr<OcMark> m_mark;
};

// Reads the record at the mark and its whole payload into a new array of n
// bytes; the payload stays in the file until then.
unsigned char* readPayload(PptBinaryReader& reader, const OcMark* mark, PptBinaryDataAtom& record, uint32_t& n)
{
    // Checked before the keeper is made, so a missing mark fails without touching the cursor.
    if (!mark)
        throw CsException(1004);
    CursorKeeper keep(reader);
    reader.seek(mark);
    reader.read(record);
    const int32_t length = record.getDataLength();
    // A negative length counts as an empty payload. The array still gets one byte then, so the
    // caller receives a real pointer with n = 0.
    n = length < 0 ? 0 : static_cast<uint32_t>(length);
    // The reader found the whole record inside the stream, so n is bounded
    // by the stream's size.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[n ? n : 1]);
    OcBinaryData& data = record.getBinaryDataReference();
    // m_type serves here as the number of leading payload bytes left out of the buffer. It is put
    // back after setBuffer so that the read still sees it.
    const uint32_t skipped = data.m_type;
    data.setBuffer(buffer.get(), n);
    data.m_type = skipped;
    reader.read(data);
    // With a payload of 100 bytes and 4 skipped, 96 must arrive; with 100 or more skipped, none. A
    // different count means the payload was cut short.
    const uint32_t expected = skipped < n ? n - skipped : 0;
    const bool whole = data.m_length == expected;
    // The record only borrowed the array. It is detached before the check, because the throw below
    // frees the array while the caller's record lives on.
    data.setBuffer(nullptr, 0);
    if (!whole)
        throw CsException(1000);
    n = expected;
    return buffer.release();
}

// Chooses the class readBlip builds; a type not named here is read as a bitmap.
bool isMetafileRecord(uint16_t type)
{
    return type == EshBlip::Emf || type == EshBlip::Wmf || type == EshBlip::Pict;
}

unsigned char* copyOf(const OcBinaryData& data)
{
    // The copy outlives the blip it comes from, which getImage destroys on return. Empty data
    // still gives a non-null array, and memcpy is not called for it.
    unsigned char* bytes = new unsigned char[data.m_length ? data.m_length : 1];
    if (data.m_length)
        std::memcpy(bytes, data.m_pBuffer, data.m_length);
    return bytes;
}

} // namespace

// ---- Record payloads ----

PZ_PptFileReader::BinaryDataRetriever::BinaryDataRetriever(const Smart_ptr<PZ_PptFileReader>& reader,
                                                           uint32_t position, uint16_t type, uint8_t version)
    : m_reader(reader), m_position(position), m_type(type), m_version(version)
{
}

PZ_PptFileReader::BinaryDataRetriever::~BinaryDataRetriever() {}

// Builds an empty record of the remembered type and version, reads it at the remembered position,
// then reads the payload from where that left the cursor.
unsigned char* PZ_PptFileReader::BinaryDataRetriever::getBuffer(uint32_t& size) const
{
    PptBinaryReader& reader = m_reader->getBinaryReader();
    CursorKeeper keep(reader);
    std::unique_ptr<EshObject> object(m_reader->getObjectFactory().createObject(m_type, m_version));
    EshRecord* record = dynamic_cast<EshRecord*>(object.get());
    if (!record)
        throw CsException(4001);
    // The header at the position goes into the cursor; it must be the
    // record this retriever was made for.
    reader.seekPos(m_position);
    // Checked before the read, so that another type's record is never parsed into this object.
    if (reader.nextType() != m_type)
        throw CsException(4001);
    reader.read(*object);
    // Start and version come from the record itself, so they can be compared only after it has
    // been read.
    if (record->getOffset() != m_position || record->getVersion() != m_version)
        throw CsException(4001);
    const int32_t length = record->getDataLength();
    const uint32_t whole = length < 0 ? 0 : static_cast<uint32_t>(length);
    // For a payload of 500 bytes, a size of 0 or 900 gives 500 and a size of 200 gives the first
    // 200.
    const uint32_t wanted = size == 0 || size > whole ? whole : size;
    OcBinaryData data;
    data.allocBuffer(wanted);
    if (wanted > 0)
        reader.read(data);
    if (data.m_length != wanted)
        throw CsException(1000);
    size = data.m_length;
    return data.giveBuffer();
}

// ---- Pictures ----

PZ_ImageInternal::PZ_ImageInternal(uint32_t id, const Smart_ptr<PZ_PptFileReader>& reader)
    : m_id(id), m_reader(reader)
{
}

PZ_ImageInternal::~PZ_ImageInternal() {}

// Moves the cursor without restoring it, so a caller must hold a CursorKeeper. The returned blip
// belongs to the caller.
EshBlip* PZ_ImageInternal::readBlip()
{
    PptBinaryReader& reader = m_reader->getBinaryReader();
    const uint16_t type = reader.getBlipType(m_id);
    if (type == EshBlip::FirstType)
        throw CsException(1000); // an empty entry holds no picture
    reader.seek(m_id);
    // The reader gives the blip its real type in place of the unknown one.
    if (isMetafileRecord(type))
    {
        std::unique_ptr<EshMetafileBlip> blip(new EshMetafileBlip(0xF019));
        reader.read(*blip);
        return blip.release();
    }
    std::unique_ptr<EshBitmapBlip> blip(new EshBitmapBlip(0xF019));
    reader.read(*blip);
    return blip.release();
}

Smart_ptr<PZ_Image> PZ_ImageInternal::getImage()
{
    CursorKeeper keep(m_reader->getBinaryReader());
    std::unique_ptr<EshBlip> blip(readBlip());
    if (EshMetafileBlip* metafile = dynamic_cast<EshMetafileBlip*>(blip.get()))
    {
        const EshMetafileBlipInfo* chosen = &metafile->getPrimary();
        if (chosen->getType() == EshBlipType_pict && metafile->hasSecondary())
        {
            const EshBlipTypeEnums second = metafile->getSecondary().getType();
            if (second == EshBlipType_emf || second == EshBlipType_wmf)
                chosen = &metafile->getSecondary();
        }
        // Width and height are differences of the corners: bounds of 10, 20, 110, 70 give 100 by
        // 50.
        const CsRect<int32_t>& b = chosen->m_bounds;
        const PZ_Image::MetafileAttributes attributes(
            chosen->m_uncompressedSize,
            CsPoint<uint32_t>(static_cast<uint32_t>(b[2] - b[0]), static_cast<uint32_t>(b[3] - b[1])));
        std::unique_ptr<unsigned char[]> bytes(copyOf(chosen->getData()));
        Smart_ptr<PZ_Image> image(new PZ_Image(bytes.get(), chosen->getData().m_length, chosen->getType(),
                                               ObjectOrNothing<PZ_Image::MetafileAttributes>(attributes)));
        // Given up only once the image exists; if building it throws, the array is still freed
        // here.
        bytes.release();
        return image;
    }
    // The cast needs no check: readBlip makes just two classes, and the metafile case has returned
    // above.
    EshBitmapBlip& bitmap = static_cast<EshBitmapBlip&>(*blip);
    std::unique_ptr<unsigned char[]> bytes(copyOf(bitmap.getPrimary().getData()));
    Smart_ptr<PZ_Image> image(new PZ_Image(bytes.get(), bitmap.getPrimary().getData().m_length,
                                           static_cast<EshBlipTypeEnums>(bitmap.getBlipType())));
    bytes.release();
    return image;
}

EshBlip* PZ_ImageInternal::retrieveAtom()
{
    try
    {
        // Stands inside the try block, so the cursor is back in place before a failure becomes
        // null.
        CursorKeeper keep(m_reader->getBinaryReader());
        return readBlip();
    }
    catch (...)
    {
        return nullptr;
    }
}

// ---- Sounds ----

PZ_SoundInternal::PZ_SoundInternal(const Smart_ptr<PZ_PptFileReader>& reader, const CsString& name,
                                   const CsString& extension)
    : m_reader(reader), m_mark(nullptr)
{
    // The order matters: PptListPresentation takes the string at index 0 as the sound's name.
    addString(name);
    addString(extension);
}

PZ_SoundInternal::~PZ_SoundInternal()
{
    delete m_mark;
}

void PZ_SoundInternal::SetMark(OcMark* mark)
{
    // Setting the mark already held must do nothing; deleting it first would leave m_mark pointing
    // at freed memory.
    if (mark == m_mark)
        return;
    delete m_mark;
    m_mark = mark;
}

Smart_ptr<PZ_Sound> PZ_SoundInternal::getSound()
{
    PptSoundDataAtom record;
    uint32_t n = 0;
    std::unique_ptr<unsigned char[]> bytes(readPayload(m_reader->getBinaryReader(), m_mark, record, n));
    Smart_ptr<PZ_Sound> sound(new PZ_Sound(bytes.get(), n, 0));
    bytes.release();
    return sound;
}

// ---- Embedded fonts ----

PZ_EmbeddedFont::PZ_EmbeddedFont(const Smart_ptr<PZ_PptFileReader>& reader)
    : m_reader(reader), m_mark(nullptr), m_size(0)
{
}

PZ_EmbeddedFont::~PZ_EmbeddedFont()
{
    delete m_mark;
}

CsString PZ_EmbeddedFont::GetFontName() const
{
    CsString name;
    name.append("Unknown");
    return name;
}

void PZ_EmbeddedFont::SetMark(OcMark* mark)
{
    if (mark == m_mark)
        return;
    delete m_mark;
    m_mark = mark;
}

// The caller owns the returned array. The length found by the read is not passed on; GetSize
// answers with what SetSize stored, 0 until then.
unsigned char* PZ_EmbeddedFont::GetBuffer()
{
    PptFontEmbedDataAtom record;
    uint32_t n = 0;
    return readPayload(m_reader->getBinaryReader(), m_mark, record, n);
}

} // namespace PptFilter
} // namespace ORX
