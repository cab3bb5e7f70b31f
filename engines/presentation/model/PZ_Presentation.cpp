/*
 * Holds the presentation's slides, masters, notes master, fonts and links, and keeps this model in
 * step with the record tree under m_document. Ids and persist references come from cached maxima
 * that are first counted from the pages and then only rise. Deleting a slide notes its id, which
 * later decides how slide links resolve and which entries leave the named shows. Adding a font or
 * a link changes both the model and the records, and the matching Remove methods take the newest
 * additions back in reverse order.
 */
#include "engines/presentation/model/PZ_Presentation.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshDg.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsColour.h"

namespace ORX {
namespace PZEngine {
namespace {

// The notes-id counter starts here, so the first notes id is 258.
const uint32_t FirstNotesIdCounter = 257;

void raise(uint32_t& cache, uint32_t value)
{
    if (value > cache)
        cache = value;
}

// The cache holds the last id given out, so it is raised first and then returned: 260 gives 261.
// At the highest value it throws instead of wrapping to 0.
uint32_t next(uint32_t& cache)
{
    if (cache == 0xFFFFFFFFu)
        throw CsException(1004);
    return ++cache;
}

// The member pointer lets one search serve both slide ids and persist references. Empty entries
// are skipped and the first match wins; an empty Smart_ptr means none was found.
template <class T>
Smart_ptr<T> findBy(const std::vector<Smart_ptr<T>>& pages, uint32_t value, uint32_t (PZ_SlideBase::*get)() const)
{
    for (const Smart_ptr<T>& page : pages)
    {
        if (page && ((*page).*get)() == value)
            return page;
    }
    return Smart_ptr<T>();
}

} // namespace

PZ_Presentation::PZ_Presentation()
    : m_slideWidth(0), m_slideHeight(0), m_maxPersistRef(0), m_maxSlideId(0), m_maxNotesId(FirstNotesIdCounter),
      m_maxComputed(false), m_document(nullptr), m_sounds(m_exObjs)
{
}

PZ_Presentation::~PZ_Presentation()
{
    // A Smart_ptr elsewhere that still holds the document deletes it itself.
    if (m_document && m_document->refCount() == 0)
        delete m_document;
}

void PZ_Presentation::setSlideSize(int width, int height)
{
    m_slideWidth = width;
    m_slideHeight = height;
}

void PZ_Presentation::RemoveFileProxies()
{
    m_images.DeleteImagesFromFile();
    m_sounds.DeleteSoundsFromFile();
}

Smart_ptr<PZ_Slide> PZ_Presentation::Slide(uint32_t index) const
{
    if (index >= m_slides.size())
        throw CsException(1005);
    return m_slides[index];
}

Smart_ptr<PZ_MasterSlide> PZ_Presentation::MasterSlide(uint32_t index) const
{
    if (index >= m_masters.size())
        throw CsException(1005);
    return m_masters[index];
}

void PZ_Presentation::appendSlide(const Smart_ptr<PZ_Slide>& slide)
{
    m_slides.push_back(slide);
}

void PZ_Presentation::appendMasterSlide(const Smart_ptr<PZ_MasterSlide>& master)
{
    m_masters.push_back(master);
}

void PZ_Presentation::InsertSlide(const Smart_ptr<PZ_Slide>& slide, uint32_t index)
{
    // An index equal to the slide count is allowed and appends.
    if (index > m_slides.size())
        throw CsException(1005);
    m_slides.insert(m_slides.begin() + index, slide);
}

void PZ_Presentation::DeleteSlide(uint32_t index)
{
    if (index >= m_slides.size())
        throw CsException(1005);
    // The next ids are counted with the slide deleted among them, so that a
    // new slide never takes its id (a link to it would go to the new one).
    if (!m_maxComputed)
        setMaxIndexes();
    // The ids are read before the erase below, which may release the last hold on the slide.
    // SlideOfHyperlink and DropDeletedSlidesFromShows use the slide ids to tell a deleted slide
    // from one that was never known.
    if (const Smart_ptr<PZ_Slide>& slide = m_slides[index])
    {
        m_deletedSlideIds.push_back(slide->GetSlideId());
        if (slide->GetEshDg())
            m_deletedDrawings.push_back(static_cast<uint16_t>(slide->GetEshDg()->getInstance()));
        if (const Smart_ptr<PZ_Notes>& notes = slide->GetNoteSlide())
            if (notes->GetEshDg())
                m_deletedDrawings.push_back(static_cast<uint16_t>(notes->GetEshDg()->getInstance()));
    }
    m_slides.erase(m_slides.begin() + index);
}

Smart_ptr<PZ_Notes> PZ_Presentation::GetMasterNoteSlide() const
{
    return m_notesMaster;
}

void PZ_Presentation::SetMasterNoteSlide(const Smart_ptr<PZ_Notes>& notes)
{
    m_notesMaster = notes;
}

Smart_ptr<PZ_Slide> PZ_Presentation::FindSlide(uint32_t id) const
{
    return findBy(m_slides, id, &PZ_SlideBase::GetSlideId);
}

Smart_ptr<PZ_Slide> PZ_Presentation::FindSlideByRefId(uint32_t ref) const
{
    return findBy(m_slides, ref, &PZ_SlideBase::GetPersistRef);
}

Smart_ptr<PZ_MasterSlide> PZ_Presentation::FindMasterSlide(uint32_t id) const
{
    return findBy(m_masters, id, &PZ_SlideBase::GetSlideId);
}

Smart_ptr<PZ_MasterSlide> PZ_Presentation::FindMasterSlideByRefId(uint32_t ref) const
{
    return findBy(m_masters, ref, &PZ_SlideBase::GetPersistRef);
}

// Slides are searched first, so a reference found in both lists gives the slide.
Smart_ptr<PZ_SlideBase> PZ_Presentation::FindSlideOrMasterByRefId(uint32_t ref) const
{
    if (Smart_ptr<PZ_Slide> slide = FindSlideByRefId(ref))
        return slide;
    return FindMasterSlideByRefId(ref);
}

// The number counts from 1, which leaves 0 to mean that no slide has the reference.
uint32_t PZ_Presentation::FindSlideNumberByRefId(uint32_t ref) const
{
    for (size_t i = 0; i < m_slides.size(); ++i)
    {
        if (m_slides[i] && m_slides[i]->GetPersistRef() == ref)
            return static_cast<uint32_t>(i + 1);
    }
    return 0;
}

uint32_t PZ_Presentation::GetNextSlideId() const
{
    // Zero means that no slide id has been counted yet. With no slides it stays 0 after the count,
    // and the first id is 1.
    if (m_maxSlideId == 0)
        setMaxIndexes();
    return next(m_maxSlideId);
}

uint32_t PZ_Presentation::GetNextNotesSlideId() const
{
    // The notes counter never reads 0, so it asks the model once by itself:
    // a loaded presentation must not hand out a notes id already in use.
    if (!m_maxComputed)
        setMaxIndexes();
    return next(m_maxNotesId);
}

uint32_t PZ_Presentation::GetNextSlideRef() const
{
    if (m_maxPersistRef == 0)
        setMaxIndexes();
    return next(m_maxPersistRef);
}

void PZ_Presentation::ReservePersistRefs(uint32_t highest)
{
    // The pages' own references come from the same file, so a counter raised
    // here is above theirs too.
    raise(m_maxPersistRef, highest);
}

// Raises the cached counters to the highest values in use. It never lowers one, so running it
// again can't bring back an id already given out. Slides, notes pages, masters and the notes
// master share one persist-reference counter, while slide ids and notes ids are counted apart.
// Slides with ids 256 and 260 make the next slide id 261.
void PZ_Presentation::setMaxIndexes() const
{
    for (const Smart_ptr<PZ_Slide>& slide : m_slides)
    {
        if (!slide)
            continue;
        raise(m_maxSlideId, slide->GetSlideId());
        raise(m_maxPersistRef, slide->GetPersistRef());
        if (const Smart_ptr<PZ_Notes>& notes = slide->GetNoteSlide())
        {
            raise(m_maxNotesId, notes->GetSlideId());
            raise(m_maxPersistRef, notes->GetPersistRef());
        }
    }
    // Masters' slide ids live in their own range and are not counted.
    for (const Smart_ptr<PZ_MasterSlide>& master : m_masters)
    {
        if (master)
            raise(m_maxPersistRef, master->GetPersistRef());
    }
    if (m_notesMaster)
        raise(m_maxPersistRef, m_notesMaster->GetPersistRef());
    m_maxComputed = true;
}

// Finds the page whose colour schemes apply to the slide by following master ids for as long as a
// page says it follows its master's scheme. The walk ends at a page with its own scheme or without
// an atom, or at the last page reached when its master can't be found.
const PZ_Slide* PZ_Presentation::schemePage(const PZ_Slide& slide) const
{
    std::set<const PZ_Slide*> seen;
    const PZ_Slide* page = &slide;
    for (;;)
    {
        // A page met twice means the masters refer to each other in a ring; without this check the
        // loop would never end.
        if (!seen.insert(page).second)
            return nullptr;
        const PptSlideAtom* atom = page->GetPptSlideAtom();
        if (!atom || !atom->m_followMasterScheme)
            return page;
        const Smart_ptr<PZ_MasterSlide> master = FindMasterSlide(static_cast<uint32_t>(atom->m_masterId));
        if (!master)
            return page;
        // The raw pointer stays valid after the local Smart_ptr goes, because m_masters still
        // holds the master.
        page = master.get();
    }
}

const PptColorSchemeAtom* PZ_Presentation::GetColorScheme(const PZ_Slide& slide) const
{
    const PZ_Slide* page = schemePage(slide);
    if (!page || page->GetColorSchemeCount() == 0)
        return nullptr;
    // The page's last scheme is the one in force.
    return page->GetColorScheme(page->GetColorSchemeCount() - 1);
}

const PptColorSchemeAtom& PZ_Presentation::GetColorSchemeOrEmpty(const PZ_Slide& slide) const
{
    // Static, so the reference returned stays valid after the call.
    static const PptColorSchemeAtom empty;
    const PptColorSchemeAtom* scheme = GetColorScheme(slide);
    return scheme ? *scheme : empty;
}

// Appends the schemes from last to first without clearing the list, so the scheme in force comes
// first. Nothing is added when the masters form a ring.
void PZ_Presentation::GetColorSchemeList(const PZ_Slide& slide, std::vector<const PptColorSchemeAtom*>& out) const
{
    const PZ_Slide* page = schemePage(slide);
    if (!page)
        return;
    for (uint32_t i = page->GetColorSchemeCount(); i > 0; --i)
        out.push_back(page->GetColorScheme(i - 1));
}

void PZ_Presentation::GetSlidePalette(const PZ_Slide& slide, std::vector<CsColour>& out) const
{
    out.clear();
    std::vector<const PptColorSchemeAtom*> schemes;
    GetColorSchemeList(slide, schemes);
    if (schemes.empty() || !schemes.back())
        return;
    // The list runs backwards, so its back is the page's scheme 0: schemes 0, 1, 2 arrive as 2, 1,
    // 0. This is not the scheme GetColorScheme returns, unless the page has just one.
    const PptColorSchemeAtom& first = *schemes.back();
    out.assign(first.m_colours, first.m_colours + PptColorSchemeAtom::ColourCount);
}

// Throws 23554 at the first page that is empty or has no slide atom, masters before slides.
void PZ_Presentation::validateSlides() const
{
    for (const Smart_ptr<PZ_MasterSlide>& master : m_masters)
    {
        if (!master || !master->GetSlideAtom())
            throw CsException(23554);
    }
    for (const Smart_ptr<PZ_Slide>& slide : m_slides)
    {
        if (!slide || !slide->GetSlideAtom())
            throw CsException(23554);
    }
}

namespace {

// Wraps a new record into an object appended to the parent; returns it.
PZ_Object* appendNewRecord(PZ_Object& parent, EshObject* record)
{
    // Ownership moves in steps so that an exception leaks nothing: held keeps the record until the
    // object has it, and the unique_ptr keeps the object until the parent has it.
    std::unique_ptr<EshObject> held(record);
    std::unique_ptr<PZ_Object> object(new GenericObject(*held));
    held.release();
    parent.AppendChild(*object);
    return object.release();
}

PptCString* newHyperlinkString(const CsString& text, uint16_t instance)
{
    PptCString* string = new PptCString;
    EshHeader header = string->getHeader();
    header.m_instance = instance;
    string->setHeader(header);
    string->m_text = text;
    return string;
}

} // namespace

// Returns the id of a link to the address, making one only when none exists. An empty address, or
// one the given id already leads to, returns the id unchanged.
int32_t PZ_Presentation::HyperlinkFor(int32_t id, const CsString& address)
{
    const UrlMap::const_iterator given = m_urls.find(id);
    if (address.m_ulCount == 0)
        return id;
    if (given != m_urls.end() && given->second.m_second == address)
        return id;
    // The map is ordered by id, so the lowest id with this address is reused.
    for (const UrlMap::value_type& entry : m_urls)
        if (entry.second.m_second == address)
            return entry.first;
    return makeHyperlink(address, 0, address, 1, PZ_Url(address, address));
}

namespace {

// The decimal number at the start of the text from the position given,
// which it moves past the number and one comma after it; false when there
// is none or it does not fit.
bool numberAt(const CsString& text, uint32_t& at, uint32_t& number)
{
    uint64_t value = 0;
    const uint32_t start = at;
    // Ten digits are enough for 4294967295, and the 64-bit value holds any ten digits. An eleventh
    // digit is left unread and then fails the comma test.
    while (at < text.m_ulCount && text.m_pBuffer[at] >= '0' && text.m_pBuffer[at] <= '9' && at - start < 10)
        value = value * 10 + (text.m_pBuffer[at++] - '0');
    if (at == start || value > 0xFFFFFFFFu || (at < text.m_ulCount && text.m_pBuffer[at] != ','))
        return false;
    if (at < text.m_ulCount)
        ++at;
    // For "256,3,Slide 3" the first call gives 256 and leaves the position at 4; the second gives
    // 3 and leaves it at 6. After a false return the position may already have moved past digits.
    number = uint32_t(value);
    return true;
}

CsString asText(const std::string& s)
{
    CsString text;
    // Each byte becomes one character; going through unsigned char keeps values above 127 from
    // turning negative.
    for (char c : s)
        text.append(static_cast<unsigned short>(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Returns the number, from 1, of the slide that a link's location names, or 0 for none. The slide
// id decides first, so a link still finds its slide after slides have moved.
uint32_t PZ_Presentation::SlideOfHyperlink(const PZ_Url& url) const
{
    uint32_t at = 0, slideId = 0, number = 0;
    if (url.m_location.m_ulCount == 0 || !numberAt(url.m_location, at, slideId))
        return 0;
    for (size_t i = 0; i < m_slides.size(); ++i)
        if (m_slides[i] && m_slides[i]->GetSlideId() == slideId)
            return uint32_t(i + 1);
    // A deleted slide's link must stop here, as the number after its id now belongs to another
    // slide or to none.
    if (std::find(m_deletedSlideIds.begin(), m_deletedSlideIds.end(), slideId) != m_deletedSlideIds.end())
        return 0;
    // An id that was never known falls back on the stored number: "999,2,Title" gives 2 in a
    // presentation of five slides, and 0 if there is only one.
    if (!numberAt(url.m_location, at, number) || number == 0 || number > m_slides.size())
        return 0;
    return number;
}

int32_t PZ_Presentation::SlideHyperlinkFor(int32_t id, uint32_t slide)
{
    if (slide == 0 || slide > m_slides.size() || !m_slides[slide - 1])
        return 0;
    // The given id is kept when it already leads to the slide, then any existing link to it is
    // reused, and a new one is made last.
    const UrlMap::const_iterator given = m_urls.find(id);
    if (given != m_urls.end() && SlideOfHyperlink(given->second) == slide)
        return id;
    for (const UrlMap::value_type& entry : m_urls)
        if (SlideOfHyperlink(entry.second) == slide)
            return entry.first;
    // Shown as the slide's name; the location names it by id, number and
    // title as a link to a slide does.
    const std::string name = "Slide " + std::to_string(slide);
    const CsString shown = asText(name);
    // Slide 3 with id 258 gets the location "258,3,Slide 3".
    const CsString location =
        asText(std::to_string(m_slides[slide - 1]->GetSlideId()) + "," + std::to_string(slide) + "," + name);
    PZ_Url url(shown, location);
    url.m_location = location;
    return makeHyperlink(shown, 0, location, 3, url);
}

// Rewrites the slide number inside each slide link's location after slides have moved or gone, in
// the link map and in the matching record strings. The id and title stay: "258,3,Slide 3" becomes
// "258,2,Slide 3" once that slide is second. A link to a deleted slide gets number 0.
void PZ_Presentation::RenumberSlideJumps()
{
    PZ_Object* list = m_document ? m_document->GetChildByType(PZRecordType::ExObjListType) : nullptr;
    for (UrlMap::value_type& entry : m_urls)
    {
        PZ_Url& url = entry.second;
        const CsString& location = url.m_location;
        uint32_t at = 0, slideId = 0, number = 0;
        if (location.m_ulCount == 0 || !numberAt(location, at, slideId))
            continue;
        // Where the slide number begins, just past the id and its comma.
        const uint32_t start = at;
        if (!numberAt(location, at, number))
            continue;
        const uint32_t now = SlideOfHyperlink(url);
        if (now == number)
            continue;
        // The end is found again from the start, because numberAt has also moved past the comma,
        // which must be kept.
        uint32_t end = start;
        while (end < location.m_ulCount && location.m_pBuffer[end] >= '0' && location.m_pBuffer[end] <= '9')
            ++end;
        CsString renumbered;
        for (uint32_t i = 0; i < start; ++i)
            renumbered.append(location.m_pBuffer[i]);
        renumbered.append(asText(std::to_string(now)));
        for (uint32_t i = end; i < location.m_ulCount; ++i)
            renumbered.append(location.m_pBuffer[i]);
        for (uint32_t i = 0; list && i < list->NumChildren(); ++i)
        {
            PZ_Object* link = list->GetChild(i);
            const PptExHyperlinkAtom* atom = link->NumChildren() > 0
                                                     ? dynamic_cast<const PptExHyperlinkAtom*>(link->GetChild(0)->getEshObject())
                                                     : nullptr;
            if (link->GetShapeType() != PZRecordType::ExHyperlinkType || !atom || atom->m_hyperlinkId != entry.first)
                continue;
            // Child 0 is the atom, so strings start at 1. Only the location string, instance 3,
            // changes, and only if it still has the old text.
            for (uint32_t k = 1; k < link->NumChildren(); ++k)
                if (PptCString* text = dynamic_cast<PptCString*>(link->GetChild(k)->getEshObject()))
                    if (text->getHeader().m_instance == 3 && text->m_text == location)
                        text->m_text = renumbered;
        }
        // Assigned last: location refers to this same string, and the comparison with the records
        // above needs the old text.
        url.m_location = renumbered;
    }
}

void PZ_Presentation::DropDeletedSlidesFromShows()
{
    const uint16_t kNamedShowsType = 0x0410, kNamedShowType = 0x0411;
    PZ_Object* shows = m_document ? m_document->GetChildByType(kNamedShowsType) : nullptr;
    if (!shows || m_deletedSlideIds.empty())
        return;
    for (uint32_t i = 0; i < shows->NumChildren(); ++i)
    {
        PZ_Object* show = shows->GetChild(i);
        if (show->GetShapeType() != kNamedShowType)
            continue;
        for (uint32_t k = 0; k < show->NumChildren(); ++k)
        {
            PptNamedShowSlidesAtom* slides = dynamic_cast<PptNamedShowSlidesAtom*>(show->GetChild(k)->getEshObject());
            if (!slides)
                continue;
            // The ids are packed in place. kept never passes n, so no unread id is overwritten:
            // 256, 257, 258 with 257 deleted becomes 256, 258 and a count of 2.
            uint32_t kept = 0;
            for (uint32_t n = 0; n < slides->getSlideIDCount(); ++n)
            {
                const uint32_t id = slides->getSlideIDAt(n);
                bool present = false;
                for (const Smart_ptr<PZ_Slide>& slide : m_slides)
                    present = present || (slide && slide->GetSlideId() == id);
                // An id that is neither present nor known as deleted is kept, so only the slides
                // removed here leave the show.
                if (present ||
                    std::find(m_deletedSlideIds.begin(), m_deletedSlideIds.end(), id) == m_deletedSlideIds.end())
                    slides->setSlideIDAt(kept++, id);
            }
            slides->setSlideIDCount(kept);
        }
    }
}

// Adds a link to the map and to the document's external object list, and notes in m_made what
// RemoveHyperlinksMadeAfter needs to undo it. Returns the new id, or 0 when there is no document
// or no id left.
int32_t PZ_Presentation::makeHyperlink(const CsString& first, uint16_t firstInstance, const CsString& second,
                                       uint16_t secondInstance, const PZ_Url& url)
{
    if (!m_document)
        return 0;

    // External objects and hyperlinks share one id space: the next id is
    // past the list's seed and every hyperlink read.
    uint32_t fresh = m_exObjs.GetNextID();
    // The map is ordered, so its last key is the highest. If that is 9 and the list offers 5, the
    // new id is 10.
    if (!m_urls.empty() && m_urls.rbegin()->first >= 0 && uint32_t(m_urls.rbegin()->first) >= fresh)
        fresh = uint32_t(m_urls.rbegin()->first) + 1;
    // Ids are stored as signed 32-bit values and 0 means failure, so both ends are refused.
    if (fresh == 0 || fresh > 0x7FFFFFFFu)
        return 0;

    MadeHyperlink made{int32_t(fresh), m_exObjs.GetNextID(), 0, false, false};
    PZ_Object* list = m_document->GetChildByType(PZRecordType::ExObjListType);
    if (!list)
    {
        std::unique_ptr<PZ_Object> object(new GenericObject(*new PptContainer(PZRecordType::ExObjListType)));
        // The list goes in as the second child, or as the first in an empty document.
        m_document->InsertChild(*object, m_document->NumChildren() == 0 ? 0 : 1);
        list = object.release();
        made.madeList = true;
    }
    PptExObjListAtom* seed = list->NumChildren() > 0 ? dynamic_cast<PptExObjListAtom*>(list->GetChild(0)->getEshObject()) : nullptr;
    // The seed atom has to be the list's first child, where this method and the undo look for it.
    if (!seed)
    {
        std::unique_ptr<EshObject> atom(new PptExObjListAtom);
        std::unique_ptr<PZ_Object> object(new GenericObject(*atom));
        atom.release();
        list->InsertChild(*object, 0);
        seed = dynamic_cast<PptExObjListAtom*>(object.release()->getEshObject());
        made.madeSeed = true;
    }
    made.formerSeed = seed->m_seed;
    std::unique_ptr<PZ_Object> link(new GenericObject(*new PptContainer(PZRecordType::ExHyperlinkType)));
    PptExHyperlinkAtom* atom = new PptExHyperlinkAtom;
    atom->m_hyperlinkId = int32_t(fresh);
    // The atom goes in first, because the code that finds a link by id reads only child 0. The two
    // strings follow.
    appendNewRecord(*link, atom);
    appendNewRecord(*link, newHyperlinkString(first, firstInstance));
    appendNewRecord(*link, newHyperlinkString(second, secondInstance));
    list->AppendChild(*link);
    link.release();
    // The seed, the next id and the map change only once the link is in the list.
    seed->m_seed = int32_t(fresh);
    m_exObjs.SetNextID(fresh + 1);
    m_urls[int32_t(fresh)] = url;
    m_made.push_back(made);
    return int32_t(fresh);
}

namespace {

const uint32_t kEnvironmentType = 1010;
const uint32_t kFontCollectionType = 2005;
const uint16_t kFontEntityType = 0x0FB7;

// Null when there is no document, environment or collection; the callers then change only the font
// table.
PZ_Object* fontCollection(PZ_Object* document)
{
    PZ_Object* environment = document ? document->GetChildByType(kEnvironmentType) : nullptr;
    return environment ? environment->GetChildByType(kFontCollectionType) : nullptr;
}

bool sameName(const CsString& a, const CsString& b)
{
    // The lengths are compared first, so that equal never reads past the end of the second name.
    return a.m_ulCount == b.m_ulCount && std::equal(a.m_pBuffer, a.m_pBuffer + a.m_ulCount, b.m_pBuffer);
}

} // namespace

int32_t PZ_Presentation::AddFont(const CsString& name)
{
    // The entity's instance is the font index the runs name it by, in the
    // table that is written and in the collection.
    const int32_t index = static_cast<int32_t>(m_fonts.FontCount());
    std::unique_ptr<PptFontEntityAtom> entry(new PptFontEntityAtom);
    entry->setFaceName(name);
    entry->m_charSet = 1;
    entry->setInstance(static_cast<int16_t>(index));
    m_fonts.AppendFont(entry.release());
    if (PZ_Object* collection = fontCollection(m_document))
    {
        // A second record with the same content, since the font table's entity owns and deletes
        // the first.
        std::unique_ptr<PptFontEntityAtom> record(new PptFontEntityAtom);
        record->setFaceName(name);
        record->m_charSet = 1;
        record->setInstance(static_cast<int16_t>(index));
        // The record is listed in the collection's container as well as in its object tree, and
        // RemoveFontsAfter takes it out of both.
        if (EshContainer* container = dynamic_cast<EshContainer*>(collection->getEshObject()))
            container->addChild(*record);
        std::unique_ptr<GenericObject> wrapped(new GenericObject(*record));
        record.release();
        collection->AppendChild(*wrapped);
        wrapped.release();
    }
    return index;
}

// Drops fonts from the end until the given number is left, so the indexes of those that stay don't
// change.
void PZ_Presentation::RemoveFontsAfter(uint32_t count)
{
    while (m_fonts.FontCount() > count)
    {
        // Read before the entry goes, as the name is needed to recognise the collection's record.
        const CsString name = m_fonts.GetFontName(m_fonts.FontCount() - 1);
        m_fonts.RemoveLast();
        // The collection's last entry, when it is that font's.
        PZ_Object* collection = fontCollection(m_document);
        const uint32_t n = collection ? collection->NumChildren() : 0;
        const PptFontEntityAtom* last =
            n > 0 ? dynamic_cast<const PptFontEntityAtom*>(collection->GetChild(n - 1)->getEshObject()) : nullptr;
        // When the last record has another name, the collection is left alone and only the table
        // shrinks.
        if (!last || !sameName(last->getFaceName(), name))
            continue;
        collection->DeleteChild(n - 1);
        EshContainer* container = dynamic_cast<EshContainer*>(collection->getEshObject());
        // The type is checked so that only a font entity at the end is removed.
        if (container && container->getNumChildren() > 0 &&
            container->getChildType(container->getNumChildren() - 1) == kFontEntityType)
            container->removeChild(container->getNumChildren() - 1);
    }
}

// Undoes the newest links until the given number is left. The order matters, since each entry
// holds the seed and next id from before its own link: with links 5, 6 and 7 and a count of 1, 7
// goes and then 6, leaving the seed as it was before 6.
void PZ_Presentation::RemoveHyperlinksMadeAfter(size_t count)
{
    while (m_made.size() > count)
    {
        const MadeHyperlink made = m_made.back();
        m_made.pop_back();
        m_urls.erase(made.id);
        m_exObjs.SetNextID(made.formerNextId);
        PZ_Object* list = m_document ? m_document->GetChildByType(PZRecordType::ExObjListType) : nullptr;
        if (!list)
            continue;
        // Searched from the end, where makeHyperlink appends. The loop stops after the deletion,
        // so the shifted indexes are not used.
        for (uint32_t i = list->NumChildren(); i-- > 0;)
        {
            PZ_Object* child = list->GetChild(i);
            const PZ_Object* first = child->NumChildren() > 0 ? child->GetChild(0) : nullptr;
            const PptExHyperlinkAtom* atom =
                first ? dynamic_cast<const PptExHyperlinkAtom*>(first->getEshObject()) : nullptr;
            if (child->GetShapeType() == PZRecordType::ExHyperlinkType && atom && atom->m_hyperlinkId == made.id)
            {
                list->DeleteChild(i);
                break;
            }
        }
        if (PptExObjListAtom* seed =
                list->NumChildren() > 0 ? dynamic_cast<PptExObjListAtom*>(list->GetChild(0)->getEshObject()) : nullptr)
            seed->m_seed = made.formerSeed;
        // A seed atom or list made for this link goes too, but only when nothing else is left in
        // it. The seed goes first, as the list must be empty before it can be removed.
        if (made.madeSeed && list->NumChildren() == 1)
            list->DeleteChild(0);
        if (made.madeList && list->NumChildren() == 0)
            for (uint32_t i = 0; i < m_document->NumChildren(); ++i)
                if (m_document->GetChild(i) == list)
                {
                    m_document->DeleteChild(i);
                    break;
                }
    }
}

} // namespace PZEngine
} // namespace ORX
