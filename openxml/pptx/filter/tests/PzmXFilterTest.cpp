// The .pptx filter: which files it takes, the load's steps and progress, the
// refused save, the restrictions of plain and encrypted packages, and the
// choice between it and the .ppt filter.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_SoundList.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/filter/PzmXFilter.h"
#include "openxml/pptx/model/PZX_Presentation.h"

namespace pzmx_filter_test {

using namespace ORX;
using ORX::PZX_Filter::PzmXFilter;

const std::string kData = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/";
const std::string kPackages = std::string(ZV_SOURCE_DIR) + "/formats/storage/tests/data/packages/";

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class Progress : public PZEngine::iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    void Update(unsigned int step) override { steps.push_back(step); }
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void updateProgress(double) override {}
    void Warn(const CsString&) override { ++warnings; }
    std::vector<unsigned int> steps;
    int warnings = 0;
};

TEST(PzmXFilter, FileSupported)
{
    const std::string dir = zvtest::makeTempDir("pzmxsupported");
    const std::string zip = zvtest::readFile(kData + "masters-4x3.pptx");
    const std::string compound = zvtest::readFile(kPackages + "nostreams.doc");
    const std::string encrypted = zvtest::readFile(kData + "masters-4x3-encrypted.pptx");
    ASSERT_FALSE(zip.empty());
    ASSERT_FALSE(compound.empty());
    const std::string folder = dir + "/v1.2";
    ASSERT_TRUE(zvtest::runCommand({"mkdir", "-p", folder}) == 0);
    const struct
    {
        std::string name;
        std::string bytes;
        bool supported;
    } cases[] = {
        {"short.pptx", "PK\3", false},
        {"package.zip", zip, false},
        {"nodot", zip, false},
        {"plain-compound.pptx", compound, false},
        {"upper.PPSX", zip, true},
        {"mixed.PpTx", zip, true},
        {"deck.pptx", zip, true},
        {"locked.pptx", encrypted, true},
        {"v1.2/noextension", zip, false},
        {"text.pptx", "not a package at all", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(dir + "/" + c.name, c.bytes);
        EXPECT_EQ(c.supported, PzmXFilter::isFileSupported((dir + "/" + c.name).c_str()));
    }
    EXPECT_FALSE(PzmXFilter::isFileSupported((dir + "/missing.pptx").c_str()));
    EXPECT_FALSE(PzmXFilter::isFileSupported(nullptr));

    // The .pptx filter for its files, the .ppt filter for compound files
    // named .ppt, .pps or .pot, 1006 otherwise.
    WriteFile(dir + "/old.PPS", compound);
    std::unique_ptr<PZEngine::iPZMFilter> pptx(PZX_Filter::CreatePresentationFilter((dir + "/deck.pptx").c_str()));
    EXPECT_NE(nullptr, dynamic_cast<PzmXFilter*>(pptx.get()));
    std::unique_ptr<PZEngine::iPZMFilter> ppt(PZX_Filter::CreatePresentationFilter((dir + "/old.PPS").c_str()));
    EXPECT_NE(nullptr, dynamic_cast<PptFilter::PptFilter*>(ppt.get()));
    for (const char* name : {"package.zip", "plain-compound.pptx", "text.pptx", "missing.ppt"})
    {
        SCOPED_TRACE(name);
        try
        {
            delete PZX_Filter::CreatePresentationFilter((dir + "/" + name).c_str());
            ADD_FAILURE() << "no failure";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1006, e.m_code);
        }
    }
}

// The load's steps with a stand-in conversion: 75 once the package is read,
// then 100 from the divisor and 100 directly; the blank load reports
// nothing; the model is freed when the conversion fails.
class StepFilter : public PzmXFilter
{
public:
    explicit StepFilter(bool convert) : m_convert(convert) {}
    bool blankLoaded = false;
    uint32_t convertedAt = 0, convertedOf = 0;
    size_t slides = 0;

protected:
    void LoadBlankFileToPptDom(PZEngine::PZ_Presentation&, iPZMFilterProgress& progress) override
    {
        progress.Update(50);
        progress.getProgressUpdate().updateProgress(0.5);
        blankLoaded = true;
    }
    void ConvertPptxDomToPptDom(PZEngine::PZ_Presentation& presentation,
                                std::unique_ptr<PZX_Engine::PZX_Presentation>& model, ProgressDivisor& divisor,
                                std::vector<std::string>& warnings) override
    {
        if (!m_convert)
            PzmXFilter::ConvertPptxDomToPptDom(presentation, model, divisor, warnings);
        convertedAt = divisor.m_current;
        convertedOf = divisor.m_total;
        slides = model->slides.GetCount();
    }

private:
    bool m_convert;
};

TEST(PzmXFilter, LoadStepsAndProgress)
{
    PZEngine::PZ_Presentation presentation;
    FILE* file = std::fopen((kData + "masters-4x3.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    {
        StepFilter filter(true);
        Progress progress;
        bool passwordNeeded = true;
        filter.LoadFile(file, presentation, progress, passwordNeeded);
        EXPECT_FALSE(passwordNeeded);
        EXPECT_TRUE(filter.blankLoaded);
        // The read's own steps rise to 75; then 75 again from the filter's
        // divisor, 100 from it and 100 directly.
        const std::vector<unsigned int>& steps = progress.steps;
        ASSERT_LE(5u, steps.size());
        EXPECT_EQ((std::vector<unsigned int>{75, 75, 100, 100}), std::vector<unsigned int>(steps.end() - 4, steps.end()));
        EXPECT_GT(75u, steps.front());
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_LE(steps[i - 1], steps[i]);
        EXPECT_EQ(9u, filter.convertedAt);
        EXPECT_EQ(12u, filter.convertedOf);
        EXPECT_EQ(5u, filter.slides);
        EXPECT_EQ(0, progress.warnings);
    }
    {
        // The conversion needs the blank presentation's records: without
        // them it fails with 1003 once it has read the model in .ppt terms
        // (the first quarter of its step), the model freed.
        StepFilter filter(false);
        Progress progress;
        bool passwordNeeded = true;
        try
        {
            filter.LoadFile(file, presentation, progress, passwordNeeded);
            ADD_FAILURE() << "no failure";
        }
        catch (const CsException& e)
        {
            EXPECT_EQ(1003, e.m_code);
        }
        EXPECT_FALSE(passwordNeeded);
        ASSERT_FALSE(progress.steps.empty());
        EXPECT_EQ(81u, progress.steps.back());
    }
    {
        // The whole load: the conversion takes the steps from 75 to 100.
        PZEngine::PZ_Presentation converted;
        std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
        Progress progress;
        bool passwordNeeded = true;
        filter->LoadFile(file, converted, progress, passwordNeeded);
        const std::vector<unsigned int>& steps = progress.steps;
        ASSERT_FALSE(steps.empty());
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_LE(steps[i - 1], steps[i]);
        EXPECT_NE(steps.end(), std::find(steps.begin(), steps.end(), 75u));
        EXPECT_EQ(100u, steps.back());
        EXPECT_EQ(5u, converted.SlideCount());
    }
    std::fclose(file);

    // A damaged package fails at the read, before 75.
    const std::string dir = zvtest::makeTempDir("pzmxload");
    const std::string deck = zvtest::readFile(kData + "masters-4x3.pptx");
    WriteFile(dir + "/cut.pptx", deck.substr(0, deck.size() / 2));
    FILE* cut = std::fopen((dir + "/cut.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, cut);
    StepFilter filter(true);
    Progress progress;
    bool passwordNeeded = true;
    EXPECT_THROW(filter.LoadFile(cut, presentation, progress, passwordNeeded), CsException);
    for (unsigned int step : progress.steps)
        EXPECT_GT(75u, step);
    std::fclose(cut);
}

// The blank presentation every load starts from: one master, no slides, a
// 4:3 on-screen show, and nothing the .ppt reader leaves in the file to read
// later (the file in memory is gone once the load ends). Two filters load it
// side by side.
class BlankFilter : public PzmXFilter
{
public:
    void LoadBlank(PZEngine::PZ_Presentation& presentation, iPZMFilterProgress& progress)
    {
        LoadBlankFileToPptDom(presentation, progress);
    }
};

size_t ReadLater(const PZEngine::PZ_ConstObjectContainer& container)
{
    size_t n = 0;
    for (uint32_t i = 0; i < container.NumChildren(); ++i)
    {
        const PZEngine::PZ_Object& child = *container.GetChild(i);
        n += (child.getBinaryDataRetriever() ? 1 : 0) + ReadLater(child);
    }
    return n;
}

TEST(PzmXFilter, BlankPresentation)
{
    BlankFilter first, second;
    PZEngine::PZ_Presentation a, b;
    Progress progress;
    first.LoadBlank(a, progress);
    second.LoadBlank(b, progress);
    for (PZEngine::PZ_Presentation* p : {&a, &b})
    {
        EXPECT_EQ(1u, p->MasterSlideCount());
        EXPECT_EQ(0u, p->SlideCount());
        EXPECT_EQ(5760, p->SlideWidth());
        EXPECT_EQ(4320, p->SlideHeight());
        ASSERT_NE(nullptr, p->GetDocument());
        EXPECT_EQ(0u, ReadLater(*p->GetDocument()));
        EXPECT_EQ(0u, ReadLater(*p->MasterSlide(0)));
        EXPECT_TRUE(p->GetImageList().getImages().empty());
        EXPECT_TRUE(p->GetSoundList().getSounds().empty());
    }
    EXPECT_EQ(0, progress.warnings);
}

// The adapter reports at 0.1 % steps, and a fraction received twice in a
// row again.
TEST(PzmXFilter, ProgressAdapter)
{
    Progress progress;
    PZX_Filter::PZMProgressAdapter adapter(progress);
    for (double f : {0.0, 0.0005, 0.001, 0.0015, 0.0015, 0.5, 0.5004, 1.0})
        adapter.updateProgress(f);
    EXPECT_EQ((std::vector<unsigned int>{0, 0, 0, 50, 100}), progress.steps);
}

// Saving is refused before either file is touched, with no progress.
TEST(PzmXFilter, SaveRefused)
{
    const std::string dir = zvtest::makeTempDir("pzmxsave");
    WriteFile(dir + "/target.pptx", "the user's presentation");
    FILE* target = std::fopen((dir + "/target.pptx").c_str(), "r+b");
    ASSERT_NE(nullptr, target);
    std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
    PZEngine::PZ_Presentation presentation;
    Progress progress;
    try
    {
        filter->SaveFile(target, nullptr, presentation, progress);
        ADD_FAILURE() << "no failure";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(23560, e.m_code);
    }
    std::fclose(target);
    EXPECT_TRUE(progress.steps.empty());
    EXPECT_EQ("the user's presentation", zvtest::readFile(dir + "/target.pptx"));
}

// Encrypted packages: -1 without the password, -2 with a wrong one, the
// decrypted package in place of the file with the right or the fixed one; a
// plain package is left as it is. Neither reserves writing.
TEST(PzmXFilter, Restrictions)
{
    const struct
    {
        const char* file;
        const char* password;
        int result;
    } cases[] = {
        {"masters-4x3-encrypted.pptx", "", -1},
        {"masters-4x3-encrypted.pptx", "Deck-Password_2", -2},
        {"masters-4x3-encrypted.pptx", "Deck-Password_1", 0},
        {"masters-16x9-fixed.pptx", "", 0},
        {"masters-4x3.pptx", "anything", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " " + c.password);
        FILE* file = std::fopen((kData + c.file).c_str(), "rb");
        ASSERT_NE(nullptr, file);
        FILE* original = file;
        std::unique_ptr<PzmXFilter> filter(PzmXFilter::NewPptxL());
        zvstring password;
        for (const char* p = c.password; *p; ++p)
            password.push_back(static_cast<unsigned char>(*p));
        filter->SetOpenPassword(password);
        bool writeReserved = true, readOnlyRecommended = true;
        EXPECT_EQ(c.result, filter->CheckRestrictions(&file, writeReserved, readOnlyRecommended));
        EXPECT_FALSE(writeReserved);
        EXPECT_FALSE(readOnlyRecommended);
        if (c.result == 0)
        {
            EXPECT_TRUE(filter->ModifyAllowed(file, zvstring()));
            // What the load reads now is the plain package.
            std::unique_ptr<PZX_Engine::PZX_Presentation> model(new PZX_Engine::PZX_Presentation);
            std::vector<std::string> warnings;
            std::fseek(file, 0, SEEK_SET);
            ORX::PZX_Filter::ReadPptxPackage(file, *model, warnings);
            EXPECT_EQ(5u, model->slides.GetCount());
        }
        else
            EXPECT_EQ(original, file);
        std::fclose(file);
    }
}

} // namespace pzmx_filter_test
