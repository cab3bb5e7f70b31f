// New slides by layout made in a presentation read from a file: linked to
// the file's master placeholders, filled through the slide's outline texts,
// inserted and read back through the shapes' text capability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>
#include <string>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/TextCapabilities.h"
#include "engines/presentation/ppt/PZ_PptFileReader.h"
#include "engines/presentation/ppt/PZ_PptFileWriter.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "engines/presentation/text/ZV_PPT_RichText.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "foundation/base/tests/ImageDiff.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/ProgressDivisor.h"

#include <zlib.h>

namespace new_slides_on_read_files_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

class NoProgress : public ORX::ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

// Takes the bytes up to the first null through append; the texts passed in these tests are plain
// ASCII.
CsString wide(const std::string& s)
{
    CsString out;
    out.append(s.c_str());
    return out;
}

// Units from 0x80 up come out as "?", so 0x41 gives "A" and 0x2019 gives "?". A stray character in
// a text thus shows as a difference from the expected ASCII.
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
    // The master's title (kind 1) and body (kind 2) shapes, whose ids the new slides' shapes must
    // carry as their master id. 0 stands for none found, and a shape without a master id counts as
    // 0 below, so both have to be nonzero for that comparison to mean anything.
    const uint32_t titleId = PZ_Slide::findPlaceholderShapeId(*master, static_cast<PptPlaceholder>(1));
    const uint32_t bodyId = PZ_Slide::findPlaceholderShapeId(*master, static_cast<PptPlaceholder>(2));
    EXPECT_NE(0u, titleId);
    EXPECT_NE(0u, bodyId);

    const uint32_t before = presentation->SlideCount();
    // Layouts 0 and 1 give a title and one body, 7 a title alone, 8 a title and two bodies. The
    // order matters, since rows[i] below is compared with the slide made from layouts[i].
    const int layouts[] = {0, 1, 7, 8};
    for (int layout : layouts)
    {
        Smart_ptr<PZ_Slide> slide = PZ_Slide::createSlide(*presentation, static_cast<PptSlideLayoutType>(layout),
                                                          static_cast<int32_t>(masterId));
        ZV_PPT_RichText title;
        title.ConvertFromString(wide("Title " + std::to_string(layout) + "."));
        title.CreateDefaultParaAndCharRuns();
        slide->SetOutlineTitle(title, *presentation);
        // One body per body placeholder of the layout: the loop does not run for layout 7 and runs
        // twice for layout 8.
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

    // Each shape adds its text type, a colon, its text and a space, hence the trailing space.
    // Layout 0 expects types 6 and 5, the centred title and body, where layout 1 has 0 and 1; both
    // bodies of layout 8 are of type 7, the half body.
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
            // A cast to a reference throws std::bad_cast for a shape that is no Textbox, so a
            // wrong shape class ends the test here.
            const Textbox& box = dynamic_cast<const Textbox&>(shape);
            // Child 0 is the title and the rest are bodies. Both bodies of layout 8 point at the
            // same master body shape.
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
        // The new slides' ids run on by one: for i = 2 the id of Slide(before + 1) plus 1 is
        // expected. For i = 0 the slide is compared with itself, so the check takes hold from the
        // second new slide on.
        EXPECT_EQ(presentation->Slide(before + i - (i ? 1 : 0))->GetSlideId() + (i ? 1 : 0), slide->GetSlideId());
    }
    // The order counts: the reader lets go of the presentation before that is deleted, then the
    // reference to the reader is given up, and last the file it reads from is closed.
    reader->bindPresentation(nullptr);
    presentation.reset();
    reader.release();
    std::fclose(file);
}

TEST(NewSlidesOnReadFilesTest, SavedSlidesAndBitmapsReadBackInLibreOfficeAndOlefile)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string saved = zvtest::makeTempDir("zvnewslides") + "/new.ppt";
    FILE* file = std::fopen((ppttest::kRecordData + "text.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::string pictures;
    int w = 0;
    {
        PZ_Presentation presentation;
        {
            // The local reference to the reader ends with this block, but file stays open, since
            // the writer takes it as its source further down.
            Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader(new ORX::PptFilter::PZ_PptFileReader(file));
            NoProgress progress;
            reader->Read(presentation, progress);
        }
        const int32_t masterId = static_cast<int32_t>(presentation.MasterSlide(0)->GetSlideId());
        // Kept outside the block, because the expected shapes are placed by the slide width after
        // the presentation has gone.
        w = presentation.SlideWidth();
        for (int layout : {0, 1, 7, 8})
        {
            Smart_ptr<PZ_Slide> slide =
                PZ_Slide::createSlide(presentation, static_cast<PptSlideLayoutType>(layout), masterId);
            ZV_PPT_RichText title;
            title.ConvertFromString(wide("Title " + std::to_string(layout) + "."));
            title.CreateDefaultParaAndCharRuns();
            slide->SetOutlineTitle(title, presentation);
            for (uint32_t b = 0; b < slide->GetOutlineBodies().size(); ++b)
            {
                ZV_PPT_RichText body;
                body.ConvertFromString(wide("Body " + std::to_string(b) + "."));
                body.CreateDefaultParaAndCharRuns();
                slide->SetOutlineBody(static_cast<int>(b), body, presentation);
            }
            presentation.InsertSlide(slide, presentation.SlideCount());
        }
        // A JPEG, a PNG, an EMF and a placeable WMF, as bytes: the metafiles
        // have no source record and are stored from their bytes.
        const std::string emf = zvtest::readFile(ZV_SOURCE_DIR "/formats/metafile/driver/tests/data/lines.emf");
        const std::string wmf = zvtest::readFile(ZV_SOURCE_DIR "/formats/metafile/driver/tests/data/placeable.wmf");
        ASSERT_FALSE(emf.empty());
        ASSERT_FALSE(wmf.empty());
        // The JPEG and the PNG are just markers or a signature with a few filler bytes, enough for
        // a comparison of bytes. The metafiles are whole ones, because their inflated length and
        // frame size are checked further down. types below has to keep the same order.
        const std::vector<std::vector<unsigned char>> bytes = {
            {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 0xFF, 0xD9},
            {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 5, 6, 7},
            std::vector<unsigned char>(emf.begin(), emf.end()),
            std::vector<unsigned char>(wmf.begin(), wmf.end())};
        const EshBlipTypeEnums types[] = {EshBlipType_jpeg, EshBlipType_png, EshBlipType_emf, EshBlipType_wmf};
        for (size_t i = 0; i < bytes.size(); ++i)
        {
            unsigned char* data = new unsigned char[bytes[i].size()];
            std::copy(bytes[i].begin(), bytes[i].end(), data);
            ORX::PZ_Utils::Buf buffer(data, static_cast<uint32_t>(bytes[i].size()));
            // The id is also the number the walker prints for the picture, so it goes into the
            // expected line as well as to SetImage.
            const uint32_t id = presentation.GetImageList().GetNextID();
            presentation.GetImageList().SetImage(Smart_ptr<PZ_ImageBase>(new PZ_PptImageInternal(buffer, types[i])),
                                                 id);
            pictures += "picture " + std::to_string(id) + " ";
            char type[8];
            // The expected line has the walker's form: number, record type (0xF018 plus the type
            // value), lower-case hex. The four lines are searched for later as one piece, so the
            // pictures must follow one another in this order in the saved file.
            std::snprintf(type, sizeof type, "0x%04X", 0xF018 + static_cast<unsigned>(types[i]));
            pictures += std::string(type) + " ";
            for (unsigned char c : bytes[i])
            {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", c);
                pictures += hex;
            }
            pictures += "\n";
        }
        FILE* out = std::fopen(saved.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        {
            // file is the writer's source and has to be open still; it is closed after the
            // presentation has gone. The writer's own block ends before out is closed, and closing
            // flushes the bytes that the scripts then read.
            ORX::PptFilter::PZ_PptFileWriter writer(out, file);
            NoProgress progress;
            writer.Write(&presentation, progress);
            writer.Finish();
        }
        std::fclose(out);
        presentation.GetImageList().DeleteImagesFromFile();
        presentation.GetSoundList().DeleteSoundsFromFile();
        presentation.FontTable().clear();
    }
    std::fclose(file);

    // Master units (576 per inch) in 1/100 mm, within one unit.
    const auto mm = [](int v) { return static_cast<int>(v * 2540.0 / 576.0 + 0.5); };
    // Edges are in master units and slides count from 1, the four new ones being 13 to 16. On a
    // slide 5760 wide, layout 8's two bodies run from 288 to 2832 and from 2928 to 5472, each 2544
    // wide with 96 between them.
    struct Shape
    {
        int slide;
        const char* kind;
        int left, top, right, bottom;
        const char* text;
    } expected[] = {
        {13, "TitleTextShape", 432, 1342, w - 432, 2268, "Title 0."},
        {13, "SubtitleShape", 864, 2448, w - 864, 3552, "Body 0."},
        {14, "TitleTextShape", 288, 173, w - 288, 893, "Title 1."},
        {14, "OutlinerShape", 288, 1008, w - 288, 3859, "Body 0."},
        {15, "TitleTextShape", 288, 173, w - 288, 893, "Title 7."},
        {16, "TitleTextShape", 288, 173, w - 288, 893, "Title 8."},
        {16, "OutlinerShape", 288, 1008, w / 2 - 48, 3859, "Body 0."},
        {16, "OutlinerShape", w / 2 + 48, 1008, w - 288, 3859, "Body 1."},
    };
    // The last argument is the first slide to list, so the output holds the page count and then
    // the shapes of the new slides.
    const PythonOutput lo = runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "shapes " + saved + " 13");
    ASSERT_EQ(0, lo.status) << lo.out;
    std::istringstream in(lo.out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ("pages 16", line);
    for (const Shape& e : expected)
    {
        ASSERT_TRUE(static_cast<bool>(std::getline(in, line))) << lo.out;
        // This w is the line's stream and hides the slide width of the same name. Reading height
        // stops before the space that follows it, so getline returns the text with that space in
        // front and with any spaces of its own.
        std::istringstream w(line);
        int slide = 0, x = 0, y = 0, width = 0, height = 0;
        std::string kind, text;
        w >> slide >> kind >> x >> y >> width >> height;
        std::getline(w, text);
        EXPECT_EQ(e.slide, slide) << line;
        EXPECT_EQ(e.kind, kind) << line;
        // One master unit is 2540 / 576, about 4.41 hundredths of a millimetre, so a tolerance of
        // 5 lets a value be one unit off.
        EXPECT_NEAR(mm(e.left), x, 5) << line;
        EXPECT_NEAR(mm(e.top), y, 5) << line;
        EXPECT_NEAR(mm(e.right - e.left), width, 5) << line;
        EXPECT_NEAR(mm(e.bottom - e.top), height, 5) << line;
        EXPECT_EQ(std::string(" ") + e.text, text) << line;
    }

    // The pictures stream holds the pictures' bytes as they were.
    const PythonOutput walked = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "pictures " + saved);
    ASSERT_EQ(0, walked.status) << walked.out;
    EXPECT_NE(std::string::npos, walked.out.find(pictures)) << walked.out << "\nwanted\n" << pictures;
    // Every entry's size is that of its blip record; a metafile's header
    // gives its inflated length and a size in EMU.
    const PythonOutput sizes = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "sizes " + saved);
    ASSERT_EQ(0, sizes.status) << sizes.out;
    std::istringstream sized(sizes.out);
    int entries = 0, metafiles = 0;
    // Collects the metafiles' sizes in the order listed. A hundredth of a millimetre is 360 EMU,
    // so a frame 7,999 wide gives 2,879,640; an inch is 914,400 EMU, so 2,000 units at 1,000 per
    // inch give 1,828,800.
    std::string emu;
    while (std::getline(sized, line))
    {
        std::istringstream f(line);
        std::string word, state;
        int n = 0;
        long long entry = 0, record = 0, width = 0, height = 0;
        f >> word >> n >> entry >> record >> state >> width >> height;
        EXPECT_EQ(entry, record) << line;
        if (state != "bitmap")
        {
            EXPECT_EQ("metafile-ok", state) << line;
            emu += std::to_string(width) + "x" + std::to_string(height) + " ";
            ++metafiles;
        }
        ++entries;
    }
    // At least four entries, which leaves room for pictures the deck itself has, but exactly two
    // metafiles, the EMF and the WMF added above.
    EXPECT_LE(4, entries) << sizes.out;
    EXPECT_EQ(2, metafiles) << sizes.out;
    // lines.emf's frame (7,999 x 5,999 hundredths of a millimetre) and
    // placeable.wmf's box (2,000 x 1,500 at 1,000 units per inch) in EMU.
    EXPECT_EQ("2879640x2159640 1828800x1371600 ", emu);

    // LibreOffice draws the slide that shows the EMF: it reads the stored
    // picture (an empty or unreadable entry gives no graphic).
}

} // namespace new_slides_on_read_files_test

namespace new_slides_on_read_files_test {

// media.ppt's EMF and WMF taken as bytes in memory (as a picture put in from
// a buffer is) and saved: the writer builds their blip records from the
// bytes; olefile finds them whole and LibreOffice draws every slide as it
// draws the source.
TEST(NewSlidesOnReadFilesTest, MetafilesFromBuffersSavedAndDrawnByLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ZV_REQUIRE_TOOL("python3-olefile");
    const std::string dir = zvtest::makeTempDir("zvmetafiles");
    const std::string source = ppttest::kRecordData + "media.ppt";
    const std::string saved = dir + "/metafiles.ppt";
    FILE* file = std::fopen(source.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    int replaced = 0;
    {
        PZ_Presentation presentation;
        {
            Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader(new ORX::PptFilter::PZ_PptFileReader(file));
            NoProgress progress;
            reader->Read(presentation, progress);
        }
        // This is a copy of the map, since SetImage changes the image list while the loop runs.
        // The copied pointers also keep each replaced image alive until the loop is done.
        const std::map<uint32_t, Smart_ptr<PZ_ImageBase>> images = presentation.GetImageList().getImages();
        for (const auto& entry : images)
        {
            Smart_ptr<PZ_Image> bytes = entry.second->getImage();
            ASSERT_TRUE(bytes);
            if (bytes->getType() != EshBlipType_emf && bytes->getType() != EshBlipType_wmf)
                continue;
            // The file stores them deflated; a buffer holds the metafile itself.
            const PZ_Image::MetafileAttributes* attributes = bytes->getMetafileAttributes().get();
            ASSERT_NE(nullptr, attributes);
            // uncompress reads the room from size and writes the true length back into it, and
            // that length is what Buf gets.
            uLongf size = attributes->getUncompressedBytes();
            unsigned char* data = new unsigned char[size];
            ASSERT_EQ(Z_OK, uncompress(data, &size, bytes->getBuffer(), bytes->getSize()));
            ORX::PZ_Utils::Buf buffer(data, static_cast<uint32_t>(size));
            // Put in under the same id, so whatever refers to the picture by its id now finds the
            // one made from the buffer, and the numbering can match the source's.
            presentation.GetImageList().SetImage(
                Smart_ptr<PZ_ImageBase>(new PZ_PptImageInternal(buffer, bytes->getType())), entry.first);
            ++replaced;
        }
        FILE* out = std::fopen(saved.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        {
            ORX::PptFilter::PZ_PptFileWriter writer(out, file);
            NoProgress progress;
            writer.Write(&presentation, progress);
            writer.Finish();
        }
        std::fclose(out);
        presentation.GetImageList().DeleteImagesFromFile();
        presentation.GetSoundList().DeleteSoundsFromFile();
        presentation.FontTable().clear();
    }
    std::fclose(file);
    // Had the loop replaced nothing, the saved file could match the source without a single record
    // built from bytes, so the count is checked.
    EXPECT_EQ(2, replaced);

    // The same pictures (metafiles inflated) and sizes that match the records.
    const PythonOutput before = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "pictures " + source);
    const PythonOutput after = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "pictures " + saved);
    ASSERT_EQ(0, after.status) << after.out;
    EXPECT_EQ(before.out, after.out);
    const PythonOutput sizes = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", "sizes " + saved);
    ASSERT_EQ(0, sizes.status) << sizes.out;
    size_t metafiles = 0;
    for (size_t at = 0; (at = sizes.out.find("metafile-ok", at)) != std::string::npos; ++at)
        ++metafiles;
    EXPECT_EQ(2u, metafiles) << sizes.out;
    EXPECT_EQ(std::string::npos, sizes.out.find("metafile-bad")) << sizes.out;

    for (const char* name : {"theirs", "ours"})
        ASSERT_EQ(0, zvtest::runCommand({"mkdir", "-p", dir + "/" + name}));
    const PythonOutput theirs =
        runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + source + " " + dir + "/theirs 480");
    const PythonOutput ours =
        runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "png " + saved + " " + dir + "/ours 480");
    ASSERT_EQ(0, theirs.status) << theirs.out;
    ASSERT_EQ(0, ours.status) << ours.out;
    EXPECT_EQ(theirs.out, ours.out);
    // The number after the last "pages " is the slide count; the 6 skips the word and its space,
    // and atoi stops at the line end. "pages 5" makes the loop compare 1.png to 5.png, the images
    // being numbered from 1.
    const std::string pages = theirs.out.substr(theirs.out.rfind("pages ") + 6);
    for (int n = 1; n <= std::atoi(pages.c_str()); ++n)
    {
        const std::string png = "/" + std::to_string(n) + ".png";
        const PythonOutput diff = zvtest::imageDiffOutput(dir + "/theirs" + png + " " + dir + "/ours" + png +
                                                          " --mad 1 --within 8 --share 0.999");
        EXPECT_EQ(0, diff.status) << "slide " << n << ": " << diff.out;
    }
}

} // namespace new_slides_on_read_files_test

namespace new_slides_on_read_files_test {

namespace {

// Reads source, runs edit on the presentation and saves it as saved.
void editAndSave(const std::string& source, const std::string& saved,
                 const std::function<void(PZ_Presentation&)>& edit)
{
    FILE* file = std::fopen(source.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    {
        PZ_Presentation presentation;
        {
            Smart_ptr<ORX::PptFilter::PZ_PptFileReader> reader(new ORX::PptFilter::PZ_PptFileReader(file));
            NoProgress progress;
            reader->Read(presentation, progress);
        }
        // edit works on the loaded model after the local reference to the reader has gone and
        // before the writer sees it; file stays open throughout as the writer's source.
        edit(presentation);
        FILE* out = std::fopen(saved.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        {
            ORX::PptFilter::PZ_PptFileWriter writer(out, file);
            NoProgress progress;
            writer.Write(&presentation, progress);
            writer.Finish();
        }
        std::fclose(out);
        presentation.GetImageList().DeleteImagesFromFile();
        presentation.GetSoundList().DeleteSoundsFromFile();
        presentation.FontTable().clear();
    }
    std::fclose(file);
}

// Appends a slide of the layout with a title and a body per body
// placeholder, and hands out extra shape ids as shapes added to it would.
void addSlide(PZ_Presentation& presentation, int layout, int extraIds)
{
    const int32_t masterId = static_cast<int32_t>(presentation.MasterSlide(0)->GetSlideId());
    Smart_ptr<PZ_Slide> slide = PZ_Slide::createSlide(presentation, static_cast<PptSlideLayoutType>(layout), masterId);
    ZV_PPT_RichText title;
    // Numbered by the place it will have once inserted: in a deck of 12 slides the title is "New
    // 13".
    title.ConvertFromString(wide("New " + std::to_string(presentation.SlideCount() + 1)));
    title.CreateDefaultParaAndCharRuns();
    slide->SetOutlineTitle(title, presentation);
    for (uint32_t b = 0; b < slide->GetOutlineBodies().size(); ++b)
    {
        ZV_PPT_RichText body;
        body.ConvertFromString(wide("Body " + std::to_string(b)));
        body.CreateDefaultParaAndCharRuns();
        slide->SetOutlineBody(static_cast<int>(b), body, presentation);
    }
    // The ids are taken without a shape being made for them, so more ids are handed out than there
    // are shapes; the saved counts and maximum have to hold for that case too.
    for (int i = 0; i < extraIds; ++i)
        slide->reserveShapeId();
    presentation.InsertSlide(slide, presentation.SlideCount());
}

} // namespace

// Every drawing of a saved file has its own drawing id, and the drawing
// group record hands each shape id's cluster to the shape's drawing, with
// its counts and maximum: for a new presentation (the screen's template)
// with new slides, for a read deck with a new slide, after a slide is
// deleted, and after a save, a reopen and another new slide. LibreOffice
// reads every shape of the slides made.
TEST(NewSlidesOnReadFilesTest, NewDrawingsTakeTheirOwnIdsAndClustersOfShapeIds)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = zvtest::makeTempDir("zvdrawingids");
    const std::string fresh = ZV_SOURCE_DIR "/apps/presentation/resources/PrezmoViewerRes/NewPresentation.ppt";
    const std::string deck = ZV_SOURCE_DIR "/apps/presentation/gui/tests/data/shapes.ppt";
    // slides is applied to source and written to a first file; a non-empty afterReopen then edits
    // that file in a second round. {8, 2} means one slide of layout 8 with two spare shape ids.
    struct Case
    {
        const char* name;
        std::string source;
        bool deleteFirst;
        std::vector<std::pair<int, int>> slides; // layout, extra shape ids
        std::vector<std::pair<int, int>> afterReopen;
    } cases[] = {
        {"new presentation, two slides", fresh, false, {{1, 2}, {0, 1}}, {}},
        {"read deck, one slide", deck, false, {{8, 1}}, {}},
        {"read deck, first slide deleted", deck, true, {{1, 0}}, {}},
        {"saved, reopened, one more slide", fresh, false, {{1, 1}}, {{8, 2}}},
        // Its groups' containers have ids that are no shape ids.
        {"read deck with groups, one slide", ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/render.ppt",
         false, {{1, 1}}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string saved = dir + "/saved.ppt", again = dir + "/again.ppt";
        std::vector<uint32_t> shapes;
        // Makes the function that editAndSave runs. slides and deleteFirst are copied into it,
        // because they are parameters of this outer lambda and gone when it returns; shapes is
        // taken by reference, as it lives through the whole case and is read after the save.
        const auto edit = [&](const std::vector<std::pair<int, int>>& slides, bool deleteFirst) {
            return [&shapes, slides, deleteFirst](PZ_Presentation& presentation) {
                if (deleteFirst)
                    presentation.DeleteSlide(0);
                for (const auto& slide : slides)
                    addSlide(presentation, slide.first, slide.second);
                // Cleared on each run, so after a second round the counts describe the reopened
                // file and not the first save. NumChildren counts a slide's direct children, so a
                // group counts as one.
                shapes.clear();
                for (uint32_t i = 0; i < presentation.SlideCount(); ++i)
                    shapes.push_back(presentation.Slide(i)->NumChildren());
            };
        };
        editAndSave(c.source, saved, edit(c.slides, c.deleteFirst));
        std::string last = saved;
        if (!c.afterReopen.empty())
        {
            // A different target is needed: saved is the open source of this round, and opening it
            // with "w+b" would empty it.
            editAndSave(saved, again, edit(c.afterReopen, false));
            last = again;
        }
        const PythonOutput ids = runPythonScript("engines/presentation/ppt/tests/check_ppt_drawing_ids.py", last);
        ASSERT_EQ(0, ids.status) << ids.out;
        EXPECT_EQ(std::string::npos, ids.out.find("fault")) << ids.out;

        // LibreOffice finds every shape of every slide.
        const PythonOutput lo = runPythonScript("engines/presentation/ppt/tests/read_lo_texts.py", "shapes " + last + " 1");
        ASSERT_EQ(0, lo.status) << lo.out;
        std::istringstream in(lo.out);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ("pages " + std::to_string(shapes.size()), line);
        // Tallies the listed lines per slide: a line that starts with 2 adds to theirs[1]. atoi
        // gives 0 for a line without a number, and the range test drops that as well as numbers
        // past the last slide.
        std::vector<uint32_t> theirs(shapes.size(), 0);
        while (std::getline(in, line))
        {
            const int slide = std::atoi(line.c_str());
            if (slide >= 1 && static_cast<size_t>(slide) <= theirs.size())
                ++theirs[slide - 1];
        }
        EXPECT_EQ(shapes, theirs) << lo.out;
    }
}

// The top-level record type each persist reference of a file leads to.
std::map<uint32_t, uint16_t> typesByReference(const std::string& path)
{
    std::map<uint32_t, uint16_t> out;
    ppttest::OpenedPpt opened(path);
    const PptPersistDir* directory = opened.binary().getPersistDir();
    if (!directory)
        return out;
    for (int32_t ref = 1; ref <= directory->getHighestReference(); ++ref)
    {
        // The directory gives a file offset; for a negative one the loop below does not run.
        // Otherwise the top-level headers are searched for a record that starts there. A reference
        // that leads to none gets no entry, so look-ups in the map have to allow for a missing
        // key.
        const int32_t offset = directory->getOffsetByRef(static_cast<uint32_t>(ref));
        for (uint32_t i = 0; offset >= 0 && i < opened.root.getNumChildren(); ++i)
        {
            const EshHeader& h = *opened.root.getChildHeader(static_cast<int32_t>(i));
            if (h.m_offset == static_cast<uint32_t>(offset))
                out[static_cast<uint32_t>(ref)] = h.m_recordType;
        }
    }
    return out;
}

// New slides take persist references that none of
// the source's records holds: the handout and the embedded objects copied
// from the source keep theirs (each at a reference above the pages'), so
// the document and the objects' atoms still find them.
TEST(NewSlidesOnReadFilesTest, NewSlidesTakeNoReferenceOfTheSourcesOtherRecords)
{
    const std::string source = ppttest::kPptData + "transcribed.ppt";
    const std::string saved = zvtest::makeTempDir("zvnewslidesrefs") + "/saved.ppt";
    const std::map<uint32_t, uint16_t> theirs = typesByReference(source);
    // These counts guard the test itself: the source must hold one handout (4041) and two embedded
    // objects (4113), or the comparison below would have none of them to check.
    ASSERT_EQ(1, std::count_if(theirs.begin(), theirs.end(), [](const auto& e) { return e.second == 4041; }));
    ASSERT_EQ(2, std::count_if(theirs.begin(), theirs.end(), [](const auto& e) { return e.second == 4113; }));
    uint32_t slides = 0;
    // slides is captured by reference and set after the three are added, so it counts the whole
    // saved deck: 5 slides in the source would give 8.
    editAndSave(source, saved, [&slides](PZ_Presentation& presentation) {
        for (int i = 0; i < 3; ++i)
            addSlide(presentation, 1, 0);
        slides = presentation.SlideCount();
    });
    const std::map<uint32_t, uint16_t> ours = typesByReference(saved);
    // Slide (1006) and notes (1008) pages are left out, as their references are not compared. For
    // each other record the same reference must lead to the same type; a missing one counts as 0
    // and so differs.
    for (const auto& entry : theirs)
        if (entry.second != 1006 && entry.second != 1008)
            EXPECT_EQ(entry.second, ours.count(entry.first) ? ours.at(entry.first) : 0) << "reference " << entry.first;
    // Slides are checked by number: one record of type 1006 per slide. If two slides shared a
    // reference, the map would hold one entry for both and the count would fall short.
    EXPECT_EQ(slides, std::count_if(ours.begin(), ours.end(), [](const auto& e) { return e.second == 1006; }));
}

} // namespace new_slides_on_read_files_test
