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

// A sound made in memory.
class MemorySound : public PZ_SoundBase
{
public:
    MemorySound(const char* name, uint32_t size, uint32_t id) : m_size(size), m_id(id)
    {
        CsString text;
        text.append(name);
        addString(text);
        CsString extension;
        extension.append(".wav");
        addString(extension);
    }
    Smart_ptr<PZ_Sound> getSound() override
    {
        unsigned char* bytes = new unsigned char[m_size];
        std::memset(bytes, 0x5A, m_size);
        return Smart_ptr<PZ_Sound>(new PZ_Sound(bytes, m_size, m_id));
    }
    bool isFromFile() const override { return false; }

private:
    uint32_t m_size, m_id;
};

// A bitmap made in memory: a DIB with its file header.
class MemoryDib : public PZ_ImageBase
{
public:
    explicit MemoryDib(uint32_t size) : m_size(size)
    {
        EshBSE* entry = new EshBSE();
        EshHeader header = entry->getHeader();
        header.m_instance = EshBlipType_dib;
        entry->setHeader(header);
        entry->getUid().m_bytes[0] = 0xD1;
        entry->setWin32Type(EshBlipType_dib);
        entry->setMacOSType(EshBlipType_dib);
        setBSE(entry);
    }
    Smart_ptr<PZ_Image> getImage() override
    {
        unsigned char* bytes = new unsigned char[m_size];
        for (uint32_t i = 0; i < m_size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7);
        bytes[0] = 'B', bytes[1] = 'M';
        return Smart_ptr<PZ_Image>(new PZ_Image(bytes, m_size, EshBlipType_dib));
    }
    bool isFromFile() const override { return false; }
    EshBSE* getBSE() override { return m_bse; }
    EshBlip* retrieveAtom() override { return nullptr; }

private:
    uint32_t m_size;
};

// The record types of the top level of the written file, in order.
std::vector<uint16_t> topLevel(const std::string& path)
{
    ppttest::OpenedPpt opened(path);
    std::vector<uint16_t> out;
    for (uint32_t i = 0; i < opened.root.getNumChildren(); ++i)
        out.push_back(opened.root.getChildType(i));
    return out;
}

} // namespace

// Every fixture written from its model reads back as the source does.
TEST(PptWriterModel, FixturesReadBackAsTheirSource)
{
    for (const std::string& file :
         {ppttest::kRecordData + "records.ppt", ppttest::kRecordData + "text.ppt", ppttest::kRecordData + "media.ppt",
          ppttest::kRecordData + "factory.ppt", ppttest::kPptData + "payloads.ppt", ppttest::kPptData + "links.ppt",
          ppttest::kPptData + "lists.ppt", ppttest::kRecordData + "animations.ppt", ppttest::kRecordData + "big.ppt"})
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

namespace ppt_writer_model_test {

// Edits of a loaded model written and read back: each row edits, then checks
// the file written from the model alone.
TEST(PptWriterModel, EditedModelsReadBack)
{
    struct Row
    {
        std::string file;
        std::function<void(PZ_Presentation&)> edit;
        std::function<void(const std::string&, PZ_Presentation&)> check;
    };
    const Row rows[] = {
        // Sounds 2, 5 and 9 in place of the file's: seed 9, ids in order.
        {ppttest::kPptData + "payloads.ppt",
         [](PZ_Presentation& p) {
             p.GetSoundList().DeleteSoundsFromFile();
             p.GetSoundList().SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new MemorySound("nine", 9, 9)), 9);
             p.GetSoundList().SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new MemorySound("two", 2, 2)), 2);
             p.GetSoundList().SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new MemorySound("five", 5, 5)), 5);
         },
         [](const std::string& target, PZ_Presentation&) {
             const std::vector<std::string> l = listing(target);
             std::vector<std::string> sounds;
             for (const std::string& line : l)
                 if (line.rfind("sound ", 0) == 0)
                     sounds.push_back(line);
             EXPECT_EQ(sounds, (std::vector<std::string>{"sound 2 two 2", "sound 5 five 5", "sound 9 nine 9"}));
             Loaded back(target);
             EXPECT_EQ(9u, back.presentation.GetSoundList().GetSeed());
         }},
        // Picture 2 of four deleted: an empty entry in its place, three
        // pictures; a DIB with a file header stored without it.
        {ppttest::kRecordData + "media.ppt",
         [](PZ_Presentation& p) {
             p.GetImageList().DeleteImage(2);
             p.GetImageList().SetImage(Smart_ptr<PZ_ImageBase>(new MemoryDib(100)), 5);
         },
         [](const std::string& target, PZ_Presentation&) {
             Loaded back(target), source(ppttest::kRecordData + "media.ppt");
             const auto& images = back.presentation.GetImageList().getImages();
             std::vector<uint32_t> ids;
             for (const auto& image : images)
                 ids.push_back(image.first);
             EXPECT_EQ(ids, (std::vector<uint32_t>{1, 3, 4, 5}));
             for (uint32_t id : {1u, 3u, 4u})
                 EXPECT_EQ(back.presentation.GetImageList().GetImage(id)->getImage()->getSize(),
                           source.presentation.GetImageList().GetImage(id)->getImage()->getSize())
                     << id;
             const Smart_ptr<PZ_Image> dib = back.presentation.GetImageList().GetImage(5)->getImage();
             EXPECT_EQ(EshBlipType_dib, dib->getType());
             std::unique_ptr<EshBlip> blip(back.presentation.GetImageList().GetImage(5)->retrieveAtom());
             ASSERT_NE(nullptr, blip);
             EXPECT_EQ(100 - 14 + 17, blip->getDataLength());
         }},
        // Each notes page right before its slide; a container emptied by
        // the edit (the second slide's programmable tags) is written empty.
        {ppttest::kRecordData + "records.ppt",
         [](PZ_Presentation& p) { p.Slide(1)->GetProgTags()->ClearChildren(); },
         [](const std::string& target, PZ_Presentation&) {
             EXPECT_EQ(topLevel(target), (std::vector<uint16_t>{1000, 1016, 1008, 1008, 1006, 1008, 1006}));
             Loaded back(target);
             EXPECT_EQ(0u, back.presentation.Slide(1)->GetProgTags()->NumChildren());
             EXPECT_EQ(2u, back.presentation.SlideCount());
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        const std::string target = tempPath("edited.ppt");
        Loaded loaded(row.file);
        row.edit(loaded.presentation);
        loaded.write(target);
        row.check(target, loaded.presentation);
        std::remove(target.c_str());
    }
}

// The slide's comments travel in its binary tag and leave the slide; the
// reconnection to the new file brings them back, and the pictures, read
// from the new file with the old one closed, are the same bytes.
TEST(PptWriterModel, ReconnectedToTheWrittenFile)
{
    const std::string target = tempPath("reconnect.ppt");
    Loaded loaded(ppttest::kRecordData + "factory.ppt");
    PZ_Slide& slide = *loaded.presentation.Slide(0);
    const uint32_t comments = slide.NumChildren() - slide.GetIndexOfChild(12000, 1);
    ASSERT_EQ(1u, comments);
    const uint32_t before = slide.NumChildren();
    loaded.write(target);
    EXPECT_EQ(before - 1, slide.NumChildren());
    EXPECT_EQ(nullptr, slide.GetChild(12000, 1));

    // The old file closes; everything comes from the new one.
    std::fclose(loaded.file);
    loaded.file = std::fopen(target.c_str(), "rb");
    ASSERT_NE(nullptr, loaded.file);
    loaded.reconnector->ReconnectFile(loaded.file);
    EXPECT_EQ(before, slide.NumChildren());
    EXPECT_NE(nullptr, slide.GetChild(12000, 1));
    std::remove(target.c_str());

    Loaded media(ppttest::kRecordData + "media.ppt");
    std::vector<std::vector<unsigned char>> pictures;
    for (const auto& image : media.presentation.GetImageList().getImages())
    {
        const Smart_ptr<PZ_Image> bytes = image.second->getImage();
        pictures.emplace_back(bytes->getBuffer(), bytes->getBuffer() + bytes->getSize());
    }
    ASSERT_EQ(4u, pictures.size());
    media.write(target);
    // Pictures only in the old file are gone until the reconnection.
    EXPECT_TRUE(media.presentation.GetImageList().getImages().empty());
    std::fclose(media.file);
    media.file = std::fopen(target.c_str(), "rb");
    ASSERT_NE(nullptr, media.file);
    media.reconnector->ReconnectFile(media.file);
    std::vector<std::vector<unsigned char>> again;
    for (const auto& image : media.presentation.GetImageList().getImages())
    {
        const Smart_ptr<PZ_Image> bytes = image.second->getImage();
        again.emplace_back(bytes->getBuffer(), bytes->getBuffer() + bytes->getSize());
    }
    EXPECT_EQ(pictures, again);
    std::remove(target.c_str());
}

} // namespace ppt_writer_model_test
