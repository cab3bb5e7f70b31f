/*
 * Draws a slide from the bottom up: colour scheme and slide number first, then the background, the
 * chain of masters and last the slide's own objects. The master chain is drawn by recursion
 * through render, with m_masterMode telling the nested calls that they work for another slide.
 * Current-slide fields, the mode flag and the set of masters in progress are shared by these
 * calls, so each level has to put back what it changed. Drawing a part of a slide or a single
 * object reuses the same steps. Document data is read on first use and kept until reset.
 */
#include "engines/presentation/renderer/PptRenderer.h"

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/renderer/PptRecordTypes.h"
#include "engines/presentation/renderer/PptRenderVisitor.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "formats/officeart/EshObject.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {
namespace Renderer {
namespace {

using namespace PptRecordType;

const uint16_t kFontCollection = 0x07D5;
const uint16_t kFontEntity = 0x0FB7;

// The root of a one-object drawing: its children are the object alone
// (drawn once, then its records), after which it is at its end.
class OneObjectIterator : public EshIterator<EshObject>
{
public:
    explicit OneObjectIterator(PZ_Object& object) : m_object(object), m_done(false) {}
    // Each call allocates a new iterator over the object's records, so walking them does not move
    // this root.
    EshIterator<EshObject>* getChildrenIterator() const override { return new PptShapeEshObjectIterator(&m_object); }
    EshObject* getObject() const override { return m_done ? nullptr : m_object.getEshObject(); }
    void advance() override { m_done = true; }
    bool isAtEnd() const override { return m_done; }

private:
    PZ_Object& m_object;
    bool m_done;
};

const PptSlideAtom* slideAtomOf(const PZ_SlideBase& slide)
{
    // The result is null when the slide has no atom or one of another type, so callers test it
    // before use.
    return dynamic_cast<const PptSlideAtom*>(slide.GetSlideAtom());
}

} // namespace

// Members are built in the order of their declaration: m_cache has to stay declared before
// m_animation and m_bullets, which are constructed from it.
PptRenderer::PptRenderer(EshObjectProvider& provider, PptObjectFactory& factory, PZ_Presentation& presentation)
    : m_provider(provider), m_factory(factory), m_presentation(presentation),
      m_eshRenderer(provider, *this, presentation), m_animation(m_cache, factory, *this), m_bullets(m_cache, *this),
      m_textStyles(presentation, factory), m_initialized(false), m_masterMode(false), m_renderMasterObjects(true),
      m_renderComments(true), m_renderText(true), m_textOnly(false), m_currentSlideAtom(nullptr), m_contentSlideAtom(nullptr),
      m_slideHeadersFooters(nullptr), m_slideHeadersFootersContainer(nullptr), m_textBounds(0, 0, 0, 0),
      m_currentSlideRef(0), m_slideNumber(-1)
{
    // Capturing this is sound because m_flow is a member and the renderer can't be copied, so the
    // callback is never left with another object's pointer.
    m_flow.setPictureBullets([this](int16_t index) { return pictureBullet(index); });
}

PptRenderer::~PptRenderer()
{
    reset();
}

// The slide atoms and headers-and-footers are plain pointers to records owned elsewhere, so they
// have to be dropped with the caches. The comment and text switches and the clock are settings,
// not document data, and keep their values.
void PptRenderer::reset()
{
    m_cache.reset();
    m_animation.reset();
    m_bullets.reset();
    m_pictureBullets.clear();
    m_pictureBulletDriver = nullptr;
    m_textStyles.reset();
    m_renderMasterObjects = true;
    m_masterMode = false;
    m_currentSlideAtom = nullptr;
    m_contentSlideAtom = nullptr;
    m_currentPlaceholder.reset();
    m_slideHeadersFooters = nullptr;
    m_slideHeadersFootersContainer = nullptr;
    m_flow.reset();
    m_flow.clearFontTable();
    m_textBounds = CsRect<int32_t>(0, 0, 0, 0);
    m_textOnly = false;
    m_currentSlideRef = 0;
    m_slideNumber = -1;
    m_initialized = false;
}

void PptRenderer::ensureInitialized()
{
    if (!m_initialized)
        initialize();
}

// m_initialized is set last: if the document atom is absent and the exception leaves here, the
// next ensureInitialized tries again. Later code relies on this check when it reads the document
// atom without testing it.
void PptRenderer::initialize()
{
    m_cache.fillDocumentIterators(m_presentation, *this);
    const PptDocumentAtom* atom =
        m_cache.getDocumentAtom()->isAtEnd() ? nullptr : m_cache.getDocumentAtom()->getObject();
    if (!atom)
        throw CsException(1004);
    m_eshRenderer.setViewBounds(CsRect<int32_t>(0, 0, atom->m_slideSize[0], atom->m_slideSize[1]));
    fillFontTable();
    m_initialized = true;
}

void PptRenderer::fillFontTable()
{
    // The fonts of the environment's first font collection, in file order:
    // a text's font index is a position in it.
    m_flow.clearFontTable();
    EshIterator<PptContainer>* environment = m_cache.getEnvironment();
    if (environment && !environment->isAtEnd())
    {
        std::unique_ptr<EshIterator<PptContainer>> collection(
            environment->getTypedChildrenIterator<PptContainer>(0, kFontCollection, 0));
        if (!collection->isAtEnd())
        {
            std::unique_ptr<EshIterator<PptFontEntityAtom>> font(
                collection->getTypedChildrenIterator<PptFontEntityAtom>(0, kFontEntity, 0));
            for (; !font->isAtEnd(); font->advance())
                if (const PptFontEntityAtom* entity = font->getObject())
                    m_flow.appendFont(entity);
        }
    }
    // The presentation's table is a fallback only. Mixing both sources would append fonts behind
    // the first ones and give the same font two positions.
    if (m_flow.getFontCount() != 0)
        return;
    // A reader that keeps the fonts in the presentation's table only.
    const PZ_FontTable& table = m_presentation.FontTable();
    for (uint32_t i = 0; i < table.FontCount(); ++i)
        if (const PZ_FontEntity* entity = dynamic_cast<const PZ_FontEntity*>(table.Font(i).get()))
            if (entity->getRecord())
                m_flow.appendFont(entity->getRecord());
}

void PptRenderer::loadSlide(PZ_SlideBase& slide)
{
    m_currentSlideRef = slide.GetPersistRef();
    m_currentSlideAtom = slideAtomOf(slide);
    // In master mode only the current reference and atom move to the master. The content atom and
    // the headers and footers stay those of the slide being drawn, so fields on a master can show
    // that slide's values.
    if (m_masterMode)
        return;
    m_contentSlideAtom = m_currentSlideAtom;
    m_slideHeadersFooters = nullptr;
    m_slideHeadersFootersContainer = slide.GetHeadersFooters();
    if (const PZ_Object* own = slide.GetHeadersFooters())
        if (const PZ_Object* atom = own->GetChildByType(kHeadersFootersAtom))
            m_slideHeadersFooters = dynamic_cast<const PptHeadersFootersAtom*>(atom->getEshObject());
}

void PptRenderer::resolveColourScheme(const PZ_SlideBase& slide)
{
    std::set<uint32_t> visited;
    resolveColourScheme(slide, visited);
}

// Follows the masters until one does not follow its own master, then sets that one's scheme. If a
// slide follows master 5 and master 5 names itself, the second insert of 5 fails and master 5's
// own scheme is used. A master that can't be found also falls back to the scheme of the slide at
// hand. With no scheme there, the host scheme is left as it was.
void PptRenderer::resolveColourScheme(const PZ_SlideBase& slide, std::set<uint32_t>& visited)
{
    const PptSlideAtom* atom = slideAtomOf(slide);
    if (atom && atom->m_followMasterScheme && atom->m_masterId != 0 &&
        visited.insert(static_cast<uint32_t>(atom->m_masterId)).second)
        if (Smart_ptr<PZ_MasterSlide> master = m_presentation.FindMasterSlide(static_cast<uint32_t>(atom->m_masterId)))
        {
            resolveColourScheme(*master, visited);
            return;
        }
    // The last scheme in the list is the one used: with three schemes, index 2.
    if (slide.GetColorSchemeCount() > 0)
        m_eshRenderer.setHostColorScheme(*slide.GetColorScheme(slide.GetColorSchemeCount() - 1));
}

void PptRenderer::renderBackground(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& background)
{
    PptShapeEshObjectIterator on(&background);
    m_eshRenderer.renderBackground(driver, dc, on);
}

void PptRenderer::renderUnderneath(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_SlideBase& slide,
                                   PptTextOnSlide* texts, bool masterBackground, bool masterObjects)
{
    // Kept in a local because drawing the master below moves m_currentSlideAtom to the master.
    const PptSlideAtom* atom = m_currentSlideAtom;
    // This branch runs for the content slide only. A nested master draw passes null texts, and
    // without the test it would clear the slide's outline texts before its objects are drawn.
    if (!m_masterMode)
    {
        resolveColourScheme(slide);
        const uint32_t number = m_presentation.FindSlideNumberByRefId(slide.GetPersistRef());
        const int32_t first = m_cache.getDocumentAtom()->getObject()->m_firstSlideNumber;
        // The slide number found counts from 1, and 0 means not found. With a first number of 5,
        // the third slide gets 3 - 1 + 5 = 7; a slide not found among 10 gets 10 + 5 = 15, as if
        // it came after the last.
        m_slideNumber = static_cast<int32_t>(number ? number - 1 : m_presentation.SlideCount()) + first;
        // A slide that follows its master's background draws none here; the same flag is handed to
        // renderMasterSlide below, which makes the master draw its own.
        if (!(atom && atom->m_followMasterBackground) && slide.GetBackground())
            renderBackground(driver, dc, *slide.GetBackground());
        if (texts)
            m_cache.setTextOnSlide(texts);
        else
            m_cache.resetTextOnSlide();
    }
    else if (masterBackground && slide.GetBackground())
        renderBackground(driver, dc, *slide.GetBackground());
    if (atom && atom->m_masterId != 0)
    {
        const uint32_t id = static_cast<uint32_t>(atom->m_masterId);
        Smart_ptr<PZ_MasterSlide> master = m_presentation.FindMasterSlide(id);
        // The set holds the masters now being drawn. If master A names B and B names A, the insert
        // of A fails inside B and the recursion ends.
        if (master && m_mastersDrawn.insert(id).second)
        {
            renderMasterSlide(driver, dc, *master, atom->m_followMasterBackground, atom->m_followMasterObjects);
            m_mastersDrawn.erase(id);
            // The nested draw left the current reference and atom on the master, so they are
            // loaded again before this slide's objects are drawn.
            loadSlide(slide);
        }
    }
    // This has to follow the nested master draw, since every render ends by setting the flag back
    // to true. Set earlier, it would be lost before this master's objects are reached.
    if (m_masterMode && !masterObjects)
        m_renderMasterObjects = false;
}

void PptRenderer::render(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_SlideBase& slide,
                         PptTextOnSlide* texts, bool masterBackground, bool masterObjects)
{
    ensureInitialized();
    loadSlide(slide);
    renderUnderneath(driver, dc, slide, texts, masterBackground, masterObjects);
    PptSlideRootEshObjectIterator root(&slide);
    m_eshRenderer.renderRoot(driver, dc, root);
    m_renderMasterObjects = true;
}

void PptRenderer::renderMasterSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_MasterSlide& master,
                                    bool masterBackground, bool masterObjects)
{
    // The earlier value is restored, not simply false: when a master's own master is finished, the
    // outer master still has to be drawn in master mode. The local struct does this even when
    // render throws.
    const bool saved = m_masterMode;
    m_masterMode = true;
    struct Restore
    {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_masterMode, saved};
    render(driver, dc, master, nullptr, masterBackground, masterObjects);
}

// The two false arguments have no effect here, as they are read in master mode only.
void PptRenderer::renderSlide(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                              PptTextOnSlide* texts)
{
    m_masterMode = false;
    m_cache.resetMasterPlaceholders();
    ensureInitialized();
    m_animation.slide(true, -1);
    // An exception during an earlier draw can skip the erase in renderUnderneath, and an id left
    // behind would keep that master from being drawn.
    m_mastersDrawn.clear();
    render(driver, dc, slide, texts, false, false);
    m_cache.resetTextOnSlide();
}

void PptRenderer::renderSlidePart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide,
                                  PptTextOnSlide* texts, uint32_t index, bool below)
{
    m_masterMode = false;
    m_cache.resetMasterPlaceholders();
    ensureInitialized();
    m_animation.slide(true, -1);
    m_mastersDrawn.clear();
    renderPart(driver, dc, slide, index, below, texts);
}

void PptRenderer::renderPart(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Slide& slide, uint32_t index,
                             bool below, PptTextOnSlide* texts)
{
    ensureInitialized();
    loadSlide(slide);
    if (below)
        renderUnderneath(driver, dc, slide, texts, false, false);
    const uint32_t n = slide.NumChildren();
    if (n > index)
    {
        // With five objects and index 2, below draws 0 and 1, and the other half draws 3 and 4.
        // The test above keeps index + 1 from overflowing; for an index past the end no object is
        // drawn, though below still draws the background and master.
        const uint32_t from = below ? 0 : index + 1, to = below ? index : n;
        for (uint32_t i = from; i < to; ++i)
            renderObject(driver, dc, *slide.GetChild(i), slide, m_textOnly);
    }
    m_renderMasterObjects = true;
    m_cache.resetTextOnSlide();
}

void PptRenderer::renderOne(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object)
{
    OneObjectIterator root(object);
    m_eshRenderer.renderRoot(driver, dc, root);
}

// Works in two passes, the master's counterpart first and the object over it, each with its own
// current slide and colour scheme.
void PptRenderer::renderObject(MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc, PZ_Object& object,
                               PZ_Slide& slide, bool textOnly)
{
    ensureInitialized();
    loadSlide(slide);
    const PptSlideAtom* atom = m_currentSlideAtom;
    Smart_ptr<PZ_MasterSlide> master =
        atom && atom->m_masterId != 0 ? m_presentation.FindMasterSlide(static_cast<uint32_t>(atom->m_masterId))
                                      : Smart_ptr<PZ_MasterSlide>();
    if (master)
    {
        // The mode is set before loadSlide, so that loading the master leaves the content slide's
        // headers and footers in place.
        m_masterMode = true;
        struct Restore
        {
            bool& flag;
            ~Restore() { flag = false; }
        } restore{m_masterMode};
        loadSlide(*master);
        resolveColourScheme(*master);
        if (const PZ_Object* counterpart = master->GetMasterShape(object))
            renderOne(driver, dc, const_cast<PZ_Object&>(*counterpart));
    }
    // The mode has to be off before loadSlide, which would otherwise return early. The scheme is
    // resolved again because the master pass replaced the slide's.
    m_masterMode = false;
    loadSlide(slide);
    resolveColourScheme(slide);
    // Set after the master pass, so the caller's choice applies to the object itself; the guard
    // clears it even when drawing throws.
    m_textOnly = textOnly;
    struct Restore
    {
        bool& flag;
        ~Restore() { flag = false; }
    } restore{m_textOnly};
    renderOne(driver, dc, object);
}

EshIterator<EshObject>* PptRenderer::findProgBinaryTagData(const EshChildrenIteratorCreator& children,
                                                           uint32_t offset, const unsigned short* name)
{
    return findProgBinaryTag(children, offset, name);
}

EshIterator<EshObject>* PptRenderer::findProgBinaryTagData(const PZ_SlideBase& slide, const unsigned short* name)
{
    return findProgBinaryTag(slide, name);
}

EshObject* PptRenderer::createObject(uint16_t type, uint8_t version)
{
    return m_factory.createObject(type, version);
}

// The visitor holds nothing but references, so a new one for each record costs little. The
// record's accept picks the visit overload, and atoms and containers without special handling end
// up in the fallback.
void PptRenderer::renderRecord(EshObject& record, PptEshRenderVisitor& fallback)
{
    PptRenderVisitor visitor(m_eshRenderer, *this, fallback);
    record.accept(visitor);
}

} // namespace Renderer
} // namespace PZEngine
} // namespace ORX
