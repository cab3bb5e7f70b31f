#include "engines/presentation/ppt/PptRender.h"

#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ORX {
namespace PptFilter {

namespace {

// Drawing shows no progress of the load; its warnings are kept.
class QuietProgress : public PZEngine::iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    explicit QuietProgress(std::vector<std::string>& warnings) : m_warnings(warnings) {}
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void Warn(const CsString& text) override
    {
        std::string line;
        for (uint32_t i = 0; i < text.m_ulCount; ++i)
            line += text.m_pBuffer[i] < 0x80 ? char(text.m_pBuffer[i]) : '?';
        m_warnings.push_back(line);
    }
    void updateProgress(double) override {}

private:
    std::vector<std::string>& m_warnings;
};

} // namespace

PptRenderDocument::PptRenderDocument(FILE* file, MfGdiIDeviceDriver& driver)
    : m_document(PZEngine::Prezmo_DOM::NewL())
{
    std::unique_ptr<PptFilter> filter(PptFilter::NewPptL());
    QuietProgress progress(m_warnings);
    bool password = false;
    filter->LoadFile(file, m_document->GetPresentation(), progress, password);
    m_document->Postconstruct(driver);
}

PptRenderDocument::~PptRenderDocument() = default;

int32_t PptRenderDocument::heightFor(int32_t slideWidth, int32_t slideHeight, int32_t width, int32_t maxHeight)
{
    if (slideWidth <= 0 || slideHeight <= 0 || width <= 0)
        return 0;
    const int64_t h = (int64_t(width) * slideHeight + slideWidth / 2) / slideWidth;
    return h < 1 || h > maxHeight ? 0 : int32_t(h);
}

} // namespace PptFilter
} // namespace ORX
