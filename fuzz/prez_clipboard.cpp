// Fuzz target: clipboard board files pasted into shape text: the bytes read
// as a paste reads them (ClipboardReadFile), turned into the presentation's
// rich text (ClipboardHandler::createPptRichTextFromClipboard) for the first
// shape of a small presentation, and pasted into that shape's text while it
// is edited, the editing then stored as its undo step. The presentation is
// loaded afresh for each input, so that the fonts one input adds do not
// pile up.
// Seeds: boards saved by copies of shape text (prez-edit copy and cut).
#include "apps/kit/text/ClipRichTextBase.h"
#include "apps/kit/text/Clipboard.h"
#include "apps/presentation/clipboard/ClipboardHandler.h"
#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "foundation/base/CsException.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

const char kPrezClipboardDeck[] = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/animations.ppt";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pf::Ref<ClipRichTextBase> clip;
    try
    {
        clip = ClipboardReadFile(std::vector<uint8_t>(data, data + size));
    }
    catch (const CsException&)
    {
        return 0;
    }
    if (!clip)
        return 0;
    using namespace ORX::PZ_App;
    try
    {
        PrezmoDocument document(kPrezClipboardDeck);
        std::vector<std::string> warnings;
        ORX::PptFilter::WarningList progress(warnings);
        document.LoadFile(progress);
        std::unique_ptr<PrezmoDocumentController> controller(new PrezmoDocumentController);
        controller->SetDocument(&document);
        controller->SetState(PrezmoDocumentController::Editable);
        controller->SetSelectedSlideIndex(0, false);
        if (!controller->SelectObjectByShapeInd(0, false))
            return 0;
        PrezmoShapeController& shape = *controller->GetSelectedShapeController();
        ORX::PZEngine::Prezmo_DOM& dom = *document.GetDom();
        boost::shared_ptr<ORX::PZEngine::ZV_PPT_RichText> text =
            ClipboardHandler::createPptRichTextFromClipboard(dom, &shape, clip.get());
        shape.StartTextEditing();
        shape.InsertPptRichText(1, text.get());
        (void)shape.GetFontSize(0, -1);
        (void)shape.IsBold(0, -1);
        shape.FinishTextEditing();
    }
    catch (const CsException&)
    {
    }
    return 0;
}
