#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engines/presentation/model/PZ_ExObjList.h"
#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_SoundList.h"
#include "engines/presentation/model/PZ_Url.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/ObjectOrNothing.h"
#include "foundation/engine/Smart_ptr.h"

class CsColour;
class PptColorSchemeAtom;

namespace ORX {
namespace PZEngine {

class PZ_MasterSlide;
class PZ_Notes;
class PZ_Object;
class PZ_Slide;
class PZ_SlideBase;

// The presentation in memory: the slides in show order, the masters, the
// notes master, the document record object, the slide size and the stores
// of fonts, hyperlinks, pictures, external objects and sounds. It hands out
// new slide ids, notes ids and persist references, finds pages by id and by
// persist reference, and resolves a slide's colour scheme and palette.
// Used by one thread at a time: the id counters are caches that const
// operations update without a lock.
class PZ_Presentation : public ChAutoPointable
{
public:
    typedef std::map<int, PZ_Url> UrlMap;

    PZ_Presentation();
    // Deletes the document object unless a Smart_ptr still holds it.
    virtual ~PZ_Presentation();
    PZ_Presentation(const PZ_Presentation&) = delete;
    PZ_Presentation& operator=(const PZ_Presentation&) = delete;

    // In master units (1/576 inch), as the document record stores them.
    int SlideWidth() const { return m_slideWidth; }
    int SlideHeight() const { return m_slideHeight; }
    void setSlideSize(int width, int height);

    PZ_FontTable& FontTable() { return m_fonts; }
    const PZ_FontTable& FontTable() const { return m_fonts; }
    // Appends a font of that face name (character set 1) to the table and
    // to the document's font collection, when it has one; its index.
    int32_t AddFont(const CsString& name);
    // Takes the last fonts out of the table, down to the count given, and
    // their entries out of the font collection: an edit undone takes back
    // the fonts it added.
    void RemoveFontsAfter(uint32_t count);
    // Hyperlinks by id; indexing an id not there yet creates its entry.
    UrlMap& UrlTable() { return m_urls; }
    const UrlMap& UrlTable() const { return m_urls; }
    // The id of the hyperlink a text's link goes to: the id given when no
    // address is given or its entry has the address, else the first entry
    // to the address, else a new entry to it under a fresh id, added to the
    // document's external-object list so that it is saved (0 when there is
    // no document or no id left).
    int32_t HyperlinkFor(int32_t id, const CsString& address);
    // The slide (from 1) a link to a slide goes to: the slide whose id its
    // location names, else the number it names while a slide has it; 0 for
    // a link to an address or to no slide there is.
    uint32_t SlideOfHyperlink(const PZ_Url& url) const;
    // The id of a hyperlink to the slide (from 1), as HyperlinkFor gives
    // one to an address: the id given when its entry goes to the slide, else
    // the first entry to it, else a new entry (shown text and location);
    // 0 when there is no such slide, no document or no id left.
    int32_t SlideHyperlinkFor(int32_t id, uint32_t slide);
    // Before a save: the number in each link's location to a slide becomes
    // the one of the slide it goes to now (0 for a slide deleted), in the
    // table and in the link's record, for readers that go by the number
    // where no slide has the id (LibreOffice takes it from the document
    // summary's list, which is written from the table).
    void RenumberSlideJumps();
    // Before a save: the slides deleted in the session leave the document's
    // named shows (a later session could give a new slide the id).
    void DropDeletedSlidesFromShows();
    // How many entries HyperlinkFor and SlideHyperlinkFor have made, and
    // taking back the last ones made, down to the count given: their
    // records, ids and the list's seed as before (the list itself too when
    // it was made for them). An edit undone takes back what it added.
    size_t HyperlinksMade() const { return m_made.size(); }
    void RemoveHyperlinksMadeAfter(size_t count);
    PZ_ImageList& GetImageList() { return m_images; }
    PZ_SoundList& GetSoundList() { return m_sounds; }
    PZ_ExObjList& GetExObjList() { return m_exObjs; }

    PZ_Object* GetDocument() const { return m_document; }
    // Takes the object; the former one is left to the caller, who takes it
    // back.
    void SetDocument(PZ_Object* document) { m_document = document; }

    const ObjectOrNothing<uint32_t>& getVoiceNoteImage() const { return m_voiceNoteImage; }
    // An empty argument clears the picture id.
    void setVoiceNoteImage(const ObjectOrNothing<uint32_t>& id) { m_voiceNoteImage = id; }

    // Drops every picture and sound that is still only a reference into the
    // source file; those made in memory stay.
    void RemoveFileProxies();

    uint32_t SlideCount() const { return static_cast<uint32_t>(m_slides.size()); }
    uint32_t MasterSlideCount() const { return static_cast<uint32_t>(m_masters.size()); }
    // The index operations throw CsException 1005 for an index past the list
    // (an insertion may use the count).
    Smart_ptr<PZ_Slide> Slide(uint32_t index) const;
    Smart_ptr<PZ_MasterSlide> MasterSlide(uint32_t index) const;
    void appendSlide(const Smart_ptr<PZ_Slide>& slide);
    void appendMasterSlide(const Smart_ptr<PZ_MasterSlide>& master);
    void InsertSlide(const Smart_ptr<PZ_Slide>& slide, uint32_t index);
    void DeleteSlide(uint32_t index);
    Smart_ptr<PZ_Notes> GetMasterNoteSlide() const;
    void SetMasterNoteSlide(const Smart_ptr<PZ_Notes>& notes);

    // Lookups: the first match in list order, or an empty reference.
    Smart_ptr<PZ_Slide> FindSlide(uint32_t id) const;
    Smart_ptr<PZ_Slide> FindSlideByRefId(uint32_t ref) const;
    Smart_ptr<PZ_MasterSlide> FindMasterSlide(uint32_t id) const;
    Smart_ptr<PZ_MasterSlide> FindMasterSlideByRefId(uint32_t ref) const;
    // Slides first, then masters.
    Smart_ptr<PZ_SlideBase> FindSlideOrMasterByRefId(uint32_t ref) const;
    // The 1-based position of the slide with the reference; 0 when none.
    uint32_t FindSlideNumberByRefId(uint32_t ref) const;

    // New numbers one above the highest in use (the model is looked at on
    // the first call); a number handed out is never handed out again.
    // CsException 1004 when no number is left.
    uint32_t GetNextSlideId() const;
    uint32_t GetNextNotesSlideId() const;
    uint32_t GetNextSlideRef() const;
    // Raises the three counters to the highest values of the model.
    void setMaxIndexes() const;
    // Keeps every persist reference up to highest from being handed out:
    // the references a file read holds for records the model does not keep
    // as pages (handouts, embedded objects), which a save copies with them.
    void ReservePersistRefs(uint32_t highest);

    // Drawings: each page's drawing record carries a drawing id, and its
    // shape ids come from clusters of 1024 that the document's drawing group
    // record hands to drawings. A new drawing takes the id one above every
    // id in use, and the first shape id of the cluster wanted when nobody
    // uses it, else of the cluster above all those in use (CsException 1004
    // when none is left).
    uint32_t GetNextDrawingId() const;
    uint32_t GetShapeClusterStart(uint32_t wanted) const;
    // Before a save: gives every page drawing whose id is 0 or another
    // page's a new id, and rebuilds the drawing group record from the pages
    // (clusters, counts, maximum shape id). Clusters of drawings the model
    // does not hold (a handout's) stay; those of deleted slides are freed.
    // Without a drawing group record in the document nothing is rebuilt.
    void UpdateDrawingGroup();

    // The scheme that applies to the slide: its master's when it follows the
    // master's scheme and the master exists, else its own last scheme
    // record; null when there is none (or the masters follow each other in
    // a cycle).
    const PptColorSchemeAtom* GetColorScheme(const PZ_Slide& slide) const;
    // The same, or an empty scheme (all black) when none applies: what text
    // formatting is given for a slide without schemes.
    const PptColorSchemeAtom& GetColorSchemeOrEmpty(const PZ_Slide& slide) const;
    // Appends the schemes that apply, each page's records last to first.
    void GetColorSchemeList(const PZ_Slide& slide, std::vector<const PptColorSchemeAtom*>& out) const;
    // The eight colours of the first scheme record that applies; empty when
    // none applies.
    void GetSlidePalette(const PZ_Slide& slide, std::vector<CsColour>& out) const;

    // CsException 23554 when a master or slide lacks its slide record.
    void validateSlides() const;

private:
    // The page whose schemes apply to the slide; null on a cycle.
    const PZ_Slide* schemePage(const PZ_Slide& slide) const;

    // Every page with a drawing: masters, notes master, slides and notes.
    std::vector<PZ_SlideBase*> drawingPages() const;

    // A new hyperlink entry with the atom and the texts given (each with its
    // record instance), remembered so that it can be taken back.
    int32_t makeHyperlink(const CsString& first, uint16_t firstInstance, const CsString& second,
                          uint16_t secondInstance, const PZ_Url& url);
    struct MadeHyperlink
    {
        int32_t id;
        uint32_t formerNextId;
        int32_t formerSeed;
        bool madeSeed, madeList;
    };
    std::vector<MadeHyperlink> m_made;

    int m_slideWidth;
    int m_slideHeight;
    // The drawing ids of slides deleted in the session.
    std::vector<uint32_t> m_deletedDrawings;
    // The slide ids of slides deleted in the session: a link to one goes to
    // no slide, not to the one that took its number.
    std::vector<uint32_t> m_deletedSlideIds;
    mutable uint32_t m_maxPersistRef;
    mutable uint32_t m_maxSlideId;
    mutable uint32_t m_maxNotesId;
    mutable bool m_maxComputed;
    PZ_FontTable m_fonts;
    UrlMap m_urls;
    std::vector<Smart_ptr<PZ_Slide>> m_slides;
    std::vector<Smart_ptr<PZ_MasterSlide>> m_masters;
    Smart_ptr<PZ_Notes> m_notesMaster;
    PZ_Object* m_document;
    PZ_ImageList m_images;
    PZ_ExObjList m_exObjs;
    PZ_SoundList m_sounds;
    ObjectOrNothing<uint32_t> m_voiceNoteImage;
};

} // namespace PZEngine
} // namespace ORX
