// The Word writer's life cycle, its order machine and the common records:
// starting and finishing the compound file, supplying and completing what
// the caller skipped when it moves on, the summary, macros and envelope.
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdDocumentFileRecord.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"

#include "formats/word/WrdEshWriter.h"

#include "formats/common/OcDocumentProperties.h"
#include "formats/common/OcMacros.h"
#include "formats/common/OcSaveTimes.h"
#include "formats/common/OcSummary.h"
#include "formats/common/OcSummaryProperties.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "formats/word/WrdBinTable.h"
#include "formats/word/WrdEshWriter.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdFormattedDiskPage.h"
#include "formats/word/WrdRecordWriter.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <memory>

namespace {

// The names are zero-terminated arrays of 16-bit units, because wchar_t is wider than 16 bits on
// some platforms and a wide literal would not fit there.
const unsigned short kWordDocument[] = {'W', 'o', 'r', 'd', 'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 0};
const unsigned short kTable0[] = {'0', 'T', 'a', 'b', 'l', 'e', 0};
const unsigned short kTable1[] = {'1', 'T', 'a', 'b', 'l', 'e', 0};
const unsigned short kData[] = {'D', 'a', 't', 'a', 0};
const unsigned short kMacrosName[] = {'M', 'a', 'c', 'r', 'o', 's', 0};
const unsigned short kObjectPool[] = {'O', 'b', 'j', 'e', 'c', 't', 'P', 'o', 'o', 'l', 0};
// The leading 5 is a character of the stream's name, as is usual for property-set streams in
// compound files; without it the name would be a different one.
const unsigned short kDocumentSummary[] = {5,   'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 'S', 'u', 'm', 'm', 'a',
                                           'r', 'y', 'I', 'n', 'f', 'o', 'r', 'm', 'a', 't', 'i', 'o', 'n', 0};
const unsigned short kSummary[] = {5,   'S', 'u', 'm', 'm', 'a', 'r', 'y', 'I', 'n', 'f',
                                   'o', 'r', 'm', 'a', 't', 'i', 'o', 'n', 0};

const uint32_t kBlock = 4096;

// The terminating zero is copied but not counted: "1" passes 2 bytes to copyBuffer and leaves
// m_length at 1.
void setText(OcText& t, const char* s)
{
    const uint32_t n = static_cast<uint32_t>(std::strlen(s));
    t.copyBuffer(reinterpret_cast<const unsigned char*>(s), n + 1);
    t.m_length = n;
    t.m_encoding = CharacterEncoding_cp1252Ansi;
}

// Closes with errors reported and deletes; on the way out of a failure the
// caller's release closes what is left, ignoring errors.
template <class T> void closeAndDelete(T*& p)
{
    if (!p)
        return;
    T* q = p;
    // The caller's pointer is cleared before close can throw. The local owner then deletes the
    // object during unwinding, and a later release finds null instead of closing it a second time.
    p = nullptr;
    std::unique_ptr<T> owner(q);
    q->close(false);
}

// Swallows whatever close throws, so it can run from the destructor and from catch blocks where
// another exception is already on its way out.
template <class T> void dropQuietly(T*& p)
{
    if (!p)
        return;
    T* q = p;
    p = nullptr;
    std::unique_ptr<T> owner(q);
    try {
        q->close(true);
    } catch (...) {
    }
}

} // namespace

// Opens nothing. m_transitionGuard is true when a transition may start and false while one is
// running.
WrdBinaryWriter::WrdBinaryWriter()
    : m_pFile(nullptr), m_pRecordWriter(nullptr), m_pRootStorage(nullptr), m_pWordDocument(nullptr),
      m_pTable(nullptr), m_pData(nullptr), m_pFib(nullptr), m_summaryWritten(false), m_lastOrder(0),
      m_completedOrder(0), m_transitionGuard(true), m_listCount(0), m_pDocumentFileRecord(nullptr),
      m_pEmbeddedRecords(nullptr), m_lastTextType(eMainText),
      m_runKind(static_cast<WrdProperty::SPRMTypeEnums>(0)), m_characterBinTableWritten(false),
      m_paragraphBinTableWritten(false), m_pBinTable(nullptr), m_pGrpprl(nullptr), m_pPage(nullptr),
      m_sectionEnd(0), m_sectionStarts(10), m_sectionSepxOffsets(10), m_sectionPrintDataOffsets(10), m_runStart(0),
      m_runEnd(0), m_pDefaultParagraphRun(nullptr), m_pDefaultCharacterRun(nullptr), m_pictureStart(-1),
      m_pEshWriter(nullptr), m_lastDrawingType(0)
{
}

// Does not call finish: a document still open here gets no default records, no padding and no
// final FIB. Callers must call finish themselves to get a complete file and to hear of errors.
WrdBinaryWriter::~WrdBinaryWriter()
{
    release();
    delete m_pRecordWriter;
    delete m_pEshWriter;
}

// Can be called repeatedly and on a half-started writer, because each pointer is null-checked or
// deleted and then cleared. It leaves m_pRecordWriter alone; finish and the destructor delete
// that.
void WrdBinaryWriter::release()
{
    // The OfficeArt writer only refers to the streams below.
    if (m_pEshWriter) {
        try {
            m_pEshWriter->finish();
        } catch (...) {
        }
        delete m_pEshWriter;
        m_pEshWriter = nullptr;
    }
    // The streams go before the root storage that created them. After a successful finish all four
    // pointers are already null and these calls do nothing.
    dropQuietly(m_pWordDocument);
    dropQuietly(m_pData);
    dropQuietly(m_pTable);
    dropQuietly(m_pRootStorage);
    delete[] m_pGrpprl;
    m_pGrpprl = nullptr;
    delete m_pFib;
    m_pFib = nullptr;
    delete m_pDocumentFileRecord;
    m_pDocumentFileRecord = nullptr;
    delete m_pEmbeddedRecords;
    m_pEmbeddedRecords = nullptr;
    delete m_pPage;
    m_pPage = nullptr;
    delete m_pBinTable;
    m_pBinTable = nullptr;
    m_sectionStarts.resize(0);
    m_sectionSepxOffsets.resize(0);
    m_sectionPrintDataOffsets.resize(0);
    delete m_pDefaultParagraphRun;
    m_pDefaultParagraphRun = nullptr;
    delete m_pDefaultCharacterRun;
    m_pDefaultCharacterRun = nullptr;
    // The FILE belongs to the caller: the pointer is only forgotten here.
    m_pFile = nullptr;
    // start does not clear these maps itself; without this loop a second document written with the
    // same object would begin with the first one's locations.
    for (int i = 0; i < 8; ++i) {
        m_pictureLocations[i].clear();
        m_formFieldLocations[i].clear();
    }
}

// Returns null when no document is open, unlike the accessors below, which throw 1003; callers
// have to test the result.
SsrwOORootStorage* WrdBinaryWriter::getRootStorage()
{
    return m_pRootStorage;
}

// The root storage exists from start until finish or release, so its pointer serves as the
// "document is open" flag.
void WrdBinaryWriter::checkInitialized() const
{
    if (!m_pRootStorage)
        throw CsException(1003);
}

const WrdFileInformationBlock& WrdBinaryWriter::getFib() const
{
    if (!m_pFib)
        throw CsException(1003);
    return *m_pFib;
}

WrdFileInformationBlock& WrdBinaryWriter::fib()
{
    if (!m_pFib)
        throw CsException(1003);
    return *m_pFib;
}

SsrwOOStream& WrdBinaryWriter::wordDocument()
{
    if (!m_pWordDocument)
        throw CsException(1003);
    return *m_pWordDocument;
}

SsrwOOStream& WrdBinaryWriter::table()
{
    if (!m_pTable)
        throw CsException(1003);
    return *m_pTable;
}

SsrwOOStream& WrdBinaryWriter::data()
{
    if (!m_pData)
        throw CsException(1003);
    return *m_pData;
}

void WrdBinaryWriter::start(FILE* file)
{
    // An earlier document still open is completed first, so its errors surface here, before the
    // new file is touched. This happens even when the new file is null.
    finish();
    if (!file)
        throw CsException(1004);
    m_lastTextType = eMainText;
    m_runKind = static_cast<WrdProperty::SPRMTypeEnums>(0);
    m_summaryWritten = false;
    m_lastOrder = 0;
    m_completedOrder = 0;
    m_characterBinTableWritten = false;
    m_paragraphBinTableWritten = false;
    m_runStart = 0;
    m_runEnd = 0;
    m_sectionEnd = 0;
    m_listCount = 0;
    delete m_pDocumentFileRecord;
    m_pDocumentFileRecord = nullptr;
    m_pDocumentFileRecord = new WrdDocumentFileRecord();
    delete m_pEmbeddedRecords;
    m_pEmbeddedRecords = nullptr;
    m_pEmbeddedRecords = new WrdEmbeddedTTFRecordTable();
    // A transition that threw leaves the guard false. Without this reset the next document would
    // get neither order checks nor default records.
    m_transitionGuard = true;
    m_pictureStart = -1;
    m_lastDrawingType = 0;
    m_pFile = file;
    try {
        if (!m_pRecordWriter)
            m_pRecordWriter = new WrdRecordWriter();
        m_pRootStorage = new SsrwOORootStorage();
        m_pRootStorage->createInStream(file);
        m_pTable = m_pRootStorage->createStream(kTable1);
        m_pWordDocument = m_pRootStorage->createStream(kWordDocument);
        m_pData = m_pRootStorage->createStream(kData);
        m_pDefaultParagraphRun = make<WrdParagraphTextRun>(eWrdParagraphTextRun);
        m_pDefaultCharacterRun = make<WrdCharacterTextRun>(eWrdCharacterTextRun);
        m_pFib = new WrdFileInformationBlock();
        m_pFib->setWordVersion(eWord2003);
        // Reserves the FIB's place; finish writes it again.
        m_pRecordWriter->write(*m_pFib, *m_pWordDocument);
    } catch (...) {
        // A failed start leaves the writer as if never started, so a following finish has no
        // storage to complete and only cleans up.
        release();
        throw;
    }
}

// Without an open document this only cleans up, so calling it twice is harmless. Otherwise the
// steps depend on each other: missing records first, then padding, then the FIB that describes the
// result, then closing.
void WrdBinaryWriter::finish()
{
    if (m_pRootStorage) {
        try {
            if (m_pWordDocument && m_pTable && m_pFib) {
                ensureSummaryWritten();
                ensureSemanticObjectOrderMaintained(eOrderEnd);
                // With fComplex at zero the reader ignores the modifiers of pieces and takes
                // properties from the pages and section descriptors alone.
                m_pFib->fComplex = 0;
                SsrwOOStream* streams[] = {m_pTable, m_pData, m_pWordDocument};
                for (SsrwOOStream* s : streams) {
                    if (!s)
                        continue;
                    s->seek(0, STG_END);
                    const uint32_t end = s->getPos();
                    // Rounds up to the next multiple of kBlock: an end of 5000 has remainder 904
                    // and becomes 5000 - 904 + 4096 = 8192. An end of 8192, or an empty stream, is
                    // left as it is.
                    if (end % kBlock)
                        m_pRecordWriter->padTo(end - end % kBlock + kBlock, *s);
                }
                // The size is measured after padding and so includes it. The stream then returns
                // to 0, so that the FIB lands on the place start reserved instead of at the end.
                m_pWordDocument->seek(0, STG_END);
                const uint32_t size = m_pWordDocument->getPos();
                m_pWordDocument->seek(0, STG_START);
                if (size != 0)
                    m_pFib->setValueFromLongArray(0, static_cast<int32_t>(size));
                // Must come before the write below, which is the last time the FIB goes to the
                // file.
                m_pFib->updateFCLCBEntries();
                m_pRecordWriter->write(*m_pFib, *m_pWordDocument);
            }
            // Here close errors must reach the caller, since they can mean an incomplete file. If
            // one close throws, release drops the remaining objects quietly.
            closeAndDelete(m_pWordDocument);
            closeAndDelete(m_pData);
            closeAndDelete(m_pTable);
            closeAndDelete(m_pRootStorage);
        } catch (...) {
            release();
            delete m_pRecordWriter;
            m_pRecordWriter = nullptr;
            throw;
        }
    }
    release();
    delete m_pRecordWriter;
    m_pRecordWriter = nullptr;
}

// Runs at most once per document, and not at all when the caller has already written a summary.
// Where steps touch the same field their order counts: defaults, then m_summaryProperties, then
// save times.
void WrdBinaryWriter::ensureSummaryWritten()
{
    if (m_summaryWritten)
        return;
    OcSummary summary;
    setText(summary.m_appName, "Microsoft Word 10.0");
    setText(summary.m_template, "Normal.dot");
    setText(summary.m_revNum, "1");
    if (m_summaryProperties.read)
        OcSetSummaryProperties(m_summaryProperties, summary);
    if (stampsSaveTimes())
        OcStampSaveTimes(summary, OcSaveTimeNow());
    writeSummaryBinary(summary);
    m_summaryWritten = true;
}

// Called with the order of the object about to be written. A lower order than the last throws
// 2008; an equal one passes, which lets one kind of object be written in several calls. This
// method only reads m_lastOrder and m_completedOrder; the steps it calls move them on.
void WrdBinaryWriter::ensureSemanticObjectOrderMaintained(SemanticObjectWriteOrderEnums order)
{
    checkInitialized();
    // A default written below may come back here through its own write; the nested call returns at
    // once instead of starting the transition again.
    if (!m_transitionGuard)
        return;
    const int32_t v = order;
    if (v < m_lastOrder)
        throw CsException(2008);
    m_transitionGuard = false;
    // Objects written in several calls are completed first, while the last
    // order still says which one was being written: a default written below
    // changes it.
    const int32_t last = m_lastOrder;
    // Compares with "greater than", so another picture call keeps the pictures open and only a
    // move to a later order finishes them.
    if (last == eOrderPictures && v > eOrderPictures)
        finishPicture();
    if (last == eOrderOfficeDrawing && v > eOrderOfficeDrawing)
        finishOfficeDrawing();
    if (last == eOrderEmbeddedFonts && v > eOrderEmbeddedFonts)
        finishEmbeddedTrueTypeFonts();
    // From here on each step runs if it is not yet completed and the new order lies beyond it.
    // Finishing right after start therefore passes through all of them, except the list names,
    // which need a nonzero m_listCount.
    if (m_completedOrder < eOrderText && v > eOrderText)
        finishText();
    if (m_completedOrder < eOrderStyleSheet && v > eOrderStyleSheet)
        writeDefaultStyleSheet();
    if (m_completedOrder < eOrderSectionRuns && v > eOrderSectionRuns) {
        // A last order still at or below eOrderAnnotations means no section run was written, so a
        // default one is supplied. The finishing call follows in both cases.
        if (m_lastOrder <= eOrderAnnotations)
            writeDefaultSectionTextRun();
        finishSectionTextRuns();
    }
    if (m_completedOrder < eOrderCharacterRuns && v > eOrderCharacterRuns) {
        // Reads m_lastOrder again rather than the saved copy, because the section step above may
        // have changed it.
        if (m_lastOrder <= eOrderHeaderStories)
            writeDefaultCharacterTextRun();
        finishCharacterTextRuns();
    }
    if (m_completedOrder < eOrderParagraphRuns && v > eOrderParagraphRuns) {
        if (m_lastOrder <= eOrderCharacterRuns)
            writeDefaultParagraphTextRun();
        finishParagraphTextRuns();
    }
    if (m_completedOrder < eOrderListNames && v > eOrderListNames && m_listCount != 0)
        writeDefaultListNames();
    if (m_completedOrder < eOrderFonts && v > eOrderFonts)
        writeDefaultFonts();
    if (m_completedOrder < eOrderDocumentProperties && v > eOrderDocumentProperties)
        writeDefaultDocumentProperties();
    // Stays last, so that the document is closed off only after every default above has been
    // written.
    if (v == eOrderEnd)
        finishDocument();
    m_transitionGuard = true;
}

// ---- The common records ----

void WrdBinaryWriter::write(const OcSummary& summary)
{
    writeSummaryBinary(summary);
    // Keeps finish from writing the default summary after the caller's own.
    m_summaryWritten = true;
}

void WrdBinaryWriter::write(const OcDocumentProperties& properties)
{
    // start sets the FIB to the same version, so properties for another one are refused before
    // anything in the FIB changes.
    if (properties.version != eWord2003)
        throw CsException(8003);
    if (!m_pFib)
        throw CsException(1003);
    m_pFib->lid = properties.language;
    // Language 1037 gives 194 and every other gives 193, for example 1033. Both fields reach the
    // file when finish writes the FIB again.
    m_pFib->nFib = properties.language == 1037 ? 194 : 193;
}

void WrdBinaryWriter::write(const OcCustomProperties& properties)
{
    writeCustomPropertiesBinary(properties);
}

void WrdBinaryWriter::write(const OcSmartTags& tags)
{
    writeSmartTagsBinary(tags);
}

void WrdBinaryWriter::write(const OcMacros& macros)
{
    // Without a macro root no storage is created, and the call returns quietly even when no
    // document is open.
    if (!macros.m_pRoot)
        return;
    SsrwOORootStorage* root = getRootStorage();
    if (!root)
        throw CsException(1003);
    SsrwOOStorage* storage = root->createStorage(kMacrosName);
    try {
        writeMacrosBinary(macros, storage);
    } catch (...) {
        // A close error must not replace the exception that is already being passed on, hence the
        // quiet variant here and the reporting one on success.
        dropQuietly(storage);
        throw;
    }
    closeAndDelete(storage);
}

void WrdBinaryWriter::write(const OcMsoEnvelope& envelope)
{
    if (!m_pFib)
        throw CsException(1003);
    WrdFileInformationBlock::FCLCB& entry = m_pFib->getFCLCBReference(eMsoEnvelope);
    // The length is the distance the stream moves: from 1200 to 1500 gives fc 1200 and lcb 300.
    // The entry is filled only after the write, so a failure leaves it unchanged.
    const uint32_t start = table().getPos();
    writeMsoEnvelope(envelope, m_pTable);
    entry.fc = static_cast<int32_t>(start);
    entry.lcb = table().getPos() - start;
}

void WrdBinaryWriter::copyUninteresting(OcBinaryReader& source)
{
    // The null pointer ends the list, as no count is passed. Both table names are listed although
    // start creates only 1Table, since a source may use either.
    const unsigned short* keep[] = {kWordDocument, kMacrosName, kObjectPool,       kTable0, kTable1,
                                    kData,         kDocumentSummary, kSummary, nullptr};
    OcBinaryWriter::copyUninteresting(keep, source);
}
