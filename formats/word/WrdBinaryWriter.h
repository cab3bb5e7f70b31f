#pragma once
// The Word writer of .doc compound files. It owns the output compound file,
// its "1Table", "WordDocument" and "Data" streams and the file information
// block it keeps up to date, and ties the separate writes into one document:
// the order in which objects may come, the objects written by default when
// the caller gives none, and the completion of objects written in several
// calls (text, runs) when the caller moves on to a later kind.
#include "formats/common/OcBinaryWriter.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdProperty.h"
#include "formats/word/WrdWriter.h"
#include "foundation/base/CsException.h"
#include "foundation/containers/ChVector.h"
#include "foundation/package/DocumentProperties.h"

#include <cstdint>
#include <map>

class EshBSE;
class EshRoot;
class SsrwOORootStorage;
class WrdEshWriter;
class SsrwOOStream;
class WrdBinTable;
class WrdDocumentFileRecord;
class WrdEmbeddedTTFRecordTable;
class WrdFileInformationBlock;
class WrdFormattedDiskPage;
class WrdRecordWriter;

class WrdBinaryWriter : public OcBinaryWriter, public WrdWriter
{
public:
    WrdBinaryWriter();
    // Releases what is still held without completing the file.
    ~WrdBinaryWriter() override;

    // Finishes first; then creates the compound file on the open, writable
    // file and reserves the FIB. The file stays the caller's.
    void start(FILE* file) override;
    // Completes the file and releases it; nothing on a writer not started.
    void finish() override;
    SsrwOORootStorage* getRootStorage() override;

    using WrdWriter::write;
    void write(const OcSummary& summary) override;
    // The descriptive properties the summary a new file gets (when none is
    // written through write) carries: a document read from another format's.
    void setSummaryProperties(const ORX::DocumentProperties& properties) { m_summaryProperties = properties; }
    void write(const OcDocumentProperties& properties) override;
    void write(const OcCustomProperties& properties) override;
    void write(const OcSmartTags& tags) override;
    void write(const OcMacros& macros) override;
    void write(const OcMsoEnvelope& envelope) override;
    void write(EshObject& object) override;
    void write(WrdText& text) override;
    void write(WrdParagraphTextRun& run) override;
    void write(WrdSectionTextRun& run) override;
    void write(WrdStyleSheet& styles) override;
    void write(WrdBookmarkTable& bookmarks) override;
    void write(WrdNoteTable& notes) override;
    void write(WrdListFormatTable& lists) override;
    void write(WrdListFormatOverrideTable& overrides) override;
    void write(WrdFontFamilyNameTable& fonts) override;
    void write(WrdDocumentProperties& properties) override;
    void write(WrdAnnotationTable& annotations) override;
    void write(WrdStringTypedTable& strings) override;
    void write(WrdStringWithDataTypedTable& strings) override;
    void write(WrdPictureProperties& properties) override;
    void write(WrdPictureBinary& picture) override;
    void write(WrdPictureFilename& name) override;
    void write(WrdFormFieldBinaryData& data) override;
    void write(WrdFieldPositionTable& fields) override;
    void write(WrdStoryTable& stories) override;
    void write(WrdCPTableHeaders& headers) override;
    void write(WrdFileShapeAddressTable& shapes) override;
    void write(WrdWorkBookTable& workbooks) override;
    void write(WrdVariableTable& variables) override;
    void write(WrdCustomization& customization) override;
    void write(WrdEmbeddedTrueTypeFont& font) override;
    void write(WrdEshRoot& root) override;
    void write(WrdAssociatedStrings& strings) override;
    void write(const WrdFrameProperties& frame) override;
    void write(WrdCharacterTextRun& run) override;
    void write(WrdRoutingSlip& slip) override;
    void write(WrdUserRestrictionTable& restrictions) override;
    void write(WrdVersionInfoTable& versions) override;
    void write(WrdPicture& picture) override;
    void write(const WrdXmlSchemaTable& schemas) override;
    void write(const WrdXmlElementTable& elements) override;
    void copyUninteresting(OcBinaryReader& source) override;

    // A default summary unless the caller wrote one.
    virtual void ensureSummaryWritten();
    // Rejects an order below the last one (2008) and completes or supplies
    // what lies between the last order and the new one.
    virtual void ensureSemanticObjectOrderMaintained(SemanticObjectWriteOrderEnums order);

    // 1003 unless a compound file is open.
    void checkInitialized() const;
    // The FIB being written; 1003 when none is open.
    const WrdFileInformationBlock& getFib() const;
    // Pictures and the document drawing: a root goes to the picture data
    // or to DggInfo by the kind of the last WrdEshRoot written.
    virtual void writeEshRoot(EshRoot& root);
    virtual void writePicture(EshRoot& root);
    virtual void writeOfficeDrawing(EshRoot& root);
    // Moves a drawing group blip to the end of "WordDocument" and points the
    // entry at it; an entry without a blip is left as it is.
    virtual void saveBlip(EshBSE* entry);
    // Puts the true size of the picture being written into its header.
    virtual void finishPreviousPicture();

    int32_t getLastOrder() const { return m_lastOrder; }
    int32_t getCompletedOrder() const { return m_completedOrder; }

protected:
    // The document file record at FIB entry 99.
    void finishDocument();

    // ---- Text and runs ----
    void finishText();
    void finishSectionTextRuns();
    void writeDefaultSectionTextRun();
    void finishCharacterTextRuns();
    void writeDefaultCharacterTextRun();
    void finishParagraphTextRuns();
    void writeDefaultParagraphTextRun();
    // Covers the document CPs from..to with runs of default properties.
    void writeBlankTextRuns(WrdProperty::SPRMTypeEnums kind, uint32_t from, uint32_t to);
    void finishCurrentBinTablePage(bool last);
    void finishCurrentBinTable();

    // ---- Writes of objects whose records come with later work ----
    void writeDefaultStyleSheet();
    void writeDefaultListNames();
    // The default piece table, written where the font table goes.
    void writeDefaultFonts();
    // A record of the defaults of a new document.
    void writeDefaultDocumentProperties();
    void finishEmbeddedTrueTypeFonts();
    void finishOfficeDrawing();
    void finishPicture();

    SsrwOOStream& wordDocument();
    SsrwOOStream& table();
    SsrwOOStream& data();
    // The FIB being written, for entries a derived writer fills; 1003 when
    // none is open.
    WrdFileInformationBlock& fib();
    void setCompletedOrder(int32_t order) { m_completedOrder = order; }
    WrdRecordWriter& recordWriter() { return *m_pRecordWriter; }
    // The OfficeArt writer of the drawing being written; null before one.
    WrdEshWriter* eshWriter() const { return m_pEshWriter; }
    // Story CP -> offset in the new "Data" stream of the picture (or OLE1
    // object) and of the form-field data at that CP; story masked to 0..7.
    std::map<uint32_t, uint32_t>& pictureLocations(int story) { return m_pictureLocations[story & 7]; }
    std::map<uint32_t, uint32_t>& formFieldLocations(int story) { return m_formFieldLocations[story & 7]; }

private:
    WrdBinaryWriter(const WrdBinaryWriter&) = delete;
    WrdBinaryWriter& operator=(const WrdBinaryWriter&) = delete;

    void release();
    // A new object of the kind from the member factory, owned by the caller.
    template <class T> T* make(WordObjectEnum kind)
    {
        WrdObject* made = m_factory.createObject(kind);
        if (!made)
            throw CsException(1004);
        return static_cast<T*>(made);
    }
    // The bytes of the page's runs so far; the run-writing state.
    void beginRunSequence(WrdProperty::SPRMTypeEnums kind, SemanticObjectWriteOrderEnums order);
    // Appends one run's modifiers to the current page and bin table.
    void appendRun(const unsigned char* grpprl, uint32_t size, uint32_t start, uint32_t end);
    uint32_t fcOf(uint32_t documentCP) const;
    // Zeros to the next multiple of 512 strictly after the position.
    void padPastPage(SsrwOOStream& stream);

    FILE* m_pFile;
    WrdRecordWriter* m_pRecordWriter;
    SsrwOORootStorage* m_pRootStorage;
    SsrwOOStream* m_pWordDocument;
    SsrwOOStream* m_pTable;
    SsrwOOStream* m_pData;
    WrdFileInformationBlock* m_pFib;
    bool m_summaryWritten;
    ORX::DocumentProperties m_summaryProperties;
    int32_t m_lastOrder;
    int32_t m_completedOrder;
    bool m_transitionGuard;
    uint16_t m_listCount;
    // The list-to-style pairs of the lists written, or the raw record of the
    // frame properties; written at the end.
    WrdDocumentFileRecord* m_pDocumentFileRecord;
    WrdEmbeddedTTFRecordTable* m_pEmbeddedRecords;

    // Run writing.
    TextTypeEnums m_lastTextType;
    WrdProperty::SPRMTypeEnums m_runKind;
    bool m_characterBinTableWritten;
    bool m_paragraphBinTableWritten;
    WrdBinTable* m_pBinTable;
    unsigned char* m_pGrpprl;
    WrdFormattedDiskPage* m_pPage;
    uint32_t m_sectionEnd;
    ChVector<int32_t> m_sectionStarts;
    ChVector<int32_t> m_sectionSepxOffsets;
    ChVector<int32_t> m_sectionPrintDataOffsets;
    uint32_t m_runStart;
    uint32_t m_runEnd;

    std::map<uint32_t, uint32_t> m_pictureLocations[8];
    std::map<uint32_t, uint32_t> m_formFieldLocations[8];

    WrdParagraphTextRun* m_pDefaultParagraphRun;
    WrdCharacterTextRun* m_pDefaultCharacterRun;
    int32_t m_pictureStart;
    // Where the OfficeArt records of the picture being written start in
    // "Data" (its shape container): the delay offset of its blip entries.
    uint32_t m_pictureShapeStart = 0;
    // The OfficeArt writer of pictures and the drawing, and the content kind
    // of the last drawing root written.
    WrdEshWriter* m_pEshWriter;
    int32_t m_lastDrawingType;
    WrdObjectFactory m_factory;
};
