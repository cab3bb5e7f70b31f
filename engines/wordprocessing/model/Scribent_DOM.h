#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engines/wordprocessing/model/PropertyTable.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_ListData.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/undo/SC_CommandStackMonitor.h"
#include "engines/wordprocessing/undo/SC_Momento.h"
#include "engines/wordprocessing/undo/SC_TransactionManager.h"
#include "foundation/engine/zvstring.h"
#include "foundation/package/DocumentProperties.h"

namespace ORX {
namespace SCEngine {

class SC_CommandPackage;
class SC_DocEvent;
class SC_DocProperties;
class SC_FontTable;
class SC_iDocumentObserver;
class SC_PictureAccessor;
class SC_PictureAccessorSet;
class SC_StyleNames;
class SC_StyleTable;

// 0 the main text, 1 the headers and footers; any other value the main text.
typedef int32_t Story_t;

// What a file filter keeps with the document to write its file back (the
// parts of a package the engine does not model); id names the filter.
class SC_OpaqueFilterData
{
public:
    explicit SC_OpaqueFilterData(int filterId) : id(filterId) {}
    virtual ~SC_OpaqueFilterData() {}

    int id;
};

// The in-memory word-processing document: two stories, the sections and
// their properties, lists, fonts, styles, document properties, picture
// access, the undo history and the document's observers. Large (each story
// carries its text store's scratch area): made on the heap, never copied.
// Constructed empty; CreateNewDocument, or a filter after Reset, fills it.
class Scribent_DOM final : public SC_CharacterResolver
{
public:
    // Takes ownership of names, which name the built-in styles of the style
    // tables it makes.
    Scribent_DOM(SC_StyleNames* names, bool rightToLeft);
    ~Scribent_DOM();
    Scribent_DOM(const Scribent_DOM&) = delete;
    Scribent_DOM& operator=(const Scribent_DOM&) = delete;
    // A number no other document of this process has had: what stands for
    // this one where its address could be a later document's.
    uint64_t Serial() const { return m_serial; }

    SC_Story& GetStory(Story_t story);
    const SC_Story& GetStory(Story_t story) const;
    SC_Story& MainTextStory() { return m_mainText; }
    SC_HeadersAndFootersStory& HeadersAndFootersStory() { return m_headersAndFooters; }
    // The notes' own paragraphs as a load read them for showing (a .docx's
    // footnotes), story kNotesStory: no save writes it, nothing edits it.
    SC_Story& NotesStory() { return m_notes; }
    static const Story_t kNotesStory = 3;
    SC_SectionList& SectionList() { return m_sections; }
    ORX::PropertyTable<SC_SectionProperties>& SectionPropertyTable() { return m_sectionProperties; }
    const ORX::PropertyTable<SC_SectionProperties>& SectionPropertyTable() const { return m_sectionProperties; }
    SC_ListData& ListData() { return m_listData; }
    SC_TransactionManager& GetTransactionManager() { return m_transactions; }
    bool IsRightToLeft() const { return m_rightToLeft; }

    ORX::Smart_ptr<SC_DocProperties> GetDocumentProperties() const;
    void SetDocumentProperties(const ORX::Smart_ptr<SC_DocProperties>& properties);
    // Null before the document is filled.
    SC_FontTable* GetFontTable();
    const SC_FontTable* GetFontTable() const;
    void SetFontTable(const ORX::Smart_ptr<SC_FontTable>& fonts);
    SC_StyleTable* GetStyleTable();
    const SC_StyleTable* GetStyleTable() const;
    // Also forgets the character properties both stories resolved against
    // the previous styles.
    void SetStyleTable(const ORX::Smart_ptr<SC_StyleTable>& styles);

    // Null before CreateNewDocument or a load gives the document one.
    SC_PictureAccessorSet* pictureAccessor() const { return m_pictures.get(); }
    // A new set around accessor (owned; null allowed), deleting the old set
    // and the accessor it embedded.
    void UpdatePictureAccessor(SC_PictureAccessor* accessor);
    // As UpdatePictureAccessor, but the old set's embedded accessor is handed
    // back (owned by the caller) instead of deleted.
    SC_PictureAccessor* SwapPictureAccessor(SC_PictureAccessor* accessor);

    // The filter's data of that id, or null (none kept, or another filter's).
    SC_OpaqueFilterData* GetOpaqueFilterData(int id);
    const SC_OpaqueFilterData* GetOpaqueFilterData(int id) const;
    // Takes data (null allowed), deleting what was kept before.
    void SetOpaqueFilterData(SC_OpaqueFilterData* data);

    // The names of the authors of tracked changes, by the author index a
    // tracked run carries (a .doc's revision author table; for a .docx, one
    // entry per change read). Empty when the file named none.
    std::vector<ORX::zvstring>& RevisionAuthors() { return m_revisionAuthors; }
    const std::vector<ORX::zvstring>& RevisionAuthors() const { return m_revisionAuthors; }

    // The file's descriptive properties (title, author, ...) as the load
    // read them, for a save in the other format; none for a new document.
    ORX::DocumentProperties& FileProperties() { return m_fileProperties; }
    const ORX::DocumentProperties& FileProperties() const { return m_fileProperties; }

    // Undo and redo replay the newest applied (undone) step with the
    // snapshots restored around it and one event to the observers. A command
    // failing during the replay empties the history and the failure goes on.
    bool CanUndo() const { return m_monitor.CanUndo(); }
    bool CanRedo() const { return m_monitor.CanRedo(); }
    void Undo();
    void Redo();
    // Stores a committed transaction's package (its edit context is set):
    // merged into the top step or pushed, then the observers are told of the
    // new edit and the after-edit snapshot is taken.
    void addCommand(ORX::Smart_ptr<SC_CommandPackage> package);
    SC_CommandStackMonitor& CommandStackMonitor() { return m_monitor; }
    void SetCommandStackObserver(const ORX::Smart_ptr<SC_CommandMonitorStackObserver>& observer);
    // Not owned; null allowed.
    void SetMomentoFactory(SC_iUiMomentoFactory* factory) { m_momentoFactory = factory; }
    // Empty without a factory.
    ORX::Smart_ptr<SC_iUiMomento> getSnapshot();
    // An empty snapshot is ignored.
    void applySnapshot(const ORX::Smart_ptr<SC_iUiMomento>& snapshot);

    // Observers are not owned; one added twice is told twice. An observer
    // must not add or remove observers while it is told of an event.
    void AddDocumentObserver(SC_iDocumentObserver* observer);
    // Removes the first entry of that observer; an unknown one is ignored.
    void RemoveDocumentObserver(SC_iDocumentObserver* observer);
    void notifyObservers(const ORX::Smart_ptr<SC_DocEvent>& event);

    // Checks the sections and both stories' run lists.
    void Validate();
    // Empties the sections, drops the document properties, fonts and styles,
    // resets both stories and the undo history (its observer is told). Lists,
    // section properties and picture access stay.
    void clearObjects();
    // Both stories reset, clearObjects, the filter's data dropped, then new
    // default document properties, the default font table and a style table
    // of the style names.
    void Reset();
    // The blank document: one paragraph mark in each story, one section over
    // the main text, new tables and a picture access around no accessor.
    void CreateNewDocument();

    // Character properties completed from the style table (a copy when the
    // document has none).
    ORX::Smart_ptr<SC_CharacterProperties> ResolveCharacterProperties(const SC_CharacterProperties& properties,
                                                                      uint32_t paragraphStyleIndex) const override;

private:
    void installDefaults();
    uint64_t m_serial;
    void replayFailed();

    SC_Story m_mainText;
    SC_HeadersAndFootersStory m_headersAndFooters;
    SC_Story m_notes;
    SC_ListData m_listData;
    ORX::Smart_ptr<SC_DocProperties> m_docProperties;
    ORX::Smart_ptr<SC_FontTable> m_fonts;
    ORX::Smart_ptr<SC_StyleTable> m_styles;
    SC_SectionList m_sections;
    ORX::PropertyTable<SC_SectionProperties> m_sectionProperties;
    SC_CommandStackMonitor m_monitor;
    std::vector<SC_iDocumentObserver*> m_observers;
    SC_iUiMomentoFactory* m_momentoFactory;
    std::unique_ptr<SC_PictureAccessorSet> m_pictures;
    std::unique_ptr<SC_OpaqueFilterData> m_filterData;
    std::vector<ORX::zvstring> m_revisionAuthors;
    ORX::DocumentProperties m_fileProperties;
    SC_StyleNames* m_styleNames;
    bool m_rightToLeft;
    SC_TransactionManager m_transactions;
};

} // namespace SCEngine
} // namespace ORX
