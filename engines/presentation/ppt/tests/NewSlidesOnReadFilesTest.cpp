// New slides by layout made in a presentation read from a file: linked to
// the file's master placeholders, filled through the slide's outline texts,
// inserted and read back through the shapes' text capability.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "foundation/engine/ProgressDivisor.h"

namespace new_slides_on_read_files_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

class NoProgress : public ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

CsString wide(const std::string& s)
{
    CsString out;
    out.append(s.c_str());
    return out;
}

std::string narrow(const ZV_PPT_RichText& t)
{
    std::string out;
    for (uint16_t u : t.GetText())
        out += u < 0x80 ? static_cast<char>(u) : '?';
    return out;
}

} // namespace

TEST(NewSlidesOnReadFilesTest, LayoutsFilledAndReadBackOnTextPpt)
{
    FILE* file = std::fopen((ppttest::kRecordData + "text.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader(new ORX::PptFilter::PZ_PptFileReader(file));
    std::unique_ptr<PZ_Presentation> presentation(new PZ_Presentation);
    NoProgress progress;
    reader->Read(*presentation, progress);
    ASSERT_GT(presentation->MasterSlideCount(), 0u);
    const Smart_ptr<PZ_MasterSlide> master = presentation->MasterSlide(0);
    const uint32_t masterId = master->GetSlideId();
    const uint32_t titleId = PZ_Slide::findPlaceholderShapeId(*master, PptPlaceholder_masterTitle);
    const uint32_t bodyId = PZ_Slide::findPlaceholderShapeId(*master, PptPlaceholder_masterBody);
    EXPECT_NE(0u, titleId);
    EXPECT_NE(0u, bodyId);

    const uint32_t before = presentation->SlideCount();
    const int layouts[] = {0, 1, 7, 8};
    for (int layout : layouts)
    {
        Smart_ptr<PZ_Slide> slide = PZ_Slide::createSlide(*presentation, static_cast<PptSlideLayoutType>(layout),
                                                          static_cast<int32_t>(masterId));
        ZV_PPT_RichText title;
        title.ConvertFromString(wide("Title " + std::to_string(layout) + "."));
        title.CreateDefaultParaAndCharRuns();
        slide->SetOutlineTitle(title, *presentation);
        for (uint32_t b = 0; b < slide->GetOutlineBodies().size(); ++b)
        {
            ZV_PPT_RichText body;
            body.ConvertFromString(wide("Body " + std::to_string(b) + "."));
            body.CreateDefaultParaAndCharRuns();
            slide->SetOutlineBody(static_cast<int>(b), body, *presentation);
        }
        presentation->InsertSlide(slide, presentation->SlideCount());
    }
    ASSERT_EQ(before + 4, presentation->SlideCount());

    struct Row
    {
        std::string texts; // per shape: text type and text
    } rows[] = {
        {"6:Title 0. 5:Body 0. "},
        {"0:Title 1. 1:Body 0. "},
        {"0:Title 7. "},
        {"0:Title 8. 7:Body 0. 7:Body 1. "},
    };
    for (uint32_t i = 0; i < 4; ++i)
    {
        Smart_ptr<PZ_Slide> slide = presentation->Slide(before + i);
        std::string texts;
        for (uint32_t c = 0; c < slide->NumChildren(); ++c)
        {
            PZ_Object& shape = *slide->GetChild(c);
            const Textbox& box = dynamic_cast<const Textbox&>(shape);
            EXPECT_EQ(c == 0 ? titleId : bodyId, static_cast<uint32_t>(box.GetMasterID().hasValue()
                                                                           ? *box.GetMasterID().get()
                                                                           : 0u));
            std::unique_ptr<ZV_PPT_RichText> text(ZV_PPT_RichText::GetRichText(*presentation, *slide, shape));
            // The terminator convention drops the last unit of the file's
            // text from the plain form, so the texts end with a period.
            texts += std::to_string(static_cast<int>(text->GetTextType())) + ":" + narrow(*text) + " ";
            EXPECT_NE(nullptr, text->GetDefCharRun().get());
        }
        EXPECT_EQ(rows[i].texts, texts) << "new slide " << i;
        EXPECT_EQ(presentation->Slide(before + i - (i ? 1 : 0))->GetSlideId() + (i ? 1 : 0), slide->GetSlideId());
    }
    reader->bindPresentation(nullptr);
    presentation.reset();
    reader.release();
    std::fclose(file);
}

} // namespace new_slides_on_read_files_test
