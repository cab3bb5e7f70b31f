#include "engines/presentation/model/Prezmo_DOM.h"

#include <memory>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PZ_PptRenderer.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/MfGdiIDeviceDriver.h"
#include "foundation/base/CsException.h"

namespace ORX {
namespace PZEngine {

namespace {
const int32_t kSlideIndexOutOfRange = 23555;
}

Prezmo_DOM* Prezmo_DOM::NewL()
{
    std::unique_ptr<Prezmo_DOM> document(new Prezmo_DOM());
    document->ConstructL();
    return document.release();
}

Prezmo_DOM::Prezmo_DOM()
    : m_provider(nullptr), m_renderer(nullptr), m_undo(ObjectOrNothing<unsigned int>(UndoLimit)), m_cacheBuffer(false)
{
}

void Prezmo_DOM::ConstructL()
{
    m_provider = new PZ_PptObjectProvider(m_presentation);
}

Prezmo_DOM::~Prezmo_DOM()
{
    // The renderer draws from the provider and the presentation: it goes
    // first; the undo manager and the presentation go with the members.
    delete m_renderer;
    m_renderer = nullptr;
    delete m_provider;
    m_provider = nullptr;
}

void Prezmo_DOM::ensureRenderer()
{
    if (!m_renderer)
        m_renderer = createRenderer(*this);
}

void Prezmo_DOM::checkIndex(int index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_presentation.SlideCount())
        throw CsException(kSlideIndexOutOfRange);
}

void Prezmo_DOM::prepare(MfGdiDeviceContext& dc, MfGdiIDeviceDriver& driver) const
{
    dc.Init(driver);
    dc.m_transform.SetWorldTransform(CsMatrix2D<double>());
    dc.m_transform.SetViewTransform(m_view);
}

void Prezmo_DOM::setFrame(MfGdiDeviceContext& dc, MfGdiIDeviceDriver& driver)
{
    const int32_t w = m_presentation.SlideWidth();
    const int32_t h = m_presentation.SlideHeight();
    // The slide fills the picture on both axes: a picture's sides are whole
    // pixels, so its aspect is the slide's only to within a pixel, and a
    // scale kept equal on both left a part of the last pixel column (or
    // row) uncovered.
    driver.SetFilledViewBox(dc, 0.0, 0.0, double(w), double(h));
    m_renderer->SetFrame(CsRect<int32_t>(0, 0, w, h));
}

void Prezmo_DOM::trimCache()
{
    if (m_cacheBuffer)
        m_provider->removeExtraBlips();
    else
        m_provider->removeUnusedBlips();
}

void Prezmo_DOM::Postconstruct(MfGdiIDeviceDriver& driver)
{
    MfGdiDeviceContext dc;
    prepare(dc, driver);
    ensureRenderer();
    setFrame(dc, driver);
    // A step may add or remove slides: the count is read again each time.
    for (uint32_t i = 0; i < m_presentation.SlideCount(); ++i)
    {
        Smart_ptr<PZ_Slide> slide = m_presentation.Slide(i);
        if (!slide)
            continue;
        while (Postconstructable* step = slide->PopFromPostconstructionQueue())
            step->Postconstruct(driver, dc, *m_renderer, *slide);
    }
}

int Prezmo_DOM::GetDocSlideCount() const
{
    return static_cast<int>(m_presentation.SlideCount());
}

void Prezmo_DOM::GetDocNativeSlideSize(int& width, int& height) const
{
    width = m_presentation.SlideWidth();
    height = m_presentation.SlideHeight();
}

void Prezmo_DOM::GetDocSlide(int index, MfGdiIDeviceDriver& driver, bool showComments)
{
    ensureRenderer();
    checkIndex(index);
    m_provider->resetUsedBlips();
    MfGdiDeviceContext dc;
    prepare(dc, driver);
    setFrame(dc, driver);
    Smart_ptr<PZ_Slide> slide = m_presentation.Slide(static_cast<uint32_t>(index));
    m_renderer->RenderSlide(driver, dc, *slide, m_presentation, showComments);
    trimCache();
}

void Prezmo_DOM::GetDocSlidePart(int index, MfGdiIDeviceDriver& driver, bool showComments, uint32_t partIndex,
                                 bool below)
{
    ensureRenderer();
    checkIndex(index);
    // The layer beneath comes first: its draw starts the use marks and the
    // layer above ends with the trim.
    if (below)
        m_provider->resetUsedBlips();
    MfGdiDeviceContext dc;
    prepare(dc, driver);
    setFrame(dc, driver);
    Smart_ptr<PZ_Slide> slide = m_presentation.Slide(static_cast<uint32_t>(index));
    m_renderer->RenderSlidePart(driver, dc, *slide, m_presentation, showComments, partIndex, below);
    if (!below)
        trimCache();
}

void Prezmo_DOM::GetObjectOnSlide(MfGdiIDeviceDriver& driver, int index, PZ_Object& object, bool textBoxOnly)
{
    ensureRenderer();
    // Checked like a whole slide's index: outside the slides there is no
    // slide to draw the object on.
    checkIndex(index);
    MfGdiDeviceContext dc;
    prepare(dc, driver);
    setFrame(dc, driver);
    Smart_ptr<PZ_Slide> slide = m_presentation.Slide(static_cast<uint32_t>(index));
    m_renderer->RenderObject(driver, dc, object, *slide, textBoxOnly);
}

void Prezmo_DOM::EnableCacheBuffer(int32_t size)
{
    m_cacheBuffer = true;
    m_provider->setCacheSize(size);
}

void Prezmo_DOM::EmptyCaches()
{
    m_provider->resetUsedBlips();
    m_provider->removeUnusedBlips();
}

void Prezmo_DOM::ResetRenderer()
{
    // Without a renderer there is nothing to reset.
    if (m_renderer)
        m_renderer->GetRenderer()->reset();
}

void Prezmo_DOM::GetFieldText(PZ_Slide& slide, const EshObject& record, int slideNumber, CsString& out)
{
    ensureRenderer();
    m_renderer->GetRenderer()->fieldText(slide, record, slideNumber, out);
}

void Prezmo_DOM::DeleteRenderer()
{
    delete m_renderer;
    m_renderer = nullptr;
}

} // namespace PZEngine
} // namespace ORX
