/*
 * Keeps the order of a .ppt being written and passes its records on, headers and nesting to m_esh
 * and field bytes to m_body. start() comes first, as it opens the document stream; without it
 * records throw 1003. A record first passes ensureSemanticObjectOrderMaintained, which ends an
 * atom left open for payload, and then goes by kind to writeContainer, writeAtom or m_esh. Persist
 * ids and blip positions are noted before the record's first byte, while the stream still stands
 * at its header. finish() ends what is open and commits the file.
 */
#include "formats/powerpoint/PptBinaryWriter.h"

#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshRecord.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptAtom.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptBinaryWriterVisitor.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshBinaryWriter.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/storage/OcBinaryData.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

namespace {

const uint16_t kDocumentContainer = 1000;

bool isOfficeArtType(uint16_t type)
{
    return type >= 0xF000 && type <= 0xF122;
}

bool isSemanticRecordKind(uint16_t type)
{
    return type >= 2 && type <= 28;
}

// PptReferenceable is a base of the two PowerPoint record classes, so both are tried; other
// objects give null and carry no persist id.
PptReferenceable* referenceable(EshObject& object)
{
    if (auto* atom = dynamic_cast<PptAtom*>(&object))
        return atom;
    if (auto* container = dynamic_cast<PptContainer*>(&object))
        return container;
    return nullptr;
}

} // namespace

PptBinaryWriter::PptBinaryWriter()
    : m_root(new SsrwOORootStorage()), m_file(nullptr), m_state(NoState), m_document(nullptr), m_pictures(nullptr),
      m_current(nullptr), m_inDocument(false), m_roots(0), m_body(nullptr), m_esh(nullptr), m_directory(nullptr),
      m_documentId(0), m_userEditOffset(0), m_directoryOffset(0)
{
}

PptBinaryWriter::~PptBinaryWriter()
{
    releaseStreams();
    try
    {
        if (m_root->isOpen())
            m_root->close(true);
    }
    catch (...)
    {
    }
    delete m_root;
}

// Each pointer is cleared as it goes, so this can run in a failed finish and again in the
// destructor. m_current only points at one of the two streams and is not deleted.
void PptBinaryWriter::releaseStreams()
{
    delete m_esh;
    m_esh = nullptr;
    delete m_body;
    m_body = nullptr;
    delete m_directory;
    m_directory = nullptr;
    delete m_document;
    m_document = nullptr;
    delete m_pictures;
    m_pictures = nullptr;
    m_current = nullptr;
    m_inDocument = false;
}

SsrwOORootStorage* PptBinaryWriter::getRootStorage()
{
    return m_root;
}

void PptBinaryWriter::start(FILE* file)
{
    if (!file)
        throw CsException(1004);
    // Has to run before the resets below, since ending the earlier file still uses its state and
    // ids.
    finish();
    m_state = NoState;
    m_roots = 0;
    m_documentId = 0;
    m_userEditOffset = m_directoryOffset = 0;
    m_blipOffsets.clear();
    m_root->createInStream(file);
    m_file = file;
    startStream(PptBinaryReader::DOCUMENT_STREAM);
}

void PptBinaryWriter::finish()
{
    // Makes a second finish, or one before any start, do nothing.
    if (!m_root->isOpen())
        return;
    FILE* file = m_file;
    m_file = nullptr;
    try
    {
        finishStreams();
    }
    catch (...)
    {
        releaseStreams();
        m_root->close(true);
        throw;
    }
    m_root->close(false);
    // The compound file writes through stdio, whose errors show only here.
    if (file && (std::fflush(file) != 0 || std::ferror(file)))
        throw CsException(1);
}

// Moves m_state to the next record type or special state. From NoState only a root may come, or a
// summary, which leaves the state alone so that records can still follow. A summary written after
// records sets Summary, and from there only finishing is accepted; the rest throws 4012.
void PptBinaryWriter::ensureSemanticObjectOrderMaintained(int32_t next)
{
    switch (m_state)
    {
    case NoState:
        if (next == Summary)
            return;
        if (next != Root && next != NoState)
            throw CsException(4012);
        m_state = next;
        return;
    case Payload:
        if (next == Payload)
            return;
        // The atom that took the payload ends with the next record.
        m_state = next;
        endAtom();
        return;
    case Summary:
        if (next != NoState)
            throw CsException(4012);
        return;
    default: m_state = next; return;
    }
}

void PptBinaryWriter::beginContainer(EshObject& object)
{
    m_esh->beginContainer(object);
}

void PptBinaryWriter::closeFinishedContainers()
{
    // A loop, because ending a container can complete its parent too: the last atom of a last
    // child closes both.
    while (m_esh && m_esh->needToEndCurrentContainer())
        m_esh->endContainer();
}

void PptBinaryWriter::endContainer()
{
    if (!m_esh)
        throw CsException(1003);
    m_esh->endContainer();
}

void PptBinaryWriter::endAtom()
{
    if (!m_esh)
        throw CsException(1003);
    m_esh->endAtom();
    closeFinishedContainers();
}

uint32_t PptBinaryWriter::getPos()
{
    if (!m_current)
        throw CsException(1003);
    return m_current->getPos();
}

void PptBinaryWriter::write(EshRoot& root)
{
    if (!m_esh)
        throw CsException(1003);
    // Comes before the depth test, because ending a pending atom may close the containers around
    // it and bring the depth to 0.
    ensureSemanticObjectOrderMaintained(Root);
    // The first root finds m_roots at 0 and stays in the document; a nested one has a depth above
    // 0. Once in the pictures stream, later roots stay there.
    if (m_current == m_document && m_roots > 0 && m_esh->getStackDepth() == 0)
    {
        finishDocumentStream();
        startStream(PptBinaryReader::PICTURES_STREAM);
        ensureSemanticObjectOrderMaintained(Root);
    }
    m_esh->writeRoot(root);
    ++m_roots;
}

void PptBinaryWriter::write(EshObject& object)
{
    if (!m_esh)
        throw CsException(1003);
    if (object.getType() == EshRoot::Type)
    {
        write(static_cast<EshRoot&>(object));
        return;
    }
    ensureSemanticObjectOrderMaintained(object.getType());
    if (object.isContainer())
        writeContainer(object);
    else if (isSemanticRecordKind(object.getType()))
        m_esh->write(object);
    else if (object.isAtom())
        writeAtom(object);
}

void PptBinaryWriter::writeContainer(EshObject& object)
{
    addToPersistPtrIncrAtom(object);
    const uint16_t type = object.getType();
    // Remembers the document container's persist id, which the user edit at the stream's end must
    // name.
    if (object.getType() == kDocumentContainer && m_inDocument)
        if (PptReferenceable* r = referenceable(object))
            if (r->hasId())
                m_documentId = r->getId();
    const bool officeArt = isOfficeArtType(type) || isSemanticRecordKind(type);
    // 0xF00D and 0xF011 lie in the OfficeArt range but are opened like PowerPoint containers.
    if (officeArt && type != 0xF00D && type != 0xF011)
        m_esh->write(object);
    else
    {
        beginContainer(object);
        // A container that expects no children is complete at once and is ended here.
        closeFinishedContainers();
    }
}

void PptBinaryWriter::writeAtom(EshObject& object)
{
    addToPersistPtrIncrAtom(object);
    const uint16_t type = object.getType();
    if (!isOfficeArtType(type) && !isSemanticRecordKind(type))
    {
        EshAtom& atom = dynamic_cast<EshAtom&>(object);
        EshHeader header = atom.getHeader();
        m_esh->beginAtom(header);
        atom.setHeader(header);
        atom.accept(*m_body);
        m_body->putRest(atom);
        // An atom with a payload stays open until the next record, with or
        // without payload written into it.
        if (atom.hasUnreadBinaryData())
            m_state = Payload;
        else
            endAtom();
        return;
    }
    // Both blip calls use the stream's current position, so they must precede the write below.
    if (type == 0xF007)
        cacheBlipOffset(object);
    else if (type >= 0xF018 && type <= 0xF117)
        updateBlipOffset(object);
    m_esh->write(object);
}

void PptBinaryWriter::addToPersistPtrIncrAtom(EshObject& object)
{
    // The directory covers PowerPoint records of the document stream only. The offset is that of
    // the record's header, so callers add it before writing.
    if (!m_inDocument || !m_directory || isOfficeArtType(object.getType()) || isSemanticRecordKind(object.getType()))
        return;
    PptReferenceable* r = referenceable(object);
    if (r && r->hasId())
        m_directory->addReference(static_cast<uint32_t>(r->getId()), m_current->getPos());
}

void PptBinaryWriter::write(OcBinaryData& data)
{
    if (!m_body)
        throw CsException(1003);
    ensureSemanticObjectOrderMaintained(Payload);
    m_body->visit(data);
}

void PptBinaryWriter::write(const OcSummary& summary)
{
    ensureSemanticObjectOrderMaintained(Summary);
    writeSummaryBinary(summary);
}

void PptBinaryWriter::write(const OcDocumentProperties&) {}

void PptBinaryWriter::write(const OcCustomProperties& properties)
{
    writeCustomPropertiesBinary(properties);
}

void PptBinaryWriter::write(const OcSmartTags& tags)
{
    writeSmartTagsBinary(tags);
}

void PptBinaryWriter::write(const OcMacros&) {}

void PptBinaryWriter::write(const OcMsoEnvelope&) {}

void PptBinaryWriter::copySummaryStreams(SsrwOORootStorage& from)
{
    OcBinaryWriter::copySummaryStreams(*m_root, from);
}

void PptBinaryWriter::copyUninteresting(OcBinaryReader& source)
{
    // This writer makes these three streams itself, so the source's are left out of the copy;
    // nullptr ends the list.
    const unsigned short* keep[] = {PptBinaryReader::DOCUMENT_STREAM, PptBinaryReader::PICTURES_STREAM,
                                    PptBinaryReader::CURRENT_USER_STREAM, nullptr};
    OcBinaryWriter::copyUninteresting(keep, source);
}
