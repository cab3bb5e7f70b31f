#pragma once
// A presentation loaded through its document and wired to a document
// controller as the screen wires it, with what the controller tells the
// screen (notifications, undo steps) recorded.
#include <memory>
#include <string>
#include <vector>

#include "apps/presentation/core/PrezmoDocument.h"
#include "apps/presentation/core/PrezmoDocumentController.h"
#include "apps/presentation/core/PrezmoShapeController.h"
#include "apps/presentation/core/UndoObserver.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PptNoProgress.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "platform/runtime/PfNotificationCenter.h"
#include "platform/runtime/PfRunLoop.h"

namespace prezmo_controller_fixture {

using namespace ORX;
using namespace ORX::PZ_App;

// Slide 1: the title "One", a text box "Box text" (8 cm, 8 cm, 9.4 x 3 cm)
// and a rectangle of 8 x 2 cm turned 45 degrees about the same centre
// (12.7 cm, 9.5 cm) over it; slide 2: "Two" with a body; slide 3: "Three".
const std::string kControllerPpt = std::string(ZV_SOURCE_DIR) + "/apps/presentation/core/tests/data/controller.ppt";

// Master units of a length in centimetres.
inline float cm(double centimetres)
{
    return float(centimetres * 576.0 / 2.54);
}

class RecordingReceiver : public PrezmoUndoReceiver
{
public:
    int stored = 0;
    int resets = 0;
    bool offMain = false;
    void registerUndoOperation() override
    {
        offMain |= !pf::RunLoop::isMainThread();
        ++stored;
    }
    void resetUndoOperationStack() override
    {
        offMain |= !pf::RunLoop::isMainThread();
        ++resets;
    }
};

// The controllers' notifications in order, "DocumentIsDirtyNotification"
// and "TextEditModeChangedNotification" with their key's value (":1" or
// ":0").
class NotificationLog
{
public:
    NotificationLog()
    {
        for (const char* name : {ChangeSelectedSlideNotification, ChangeSelectedShapeNotification,
                                 ChangeShapeContentNotification, DocumentIsDirtyNotification,
                                 TextEditModeChangedNotification})
            m_tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const pf::Notification& n) {
                    offMain |= !pf::RunLoop::isMainThread();
                    std::string entry = n.name;
                    if (n.name == DocumentIsDirtyNotification)
                        entry += n.userInfo[u"DocumentIsDirtyKey"].toBool() ? ":1" : ":0";
                    if (n.name == TextEditModeChangedNotification)
                        entry += n.userInfo[u"TextEditMode"].toBool() ? ":1" : ":0";
                    names.push_back(entry);
                }));
    }
    ~NotificationLog()
    {
        for (const auto& token : m_tokens)
            pf::NotificationCenter::defaultCenter().removeObserver(token);
    }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& entry : names)
            n += entry == name;
        return n;
    }

    std::vector<std::string> names;
    bool offMain = false;

private:
    std::vector<pf::NotificationCenter::TokenRef> m_tokens;
};

// The receiver first: the model's undo manager tells it its end.
struct Loaded
{
    explicit Loaded(const std::string& path = kControllerPpt)
    {
        document.reset(new PrezmoDocument(path));
        std::vector<std::string> warnings;
        PptFilter::WarningList progress(warnings);
        document->LoadFile(progress);
        document->Postconstruct(960, 720);
        controller.reset(new PrezmoDocumentController);
        controller->SetContainer(&receiver);
        controller->SetDocument(document.get());
        const PzSize size = controller->GetSlideSize();
        controller->SetSlideViewArea(PzRect{0, 0, size.width, size.height});
        controller->SetState(PrezmoDocumentController::Editable);
        controller->SetSelectedSlideIndex(0, false);
    }
    ~Loaded()
    {
        controller.reset();
        document.reset();
    }
    PZEngine::Prezmo_DOM& dom() { return *document->GetDom(); }
    PZEngine::PZ_Presentation& presentation() { return dom().GetPresentation(); }
    PZEngine::PZ_Slide& slide(int index) { return *presentation().Slide(uint32_t(index)); }

    // The texts of a slide's shapes in drawing order, "|" between them
    // ("-" for a shape without text).
    std::string texts(int index)
    {
        std::string out;
        PZEngine::PZ_Slide& page = slide(index);
        for (uint32_t i = 0; i < page.NumChildren(); ++i)
        {
            if (i)
                out += "|";
            PZEngine::PZ_Object& object = *page.GetChild(i);
            if (!PZEngine::StyledTextable::queryForCapability(object))
            {
                out += "-";
                continue;
            }
            std::unique_ptr<PZEngine::ZV_PPT_RichText> text(
                PZEngine::ZV_PPT_RichText::GetRichText(presentation(), page, object));
            CsString units;
            text->GetString(0, text->GetLength(), units);
            if (units.m_ulCount && units.m_pBuffer[units.m_ulCount - 1] == 13)
                --units.m_ulCount;
            for (uint32_t k = 0; k < units.m_ulCount; ++k)
                out += units.m_pBuffer[k] < 0x80 ? char(units.m_pBuffer[k]) : '?';
        }
        return out;
    }
    // The first shape text of each slide, "," between them.
    std::string titles()
    {
        std::string out;
        for (uint32_t i = 0; i < presentation().SlideCount(); ++i)
        {
            const std::string all = texts(int(i));
            out += (i ? "," : "") + all.substr(0, all.find('|'));
        }
        return out;
    }

    RecordingReceiver receiver;
    std::unique_ptr<PrezmoDocument> document;
    std::unique_ptr<PrezmoDocumentController> controller;
};

} // namespace prezmo_controller_fixture
