// The .ppt reader's seeks, marks, blip store, raw record bodies and macros.
#include "formats/common/OcMacros.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEshClientContainer.h"
#include "formats/powerpoint/PptEshReader.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptMark.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <exception>
#include <memory>
#include <vector>
#include <zlib.h>

namespace {

// Record types the blip store walk looks for, and two special ones: kEmptyBlip stands for a store
// entry without a picture, kUnknownBlip for a blip whose type read(EshBlip&) has yet to fill in.
enum : uint16_t
{
    kDocument = 0x03E8,
    kDrawingGroup = 0x040B,
    kOfficeArtDrawingGroup = 0xF000,
    kBlipStore = 0xF001,
    kEmptyBlip = 0xF018,
    kUnknownBlip = 0xF019,
};

// zlib never inflates more than about 1032 bytes from one; a larger
// declared size is a lie, as is one above what a macro project needs.
const uint64_t kMaxInflateRatio = 1032;
// 64 MiB, the most that is inflated for one macro storage whatever the ratio allows.
const uint64_t kMaxMacroStorage = 64u << 20;

// Turns the blip type of a store entry into the type of the picture's own record. Type 5 gives
// 0xF01D; a type without a case of its own, such as 1 or 7, gives 0xF01F.
uint16_t blipRecordType(int16_t blipType)
{
    switch (blipType)
    {
    case 0: return kEmptyBlip;
    case 2: return 0xF01A;
    case 3: return 0xF01B;
    case 4: return 0xF01C;
    case 5: return 0xF01D;
    case 6: return 0xF01E;
    case 18: return 0xF02A;
    default: return 0xF01F;
    }
}

} // namespace

// The caller owns the returned mark. Until the release the unique_ptr holds it, so a throw from
// mark() does not leak it.
OcMark* PptBinaryReader::createMark() const
{
    std::unique_ptr<PptMark> mark(new PptMark());
    this->mark(mark.get());
    return mark.release();
}

// Saves what seek(const OcMark*) needs to come back: the cursor's header, the mode, the first-read
// flag and the OfficeArt reader of the current mode. That reader's start goes into the field of
// its mode and -1 into the other; -1 in both means it was not running, and then m_eshMark is not
// filled.
void PptBinaryReader::mark(OcMark* mark) const
{
    if (!mark)
        throw CsException(1004);
    checkStarted();
    PptMark* m = dynamic_cast<PptMark*>(mark);
    if (!m)
        throw CsException(1004);
    m->m_header = *m_cursor;
    m->m_mode = m_picturesMode ? 1 : 0;
    m->m_firstRead = m_firstRead ? 1 : 0;
    const EshBinaryReader* esh = m_picturesMode ? m_picturesEsh : m_documentEsh;
    const int32_t start = esh && esh->isStarted() ? static_cast<int32_t>(esh->getStartPosition()) : -1;
    if (start >= 0)
        esh->mark(m->m_eshMark);
    m->m_documentStart = m_picturesMode ? -1 : start;
    m->m_picturesStart = m_picturesMode ? start : -1;
}

void PptBinaryReader::seek(const OcMark* mark)
{
    if (!mark)
        throw CsException(1004);
    const PptMark* m = dynamic_cast<const PptMark*>(mark);
    if (!m)
        throw CsException(1004);
    // The mode is settled first, because the OfficeArt reader, the stream and the start position
    // used below are all chosen by it.
    m_picturesMode = m->m_mode == 1 && m_pictures;
    checkStarted();
    *m_cursor = m->m_header;
    m_firstRead = m->m_firstRead != 0;
    PptEshReader* mine = m_picturesMode ? m_picturesEsh : m_documentEsh;
    PptEshReader* other = m_picturesMode ? m_documentEsh : m_picturesEsh;
    SsrwOOStream* stream = m_picturesMode ? m_pictures : m_document;
    const int32_t start = m_picturesMode ? m->m_picturesStart : m->m_documentStart;
    if (start >= 0 && mine)
    {
        // The inner mark belongs to a reader started at the marked place. With a marked start of
        // 4096 and a reader running from 512, the reader is finished, the stream goes to 4096 and
        // the reader starts again there; one already running from 4096 only seeks.
        if (mine->isStarted() && mine->getStartPosition() != static_cast<uint32_t>(start))
            mine->finish();
        if (!mine->isStarted())
        {
            seekStream(stream, static_cast<uint32_t>(start));
            mine->start(stream);
        }
        mine->seek(m->m_eshMark);
    }
    // The other mode's reader would stand at a place that no longer goes with the cursor.
    if (other)
        other->finish();
}

// Goes to a child through the header the root holds for it; an index without one throws 1004. A
// child that is not OfficeArt becomes the cursor by way of a mark, with the first-read flag set.
// An OfficeArt child is left to the current mode's OfficeArt reader.
void PptBinaryReader::seek(const EshRoot& root, uint32_t index)
{
    checkStarted();
    const EshHeader* child = const_cast<EshRoot&>(root).getChildHeader(static_cast<int32_t>(index));
    if (!child)
        throw CsException(1004);
    if (!EshIsRecordType(child->m_recordType))
    {
        PptMark m;
        m.m_header = *child;
        m.m_mode = m_picturesMode ? 1 : 0;
        m.m_firstRead = 1;
        seek(&m);
        return;
    }
    if (!m_picturesMode)
        m_documentEsh->seek(root, index);
    else if (m_picturesEsh)
        m_picturesEsh->seek(root, index);
}

// Chooses by container and child type. OfficeArt children and kinds 2 to 28 inside an OfficeArt
// container go to the OfficeArt reader, type 1 is resolved through its offset, and the rest become
// the cursor by way of a mark. Unlike the root version, that mark keeps the first-read flag as it
// is.
void PptBinaryReader::seek(const EshContainer& container, uint32_t index)
{
    checkStarted();
    const EshHeader* child = const_cast<EshContainer&>(container).getChildHeader(static_cast<int32_t>(index));
    if (!child)
        throw CsException(1004);
    const uint16_t type = child->m_recordType;
    const bool semantic = type >= 2 && type <= 28;
    if (!EshIsRecordType(container.getType()) || (!EshIsRecordType(type) && !semantic))
    {
        if (type == 1)
        {
            // An OfficeArt record inside a PowerPoint container: the cursor
            // takes its real header, and the OfficeArt reader goes there
            // when it is working on the record around it.
            m_picturesMode = false;
            parseCursor(child->m_offset);
            // The end is exclusive: with a reader working on 4000 to 9000, a child at 8992 moves
            // it, while one at 9000 finishes it.
            if (m_documentEsh->isStarted() && child->m_offset >= m_documentEsh->getStartPosition() &&
                child->m_offset < m_documentEsh->getEndPosition())
                moveEshReader(*m_documentEsh, child->m_offset);
            else
                m_documentEsh->finish();
            return;
        }
        PptMark m;
        m.m_header = *child;
        m.m_mode = m_picturesMode ? 1 : 0;
        m.m_firstRead = m_firstRead ? 1 : 0;
        seek(&m);
        return;
    }
    if (!m_picturesMode)
        m_documentEsh->seek(container, index);
    else if (m_picturesEsh)
        m_picturesEsh->seek(container, index);
}

// A signed argument is a persist reference, an unsigned one a blip number. Only the argument's
// type picks the overload, so a changed cast at a call changes its meaning. A reference the
// directory does not know throws 1005.
void PptBinaryReader::seek(int32_t reference)
{
    checkStarted();
    const int32_t offset = m_persistDir->getOffsetByRef(static_cast<uint32_t>(reference));
    if (offset < 0)
        throw CsException(1005);
    // Persist references name records of the document stream.
    m_picturesMode = false;
    PptMark m;
    parseCursor(static_cast<uint32_t>(offset));
    m.m_header = *m_cursor;
    m.m_mode = 0;
    m.m_firstRead = m_firstRead ? 1 : 0;
    // Going through a mark also finishes the OfficeArt reader of the pictures.
    seek(&m);
}

void PptBinaryReader::seek(const PptEshClientContainer& container, uint32_t index)
{
    checkStarted();
    moveEshReader(*m_documentEsh, container.getClientHeader(index).m_offset);
}

void PptBinaryReader::seekPos(uint32_t position)
{
    checkStarted();
    m_picturesMode = false;
    seekStream(m_document, position);
    // The header there becomes the cursor, so the next read is that record.
    parseCursor(position);
    // The throw comes after the move, so the mode and the cursor have already changed when a
    // caller catches it.
    if (atEnd())
        throw CsException(1000);
}

// In pictures mode the answer is 0 whatever the real place, so the value can be handed back to
// seekPos only when it was taken in document mode.
uint32_t PptBinaryReader::getPos()
{
    checkStarted();
    return m_picturesMode ? 0 : m_document->getPos();
}

// ---- Blip store and pictures ----

void PptBinaryReader::parseStore()
{
    // Goes from the document container to the drawing group, its OfficeArt record, the blip store
    // and the entries. Each step reads a container to get its child headers, then seeks to one of
    // them. A missing link ends the walk with an empty list and no error.
    checkStarted();
    // The walk moves the cursor and reads the top-level list's way: both
    // come back as they were.
    const EshHeader savedCursor = *m_cursor;
    const bool savedFirstRead = m_firstRead;
    const bool savedMode = m_picturesMode;
    m_picturesMode = false;
    m_firstRead = true;
    m_blips.resize(0);
    try
    {
        const int32_t documentOffset = m_persistDir->getDocumentOffset();
        if (documentOffset >= 0)
        {
            parseCursor(static_cast<uint32_t>(documentOffset));
            std::unique_ptr<EshObject> document(m_factory.createObject(kDocument, EshHeader::ContainerVersion));
            EshContainer* container = dynamic_cast<EshContainer*>(document.get());
            if (container)
            {
                read(*container);
                const int32_t group = container->getChildIndex(0, kDrawingGroup, -1);
                if (group >= 0)
                {
                    seek(*container, static_cast<uint32_t>(group));
                    std::unique_ptr<EshObject> made(m_factory.createObject(kDrawingGroup, EshHeader::ContainerVersion));
                    read(*made);
                    // The drawing group's OfficeArt record, when the cursor
                    // stands on one.
                    EshRoot root;
                    if (EshIsRecordType(m_cursor->m_recordType) && !atEnd())
                        read(root);
                    if (root.getNumChildren() > 0 && root.getChildType(0) == kOfficeArtDrawingGroup)
                    {
                        seek(root, 0);
                        EshContainer drawingGroup(kOfficeArtDrawingGroup);
                        read(drawingGroup);
                        const int32_t store = drawingGroup.getChildIndex(0, kBlipStore, -1);
                        if (store >= 0)
                        {
                            seek(drawingGroup, static_cast<uint32_t>(store));
                            EshContainer blips(kBlipStore);
                            read(blips);
                            for (uint32_t j = 0; j < blips.getNumChildren(); ++j)
                            {
                                seek(blips, j);
                                EshBSE entry;
                                read(entry);
                                // The offset is one into the pictures stream, where seek(const
                                // EshBSE&) uses it. Entries are added in store order, so blip
                                // number n is element n - 1.
                                const Blip blip = {entry.getFoDelay(), blipRecordType(entry.getBlipType())};
                                m_blips.push_back(blip);
                            }
                        }
                    }
                }
            }
        }
    }
    catch (...)
    {
        m_documentEsh->finish();
        *m_cursor = savedCursor;
        m_firstRead = savedFirstRead;
        m_picturesMode = savedMode;
        throw;
    }
    // The walk took over this reader, so it is ended, not put back. An OfficeArt read under way
    // before the call can be resumed only through a mark taken earlier.
    m_documentEsh->finish();
    *m_cursor = savedCursor;
    m_firstRead = savedFirstRead;
    m_picturesMode = savedMode;
}

// An empty list counts as not parsed yet: the first call walks the document, and a document
// without blips is walked again at each call.
uint32_t PptBinaryReader::getBlipCount()
{
    if (m_blips.m_count == 0)
        parseStore();
    return m_blips.m_count;
}

uint16_t PptBinaryReader::getBlipType(uint32_t number)
{
    // Numbers start at 1. Calling getBlipCount here also fills the list that at() reads below.
    if (number < 1 || number > getBlipCount())
        throw CsException(1000);
    return m_blips.at(number - 1).type;
}

void PptBinaryReader::seek(uint32_t blipNumber)
{
    checkStarted();
    if (m_blips.m_count == 0)
        parseStore();
    if (blipNumber < 1 || blipNumber > m_blips.m_count)
        throw CsException(1000);
    const Blip blip = m_blips.at(blipNumber - 1);
    // An entry without a picture is no error, but nothing moves: cursor, mode and m_lastBlipType
    // stay as they were.
    if (blip.type == kEmptyBlip)
        return;
    // Kept for read(EshBlip&), which gives this type to a blip made before its type was known.
    m_lastBlipType = blip.type;
    EshBSE entry;
    entry.setFoDelay(blip.offset);
    seek(entry);
}

void PptBinaryReader::seek(const EshBSE& entry)
{
    checkStarted();
    if (!m_pictures || !m_picturesEsh)
        throw CsException(1000);
    m_picturesMode = true;
    seekStream(m_pictures, entry.getFoDelay());
    parseCursor(entry.getFoDelay());
    // The OfficeArt reader starts from the stream's position, so the stream is set on the record's
    // header again after parseCursor.
    seekStream(m_pictures, entry.getFoDelay());
    m_picturesEsh->start(m_pictures);
    m_picturesStarted = true;
}

void PptBinaryReader::read(EshBlip& blip)
{
    if (blip.getType() == kUnknownBlip)
    {
        blip.setType(m_lastBlipType);
        blip.setRecordType(m_lastBlipType);
    }
    // The cast picks the general overload; without it this method would call itself without end.
    read(static_cast<EshObject&>(blip));
}

// ---- Raw record bodies ----

void PptBinaryReader::read(OcBinaryData& data)
{
    // Works on the record read last, from m_lastOffset and m_lastLength, and not on the cursor.
    checkStarted();
    if (m_lastLength <= 0)
        return;
    const uint32_t length = static_cast<uint32_t>(m_lastLength);
    // m_type holds how many body bytes the caller already has. For a record at 1000 with 50 bytes
    // and 20 taken, reading starts at 1000 + 8 + 20 = 1028 with 30 left; a stream of 1040 bytes
    // cuts that to 12. The count is not advanced here.
    const uint32_t taken = data.m_type;
    uint32_t rest = taken < length ? length - taken : 0;
    // Never more than the stream holds after the place asked for.
    const uint64_t from = static_cast<uint64_t>(m_lastOffset) + EshHeader::Size + taken;
    const uint32_t size = currentSize();
    if (from >= size)
        rest = 0;
    else if (rest > size - from)
        rest = static_cast<uint32_t>(size - from);
    if (data.m_capacity == 0 && rest > 0)
        data.setMinimumCapacity(rest);
    // A buffer the caller has sized limits the piece; one without capacity was just made large
    // enough for the whole rest.
    uint32_t count = rest < data.m_capacity ? rest : data.m_capacity;
    if (count > 0)
    {
        SsrwOOStream* stream = currentStream();
        stream->seek(static_cast<int32_t>(from), STG_START);
        stream->read(data.m_pBuffer, &count);
        // The stream reports a failed read through the count, which must not reach m_length.
        if (count == static_cast<uint32_t>(-1))
            throw CsException(1000);
    }
    data.m_length = count;
}

// ---- Document-level data ----

void PptBinaryReader::read(OcSummary& summary)
{
    checkStarted();
    readSummary(summary);
}

void PptBinaryReader::read(OcCustomProperties& properties)
{
    checkStarted();
    readCustomProperties(properties);
}

void PptBinaryReader::read(OcSmartTags& tags)
{
    readSmartTags(tags);
}

void PptBinaryReader::read(OcMsoEnvelope&) {}

// Follows the macro info's persist id to the stored object, inflates it in memory and reads the
// macros from the storage inside. A CsException or standard exception on the way ends the work
// without reaching the caller, and the cursor is not put back.
void PptBinaryReader::read(OcMacros& macros)
{
    try
    {
        PptVBAInfoAtom info;
        read(info);
        if (info.m_persistId == 0)
            return;
        // The cast to a signed type makes this a persist reference; unsigned, the id would be
        // taken for a blip number.
        seek(static_cast<int32_t>(info.m_persistId));
        PptExOleObjStg storage;
        read(storage);
        // The zlib stream after the size word, as far as the stream holds it.
        const int32_t length = storage.getDataLength();
        if (length <= 4)
            return;
        const uint64_t from = static_cast<uint64_t>(storage.getOffset()) + EshHeader::Size + 4;
        uint64_t compressed = static_cast<uint64_t>(length) - 4;
        if (from >= m_documentSize)
            return;
        if (compressed > m_documentSize - from)
            compressed = m_documentSize - from;
        uint64_t size = storage.m_uncompressedSize;
        // With 1000 compressed bytes, a declared size up to 1032000 is accepted. Anything above
        // becomes 0, which skips inflating and leaves the storage an empty buffer.
        if (size > compressed * kMaxInflateRatio || size > kMaxMacroStorage)
            size = 0;
        std::vector<unsigned char> packed(static_cast<size_t>(compressed));
        const uint32_t saved = m_document->getPos();
        m_document->seek(static_cast<int32_t>(from), STG_START);
        uint32_t got = static_cast<uint32_t>(compressed);
        m_document->read(packed.data(), &got);
        m_document->seek(static_cast<int32_t>(saved), STG_START);
        if (got != compressed)
            return;
        std::vector<unsigned char> plain(static_cast<size_t>(size));
        uLongf plainSize = static_cast<uLongf>(size);
        if (size == 0 || uncompress(plain.data(), &plainSize, packed.data(), static_cast<uLong>(compressed)) != Z_OK)
            plainSize = 0;
        // Declared after plain, so it is destroyed first and the bytes it was opened on outlive
        // it.
        SsrwOORootStorage inMemory;
        const void* buffer = plain.data();
        inMemory.openInBuf(&buffer, static_cast<uint32_t>(plainSize));
        try
        {
            readMacros(macros, &inMemory);
        }
        catch (...)
        {
            inMemory.close(true);
            throw;
        }
        inMemory.close(true);
    }
    catch (const CsException& e)
    {
    }
    catch (const std::exception&)
    {
    }
}
