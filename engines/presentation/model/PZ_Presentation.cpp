#include "engines/presentation/model/PZ_Presentation.h"

#include <set>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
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

uint32_t next(uint32_t& cache)
{
    if (cache == 0xFFFFFFFFu)
        throw CsException(1004);
    return ++cache;
}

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
    if (index > m_slides.size())
        throw CsException(1005);
    m_slides.insert(m_slides.begin() + index, slide);
}

void PZ_Presentation::DeleteSlide(uint32_t index)
{
    if (index >= m_slides.size())
        throw CsException(1005);
    if (const Smart_ptr<PZ_Slide>& slide = m_slides[index])
    {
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

Smart_ptr<PZ_SlideBase> PZ_Presentation::FindSlideOrMasterByRefId(uint32_t ref) const
{
    if (Smart_ptr<PZ_Slide> slide = FindSlideByRefId(ref))
        return slide;
    return FindMasterSlideByRefId(ref);
}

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

const PZ_Slide* PZ_Presentation::schemePage(const PZ_Slide& slide) const
{
    std::set<const PZ_Slide*> seen;
    const PZ_Slide* page = &slide;
    for (;;)
    {
        if (!seen.insert(page).second)
            return nullptr;
        const PptSlideAtom* atom = page->GetPptSlideAtom();
        if (!atom || !atom->m_followMasterScheme)
            return page;
        const Smart_ptr<PZ_MasterSlide> master = FindMasterSlide(static_cast<uint32_t>(atom->m_masterId));
        if (!master)
            return page;
        page = master.get();
    }
}

const PptColorSchemeAtom* PZ_Presentation::GetColorScheme(const PZ_Slide& slide) const
{
    const PZ_Slide* page = schemePage(slide);
    if (!page || page->GetColorSchemeCount() == 0)
        return nullptr;
    return page->GetColorScheme(page->GetColorSchemeCount() - 1);
}

const PptColorSchemeAtom& PZ_Presentation::GetColorSchemeOrEmpty(const PZ_Slide& slide) const
{
    static const PptColorSchemeAtom empty;
    const PptColorSchemeAtom* scheme = GetColorScheme(slide);
    return scheme ? *scheme : empty;
}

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
    const PptColorSchemeAtom& first = *schemes.back();
    out.assign(first.m_colours, first.m_colours + PptColorSchemeAtom::ColourCount);
}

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

} // namespace PZEngine
} // namespace ORX
