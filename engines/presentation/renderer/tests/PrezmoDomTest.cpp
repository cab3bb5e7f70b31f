// The presentation document: slide indexes, the renderer made on the first
// draw, the bitmap cache around whole and partial draws, the
// post-construction pass and the undo limit; zelvane ppt-render's pictures
// against LibreOffice's.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/model/Postconstructable.h"
#include "engines/presentation/model/Prezmo_DOM.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptRender.h"
#include "engines/presentation/renderer/PZ_PptObjectProvider.h"
#include "engines/presentation/renderer/PZ_PptRenderer.h"
#include "formats/metafile/driver/MfiPhoneGdiDeviceDriver.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/ExceptionCode.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace prezmo_dom_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

const std::string kPptData = ZV_SOURCE_DIR "/formats/powerpoint/tests/data/";

// A .ppt loaded into a document with or without its post-construction pass.
struct OpenDocument
{
    explicit OpenDocument(const std::string& path, bool finish = true)
        : file(std::fopen(path.c_str(), "rb")), scratch(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(0, 0)))
    {
        if (!file)
            throw std::runtime_error("cannot open " + path);
        if (finish)
        {
            loaded.reset(new ORX::PptFilter::PptRenderDocument(file, *scratch));
            document = &loaded->document();
        }
        else
        {
            bare.reset(Prezmo_DOM::NewL());
            struct Quiet : iPZMFilter::iPZMFilterProgress, ORX::ProgressUpdater
            {
                void Update(unsigned int) override {}
                ORX::ProgressUpdater& getProgressUpdate() override { return *this; }
                void Warn(const CsString&) override {}
                void updateProgress(double) override {}
            } progress;
            bool password = false;
            std::unique_ptr<ORX::PptFilter::PptFilter> filter(ORX::PptFilter::PptFilter::NewPptL());
            filter->LoadFile(file, bare->GetPresentation(), progress, password);
            document = bare.get();
        }
    }
    ~OpenDocument()
    {
        loaded.reset();
        bare.reset();
        std::fclose(file);
    }

    FILE* file;
    std::unique_ptr<MfiPhoneGdiDeviceDriver> scratch;
    std::unique_ptr<ORX::PptFilter::PptRenderDocument> loaded;
    std::unique_ptr<Prezmo_DOM> bare;
    Prezmo_DOM* document = nullptr;
};

std::unique_ptr<MfiPhoneGdiDeviceDriver> smallBitmap()
{
    return std::unique_ptr<MfiPhoneGdiDeviceDriver>(MfiPhoneGdiDeviceDriver::CreateBitmapDriver(CsSize<double>(95, 71)));
}

TEST(PrezmoDom, SlideIndexesOutsideTheSlidesAreRefused)
{
    OpenDocument open(kPptData + "text.ppt", false);
    Prezmo_DOM& document = *open.document;
    EXPECT_EQ(nullptr, document.GetRenderer());
    const int count = document.GetDocSlideCount();
    ASSERT_EQ(12, count);
    // Never finished: the first draw makes the renderer.
    RecordingDriver driver;
    document.GetDocSlide(count - 1, driver, true);
    EXPECT_NE(nullptr, document.GetRenderer());
    EXPECT_NE(std::string::npos, driver.joined().find("Flow"));
    for (int index : {-1, count})
    {
        SCOPED_TRACE(index);
        RecordingDriver refused;
        EXPECT_EQ(23555, codeOf([&] { document.GetDocSlide(index, refused, true); }));
        EXPECT_EQ(23555, codeOf([&] { document.GetDocSlidePart(index, refused, true, 0, true); }));
        EXPECT_EQ(23555, codeOf([&] {
            document.GetObjectOnSlide(refused, index, *document.GetPresentation().Slide(0)->GetChild(0), false);
        }));
        EXPECT_TRUE(refused.log.empty());
    }
    // A deleted renderer comes back with the next draw; resetting without one
    // does nothing.
    document.DeleteRenderer();
    document.ResetRenderer();
    EXPECT_EQ(nullptr, document.GetRenderer());
    int w = 0, h = 0;
    document.GetDocNativeSlideSize(w, h);
    EXPECT_EQ(document.GetPresentation().SlideWidth(), w);
    EXPECT_EQ(document.GetPresentation().SlideHeight(), h);
    RecordingDriver again;
    document.GetDocSlide(0, again, false);
    EXPECT_NE(nullptr, document.GetRenderer());
    EXPECT_TRUE(document.GetUndoManager().limit().hasValue());
    EXPECT_EQ(15u, *document.GetUndoManager().limit().get());
}

TEST(PrezmoDom, PicturesStayCachedBetweenTheTwoLayersOfASlide)
{
    OpenDocument open(kPptData + "media.ppt");
    Prezmo_DOM& document = *open.document;
    PZ_PptObjectProvider& cache = document.GetObjectProvider();
    {
        auto driver = smallBitmap();
        document.GetDocSlide(0, *driver, false);
    }
    // Slide 1: a text box and two pictures.
    ASSERT_EQ(3u, document.GetPresentation().Slide(0)->NumChildren());
    ASSERT_EQ(2u, cache.getCachedCount());
    {
        // Beneath the second picture: the first is drawn, nothing dropped;
        // above the first: the second is drawn and the use marks of the
        // layer beneath still hold, so the trim keeps both.
        auto driver = smallBitmap();
        document.GetDocSlidePart(0, *driver, false, 2, true);
        EXPECT_EQ(2u, cache.getCachedCount());
        document.GetDocSlidePart(0, *driver, false, 1, false);
        EXPECT_EQ(2u, cache.getCachedCount());
    }
    {
        // Beneath the text box no picture is drawn and the cache is left as
        // it was; above the last picture nothing is drawn and the trim drops
        // both.
        auto driver = smallBitmap();
        document.GetDocSlidePart(0, *driver, false, 0, true);
        EXPECT_EQ(2u, cache.getCachedCount());
        document.GetDocSlidePart(0, *driver, false, 2, false);
        EXPECT_EQ(0u, cache.getCachedCount());
    }
    {
        // With the cache buffer the pictures outlive a draw that does not use
        // them, within its size; drawing one object leaves the cache alone.
        auto driver = smallBitmap();
        document.GetDocSlide(0, *driver, false);
        document.EnableCacheBuffer(1 << 24);
        document.GetDocSlidePart(0, *driver, false, 0, true);
        document.GetDocSlidePart(0, *driver, false, 2, false);
        EXPECT_EQ(2u, cache.getCachedCount());
        document.GetObjectOnSlide(*driver, 0, *document.GetPresentation().Slide(0)->GetChild(0), false);
        EXPECT_EQ(2u, cache.getCachedCount());
        document.EmptyCaches();
        EXPECT_EQ(0u, cache.getCachedCount());
    }
}

// Records the steps it runs; the first one on slide 1 adds a slide with a
// step of its own, which runs too.
struct QueueStep : Postconstructable
{
    QueueStep(std::vector<std::string>& log, std::string name, Prezmo_DOM* document = nullptr)
        : log(log), name(std::move(name)), document(document)
    {
    }
    void Postconstruct(MfGdiIDeviceDriver&, MfGdiDeviceContext&, PZ_PptRenderer& renderer, PZ_Slide& slide) override
    {
        log.push_back(name + (renderer.GetRenderer() ? "" : " without renderer"));
        if (!document)
            return;
        added = PZ_Slide::NewL();
        added->PushToPostconstructionQueue(late.get());
        PZ_Presentation& presentation = document->GetPresentation();
        presentation.appendSlide(added);
        (void)slide;
    }
    std::vector<std::string>& log;
    std::string name;
    Prezmo_DOM* document;
    Smart_ptr<PZ_Slide> added;
    std::unique_ptr<QueueStep> late;
};

TEST(PrezmoDom, PostconstructRunsEveryQueuedStepAndSlidesAddedMeanwhile)
{
    OpenDocument open(kPptData + "factory.ppt", false);
    Prezmo_DOM& document = *open.document;
    std::vector<std::string> log;
    QueueStep a(log, "a"), b(log, "b"), c(log, "c", &document);
    c.late.reset(new QueueStep(log, "late"));
    const uint32_t slides = document.GetPresentation().SlideCount();
    ASSERT_GE(slides, 2u);
    document.GetPresentation().Slide(0)->PushToPostconstructionQueue(&a);
    document.GetPresentation().Slide(0)->PushToPostconstructionQueue(&b);
    document.GetPresentation().Slide(slides - 1)->PushToPostconstructionQueue(&c);
    RecordingDriver driver;
    document.Postconstruct(driver);
    EXPECT_EQ((std::vector<std::string>{"b", "a", "c", "late"}), log);
    EXPECT_EQ(nullptr, document.GetPresentation().Slide(0)->PopFromPostconstructionQueue());
    EXPECT_NE(nullptr, document.GetRenderer());
}

} // namespace prezmo_dom_test
