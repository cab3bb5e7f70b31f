/*
 * Loads a presentation file through a filter and leaves it ready for drawing, and works out the
 * pixel height for a drawing width. Both constructors create an empty document and hand over to
 * one load step, which fills the document's presentation, collects the warnings, and then runs the
 * post-construction pass over the loaded content.
 */
#include "engines/presentation/ppt/PptRender.h"

#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {


PptRenderDocument::PptRenderDocument(FILE* file, MfGdiIDeviceDriver& driver)
    : m_document(PZEngine::Prezmo_DOM::NewL())
{
    std::unique_ptr<PptFilter> filter(PptFilter::NewPptL());
    load(file, driver, *filter);
}

PptRenderDocument::PptRenderDocument(FILE* file, MfGdiIDeviceDriver& driver, PZEngine::iPZMFilter& filter)
    : m_document(PZEngine::Prezmo_DOM::NewL())
{
    load(file, driver, filter);
}

void PptRenderDocument::load(FILE* file, MfGdiIDeviceDriver& driver, PZEngine::iPZMFilter& filter)
{
    WarningList progress(m_warnings);
    bool password = false;
    filter.LoadFile(file, m_document->GetPresentation(), progress, password);
    m_document->Postconstruct(driver);
}

// Defaulted here because the header only forward-declares the document class, and unique_ptr needs
// the complete type to delete it.
PptRenderDocument::~PptRenderDocument() = default;

int32_t PptRenderDocument::heightFor(int32_t slideWidth, int32_t slideHeight, int32_t width, int32_t maxHeight)
{
    if (slideWidth <= 0 || slideHeight <= 0 || width <= 0)
        return 0;
    // Half the slide width is added to round to nearest, in 64 bits so the product cannot
    // overflow: a 5760 by 4320 slide at width 333 gives 249.75, so 250.
    const int64_t h = (int64_t(width) * slideHeight + slideWidth / 2) / slideWidth;
    return h < 1 || h > maxHeight ? 0 : int32_t(h);
}

} // namespace PptFilter
} // namespace ORX
