// Saving over a source .doc file: the plain writer's output plus the parts
// of the source that the caller's model does not hold, copied as raw bytes
// in pieces. Every offset and size taken from the source is checked against
// the stream it points into before anything is copied.
#include "formats/word/WrdOptimizedBinaryWriter.h"

#include "formats/common/OcMacros.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShapeImageData.h"
#include "formats/officeart/EshSp.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "formats/storage/SsrwOOStream.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdEshWriter.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdParser.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

const unsigned short kMacros[] = {'M', 'a', 'c', 'r', 'o', 's', 0};
const unsigned short kEncryptionStream[] = {'e', 'n', 'c', 'r', 'y', 'p', 't', 'i', 'o', 'n', 0};
const unsigned short kObjectPool[] = {'O', 'b', 'j', 'e', 'c', 't', 'P', 'o', 'o', 'l', 0};

// Table-stream records carried over whole: printer driver and environments,
// AutoText names and positions, revision save ids.
const uint16_t kCarriedEntries[] = {27, 28, 29, 9, 10, 113};
const uint16_t kStwUser = 60;

// What a user is told a table-stream record holds, by its FIB entry.
const char* recordName(uint16_t index)
{
    switch (index) {
    case 9:
        return "AutoText names";
    case 10:
        return "AutoText positions";
    case eCmds:
        return "toolbar customizations";
    case 27:
        return "printer driver";
    case 28:
        return "portrait printer settings";
    case 29:
        return "landscape printer settings";
    case kStwUser:
        return "document variables";
    case eSttbTtmbd:
        return "embedded font table";
    case eRouteSlip:
        return "routing slip";
    case 113:
        return "revision save ids";
    default:
        return "table record";
    }
}

// What copyDataBlock gives for a block it did not copy.
const uint32_t kNotCopied = 0xFFFFFFFFu;

uint32_t sizeOf(SsrwOOStream* stream)
{
    if (!stream)
        return 0;
    const uint32_t at = stream->getPos();
    stream->seek(0, STG_END);
    const uint32_t size = stream->getPos();
    stream->seek(static_cast<int32_t>(at), STG_START);
    return size;
}

// A shape picture's blip entries name the place of its shape container, as
// Word's files do: in a picture block of size bytes copied from the source's
// offset key (read from) to at, the entries that named the container's place
// in the source name its new place. Entries holding anything else
// (LibreOffice writes 0) keep it.
void moveEntryPlaces(SsrwOOStream& from, uint32_t key, uint32_t size, const WrdPictureCuts& cuts, SsrwOOStream& to,
                     uint32_t at)
{
    // The lengths of the records at the places cuts restates are those the
    // copy states.
    auto lengthAt = [&](uint64_t record) {
        from.seek(static_cast<int32_t>(record + 4), STG_START);
        const uint32_t stored = from.readLEdword();
        return record == cuts.shape && cuts.shape != 0 ? cuts.shapeLength
               : record == cuts.blip && cuts.blip != 0 ? cuts.blipLength
                                                       : stored;
    };
    if (size < 68)
        return;
    const uint64_t end = uint64_t(key) + size;
    from.seek(static_cast<int32_t>(key + 4), STG_START);
    const uint32_t header = from.readLEword();
    const uint16_t mode = from.readLEword();
    if ((mode != 100 && mode != 102) || header < 68 || header >= size)
        return;
    uint64_t shape = uint64_t(key) + header;
    if (mode == 102) {
        from.seek(static_cast<int32_t>(shape), STG_START);
        shape += 1 + from.readByte();
    }
    if (shape + 8 > end)
        return;
    const uint32_t moved = static_cast<uint32_t>(at + (shape - key));
    // Each step moves on by at least a record header.
    for (uint64_t p = shape + 8 + lengthAt(shape); p + 8 + 32 <= end;) {
        from.seek(static_cast<int32_t>(p + 2), STG_START);
        const uint16_t type = from.readLEword();
        const uint32_t length = lengthAt(p);
        if (type == 0xF007) {
            from.seek(static_cast<int32_t>(p + 8 + 28), STG_START);
            if (from.readLEdword() == shape) {
                to.seek(static_cast<int32_t>(at + (p - key) + 8 + 28), STG_START);
                to.writeLEdword(moved);
            }
        }
        p += 8 + uint64_t(length);
    }
    to.seek(0, STG_END);
}

// The properties that hold a run's data offset.
const WrdCharacterProperties& keyProperties(const WrdCharacterTextRun& run)
{
    const WrdCharacterProperties* revision = run.characterRevisionProperties;
    if (revision && revision->getOverridden().OffsetToPictureData)
        return *revision;
    return *run.characterProperties;
}

bool isOle1(const WrdCharacterTextRun& run)
{
    return run.length != 0 && run.characterProperties &&
           (run.characterProperties->isOle1Object() ||
            (run.characterRevisionProperties && run.characterRevisionProperties->isOle1Object()));
}

template <class T> struct Closing
{
    explicit Closing(T* p) : p(p) {}
    ~Closing()
    {
        if (!p)
            return;
        try {
            p->close(true);
        } catch (...) {
        }
        delete p;
    }
    void closeNow()
    {
        T* q = p;
        p = nullptr;
        std::unique_ptr<T> owner(q);
        q->close(false);
    }
    T* p;
};

const uint16_t kDrawingGroupType = 0xF000;
const uint16_t kBlipStoreType = 0xF001;
const uint16_t kDrawingType = 0xF002;
const uint16_t kShapeGroupType = 0xF003;
const uint16_t kDgType = 0xF008;
const uint16_t kDggType = 0xF006;
// Shape ids come in clusters of 1024; the main text's drawing is drawing 1.
const uint32_t kIdsPerCluster = 1024;
const uint32_t kMainDrawingId = 1;
const uint32_t kHeaderDrawingId = 2;

// A container record of the type expecting count children.
std::unique_ptr<EshContainer> newContainer(uint16_t type, uint32_t count, int16_t instance = 0)
{
    std::unique_ptr<EshContainer> container(new EshContainer(type));
    container->setInstance(instance);
    for (uint32_t i = 0; i < count; ++i)
        container->addChild(EshHeader(0, 0, 0, 0, 0));
    return container;
}

} // namespace

WrdAddedShape::WrdAddedShape() {}
WrdAddedShape::~WrdAddedShape() {}
WrdAddedShape::WrdAddedShape(WrdAddedShape&&) noexcept = default;
WrdAddedShape& WrdAddedShape::operator=(WrdAddedShape&&) noexcept = default;

WrdOptimizedBinaryWriter::WrdOptimizedBinaryWriter()
    : m_addedMain(0), m_addedFirstId(0), m_headerFirstId(0), m_addedBlipBase(0), m_copiedPart(0), m_goneCount(0),
      m_patriarchSeen(false), m_groupHasBlipStore(false), m_pSource(nullptr),
      m_pParser(nullptr), m_pMacros(nullptr), m_sourceDataSize(0), m_guard(true), m_callerPictures(false),
      m_formFieldsCopied(false), m_mainPicturesCopied(false), m_drawingCopied(false), m_fontsCopied(false),
      m_framePropertiesCopied(false), m_routingCopied(false),
      m_carriedCopied(false)
{
}

WrdOptimizedBinaryWriter::~WrdOptimizedBinaryWriter()
{
    dropMacros();
    closeSource();
}

void WrdOptimizedBinaryWriter::dropMacros()
{
    SsrwOOStorage* macros = m_pMacros;
    m_pMacros = nullptr;
    m_macroNames.clear();
    if (!macros)
        return;
    std::unique_ptr<SsrwOOStorage> owner(macros);
    try {
        macros->close(true);
    } catch (...) {
    }
}

void WrdOptimizedBinaryWriter::write(const OcMacros& macros)
{
    if (!macros.m_pRoot)
        return;
    SsrwOORootStorage* root = getRootStorage();
    if (!root)
        throw CsException(1003);
    if (!m_pMacros)
        m_pMacros = root->createStorage(kMacros);
    writeMacrosBinary(macros, m_pMacros);
    for (uint32_t i = 0; i < macros.m_pRoot->m_children.m_count; ++i) {
        const OcMacros::OcStorageOrStream* child = macros.m_pRoot->m_children.m_vector[i];
        if (child && child->m_name.m_pBuffer)
            m_macroNames.emplace_back(reinterpret_cast<const char16_t*>(child->m_name.m_pBuffer),
                                      child->m_name.m_ulCount);
    }
}

void WrdOptimizedBinaryWriter::closeSource()
{
    if (m_pParser) {
        m_pParser->closeDoc();
        delete m_pParser;
        m_pParser = nullptr;
    }
    try {
        m_reader.finish();
    } catch (...) {
    }
    m_pSource = nullptr;
    m_pictureCopies.clear();
    m_formFieldCopies.clear();
}

void WrdOptimizedBinaryWriter::start(FILE*)
{
    throw CsException(1004);
}

void WrdOptimizedBinaryWriter::start(FILE* source, FILE* output, const unsigned short* password)
{
    if (!source || !output)
        throw CsException(1004);
    WrdBinaryWriter::start(output);
    m_guard = true;
    m_callerPictures = m_formFieldsCopied = m_mainPicturesCopied = false;
    m_drawingCopied = m_fontsCopied = m_framePropertiesCopied = false;
    m_routingCopied = m_carriedCopied = false;
    m_leftOut.clear();
    m_leftOutBlocks.clear();
    m_dataCharacters.clear();
    m_added.clear();
    m_addedDue.clear();
    m_addedMain = 0;
    m_addedFirstId = m_headerFirstId = m_addedBlipBase = 0;
    m_goneIds[0].clear();
    m_goneIds[1].clear();
    m_heldMainShapes.reset();
    m_goneFound.clear();
    m_goneCount = 0;
    m_readOpen.clear();
    m_patriarchSeen = false;
    m_copiedPart = 0;
    m_groupHasBlipStore = false;
    m_pSource = source;
    m_pParser = new WrdParser();
    // A source that cannot be decrypted would only give encrypted bytes to
    // copy into a file written in the clear.
    if (m_pParser->openDoc(source, password) != 0 || m_reader.start(source, password) != 0) {
        closeSource();
        throw CsException(1004);
    }
    m_sourceDataSize = sizeOf(m_pParser->getDataStream());
}

void WrdOptimizedBinaryWriter::update(bool writeReservation)
{
    fib().fWriteReservation = writeReservation ? 1 : 0;
}

void WrdOptimizedBinaryWriter::write(const OcSummary&) {}

void WrdOptimizedBinaryWriter::ensureSummaryWritten()
{
    SsrwOORootStorage* root = getRootStorage();
    if (!root || !m_pParser) {
        WrdBinaryWriter::ensureSummaryWritten();
        return;
    }
    // Property sets that the source keeps encrypted in its "encryption"
    // stream stay behind: the new file is written in the clear and gets
    // the default summary. Those at the root are never encrypted.
    SsrwOORootStorage& source = m_pParser->getRootStorage();
    const bool encrypted = source.findChild(kEncryptionStream) == 1;
    if (encrypted) {
        WrdBinaryWriter::ensureSummaryWritten();
        return;
    }
    copySummaryStreams(*root, source);
}

void WrdOptimizedBinaryWriter::write(WrdText& text)
{
    WrdBinaryWriter::write(text);
    for (uint32_t i = 0; i < text.text.m_length; ++i)
        if (text.text.getCharacter(i) == 0x0001)
            m_dataCharacters.insert({text.textType, static_cast<uint32_t>(text.text.m_tag) + i});
}

void WrdOptimizedBinaryWriter::write(WrdCharacterTextRun& run)
{
    if (run.length != 0 && run.characterProperties && static_cast<uint32_t>(run.textType) <= 7) {
        const int32_t key = keyProperties(run).getOffsetToPictureData();
        if (key >= 0) {
            int32_t moved = -1;
            if (run.isPicture() || isOle1(run)) {
                std::map<uint32_t, uint32_t>& locations = pictureLocations(run.textType);
                auto it = m_pictureCopies.find(static_cast<uint32_t>(key));
                if (it != m_pictureCopies.end()) {
                    moved = static_cast<int32_t>(locations[run.cp] = it->second);
                } else {
                    // A picture the caller wrote.
                    auto written = locations.find(run.cp);
                    if (written != locations.end())
                        moved = static_cast<int32_t>(written->second);
                }
            } else if (run.isFormFieldData()) {
                auto it = m_formFieldCopies.find(static_cast<uint32_t>(key));
                if (it != m_formFieldCopies.end())
                    moved = static_cast<int32_t>(formFieldLocations(run.textType)[run.cp] = it->second);
            }
            // Only a run starting on character 1 links a block.
            if (moved < 0 && (run.isPicture() || isOle1(run) || run.isFormFieldData()) &&
                m_dataCharacters.count({run.textType, run.cp}) && !sourceBlockReadable(key, run.isPicture()))
                leaveOutDataLink(run, key,
                                 run.isPicture() ? "a picture" : run.isFormFieldData() ? "a form field's data"
                                                                                        : "an embedded object");
            // The OLE offset the source stored with the same location moves
            // with it.
            WrdCharacterProperties& located = const_cast<WrdCharacterProperties&>(keyProperties(run));
            if (moved >= 0 && located.getOffsetToOLEObjectData() == key)
                located.setOffsetToOLEObjectData(moved);
        }
    }
    WrdBinaryWriter::write(run);
}

void WrdOptimizedBinaryWriter::ensureSemanticObjectOrderMaintained(SemanticObjectWriteOrderEnums order)
{
    checkInitialized();
    // Writes made by the steps below come back here: the plain writer's own
    // guard deals with them.
    if (!m_guard || !m_pParser) {
        WrdBinaryWriter::ensureSemanticObjectOrderMaintained(order);
        return;
    }
    const int32_t v = order;
    // A held main shape table goes before whatever comes after it.
    if (m_heldMainShapes && v > eOrderMainShapes) {
        writeHeldMainShapes();
    }
    if (v < getLastOrder())
        throw CsException(2008);
    struct Guard
    {
        explicit Guard(bool& flag) : flag(flag) { flag = false; }
        ~Guard() { flag = true; }
        bool& flag;
    } guard(m_guard);

    if (v == eOrderPictures)
        m_callerPictures = true;
    // Each copy runs once, at the first announcement that passes its place.
    if (!m_formFieldsCopied && v >= eOrderFormFieldData) {
        m_formFieldsCopied = true;
        copyFormFields(false);
    }
    // Pictures of the main text come from the caller; when it wrote none by
    // the style sheet, they are copied so that none is lost.
    if (!m_mainPicturesCopied && v >= eOrderStyleSheet) {
        m_mainPicturesCopied = true;
        if (!m_callerPictures)
            copyFormFields(true);
    }

    // The plain writer's steps run up to each copy's place first, so that
    // whatever comes before it in the file is complete, then the copy. The
    // drawing and embedded fonts come only from the source: the caller
    // writes none for the plain writer to complete.
    const auto upTo = [&](SemanticObjectWriteOrderEnums place) {
        m_guard = true;
        WrdBinaryWriter::ensureSemanticObjectOrderMaintained(place);
        m_guard = false;
    };
    if (!m_drawingCopied && v > eOrderOfficeDrawing) {
        m_drawingCopied = true;
        upTo(eOrderOfficeDrawing);
        copyOfficeDrawings();
        if (getCompletedOrder() < eOrderOfficeDrawing)
            setCompletedOrder(eOrderOfficeDrawing);
    }
    if (!m_routingCopied && v > eOrderListNames) {
        m_routingCopied = true;
        upTo(eOrderListNames);
        copyMailRouting();
    }
    if (!m_fontsCopied && v > eOrderEmbeddedFonts) {
        m_fontsCopied = true;
        upTo(eOrderEmbeddedFonts);
        if (getLastOrder() < eOrderEmbeddedFonts)
            copyEmbeddedTrueTypeFonts();
        copyMacroCommands();
    }
    if (!m_framePropertiesCopied && v > eOrderFrameProperties) {
        m_framePropertiesCopied = true;
        upTo(eOrderFrameProperties);
        if (getCompletedOrder() < eOrderFrameProperties)
            copyFrameProperties();
    }
    if (!m_carriedCopied && v == eOrderEnd) {
        m_carriedCopied = true;
        copyCarriedTables();
    }
    upTo(order);
}

bool WrdOptimizedBinaryWriter::sourceBlockReadable(int32_t key, bool picture)
{
    return sourceBlockSize(key, picture) != 0;
}

uint32_t WrdOptimizedBinaryWriter::sourceBlockSize(int32_t key, bool picture)
{
    SsrwOOStream* from = m_pParser ? m_pParser->getDataStream() : nullptr;
    if (!from || key < 0 || static_cast<uint32_t>(key) > m_sourceDataSize)
        return 0;
    const uint32_t room = m_sourceDataSize - static_cast<uint32_t>(key);
    if (room < (picture ? 68u : 4u))
        return 0;
    from->seek(key, STG_START);
    const uint32_t size = from->readLEdword();
    if (size >= 4 && size <= room) {
        if (!picture)
            return size;
        const uint16_t header = from->readLEword();
        return header >= 68 && size >= header ? size : 0;
    }
    // A picture whose declared size runs past the end keeps the bytes its
    // own records take, or, when the end cuts one of them, every byte to
    // the end (but what a shape container the end cuts runs over past its
    // picture's own records): the save loses nothing the picture holds.
    return picture && size > room ? m_pParser->wholePictureSize(static_cast<uint32_t>(key), true) : 0;
}

void WrdOptimizedBinaryWriter::leaveOutDataLink(WrdCharacterTextRun& run, int32_t key, const char* what)
{
    static const char* const stories[8] = {"main text", "footnotes", "headers",   "macro text",
                                           "comments",  "endnotes",  "text boxes", "header text boxes"};
    run.characterProperties->clearDataLink();
    if (run.characterRevisionProperties)
        run.characterRevisionProperties->clearDataLink();
    if (m_leftOutBlocks.insert({run.textType, key}).second)
        m_leftOut.push_back(std::string("left out of the save: ") + what + " in the " + stories[run.textType] +
                            " (the source's data stream does not hold its block whole)");
}

uint32_t WrdOptimizedBinaryWriter::copyDataBlock(std::map<uint32_t, uint32_t>& copies, int32_t key, bool picture)
{
    auto known = copies.find(static_cast<uint32_t>(key));
    if (known != copies.end())
        return known->second;
    // The character of a block that cannot be copied is written as a plain
    // one with its run (see leaveOutDataLink).
    uint32_t size = sourceBlockSize(key, false);
    if (size == 0 && picture)
        size = sourceBlockSize(key, true);
    if (size == 0)
        return kNotCopied;
    SsrwOOStream* from = m_pParser->getDataStream();
    from->seek(key, STG_START);
    const uint32_t declared = from->readLEdword();
    from->seek(key, STG_START);
    SsrwOOStream& to = data();
    to.seek(0, STG_END);
    const uint32_t at = to.getPos();
    copyStream(to, *from, size);
    // A picture cut to its own records, or to the end of the source's
    // stream, declares the size it now has.
    // Its records that the end cuts declare what the source holds of them.
    WrdPictureCuts cuts;
    if (declared != size) {
        to.seek(static_cast<int32_t>(at), STG_START);
        to.writeLEdword(size);
        if (picture)
            m_pParser->wholePictureSize(static_cast<uint32_t>(key), true, &cuts);
        for (const auto& cut : {std::make_pair(cuts.shape, cuts.shapeLength), std::make_pair(cuts.blip, cuts.blipLength)})
            if (cut.first >= uint32_t(key) && cut.first - uint32_t(key) + 8 <= size) {
                to.seek(static_cast<int32_t>(at + (cut.first - uint32_t(key)) + 4), STG_START);
                to.writeLEdword(cut.second);
            }
        to.seek(0, STG_END);
    }
    if (picture)
        moveEntryPlaces(*from, static_cast<uint32_t>(key), size, cuts, to, at);
    copies[static_cast<uint32_t>(key)] = at;
    return at;
}

void WrdOptimizedBinaryWriter::copyFormFields(bool mainPictures)
{
    std::unique_ptr<WrdObject> made(m_reader.getObjectFactory()->createObject(eWrdCharacterTextRun));
    if (!made)
        throw CsException(1004);
    WrdCharacterTextRun& run = static_cast<WrdCharacterTextRun&>(*made);
    WrdText text(eMainText, 0, 1);
    text.text.allocBuffer(4, true);
    const WrdFileInformationBlock& source = m_reader.getFib();
    for (int s = 0; s < 8; ++s) {
        const TextTypeEnums story = static_cast<TextTypeEnums>(s);
        const int32_t count = source.getNumberOfCharInText(story);
        if (count <= 0)
            continue;
        run.textType = story;
        run.cp = 0;
        // Every step moves on by at least one character.
        for (int32_t step = 0; step <= count; ++step) {
            run.length = 0;
            // A run whose modifiers cannot make it special is only measured:
            // it has no data block to copy.
            const bool plain = m_reader.passPlainCharacterRun(run);
            if (!plain)
                m_reader.read(run);
            if (run.length == 0)
                break;
            const uint32_t next = run.cp + run.length;
            const bool picture = !plain && run.isPicture() && (s != eMainText || mainPictures);
            if (plain) {
                run.cp = next;
            } else if (picture || (isOle1(run) && !mainPictures)) {
                text.textType = story;
                text.text.m_tag = static_cast<int32_t>(run.cp);
                text.text.m_length = 1;
                m_reader.read(text);
                if (text.text.m_length != 0 && text.text.getCharacter(0) == 0x0001) {
                    copyDataBlock(m_pictureCopies, keyProperties(run).getOffsetToPictureData(), true);
                    run.cp = next;
                } else {
                    run.cp += 1;
                }
            } else if (run.isFormFieldData() && !mainPictures) {
                copyDataBlock(m_formFieldCopies, keyProperties(run).getOffsetToPictureData(), false);
                run.cp = next;
            } else {
                run.cp = next;
            }
            if (run.cp >= static_cast<uint32_t>(count))
                break;
        }
    }
}

void WrdOptimizedBinaryWriter::addMainShapes(std::vector<WrdAddedShape> shapes)
{
    if (m_drawingCopied)
        throw CsException(1004);
    // The main text's shapes go before the headers'.
    for (WrdAddedShape& shape : shapes)
        if (shape.shape && shape.address)
            m_added.insert(m_added.begin() + m_addedMain++, std::move(shape));
}

void WrdOptimizedBinaryWriter::addHeaderShapes(std::vector<WrdAddedShape> shapes)
{
    if (m_drawingCopied)
        throw CsException(1004);
    for (WrdAddedShape& shape : shapes)
        if (shape.shape && shape.address)
            m_added.push_back(std::move(shape));
}

void WrdOptimizedBinaryWriter::addedOf(int part, uint32_t& first, uint32_t& count) const
{
    const uint32_t n = static_cast<uint32_t>(m_added.size());
    first = part == eEshHeaderDocumentDrawing ? m_addedMain : 0;
    count = part == eEshMainDocumentDrawing ? m_addedMain : part == eEshHeaderDocumentDrawing ? n - m_addedMain : 0;
}

void WrdOptimizedBinaryWriter::noteGoneShapes(const WrdFileShapeAddressTable& shapes)
{
    std::set<uint32_t>& gone = m_goneIds[shapes.textType == eHeaderText ? 1 : 0];
    gone.clear();
    try {
        WrdFileShapeAddressTable source;
        source.textType = shapes.textType;
        m_reader.read(source);
        for (uint32_t i = 0; i < source.getNumberOfEntries(); ++i)
            if (source[i].shapeId > 0)
                gone.insert(static_cast<uint32_t>(source[i].shapeId));
        for (uint32_t i = 0; i < shapes.getNumberOfEntries(); ++i)
            if (shapes[i].shapeId > 0)
                gone.erase(static_cast<uint32_t>(shapes[i].shapeId));
        // A text box's shape stays: its text's story names it.
        for (TextTypeEnums boxes : {eTextBoxText, eHeaderTextBoxText}) {
            if (gone.empty())
                break;
            WrdStoryTable stories(boxes);
            m_reader.read(stories);
            for (uint32_t i = 0; i < stories.getNumberOfStories(); ++i)
                if (const WrdStory* story = stories.getStory(i))
                    if (story->officeArtShapeID > 0)
                        gone.erase(static_cast<uint32_t>(story->officeArtShapeID));
        }
    } catch (const CsException&) {
        // Tables that cannot be read: the drawing is copied whole.
        gone.clear();
    }
}

void WrdOptimizedBinaryWriter::writeHeldMainShapes()
{
    if (!m_heldMainShapes)
        return;
    std::unique_ptr<WrdFileShapeAddressTable> held = std::move(m_heldMainShapes);
    writeShapeTable(*held);
}

void WrdOptimizedBinaryWriter::write(WrdFileShapeAddressTable& shapes)
{
    // Before the drawing is copied: the shapes it leaves out, named by the
    // anchors the source's tables hold and the caller's no longer do. The
    // main text's table is held until the headers' one comes (or the next
    // part does), as writing it copies the drawing, the headers' too.
    if (!m_drawingCopied && !m_heldMainShapes && shapes.textType == eMainText) {
        noteGoneShapes(shapes);
        m_heldMainShapes.reset(new WrdFileShapeAddressTable());
        m_heldMainShapes->textType = eMainText;
        for (uint32_t i = 0; i < shapes.getNumberOfEntries(); ++i)
            m_heldMainShapes->append(shapes[i].clone());
        return;
    }
    if (!m_drawingCopied && shapes.textType == eHeaderText)
        noteGoneShapes(shapes);
    writeHeldMainShapes();
    writeShapeTable(shapes);
}

void WrdOptimizedBinaryWriter::writeShapeTable(WrdFileShapeAddressTable& shapes)
{
    uint32_t first = 0, count = 0;
    const bool header = shapes.textType == eHeaderText;
    if (header || shapes.textType == eMainText)
        addedOf(header ? eEshHeaderDocumentDrawing : eEshMainDocumentDrawing, first, count);
    if (count == 0) {
        WrdBinaryWriter::write(shapes);
        return;
    }
    // The drawing first: it gives the added shapes their ids.
    ensureSemanticObjectOrderMaintained(header ? eOrderHeaderShapes : eOrderMainShapes);
    std::vector<const WrdFileShapeAddress*> all;
    for (uint32_t i = 0; i < shapes.getNumberOfEntries(); ++i)
        all.push_back(&shapes[i]);
    for (uint32_t i = first; i < first + count; ++i)
        all.push_back(m_added[i].address.get());
    std::stable_sort(all.begin(), all.end(),
                     [](const WrdFileShapeAddress* a, const WrdFileShapeAddress* b) { return a->cp < b->cp; });
    WrdFileShapeAddressTable merged;
    merged.textType = shapes.textType;
    for (const WrdFileShapeAddress* address : all)
        merged.append(address->clone());
    WrdBinaryWriter::write(merged);
}

void WrdOptimizedBinaryWriter::copyOfficeDrawings()
{
    const bool source = m_pParser->getFib().getFCLCB(eDggInfo).lcb != 0;
    bool written = false;
    bool groupCopied = false;
    bool mainCopied = false;
    bool headerCopied = false;
    uint32_t first = 0, mainCount = 0, headerCount = 0;
    addedOf(eEshMainDocumentDrawing, first, mainCount);
    addedOf(eEshHeaderDocumentDrawing, first, headerCount);
    WrdEshRoot part;
    // The reader moves on with every part: drawing group, main, headers.
    for (int round = 0; source && round < 3; ++round) {
        part.setEshType(eEshNone);
        m_reader.read(part);
        const EshTypeEnums kind = part.getEshType();
        if (kind == eEshNone || kind > eEshHeaderDocumentDrawing)
            break;
        EshRoot root;
        m_reader.read(root);
        if (root.getNumChildren() == 0)
            continue;
        // Added shapes need a main drawing before the headers' one.
        if (kind == eEshHeaderDocumentDrawing && mainCount > 0 && groupCopied && !mainCopied) {
            writeNewDrawing(eEshMainDocumentDrawing);
            mainCopied = true;
        }
        WrdEshRoot marker;
        marker.setEshType(kind);
        write(marker);
        write(static_cast<EshObject&>(root));
        written = true;
        m_copiedPart = kind;
        m_addedDue.clear();
        m_readOpen.clear();
        m_patriarchSeen = false;
        // Depth first in source order; each object goes once its record is
        // read, and is released after its children.
        WrdReadDrawingObjects(m_reader, root, [this](EshObject& object) { copyEscherObject(object); });
        writeAddedObjectsDue();
        m_copiedPart = 0;
        m_goneFound.clear();
        m_goneCount = 0;
        if (kind == eEshDrawingGroup)
            groupCopied = true;
        else if (kind == eEshMainDocumentDrawing)
            mainCopied = true;
        else
            headerCopied = true;
    }
    if ((mainCount > 0 && !mainCopied) || (headerCount > 0 && !headerCopied)) {
        // A source without a drawing group (or one the copy could not
        // widen) gets none of the added shapes: a drawing without its group
        // would name blips and ids nobody lists.
        if (!written) {
            writeNewDrawingGroup();
            groupCopied = true;
        }
        if (groupCopied && mainCount > 0 && !mainCopied) {
            writeNewDrawing(eEshMainDocumentDrawing);
            written = true;
        }
        if (groupCopied && headerCount > 0 && !headerCopied) {
            writeNewDrawing(eEshHeaderDocumentDrawing);
            written = true;
        }
    }
    if (written)
        finishOfficeDrawing();
}

void WrdOptimizedBinaryWriter::findGoneShapes(EshObject& drawing)
{
    m_goneFound.clear();
    m_goneCount = 0;
    EshObjectFactory* factory = m_reader.getEshObjectFactory();
    const std::set<uint32_t>& gone = m_goneIds[m_copiedPart == eEshHeaderDocumentDrawing ? 1 : 0];
    if (gone.empty() || !factory || drawing.isAtom() || !dynamic_cast<EshContainer*>(&drawing))
        return;
    EshContainer& container = static_cast<EshContainer&>(drawing);
    // The copy's walk seeks to each child from where it stands now; the
    // reader goes back there after looking ahead.
    std::unique_ptr<OcMark> back(m_reader.createMark());
    std::set<uint32_t> found;
    uint32_t count = 0;
    try {
        for (uint32_t i = 0; i < container.getNumChildren(); ++i) {
            const EshHeader* header = container.getChildHeader(static_cast<int32_t>(i));
            if (!header || header->m_recordType != kShapeGroupType || header->m_version != EshHeader::ContainerVersion)
                continue;
            m_reader.seek(back.get());
            m_reader.seek(container, i);
            std::unique_ptr<EshObject> group(factory->createObject(header->m_recordType, header->m_version));
            EshContainer* read = group ? dynamic_cast<EshContainer*>(group.get()) : nullptr;
            if (!read)
                break;
            m_reader.read(*read);
            std::unique_ptr<OcMark> inside(m_reader.createMark());
            for (uint32_t k = 0; k < read->getNumChildren(); ++k) {
                const EshHeader* child = read->getChildHeader(static_cast<int32_t>(k));
                // As the copy's walk reads them: a child that is no record
                // is one of the model's objects (a shape), made without a
                // version.
                const bool record = EshIsRecordType(child ? child->m_recordType : 0);
                if (!child ||
                    (!record && (child->m_version == EshHeader::ContainerVersion || child->m_recordType > 28)))
                    continue;
                m_reader.seek(inside.get());
                m_reader.seek(*read, k);
                std::unique_ptr<EshObject> shape(
                    factory->createObject(child->m_recordType, record ? child->m_version : 0));
                // A shape is read whole; a group is a container of its own.
                EshContentBase* content = shape ? dynamic_cast<EshContentBase*>(shape.get()) : nullptr;
                if (!content || dynamic_cast<EshContainer*>(shape.get()))
                    continue;
                m_reader.read(*shape);
                const uint32_t id = content->getContentData().getSp().getShapeId();
                if (gone.count(id)) {
                    found.insert(id);
                    ++count;
                }
            }
            // The patriarch group only: the first group of the drawing.
            break;
        }
    } catch (const CsException&) {
        found.clear();
        count = 0;
    }
    m_reader.seek(back.get());
    m_goneFound.swap(found);
    m_goneCount = count;
}

bool WrdOptimizedBinaryWriter::skipGoneShape(EshObject& object)
{
    if (m_copiedPart != eEshMainDocumentDrawing && m_copiedPart != eEshHeaderDocumentDrawing)
        return false;
    // The source's drawing as read: the containers open around this object.
    while (!m_readOpen.empty() && m_readOpen.back().first == 0)
        m_readOpen.pop_back();
    bool inPatriarch = false;
    if (!m_readOpen.empty()) {
        --m_readOpen.back().first;
        inPatriarch = m_readOpen.back().second && m_readOpen.size() == 2;
    }
    const bool container = !object.isAtom() && EshIsRecordType(object.getType()) &&
                           dynamic_cast<EshContainer*>(&object) != nullptr;
    if (container) {
        const bool patriarch = !m_patriarchSeen && m_readOpen.size() == 1 && object.getType() == kShapeGroupType;
        if (patriarch)
            m_patriarchSeen = true;
        if (m_readOpen.empty() && object.getType() == kDrawingType)
            findGoneShapes(object);
        m_readOpen.push_back({object.getNumChildren(), patriarch});
        return false;
    }
    if (!inPatriarch || m_goneFound.empty())
        return false;
    const EshContentBase* content = dynamic_cast<const EshContentBase*>(&object);
    return content && m_goneFound.count(content->getContentData().getSp().getShapeId()) != 0;
}

void WrdOptimizedBinaryWriter::copyEscherObject(EshObject& object)
{
    writeAddedObjectsDue();
    if (skipGoneShape(object))
        return;
    // A container that receives added objects, or loses gone shapes, is
    // written widened or narrowed; the object read stays as it is, for the
    // walk of its children.
    const bool changing = !m_added.empty() || m_goneCount > 0 ||
                          (m_copiedPart == eEshDrawingGroup && goneNoted() > 0);
    std::unique_ptr<EshContainer> widened;
    if (changing && !object.isAtom() && EshIsRecordType(object.getType())) {
        const EshContainer& read = static_cast<const EshContainer&>(object);
        if (m_copiedPart == eEshDrawingGroup && read.getType() == kDrawingGroupType)
            m_groupHasBlipStore = read.getHeaderOfType(kBlipStoreType) != nullptr;
        uint32_t children = read.getNumChildren();
        // The patriarch group loses its gone shapes.
        if ((m_copiedPart == eEshMainDocumentDrawing || m_copiedPart == eEshHeaderDocumentDrawing) &&
            !m_readOpen.empty() && m_readOpen.back().second && m_goneCount <= children)
            children -= m_goneCount;
        widened = newContainer(read.getType(), children, read.getInstance());
        widenForAddedShapes(*widened);
        if (widened->getNumChildren() == read.getNumChildren() && widened->getInstance() == read.getInstance())
            widened.reset();
    } else if (changing)
        widenForAddedShapes(object);
    write(widened ? static_cast<EshObject&>(*widened) : object);
    WrdEshWriter* writer = eshWriter();
    if (m_added.empty() || !writer)
        return;
    const uint16_t type = object.getType();
    const uint32_t depth = writer->getOpenContainerCount();
    if (m_copiedPart == eEshDrawingGroup && type == kBlipStoreType)
        m_addedDue.push_back({depth, true});
    else if ((m_copiedPart == eEshMainDocumentDrawing || m_copiedPart == eEshHeaderDocumentDrawing) &&
             type == kShapeGroupType && depth == 2 && m_addedDue.empty()) {
        uint32_t first = 0, count = 0;
        addedOf(m_copiedPart, first, count);
        if (count > 0)
            m_addedDue.push_back({depth, false});
    }
    else if (m_copiedPart == eEshDrawingGroup && type == kDggType && !m_groupHasBlipStore) {
        // A group without a blip store gets one after its id table.
        std::unique_ptr<EshContainer> store = newContainer(
            kBlipStoreType, static_cast<uint32_t>(m_added.size()), static_cast<int16_t>(m_added.size()));
        write(static_cast<EshObject&>(*store));
        m_addedDue.push_back({writer->getOpenContainerCount(), true});
        writeAddedObjectsDue();
    }
}

void WrdOptimizedBinaryWriter::widenForAddedShapes(EshObject& object)
{
    const uint32_t n = static_cast<uint32_t>(m_added.size());
    const uint16_t type = object.getType();
    // The group's count of saved shapes loses the shapes the drawings
    // leave out (their ids stay taken in their clusters).
    if (m_copiedPart == eEshDrawingGroup && type == kDggType && goneNoted() > 0) {
        EshDgg& dgg = static_cast<EshDgg&>(object);
        const uint32_t saved = dgg.getSavedShapeCount();
        dgg.setSavedShapeCount(saved - std::min(saved, goneNoted()));
    }
    if (m_copiedPart == eEshDrawingGroup && n > 0) {
        if (type == kDrawingGroupType) {
            if (!m_groupHasBlipStore)
                static_cast<EshContainer&>(object).addChild(EshHeader(0, 0, 0, 0, 0));
        } else if (type == kDggType) {
            // A cluster of its own after every id the source uses.
            EshDgg& dgg = static_cast<EshDgg&>(object);
            uint32_t clusters = dgg.getClusters().m_count;
            const uint32_t used = (dgg.getMaxShapeId() + kIdsPerCluster - 1) / kIdsPerCluster;
            while (clusters + 1 < used && clusters < 0xFFFF) {
                dgg.addCluster(0, 0);
                ++clusters;
            }
            // The main text's added shapes in one, the headers' in the
            // next: each drawing's ids in clusters of its own.
            uint32_t first = 0, mainCount = 0, headerCount = 0;
            addedOf(eEshMainDocumentDrawing, first, mainCount);
            addedOf(eEshHeaderDocumentDrawing, first, headerCount);
            uint32_t last = dgg.getMaxShapeId();
            if (mainCount > 0) {
                const uint32_t cluster = clusters + 1;
                m_addedFirstId = cluster * kIdsPerCluster + 1;
                dgg.addCluster(kMainDrawingId, mainCount + 1);
                ++clusters;
                last = m_addedFirstId + mainCount;
            }
            if (headerCount > 0) {
                const uint32_t cluster = clusters + 1;
                m_headerFirstId = cluster * kIdsPerCluster + 1;
                dgg.addCluster(kHeaderDrawingId, headerCount + 1);
                ++clusters;
                last = m_headerFirstId + headerCount;
            }
            dgg.setClusterCount(clusters + 1);
            dgg.setMaxShapeId(last);
            dgg.setSavedShapeCount(dgg.getSavedShapeCount() + n);
        } else if (type == kBlipStoreType && m_addedDue.empty()) {
            EshContainer& store = static_cast<EshContainer&>(object);
            m_addedBlipBase = store.getNumChildren();
            for (uint32_t i = 0; i < n; ++i)
                store.addChild(EshHeader(0, 0, 0, 0, 0));
            store.setInstance(static_cast<int16_t>(store.getNumChildren()));
        }
    } else if (m_copiedPart == eEshMainDocumentDrawing || m_copiedPart == eEshHeaderDocumentDrawing) {
        uint32_t first = 0, added = 0;
        addedOf(m_copiedPart, first, added);
        const uint32_t firstId = m_copiedPart == eEshMainDocumentDrawing ? m_addedFirstId : m_headerFirstId;
        if (type == kDgType) {
            EshDg& dg = static_cast<EshDg&>(object);
            const uint32_t count = dg.getShapeCount();
            dg.setShapeCount(count + added - std::min(count, m_goneCount));
            if (added > 0)
                dg.setLastShapeId(std::max(dg.getLastShapeId(), firstId + added - 1));
        } else if (type == kShapeGroupType && m_addedDue.empty() && eshWriter() &&
                   eshWriter()->getOpenContainerCount() == 1) {
            EshContainer& group = static_cast<EshContainer&>(object);
            for (uint32_t i = 0; i < added; ++i)
                group.addChild(EshHeader(0, 0, 0, 0, 0));
        }
    }
}

void WrdOptimizedBinaryWriter::writeAddedObjectsDue()
{
    WrdEshWriter* writer = eshWriter();
    while (writer && !m_addedDue.empty()) {
        const std::pair<uint32_t, bool> due = m_addedDue.back();
        // Every blip store entry; the shapes of the drawing being copied.
        uint32_t first = 0, count = static_cast<uint32_t>(m_added.size());
        if (!due.second)
            addedOf(m_copiedPart, first, count);
        if (writer->getOpenContainerCount() != due.first ||
            writer->getPendingChildCount() != static_cast<int32_t>(count))
            return;
        m_addedDue.pop_back();
        const uint32_t firstId = m_copiedPart == eEshHeaderDocumentDrawing ? m_headerFirstId - first : m_addedFirstId;
        for (uint32_t i = first; i < first + count; ++i) {
            WrdAddedShape& added = m_added[i];
            if (due.second) {
                // A shape without a picture keeps its place with an empty
                // entry, so that the others keep their indexes.
                if (!added.entry) {
                    added.entry.reset(new EshBSE());
                    added.entry->setWin32Type(EshBlipType_error);
                    added.entry->setMacOSType(EshBlipType_error);
                }
                write(static_cast<EshObject&>(*added.entry));
            } else {
                const uint32_t id = firstId + i;
                added.shape->getContentData().getSp().setShapeId(id);
                if (added.shape->getImageData().isBlipSet())
                    added.shape->getImageData().setBlip(m_addedBlipBase + i + 1);
                added.address->shapeId = static_cast<int32_t>(id);
                write(static_cast<EshObject&>(*added.shape));
            }
        }
    }
}

void WrdOptimizedBinaryWriter::writeNewDrawingGroup()
{
    WrdEshRoot group;
    group.setEshType(eEshDrawingGroup);
    write(group);
    EshRoot root;
    root.appendChild(kDrawingGroupType, EshHeader::ContainerVersion);
    write(static_cast<EshObject&>(root));
    m_copiedPart = eEshDrawingGroup;
    std::unique_ptr<EshContainer> container = newContainer(kDrawingGroupType, 1);
    copyEscherObject(*container);
    std::unique_ptr<EshDgg> dgg(new EshDgg());
    uint32_t first = 0, mainCount = 0, headerCount = 0;
    addedOf(eEshMainDocumentDrawing, first, mainCount);
    addedOf(eEshHeaderDocumentDrawing, first, headerCount);
    dgg->setMaxShapeId(0);
    dgg->setSavedDrawingCount((mainCount > 0 ? 1 : 0) + (headerCount > 0 ? 1 : 0));
    dgg->setSavedShapeCount(1);
    dgg->setClusterCount(1);
    copyEscherObject(*dgg);
    writeAddedObjectsDue();
    m_copiedPart = 0;
}

void WrdOptimizedBinaryWriter::writeNewDrawing(int kind)
{
    const bool header = kind == eEshHeaderDocumentDrawing;
    const uint32_t firstId = header ? m_headerFirstId : m_addedFirstId;
    WrdEshRoot marker;
    marker.setEshType(header ? eEshHeaderDocumentDrawing : eEshMainDocumentDrawing);
    write(marker);
    EshRoot root;
    root.appendChild(kDrawingType, EshHeader::ContainerVersion);
    write(static_cast<EshObject&>(root));
    m_copiedPart = kind;
    m_addedDue.clear();
    m_readOpen.clear();
    m_patriarchSeen = false;
    std::unique_ptr<EshContainer> drawing = newContainer(kDrawingType, 2);
    copyEscherObject(*drawing);
    std::unique_ptr<EshDg> dg(new EshDg());
    dg->setInstance(static_cast<int16_t>(header ? kHeaderDrawingId : kMainDrawingId));
    // The patriarch holds the id before the shapes'.
    dg->setShapeCount(1);
    dg->setLastShapeId(firstId - 1);
    copyEscherObject(*dg);
    std::unique_ptr<EshContainer> group = newContainer(kShapeGroupType, 1);
    copyEscherObject(*group);
    std::unique_ptr<EshPatriarch> patriarch(new EshPatriarch());
    patriarch->setShapeID(firstId - 1);
    copyEscherObject(*patriarch);
    writeAddedObjectsDue();
    m_copiedPart = 0;
}

void WrdOptimizedBinaryWriter::copyEmbeddedTrueTypeFonts()
{
    WrdFileInformationBlock::FCLCB entry;
    if (!sourceTableEntry(eSttbTtmbd, entry))
        return;
    WrdEmbeddedTTFRecordTable records;
    m_pParser->parse(records);
    if (records.count() == 0)
        return;
    SsrwOOStream* from = m_pParser->getWordDocumentStream();
    const uint32_t size = m_pParser->getWordDocumentSize();
    if (!from)
        throw CsException(2001);
    SsrwOOStream& to = wordDocument();
    // A font whose block does not lie whole inside "WordDocument" cannot be
    // copied: it is left out with a warning, and its record with it.
    WrdEmbeddedTTFRecordTable kept;
    for (uint32_t i = 0; i < records.count(); ++i) {
        const WrdEmbeddedTTFRecord& record = records.getEmbeddedFont(i);
        uint32_t n = 0;
        if (record.offset <= size && size - record.offset >= 4) {
            from->seek(static_cast<int32_t>(record.offset), STG_START);
            n = from->readLEdword();
        }
        if (n < 4 || n > size - record.offset) {
            m_leftOut.push_back("left out of the save: an embedded font (its data lies outside the source's "
                                "document stream)");
            continue;
        }
        std::unique_ptr<WrdEmbeddedTTFRecord> copy(new WrdEmbeddedTTFRecord());
        copy->fontIndex = record.fontIndex;
        to.seek(0, STG_END);
        copy->offset = to.getPos();
        to.writeLEdword(n);
        copyStream(to, *from, n - 4);
        kept.append(copy.release());
    }
    if (kept.count() == 0)
        return;
    SsrwOOStream& t = table();
    t.seek(0, STG_END);
    recordWriter().write(kept, fib().getFCLCBReference(eSttbTtmbd), t);
    if (getCompletedOrder() < eOrderEmbeddedFonts)
        setCompletedOrder(eOrderEmbeddedFonts);
}

void WrdOptimizedBinaryWriter::copyFrameProperties()
{
    std::unique_ptr<WrdObject> made(m_reader.getObjectFactory()->createObject(eWrdFrameProperties));
    if (!made)
        throw CsException(1004);
    WrdFrameProperties& frame = static_cast<WrdFrameProperties&>(*made);
    m_reader.read(frame);
    write(static_cast<const WrdFrameProperties&>(frame));
}

bool WrdOptimizedBinaryWriter::sourceTableEntry(uint16_t index, WrdFileInformationBlock::FCLCB& entry)
{
    const WrdFileInformationBlock& source = m_pParser->getFib();
    if (index >= source.getCountOfFCLCBs() || index >= fib().getCountOfFCLCBs())
        return false;
    entry = source.getFCLCB(index);
    if (entry.lcb == 0)
        return false;
    const uint32_t size = m_pParser->getTableSize();
    if (!m_pParser->getTableStream() || entry.fc < 0 || static_cast<uint32_t>(entry.fc) > size ||
        entry.lcb > size - static_cast<uint32_t>(entry.fc)) {
        // The record cannot be read whole: the save goes on without it
        // (its entry stays empty) and says so, rather than refusing a
        // document that opened.
        m_leftOut.push_back(std::string("left out of the save: the ") + recordName(index) +
                            " (the record reaches past the end of the source's table stream)");
        WrdFileInformationBlock::FCLCB& target = fib().getFCLCBReference(index);
        target.fc = 0;
        target.lcb = 0;
        return false;
    }
    return true;
}

void WrdOptimizedBinaryWriter::copyTableEntry(uint16_t index)
{
    WrdFileInformationBlock::FCLCB entry;
    if (!sourceTableEntry(index, entry))
        return;
    SsrwOOStream* from = m_pParser->getTableStream();
    SsrwOOStream& to = table();
    to.seek(0, STG_END);
    WrdFileInformationBlock::FCLCB& target = fib().getFCLCBReference(index);
    target.fc = static_cast<int32_t>(to.getPos());
    target.lcb = entry.lcb;
    from->seek(entry.fc, STG_START);
    copyStream(to, *from, entry.lcb);
}

void WrdOptimizedBinaryWriter::copyMailRouting()
{
    copyTableEntry(eRouteSlip);
}

void WrdOptimizedBinaryWriter::copyMacroCommands()
{
    copyCustomizations();
    copyTableEntry(kStwUser);
}

void WrdOptimizedBinaryWriter::copyCustomizations()
{
    WrdFileInformationBlock::FCLCB entry;
    if (!sourceTableEntry(eCmds, entry))
        return;
    // The toolbar changes hold table-stream positions of their control
    // descriptions, which lie inside the record: the record writer moves
    // them with the record to its new place.
    WrdCustomization customization;
    m_pParser->parse(customization);
    SsrwOOStream& to = table();
    to.seek(0, STG_END);
    recordWriter().write(customization, fib().getFCLCBReference(eCmds), to);
}

void WrdOptimizedBinaryWriter::copyCarriedTables()
{
    for (uint16_t index : kCarriedEntries)
        copyTableEntry(index);
}

void WrdOptimizedBinaryWriter::copyStorageNamed(const unsigned short* name)
{
    SsrwOORootStorage& from = m_pParser->getRootStorage();
    SsrwOORootStorage* to = getRootStorage();
    if (!to)
        return;
    const bool inSource = from.findChild(name) == 0;
    if (!inSource)
        return;
    const bool inTarget = to->findChild(name) == 0;
    Closing<SsrwOOStorage> source(from.openStorage(name));
    Closing<SsrwOOStorage> target(inTarget ? to->openStorage(name) : to->createStorage(name));
    if (!source.p || !target.p)
        throw CsException(2001);
    copyStorage(*target.p, *source.p);
    target.closeNow();
    source.closeNow();
}

void WrdOptimizedBinaryWriter::copyOverOLEObjects()
{
    copyStorageNamed(kObjectPool);
}

void WrdOptimizedBinaryWriter::copyOverMacros()
{
    if (!m_pMacros) {
        copyStorageNamed(kMacros);
        return;
    }
    // The caller wrote "Macros": the source's entries join it.
    SsrwOORootStorage& from = m_pParser->getRootStorage();
    const bool inSource = from.findChild(kMacros) == 0;
    if (inSource) {
        Closing<SsrwOOStorage> source(from.openStorage(kMacros));
        if (!source.p)
            throw CsException(2001);
        SsrwOOStgInfo* infos = nullptr;
        int count = 0;
        source.p->getChildrenInfo(&infos, &count);
        std::unique_ptr<SsrwOOStgInfo[]> held(infos);
        for (int i = 0; i < count; ++i) {
            const unsigned short* name = infos[i].getWcsName();
            bool written = false;
            for (const std::u16string& mine : m_macroNames)
                written = written || infos[i].isNamed(reinterpret_cast<const unsigned short*>(mine.c_str()));
            if (written)
                continue;
            if (infos[i].getType() == 0) {
                Closing<SsrwOOStorage> in(source.p->openStorage(name));
                Closing<SsrwOOStorage> out(m_pMacros->createStorage(name));
                copyStorage(*out.p, *in.p);
                out.closeNow();
                in.closeNow();
            } else {
                Closing<SsrwOOStgStream> in(source.p->openStream(name));
                Closing<SsrwOOStgStream> out(m_pMacros->createStream(name));
                copyStream(*out.p, *in.p, in.p->getBytesAvailableToRead());
                out.closeNow();
                in.closeNow();
            }
        }
        source.closeNow();
    }
    SsrwOOStorage* macros = m_pMacros;
    m_pMacros = nullptr;
    m_macroNames.clear();
    std::unique_ptr<SsrwOOStorage> owner(macros);
    macros->close(false);
}

void WrdOptimizedBinaryWriter::finish()
{
    try {
        if (getRootStorage() && m_pParser) {
            copyOverOLEObjects();
            copyOverMacros();
        }
        WrdBinaryWriter::finish();
    } catch (...) {
        dropMacros();
        closeSource();
        throw;
    }
    closeSource();
}
