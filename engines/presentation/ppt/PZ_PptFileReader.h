#pragma once
// The presentation reader of a .ppt file: it owns the record factory and the
// binary reader of one open file. It is shared: the pictures, sounds, fonts
// and payload retrievers it hands out keep it (and with it the binary reader
// and the open file) alive.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "foundation/engine/Smart_ptr.h"

class CsString;
class EshHeader;
class EshRoot;
class PptBinaryReader;
class PptContainer;
class PptObjectFactory;
class PptSlidePersistAtom;

namespace ORX {
class ProgressUpdater;
class zvstring;
namespace PZEngine {
class PZ_Object;
class PZ_Presentation;
class PZ_SlideBase;
} // namespace PZEngine
namespace PptFilter {

class PZ_PptFileReader : public RefCount
{
public:
    // Fetches the payload a record left in the document stream.
    class BinaryDataRetriever;

    // Starts the binary reader on the file; its opening failures throw from
    // here (8006 encrypted, 8003 not a PowerPoint file, ...).
    explicit PZ_PptFileReader(FILE* file);
    virtual ~PZ_PptFileReader();
    PZ_PptFileReader(const PZ_PptFileReader&) = delete;
    PZ_PptFileReader& operator=(const PZ_PptFileReader&) = delete;

    // Makes the factory and the binary reader and starts it without a
    // password on the file, or on the one kept so far when it is null.
    void Start(FILE* file);
    // Finishes and deletes the binary reader and the factory; the file is
    // forgotten, never closed.
    void Finish();

    // CsException 1003 once finished.
    // Whether the file's chain of user edits was damaged and read from the
    // edits found in its document stream instead (PptPersistDir's notice
    // says so).
    bool wasRepaired() const;
    PptBinaryReader& getBinaryReader() const;
    PptObjectFactory& getObjectFactory() const;
    FILE* getFile() const { return m_file; }

    // A record of the file that no page or store took: notes of a missing
    // slide, page containers no list names, sounds without a numeric id,
    // hyperlink and sound containers of another shape.
    struct Dropped
    {
        uint16_t type;
        uint32_t offset;
    };

    // Fills the empty presentation from the file, reporting progress once
    // after the document and once per top-level record. The binary reader
    // is started again at the end, so on-demand reads find the file open.
    // Failures pass through (23554 for a required record that is missing);
    // the presentation is then partly filled.
    void Read(PZEngine::PZ_Presentation& presentation, ProgressUpdater& progress);
    // Re-reads pictures, sounds, fonts and the pages' programmable tags from
    // the newly written file this reader was made on.
    void Reconnect(PZEngine::PZ_Presentation& presentation);
    // Appends the units of the text.
    static void ConvertTozvstring(const CsString& text, zvstring& out);
    const std::vector<Dropped>& getDropped() const { return m_dropped; }

    // The presentation that pictures and sounds are registered with (set by
    // the load; a test may bind one to map single records).
    void bindPresentation(PZEngine::PZ_Presentation* presentation) { m_presentation = presentation; }
    PZEngine::PZ_Presentation* getPresentation() const { return m_presentation; }

    // Maps the record of the header, which must be the next one of its type
    // at the binary reader's cursor, and its children to a new engine object
    // the caller owns; null when the factory has no class for the record.
    // The parent (null at the top) only tells a table's cells. Records
    // nested more than 64 levels below: CsException 4001.
    PZEngine::PZ_Object* readSlideShapes(const EshHeader* header, const PZEngine::PZ_Object* parent);
    // Spreads the slide's OfficeArt drawing (the root read from its drawing
    // container) over the slide's background, top group, objects, solver
    // and drawing record.
    void readSlideDrawing(EshRoot& root, PZEngine::PZ_SlideBase& slide);
    // Reads the blip store at the cursor, registers its pictures by their
    // 1-based position (empty entries skipped) and returns it wrapped.
    PZEngine::PZ_Object* readImageList();

private:
    void readDocument(PptContainer& document);
    void readEnvironment(PptContainer& environment);
    void readSoundList(PptContainer& sounds);
    void readExObjList(PptContainer& objects);
    void readSlideList(PptContainer& list);
    void readMasterSlideList(PptContainer& list);
    void readNotesList(PptContainer& list);
    // The page takes the container.
    void readSlide(PptContainer* container, PZEngine::PZ_SlideBase& slide);
    void drop(const EshHeader& header);

    PZEngine::PZ_Object* mapRecord(const EshHeader& header, const PZEngine::PZ_Object* parent, uint32_t depth);
    PZEngine::PZ_Object* mapShape(const EshHeader& header, const PZEngine::PZ_Object* parent, uint32_t depth);
    PZEngine::PZ_Object* mapGroupContainer(const EshHeader& header, uint32_t depth);
    PZEngine::PZ_Presentation& presentation() const;

    PZEngine::PZ_Presentation* m_presentation;
    PptObjectFactory* m_factory;
    PptBinaryReader* m_reader;
    FILE* m_file;
    // The character count of the last text record met, handed to the
    // text-property record that follows it.
    uint32_t m_textLength;
    std::vector<Dropped> m_dropped;
    // The notes list's persist records by the persist reference they name,
    // each given to its notes page when the page is read (its flags and
    // the bytes after them are written back from it).
    std::map<uint32_t, std::unique_ptr<PptSlidePersistAtom>> m_notesPersist;
};

} // namespace PptFilter
} // namespace ORX
