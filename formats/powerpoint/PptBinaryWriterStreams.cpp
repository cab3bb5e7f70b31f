// The streams of a written .ppt: starting and ending them, the persist
// directory and user edit that end "PowerPoint Document", "Current User",
// and the blip store entries patched with their pictures' offsets.
#include "formats/powerpoint/PptBinaryWriter.h"

#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptBinaryWriterVisitor.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptEshBinaryWriter.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

namespace {

const uint32_t kUserEditVersion = 0x0300106D; // release 0x106D, minor 0, major 3
const int32_t kCurrentUserSize = 20;
const int32_t kCurrentUserToken = static_cast<int32_t>(0xE391C05Fu);
const uint16_t kDocFileVersion = 0x03F4;
const char kUserName[] = "USER";
// The blip offset field of a blip store entry: after its header and the
// 28 bytes of fields before it.
const uint32_t kBlipOffsetField = 8 + 28;

// Compares zero-terminated 16-bit names. The loop stops at the first difference or at the end of
// a, so a name that is only the beginning of the other is unequal.
bool sameName(const unsigned short* a, const unsigned short* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// The length is given explicitly because an identifier may contain zero bytes, which would
// otherwise cut the key short.
std::string key(const EshBlip::UID& uid)
{
    return std::string(reinterpret_cast<const char*>(uid.m_bytes), sizeof uid.m_bytes);
}

} // namespace

void PptBinaryWriter::startStream(const unsigned short* name)
{
    // The stream and its two writers are built in local owners first, so if one of them throws,
    // the old members are still in place.
    std::unique_ptr<SsrwOOStream> stream(m_root->createStream(name));
    std::unique_ptr<PptEshBinaryWriter> esh(new PptEshBinaryWriter(stream.get()));
    esh->start(stream.get());
    std::unique_ptr<PptBinaryWriterVisitor> body(new PptBinaryWriterVisitor());
    body->init(stream.get());
    delete m_esh;
    delete m_body;
    m_esh = esh.release();
    m_body = body.release();
    m_current = stream.get();
    m_inDocument = sameName(name, PptBinaryReader::DOCUMENT_STREAM);
    if (m_inDocument)
    {
        delete m_directory;
        // Each document stream gets an empty directory of its own, which addToPersistPtrIncrAtom
        // fills as records are written.
        m_directory = new PptPersistPtrIncrAtom(EshHeader(0, 0, PptPersistPtrIncrAtom::RecordType, 0, 0));
        delete m_document;
        m_document = stream.release();
    }
    else
    {
        delete m_pictures;
        m_pictures = stream.release();
    }
}

uint32_t PptBinaryWriter::writePersistPtrIncrAtom()
{
    const uint32_t at = m_current->getPos();
    // Persist ids above the 20 bits of an entry word: 1004.
    m_directory->buildReferenceHeaderList();
    // The header words exist only after the list is built, so the count follows it. One header
    // word with three references makes 4 words, a body of 16 bytes.
    uint32_t words = m_directory->m_words.m_count;
    for (const PptPersistPtrIncrAtom::Reference& r : m_directory->getReferences())
        (void)r, ++words;
    EshHeader header(0, 0, PptPersistPtrIncrAtom::RecordType, static_cast<int32_t>(4 * words), at);
    m_esh->beginAtom(header);
    m_directory->setHeader(header);
    m_directory->accept(*m_body);
    m_esh->endAtom();
    return at;
}

// Needs the directory's position and, for the highest id, the directory itself, so it runs after
// the directory is written and before it is deleted. The position returned is that of the header.
uint32_t PptBinaryWriter::writeUserEditAtom(uint32_t directory)
{
    const uint32_t at = m_current->getPos();
    PptUserEditAtom edit;
    edit.m_lastSlideId = 0;
    edit.m_version = kUserEditVersion;
    // Zero, as there is no earlier edit to link to.
    edit.m_previousOffset = 0;
    edit.m_directoryOffset = directory;
    // The document container by the id it was written with.
    edit.m_documentRef = m_documentId > 0 ? static_cast<uint32_t>(m_documentId) : 1u;
    edit.m_persistIdSeed = m_directory->getHighestId();
    edit.m_lastView = 1;
    EshHeader header(0, 0, PptUserEditAtom::RecordType, 28, at);
    m_esh->beginAtom(header);
    edit.setHeader(header);
    edit.accept(*m_body);
    m_esh->endAtom();
    return at;
}

void PptBinaryWriter::writeCurrentUserStream(uint32_t userEdit)
{
    std::unique_ptr<SsrwOOStream> stream(m_root->createStream(PptBinaryReader::CURRENT_USER_STREAM));
    PptCurrentUserAtom user;
    user.m_size = kCurrentUserSize;
    user.m_headerToken = kCurrentUserToken;
    user.m_offsetToCurrentEdit = userEdit;
    user.m_userNameLength = static_cast<uint16_t>(std::strlen(kUserName));
    user.m_docFileVersion = kDocFileVersion;
    user.m_majorVersion = 3;
    user.m_minorVersion = 0;
    user.setSingleByteUserName(kUserName);
    // The body length is fixed and takes in the four bytes of kUserName, so a name of another
    // length changes it too.
    EshHeader header(0, 0, PptCurrentUserAtom::RecordType, 28, 0);
    // Header and body writers of its own keep m_esh and m_body on the document stream.
    PptBinaryWriterVisitor body;
    body.init(stream.get());
    PptEshBinaryWriter headers(stream.get());
    headers.beginAtom(header);
    user.setHeader(header);
    user.accept(body);
    headers.endAtom();
}

// The order is a chain: the user edit stores the directory's offset, and the current user stream
// stores the user edit's. The two writers and the directory are then dropped, but m_document stays
// open so that updateBlipOffset can still patch it.
void PptBinaryWriter::finishDocumentStream()
{
    m_directoryOffset = writePersistPtrIncrAtom();
    m_userEditOffset = writeUserEditAtom(m_directoryOffset);
    writeCurrentUserStream(m_userEditOffset);
    delete m_directory;
    m_directory = nullptr;
    delete m_esh;
    m_esh = nullptr;
    delete m_body;
    m_body = nullptr;
    m_inDocument = false;
}

void PptBinaryWriter::finishStreams()
{
    // Ends an atom still open for payload, so that its header and parents are complete before the
    // directory follows.
    if (m_esh)
        ensureSemanticObjectOrderMaintained(NoState);
    if (m_document)
    {
        // Once a second root has moved the writing to the pictures, the document's end is already
        // written and the stream only needs closing.
        if (m_current == m_document && m_inDocument)
            finishDocumentStream();
        delete m_document;
        m_document = nullptr;
    }
    delete m_pictures;
    m_pictures = nullptr;
    m_current = nullptr;
    delete m_esh;
    m_esh = nullptr;
    delete m_body;
    m_body = nullptr;
}

// Called before the entry is written, so the position is that of its header. If two entries share
// an identifier, the later one replaces the earlier and alone gets patched.
void PptBinaryWriter::cacheBlipOffset(EshObject& entry)
{
    if (EshBSE* bse = dynamic_cast<EshBSE*>(&entry))
        if (m_document)
            m_blipOffsets[key(bse->getUid())] = m_document->getPos();
}

void PptBinaryWriter::updateBlipOffset(EshObject& object)
{
    EshBlip* blip = dynamic_cast<EshBlip*>(&object);
    // Only blips going into the pictures stream have an offset to record; one written within the
    // document leaves its entry as it was.
    if (!blip || !m_document || !m_pictures || m_current != m_pictures)
        return;
    const auto found = m_blipOffsets.find(key(blip->getUid()));
    // A picture that no store entry names is still written by the caller, just without a patch.
    if (found == m_blipOffsets.end())
        return;
    // The document stream takes no more records: it is left where patched.
    m_document->seek(static_cast<int32_t>(found->second + kBlipOffsetField), STG_START);
    // The picture is not written yet, so this is where its header will start. With an entry at
    // 2000 and the pictures stream at 512, the value 512 goes to 2000 + 36 = 2036.
    m_document->writeLEdword(m_pictures->getPos());
}
