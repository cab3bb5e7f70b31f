#pragma once
// The Word writer used when a document opened from a .doc file is saved: it
// writes what its caller gives it like the plain writer, and copies from the
// source file what the caller's model does not hold (data blocks of form
// fields, OLE1 objects and pictures outside the main text, the document
// drawing, embedded fonts, frame properties, the routing slip,
// customizations and variables, printer settings, AutoText tables, revision
// save ids, "ObjectPool", "Macros" and the summary streams). The caller
// writes no drawing, embedded fonts or frame properties of its own.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class EshBSE;
class EshObject;
class SsrwOOStorage;
class SsrwOOStream;
class WrdEshShape;
class WrdFileShapeAddress;
class WrdParser;

// A floating shape of the main text or the headers that the source's
// drawing does not hold (a picture pasted or inserted since the source was
// read): its OfficeArt shape, its picture's blip store entry (null for
// none) and its anchor (cp and place). The writer gives it a new shape id and points its
// picture at its entry.
struct WrdAddedShape
{
    WrdAddedShape();
    ~WrdAddedShape();
    WrdAddedShape(WrdAddedShape&&) noexcept;
    WrdAddedShape& operator=(WrdAddedShape&&) noexcept;
    std::unique_ptr<WrdEshShape> shape;
    std::unique_ptr<EshBSE> entry;
    std::unique_ptr<WrdFileShapeAddress> address;
};

class WrdOptimizedBinaryWriter : public WrdBinaryWriter
{
public:
    WrdOptimizedBinaryWriter();
    // Releases what is held without completing the file.
    ~WrdOptimizedBinaryWriter() override;

    // Starts the new file on output and opens the source (both stay the
    // caller's, open until finish). The zero-terminated UTF-16 password may
    // be null. 1004 for a null file and for a source that needs a password
    // that is missing or wrong; reader errors of the source pass through.
    void start(FILE* source, FILE* output, const unsigned short* password);
    // The one-file start has no source to copy from: always 1004.
    void start(FILE* file) override;
    // Copies the storages, then completes the file as the plain writer does
    // and closes the source.
    void finish() override;

    // The write reservation of the new file follows that of the source.
    void update(bool writeReservation);

    using WrdBinaryWriter::write;
    // The source's summary streams are kept instead; nothing happens.
    void write(const OcSummary& summary) override;
    // The caller's macro storage; the source's streams join it at finish,
    // but for those the caller wrote itself.
    void write(const OcMacros& macros) override;
    // Points a run that still carries its source data offset at the copy.
    void write(WrdCharacterTextRun& run) override;
    // Notes where the text has character 1, for the runs written after it.
    void write(WrdText& text) override;
    // The source's summary streams, whole; the default summary when the
    // source has its property sets encrypted.
    void ensureSummaryWritten() override;
    void ensureSemanticObjectOrderMaintained(SemanticObjectWriteOrderEnums order) override;

    // Shapes to add to the main text's drawing copied from the source (a
    // new drawing when the source has none), and their anchors to the main
    // text's shape table when it is written; before the drawing is copied.
    void addMainShapes(std::vector<WrdAddedShape> shapes);
    // The same for the headers' drawing and shape table.
    void addHeaderShapes(std::vector<WrdAddedShape> shapes);
    // The main text's or the headers' shape table, the added shapes'
    // anchors among the caller's by cp.
    void write(WrdFileShapeAddressTable& shapes) override;

    // The source reader, for a caller that reads the source through it.
    WrdBinaryReader& sourceReader() { return m_reader; }

    // What this save left out of the new file because the source does not
    // hold it whole (a record reaching past the end of the table stream, an
    // embedded font outside "WordDocument"), one message each, for the user.
    const std::vector<std::string>& leftOut() const { return m_leftOut; }

private:
    // Data blocks of every story: form-field blocks, OLE1 objects and
    // pictures outside the main text (of the main text too with mainPictures).
    void copyFormFields(bool mainPictures);
    // The drawing group and the drawings of the main text and the headers,
    // record by record through the OfficeArt model; the group's blips move
    // to the end of "WordDocument".
    void copyOfficeDrawings();
    void copyEscherObject(EshObject& object);
    // The added shapes' share of the drawing as the copy reaches it: the
    // group's ids and blips, the main drawing's shape count and shapes.
    void widenForAddedShapes(EshObject& object);
    // Writes the added objects due once the copy has left the container
    // that receives them.
    void writeAddedObjectsDue();
    // The source's shapes of the table's story (main text or headers) whose
    // anchors the caller's table no longer holds (a floating picture cut or
    // deleted since the source was read), text boxes left out: the copy of
    // that story's drawing drops them.
    void noteGoneShapes(const WrdFileShapeAddressTable& shapes);
    uint32_t goneNoted() const { return static_cast<uint32_t>(m_goneIds[0].size() + m_goneIds[1].size()); }
    // Writes the main text's shape table held back for the headers' one.
    void writeHeldMainShapes();
    // A shape table with the added shapes' anchors among the caller's.
    void writeShapeTable(WrdFileShapeAddressTable& shapes);
    // Of those, the ones the main drawing holds among the top-level shapes
    // of its patriarch group: read ahead from the drawing container there.
    void findGoneShapes(EshObject& drawing);
    // Whether the object read is a gone shape, its place in the source's
    // drawing followed as the copy reads it.
    bool skipGoneShape(EshObject& object);
    // A drawing group or main drawing of the added shapes alone, where the
    // source has none.
    void writeNewDrawingGroup();
    // kind: eEshMainDocumentDrawing or eEshHeaderDocumentDrawing.
    void writeNewDrawing(int kind);
    // The added shapes of the drawing part (main text's first, then the
    // headers'); none for the drawing group.
    void addedOf(int part, uint32_t& first, uint32_t& count) const;
    // The font blocks of "WordDocument" and their record table.
    void copyEmbeddedTrueTypeFonts();
    void copyFrameProperties();
    void copyMailRouting();
    void copyMacroCommands();
    void copyCustomizations();
    // Table-stream records that hold user data and no character positions.
    void copyCarriedTables();
    void copyOverOLEObjects();
    void copyOverMacros();
    // The source bytes of a FIB entry into the new table stream at the same
    // entry; an entry that does not lie inside the source table is left out.
    void copyTableEntry(uint16_t index);
    // The source's entry when it holds a record to copy; false when it is
    // empty or either block has no such entry, and when it lies outside the
    // source table (noted in leftOut).
    bool sourceTableEntry(uint16_t index, WrdFileInformationBlock::FCLCB& entry);
    void copyStorageNamed(const unsigned short* name);
    // Copies the data block at the source offset once; returns its new offset.
    // A block the source does not hold whole is not copied (kNotCopied); a
    // picture whose declared size runs past the end is copied as far as its
    // own records go (to the end where the end cuts one), declaring that
    // size.
    uint32_t copyDataBlock(std::map<uint32_t, uint32_t>& copies, int32_t key, bool picture);
    // Whether the source's "Data" holds the whole block at the offset: a
    // picture with its header, else a block led by its size.
    bool sourceBlockReadable(int32_t key, bool picture);
    // The size of that block, 0 when it is not whole; for a picture whose
    // declared size runs past the end, the size its own records take, or
    // the bytes to the end where the end cuts one of them.
    uint32_t sourceBlockSize(int32_t key, bool picture);
    // A special character whose block the source does not hold whole and
    // that got no block in the new file: it is written as a plain character
    // (no location into the new "Data"), and the save says so once.
    void leaveOutDataLink(WrdCharacterTextRun& run, int32_t key, const char* what);
    void closeSource();
    void dropMacros();

    std::vector<WrdAddedShape> m_added;
    // How many of them are the main text's; the first id of the main
    // text's and of the headers', the blip store entries before the added
    // ones, the drawing part being copied (its kind) and the containers
    // waiting for the added objects: their depth in the writer, with the
    // blip entries (true) or the shapes.
    uint32_t m_addedMain;
    uint32_t m_addedFirstId;
    uint32_t m_headerFirstId;
    uint32_t m_addedBlipBase;
    int m_copiedPart;
    std::vector<std::pair<uint32_t, bool>> m_addedDue;
    // The gone shapes' ids of the main text and the headers (from the
    // anchor tables) and those found in the patriarch group of the drawing
    // being copied, which the copy leaves out; the children left to read of
    // each container open in the source's drawing, with whether it is that
    // group. The main text's shape table waits for the headers' one.
    std::set<uint32_t> m_goneIds[2];
    std::unique_ptr<WrdFileShapeAddressTable> m_heldMainShapes;
    std::set<uint32_t> m_goneFound;
    uint32_t m_goneCount;
    std::vector<std::pair<uint32_t, bool>> m_readOpen;
    bool m_patriarchSeen;
    bool m_groupHasBlipStore;
    FILE* m_pSource;
    WrdParser* m_pParser;
    WrdBinaryReader m_reader;
    std::map<uint32_t, uint32_t> m_pictureCopies;
    std::map<uint32_t, uint32_t> m_formFieldCopies;
    // "Macros" of the new file while the caller's is open; the names of
    // the entries the caller wrote there.
    SsrwOOStorage* m_pMacros;
    std::vector<std::u16string> m_macroNames;
    std::vector<std::string> m_leftOut;
    // The source blocks already named in m_leftOut, by story and offset.
    std::set<std::pair<int, int32_t>> m_leftOutBlocks;
    // The CPs of character 1 in the text written, by story.
    std::set<std::pair<int, uint32_t>> m_dataCharacters;
    uint32_t m_sourceDataSize;
    bool m_guard;
    bool m_callerPictures;
    bool m_formFieldsCopied;
    bool m_mainPicturesCopied;
    bool m_drawingCopied;
    bool m_fontsCopied;
    bool m_framePropertiesCopied;
    bool m_routingCopied;
    bool m_carriedCopied;
};
