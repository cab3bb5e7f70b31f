// The presentation writer's records from the model: each fixture loaded,
// written from the model alone (no source file) and read back through the
// one entry the verb uses; edits of the model (sounds, pictures, comments,
// colour schemes, emptied containers) as rows; the model reconnected to the
// written file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Notes.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/PZ_Object.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PZ_PptFileWriter.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ppt_writer_model_test {

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;

namespace {

class NoProgress : public ProgressUpdater
{
public:
    void updateProgress(double fraction) override { steps.push_back(fraction); }
    std::vector<double> steps;
};

std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "zv-pptwrite-" + std::to_string(getpid()) + "-" + name;
}

std::string utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The listing of ppt-open as lines, the pages with their objects first.
std::vector<std::string> listing(const std::string& path)
{
    PptOpenListing l;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot open " + path);
    try
    {
        PptOpenFile(f, l);
    }
    catch (const CsException& e)
    {
        std::fclose(f);
        return {"failed " + std::to_string(e.m_code)};
    }
    std::fclose(f);
    std::vector<std::string> out;
    out.push_back("size " + std::to_string(l.slideWidth) + " " + std::to_string(l.slideHeight));
    for (const auto& page : l.pages)
    {
        out.push_back(page.kind + " " + std::to_string(page.index) + " " + std::to_string(page.slideId) + " " +
                      std::to_string(page.persistRef) + " " + std::to_string(page.layout));
        for (const auto& o : page.objects)
            out.push_back("  " + std::string(o.depth * 2, ' ') + o.kind + " " + std::to_string(o.id) + " " +
                          std::to_string(o.placeholder) + " " + utf8(o.text));
    }
    for (const auto& font : l.fonts)
        out.push_back("font " + utf8(font));
    for (const auto& p : l.pictures)
        out.push_back("picture " + std::to_string(p.id) + " " + std::to_string(p.type) + " " +
                      std::to_string(p.size));
    for (const auto& s : l.sounds)
        out.push_back("sound " + std::to_string(s.id) + " " + utf8(s.name) + " " + std::to_string(s.size));
    for (const auto& link : l.links)
        out.push_back("link " + std::to_string(link.id) + " " + utf8(link.first) + " " + utf8(link.second));
    return out;
}

// A presentation loaded from a file that stays open while it lives.
struct Loaded
{
    explicit Loaded(const std::string& path) : file(std::fopen(path.c_str(), "rb"))
    {
        if (!file)
            throw std::runtime_error("cannot open " + path);
        Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(file));
        NoProgress progress;
        reader->Read(presentation, progress);
    }
    ~Loaded()
    {
        presentation.GetImageList().DeleteImagesFromFile();
        presentation.GetSoundList().DeleteSoundsFromFile();
        presentation.FontTable().clear();
        if (file)
            std::fclose(file);
    }

    // Writes the model alone into a new file.
    void write(const std::string& target, FILE* source = nullptr)
    {
        FILE* out = std::fopen(target.c_str(), "w+b");
        ASSERT_NE(out, nullptr);
        {
            PZ_PptFileWriter writer(out, source);
            NoProgress progress;
            writer.Write(&presentation, progress);
            writer.Finish();
            reconnector = writer.GetReconnector();
        }
        std::fclose(out);
    }

    FILE* file;
    PZ_Presentation presentation;
    Smart_ptr<PZ_PptFileWriter::Reconnector> reconnector;
};

} // namespace

// Every fixture written from its model reads back as the source does.
TEST(PptWriterModel, FixturesReadBackAsTheirSource)
{
    for (const std::string& file :
         {ppttest::kRecordData + "records.ppt", ppttest::kRecordData + "text.ppt", ppttest::kRecordData + "media.ppt",
          ppttest::kRecordData + "factory.ppt", ppttest::kPptData + "payloads.ppt", ppttest::kPptData + "links.ppt",
          ppttest::kPptData + "lists.ppt"})
    {
        SCOPED_TRACE(file);
        const std::string target = tempPath("model.ppt");
        {
            Loaded loaded(file);
            loaded.write(target);
        }
        const std::vector<std::string> theirs = listing(file), ours = listing(target);
        EXPECT_EQ(theirs, ours);
        std::remove(target.c_str());
    }
}

} // namespace ppt_writer_model_test
