#include "formats/powerpoint/PptBinaryReader.h"

#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshRecord.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptEshReader.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptRecordTree.h"
#include "formats/powerpoint/PptReferenceable.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

enum : uint16_t
{
    kCurrentUser = 0x0FF6,
    kOpaqueContainer = 0x36B3,
    kFirstBlip = 0xF018,
    kLastBlip = 0xF117,
};

enum : uint32_t
{
    kPlainToken = 0xE391C05Fu,
    kEncryptedToken = 0xF3D1C4DFu,
};

// The picture instances a blip record of "Pictures" may carry (EMF, WMF,
// PICT, JPEG, PNG and DIB, each with one or two identifiers, and TIFF);
// anything else, CMYK JPEG included, is not read as a picture.
const int16_t kPictureInstances[] = {0x216, 0x217, 0x3D4, 0x3D5, 0x46A, 0x46B, 0x542,
                                     0x543, 0x6E0, 0x6E1, 0x7A8, 0x7A9, 0x800};

uint64_t endOf(const EshHeader& h)
{
    return static_cast<uint64_t>(h.m_offset) + EshHeader::Size + static_cast<uint64_t>(h.m_dataLength < 0 ? 0 : h.m_dataLength);
}

bool isSemanticKind(uint16_t type)
{
    return type >= 2 && type <= 28;
}

} // namespace

#define PPT_U16(...) {__VA_ARGS__, 0}
const unsigned short PptBinaryReader::DUAL_STORAGE[] = PPT_U16('P', 'P', '9', '7', '_', 'D', 'U', 'A', 'L', 'S', 'T',
                                                               'O', 'R', 'A', 'G', 'E');
const unsigned short PptBinaryReader::CURRENT_USER_STREAM[] = PPT_U16('C', 'u', 'r', 'r', 'e', 'n', 't', ' ', 'U', 's',
                                                                      'e', 'r');
const unsigned short PptBinaryReader::DOCUMENT_STREAM[] = PPT_U16('P', 'o', 'w', 'e', 'r', 'P', 'o', 'i', 'n', 't', ' ',
                                                                  'D', 'o', 'c', 'u', 'm', 'e', 'n', 't');
const unsigned short PptBinaryReader::PICTURES_STREAM[] = PPT_U16('P', 'i', 'c', 't', 'u', 'r', 'e', 's');
#undef PPT_U16

PptReader::~PptReader() {}

PptBinaryReader::PptBinaryReader(PptObjectFactory& factory)
    : m_factory(factory), m_root(nullptr), m_dual(nullptr), m_documentStorage(nullptr), m_document(nullptr),
      m_pictures(nullptr), m_documentStart(0), m_documentSize(0), m_picturesStart(0), m_picturesSize(0),
      m_parser(nullptr), m_documentEsh(nullptr), m_picturesEsh(nullptr), m_persistDir(nullptr), m_cursor(nullptr),
      m_currentUser(nullptr), m_picturesMode(false), m_firstRead(false), m_picturesStarted(false), m_blips(10),
      m_lastBlipType(0), m_lastOffset(0), m_lastLength(0)
{
    m_factory.init();
    setEscherObjectFactory(const_cast<PptEshObjectFactory*>(m_factory.getEshObjectFactory()));
}

PptBinaryReader::~PptBinaryReader()
{
    finish();
}

void PptBinaryReader::initSkipConditions()
{
    m_skipConditions.clear();
    for (uint16_t type : PptRecordTree::kSkippedWhole)
        m_skipConditions[type] = SKIP_ALWAYS;
    for (uint16_t type : {0x03E8, 0x03EE, 0x03F8, 0x03F0, 0x0FC9})
        m_skipConditions[type] = SKIP_UNREFERENCED;
}

int PptBinaryReader::start(FILE* file, const unsigned char*)
{
    finish();
    initSkipConditions();
    if (!file)
        throw CsException(1004);
    try
    {
        m_root = new SsrwOORootStorage();
        m_root->openInStream(file, STG_READ);
        m_documentStorage = m_root;
        if (m_root->findChild(DUAL_STORAGE) == 0)
            m_documentStorage = m_dual = m_root->openStorage(DUAL_STORAGE);

        // The Current User record decides whether the document is read at
        // all: an encrypted one is refused before its stream is opened.
        {
            std::unique_ptr<SsrwOOStgStream> user(m_documentStorage->openStream(CURRENT_USER_STREAM));
            PptParserVisitor visitor(*m_factory.getEshObjectFactory());
            visitor.init(user.get());
            if (user->getBytesAvailableToRead() < EshHeader::Size)
                throw CsException(4001);
            EshHeader header;
            visitor.parse(header, 0);
            if (header.m_recordType != kCurrentUser)
                throw CsException(4001);
            m_currentUser = new PptCurrentUserAtom(header);
            m_currentUser->accept(visitor);
            user->close(true);
        }
        const uint32_t token = static_cast<uint32_t>(m_currentUser->m_headerToken);
        if (token == kEncryptedToken)
            throw CsException(8006);
        if (token != kPlainToken)
            throw CsException(8003);

        m_document = m_documentStorage->openStream(DOCUMENT_STREAM);
        m_parser = new PptParserVisitor(*m_factory.getEshObjectFactory());
        m_parser->init(m_document);
        m_documentEsh = new PptEshReader();
        m_documentEsh->setObjectFactory(getEscherObjectFactory());
        m_cursor = new EshHeader();
        m_documentStart = m_document->getPos();
        m_documentSize = m_documentStart + m_document->getBytesAvailableToRead();
        parseCursor(m_documentStart);
        m_firstRead = false;

        m_persistDir = new PptPersistDir(m_parser);
        m_persistDir->getDirEntries(static_cast<int32_t>(m_currentUser->m_offsetToCurrentEdit));
        // A chain without a single user edit names no document.
        if (m_persistDir->getEdits().m_count == 0)
            throw CsException(4001);

        if (m_documentStorage->findChild(PICTURES_STREAM) == 1)
        {
            m_pictures = m_documentStorage->openStream(PICTURES_STREAM);
            m_picturesStart = m_pictures->getPos();
            m_picturesSize = m_picturesStart + m_pictures->getBytesAvailableToRead();
            if (m_picturesSize <= EshHeader::Size)
            {
                m_pictures->close(true);
                delete m_pictures;
                m_pictures = nullptr;
                m_picturesStart = m_picturesSize = 0;
            }
            else
            {
                m_picturesEsh = new PptEshReader();
                m_picturesEsh->setObjectFactory(getEscherObjectFactory());
            }
        }
        m_lastOffset = 0;
        m_lastLength = 0;
    }
    catch (...)
    {
        finish();
        throw;
    }
    return 0;
}

void PptBinaryReader::finish()
{
    delete m_documentEsh;
    m_documentEsh = nullptr;
    delete m_picturesEsh;
    m_picturesEsh = nullptr;
    delete m_persistDir;
    m_persistDir = nullptr;
    delete m_parser;
    m_parser = nullptr;
    for (SsrwOOStream** stream : {&m_document, &m_pictures})
    {
        if (*stream)
        {
            try
            {
                (*stream)->close(true);
            }
            catch (const CsException&)
            {
            }
            delete *stream;
            *stream = nullptr;
        }
    }
    if (m_dual)
    {
        try
        {
            m_dual->close(true);
        }
        catch (const CsException&)
        {
        }
        delete m_dual;
        m_dual = nullptr;
    }
    if (m_root)
    {
        try
        {
            if (m_root->isOpen())
                m_root->close(true);
        }
        catch (const CsException&)
        {
        }
        delete m_root;
        m_root = nullptr;
    }
    m_documentStorage = nullptr;
    delete m_cursor;
    m_cursor = nullptr;
    delete m_currentUser;
    m_currentUser = nullptr;
    m_documentStart = m_documentSize = m_picturesStart = m_picturesSize = 0;
    m_picturesMode = false;
    m_firstRead = false;
    m_picturesStarted = false;
    m_blips.resize(0);
    m_lastBlipType = 0;
    m_lastOffset = 0;
    m_lastLength = 0;
}

void PptBinaryReader::checkStarted() const
{
    if (!m_root || !m_root->isOpen() || !m_document || !m_documentEsh || !m_parser || !m_cursor || !m_persistDir)
        throw CsException(1003);
}

EshBinaryReader* PptBinaryReader::getEshReader()
{
    return m_picturesMode ? m_picturesEsh : m_documentEsh;
}

SsrwOOStream* PptBinaryReader::currentStream() const
{
    return m_picturesMode ? m_pictures : m_document;
}

uint32_t PptBinaryReader::currentSize() const
{
    return m_picturesMode ? m_picturesSize : m_documentSize;
}

void PptBinaryReader::seekStream(SsrwOOStream* stream, uint64_t offset)
{
    const uint32_t size = stream == m_pictures ? m_picturesSize : m_documentSize;
    if (!stream || offset > size)
        throw CsException(1000);
    stream->seek(static_cast<int32_t>(offset), STG_START);
}

void PptBinaryReader::parseCursor(uint32_t offset)
{
    SsrwOOStream* stream = currentStream();
    m_cursor->makeDefault();
    m_cursor->m_offset = offset;
    if (!stream || static_cast<uint64_t>(offset) + EshHeader::Size > currentSize())
        return; // bad: no room for a header
    m_parser->parse(*m_cursor, static_cast<int32_t>(offset), *stream);
}

bool PptBinaryReader::isBadHeader() const
{
    const EshHeader& c = *m_cursor;
    if (m_picturesMode)
    {
        if (c.m_recordType < kFirstBlip || c.m_recordType > kLastBlip)
            return true;
        bool known = false;
        for (int16_t instance : kPictureInstances)
            known = known || c.m_instance == instance;
        if (!known)
            return true;
    }
    const uint64_t size = currentSize();
    if (c.m_dataLength < 0 || static_cast<uint64_t>(c.m_offset) + EshHeader::Size > size || endOf(c) > size)
        return true;
    return c.isDefault();
}

bool PptBinaryReader::isHeaderSkipped(const EshHeader& header) const
{
    auto it = m_skipConditions.find(header.m_recordType);
    if (it == m_skipConditions.end())
        return false;
    if (it->second == SKIP_ALWAYS)
        return true;
    return !m_persistDir || m_persistDir->getRefByOffset(header.m_offset) == -1;
}

void PptBinaryReader::goToNextHeader(bool skipWhole)
{
    const EshHeader& c = *m_cursor;
    const bool atom = c.m_version != EshHeader::ContainerVersion || c.m_recordType == kOpaqueContainer;
    uint64_t next = skipWhole || atom || isHeaderSkipped(c) || c.m_dataLength < 0
                            ? endOf(c)
                            : static_cast<uint64_t>(c.m_offset) + EshHeader::Size;
    // Past the stream (or past what a 32-bit offset holds): the end.
    if (next > currentSize())
        next = currentSize();
    currentStream()->seek(static_cast<int32_t>(next), STG_START);
    if (m_picturesMode)
    {
        parseCursor(static_cast<uint32_t>(next));
        if (!atEnd() && m_picturesEsh)
        {
            m_picturesEsh->start(m_pictures);
            m_picturesStarted = true;
        }
        return;
    }
    // Every round moves the cursor forward: past a whole record, or to a
    // directory offset above the last one.
    for (;;)
    {
        const uint32_t old = m_cursor->m_offset;
        parseCursor(static_cast<uint32_t>(next));
        if (atEnd())
        {
            const int32_t resume = m_persistDir->getNextOffset(old);
            if (resume > 0 && static_cast<uint32_t>(resume) > old)
                parseCursor(static_cast<uint32_t>(resume));
        }
        if (atEnd() || !isHeaderSkipped(*m_cursor))
            return;
        next = endOf(*m_cursor);
    }
}

void PptBinaryReader::skipTo(uint16_t type)
{
    while (!atEnd())
    {
        if (m_cursor->m_recordType == type && !isHeaderSkipped(*m_cursor))
            return;
        goToNextHeader(false);
    }
    throw CsException(7000);
}

uint16_t PptBinaryReader::nextType() const
{
    checkStarted();
    return m_cursor->m_recordType;
}

void PptBinaryReader::read(EshRoot& root)
{
    root.setNumChildren(0);
    checkStarted();
    m_lastOffset = 0;
    m_lastLength = 0;
    if (!m_picturesMode)
    {
        if (!m_firstRead)
        {
            m_firstRead = true;
            while (!atEnd())
            {
                if (!isHeaderSkipped(*m_cursor) && m_cursor->m_recordType != 0)
                    root.appendChild(*m_cursor);
                goToNextHeader(true);
            }
            *m_cursor = *root.getChildHeader(0); // 1005 when nothing is left
            return;
        }
        if (EshIsRecordType(m_cursor->m_recordType) && !atEnd())
        {
            seekStream(m_document, m_cursor->m_offset);
            m_documentEsh->start(m_document);
            m_documentEsh->read(root);
            return;
        }
        if (!m_picturesEsh)
        {
            m_cursor->m_dataLength = 0;
            return;
        }
        if (m_blips.m_count == 0)
            parseStore();
        m_picturesMode = true;
        parseCursor(0);
        if (!EshIsRecordType(m_cursor->m_recordType) || m_cursor->m_dataLength < 0 || endOf(*m_cursor) > m_picturesSize)
        {
            m_cursor->m_dataLength = 0;
            return;
        }
        seekStream(m_pictures, 0);
        if (m_cursor->m_dataLength != 0)
        {
            m_picturesEsh->start(m_pictures);
            m_picturesStarted = true;
            m_picturesEsh->read(root);
        }
        const uint64_t next = endOf(*m_cursor);
        if (next + EshHeader::Size > m_picturesSize)
            m_cursor->makeDefault();
        else
        {
            parseCursor(static_cast<uint32_t>(next));
            if (atEnd() && !findGoodHeader(static_cast<uint32_t>(endOf(*m_cursor))))
                m_cursor->makeDefault();
        }
        return;
    }
    readPicturesRoot(root);
}

void PptBinaryReader::readPicturesRoot(EshRoot& root)
{
    if (!m_picturesEsh || atEnd())
    {
        m_cursor->m_dataLength = 0;
        return;
    }
    if (!m_picturesEsh->isStarted() || m_picturesEsh->atEnd())
    {
        if (!m_picturesStarted)
            parseCursor(0);
        seekStream(m_pictures, m_cursor->m_offset);
        const EshHeader here = *m_cursor;
        if (!atEnd() && EshIsRecordType(here.m_recordType) && here.m_dataLength != 0)
        {
            m_picturesEsh->start(m_pictures);
            m_picturesStarted = true;
        }
        const uint64_t next = endOf(here);
        if (next + EshHeader::Size > m_picturesSize)
            m_cursor->m_offset = static_cast<uint32_t>(next > m_picturesSize ? m_picturesSize : next);
        else
        {
            parseCursor(static_cast<uint32_t>(next));
            if (atEnd() && !findGoodHeader(static_cast<uint32_t>(next)))
                m_cursor->makeDefault();
        }
    }
    if (m_picturesEsh->isStarted() && !m_picturesEsh->atEnd())
        m_picturesEsh->read(root);
}

bool PptBinaryReader::findGoodHeader(uint32_t offset)
{
    // Each round takes a strictly larger blip offset, so the search ends.
    for (;;)
    {
        bool found = false;
        uint32_t best = 0;
        for (uint32_t i = 0; i < m_blips.m_count; ++i)
        {
            const uint32_t o = m_blips.at(i).offset;
            if (o > offset && (!found || o < best))
            {
                best = o;
                found = true;
            }
        }
        if (!found)
            return false;
        parseCursor(best);
        if (!atEnd())
        {
            seekStream(currentStream(), best);
            return true;
        }
        offset = best;
    }
}

void PptBinaryReader::read(EshObject& object)
{
    if (object.isContainer() && !isSemanticKind(object.getType()))
    {
        if (EshContainer* container = dynamic_cast<EshContainer*>(&object))
        {
            readContainer(*container);
            return;
        }
    }
    if (isSemanticKind(object.getType()))
        readEshObject(object);
    else
        readAtom(object);
}

uint32_t PptBinaryReader::readAtom(EshObject& object)
{
    return readRecord(object);
}

uint32_t PptBinaryReader::readRecord(EshObject& object)
{
    checkStarted();
    const uint16_t type = object.getType();
    EshRecord* record = dynamic_cast<EshRecord*>(&object);
    if (!record)
        throw CsException(1004);
    if (EshIsRecordType(type))
    {
        EshBinaryReader* esh = nullptr;
        if (!m_picturesMode && m_documentEsh->isStarted() && !m_documentEsh->atEnd())
            esh = m_documentEsh;
        else if (m_picturesEsh && m_picturesEsh->isStarted() && !m_picturesEsh->atEnd())
            esh = m_picturesEsh;
        if (esh)
        {
            esh->read(object);
            m_lastOffset = record->getOffset();
            m_lastLength = record->getDataLength();
            return static_cast<uint32_t>(m_lastLength < 0 ? 0 : m_lastLength);
        }
    }
    if (atEnd() && m_pictures && !m_picturesMode)
        m_picturesMode = true;
    skipTo(type);
    record->setHeader(*m_cursor);
    if (m_picturesMode)
    {
        if (!m_picturesEsh)
            throw CsException(1003);
        m_picturesEsh->read(object);
    }
    else if (!EshIsRecordType(type))
    {
        object.accept(*m_parser);
        if (PptReferenceable* referenceable = dynamic_cast<PptReferenceable*>(&object))
        {
            const int32_t reference = m_persistDir->getRefByOffset(record->getOffset());
            if (reference != -1)
                referenceable->setId(reference);
        }
        goToNextHeader(false);
    }
    else
    {
        seekStream(m_document, m_cursor->m_offset);
        m_documentEsh->start(m_document);
        m_documentEsh->read(object);
        goToNextHeader(true);
    }
    m_lastOffset = record->getOffset();
    m_lastLength = record->getDataLength();
    return static_cast<uint32_t>(m_lastLength < 0 ? 0 : m_lastLength);
}

uint32_t PptBinaryReader::readContainer(EshContainer& container)
{
    const uint32_t length = readRecord(container);
    const bool officeArt = EshIsRecordType(container.getType());
    for (uint32_t i = container.getNumChildren(); i-- > 0;)
    {
        const EshHeader* child = container.getChildHeader(static_cast<int32_t>(i));
        if (!child)
            continue;
        if (isHeaderSkipped(*child))
            container.removeChild(i);
        else if (!officeArt && EshIsRecordType(child->m_recordType))
            container.setChildType(i, 1);
    }
    return length;
}

void PptBinaryReader::readEshObject(EshObject& object)
{
    checkStarted();
    if (m_picturesMode)
    {
        if (!m_picturesEsh)
            throw CsException(1003);
        m_picturesEsh->read(object);
        return;
    }
    m_documentEsh->read(object);
    PptEshClientContainer* clients = nullptr;
    switch (object.getType())
    {
    case 7: clients = dynamic_cast<PptEshShape*>(&object); break;
    case 6: clients = dynamic_cast<PptEshGroup*>(&object); break;
    case 12: clients = dynamic_cast<PptEshBackground*>(&object); break;
    default: break;
    }
    if (clients && clients->getClientCount() > 0)
    {
        *m_cursor = clients->getClientHeader(0);
        moveEshReader(*m_documentEsh, m_cursor->m_offset);
    }
}

void PptBinaryReader::moveEshReader(PptEshReader& esh, uint32_t position)
{
    if (!esh.isStarted())
        return;
    EshMark mark;
    esh.mark(mark);
    while (mark.m_containers.count != 0 && position >= endOf(mark.m_containers.top()))
        mark.m_containers.pop();
    mark.m_position = position;
    esh.seek(mark);
}

int32_t PptBinaryReader::getLastReferenceIdInDocument() const
{
    return m_persistDir ? m_persistDir->getHighestReference() : -1;
}
