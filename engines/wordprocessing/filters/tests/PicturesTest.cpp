// Pictures through the .doc filter: the import's picture runs keyed by CP,
// and both save roads writing the picture runs where they are now (pictures
// inserted by the user and pictures of the source), keyed again by their
// places in the saved file and read from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/SC_CharUpdateProps.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKeyExternal.h"
#include "engines/wordprocessing/model/SC_PictureAccessorW2003.h"
#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdBinaryWriter.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdSaveOver.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "formats/word/WrdPictureWalk.h"
#include "formats/word/WrdTextRun.h"
#include "foundation/base/tests/TestTools.h"

namespace doc_pictures_filter_test {

using namespace ORX::SCEngine;
using ORX::Smart_ptr;
using ORX::WrdFilter::DocLoad;
using ORX::WrdFilter::DocSave;

const std::string kPicturesDoc = ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc";

// The picture runs of a story: anchor, length and the picture's bytes as the
// document's picture access reads them ("-" without data).
std::vector<std::string> pictureRunsOf(Scribent_DOM& document, Story_t story)
{
    std::vector<std::string> out;
    for (const SC_BaseRunList::RunPtr& base : document.GetStory(story).PictureList())
    {
        const SC_PictureProperties& run = static_cast<const SC_PictureProperties&>(*base);
        Smart_ptr<SC_PictureData> data =
            run.getKey() ? document.pictureAccessor()->readPictureData(*run.getKey()) : Smart_ptr<SC_PictureData>();
        std::string line = std::to_string(run.Anchor()) + "+" + std::to_string(run.NumChars()) + " ";
        line += data ? std::to_string(data->getBlipType()) + ":" +
                           std::string(reinterpret_cast<const char*>(data->getData()), data->getNumBytes())
                     : std::string("-");
        out.push_back(line);
    }
    return out;
}

std::string pictureBlipOf(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    WrdBinaryReader reader;
    const unsigned short none[1] = {0};
    WrdPicturesReport report;
    if (f && reader.start(f, none) == 0)
    {
        WrdReadPicturesAndDrawings(reader, report);
        reader.finish();
    }
    if (f)
        std::fclose(f);
    return report.blips.empty() ? std::string() : report.blips[0];
}

void savePicturesTo(Scribent_DOM& document, const std::string& out, const std::string& source)
{
    FILE* f = std::fopen(out.c_str(), "w+b");
    ASSERT_TRUE(f);
    DocSave(document, f, source, ORX::zvstring());
    std::fclose(f);
}

TEST(DocPicturesFilter, ImportKeysPicturesByPosition)
{
    std::unique_ptr<Scribent_DOM> document = DocLoad(kPicturesDoc);
    const std::string png = "6:" + pictureBlipOf(kPicturesDoc);
    ASSERT_GT(png.size(), 10u);
    EXPECT_EQ(std::vector<std::string>{"7+1 " + png}, pictureRunsOf(*document, 0));
    EXPECT_EQ(std::vector<std::string>{"7+1 " + png}, pictureRunsOf(*document, 1));
    const SC_PictureProperties& run =
        static_cast<const SC_PictureProperties&>(**document->GetStory(0).PictureList().begin());
    const SC_PictureAccessorKeyW2003* key = dynamic_cast<const SC_PictureAccessorKeyW2003*>(run.getKey());
    ASSERT_TRUE(key);
    EXPECT_EQ(7u, key->getCP());
    EXPECT_EQ(eMainText, key->getTextType());
    EXPECT_FALSE(document->GetStory(0).RunList().GetAttributeRunFromTextOffset(7)->IsExpandable());
}

// Three pictures typed before the file's own: both roads write all four at
// their places; after each save the runs are read from the saved file.
TEST(DocPicturesFilter, BothRoadsWritePicturesWhereTheyAre)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string source = dir + "/source.doc";
    std::ofstream(source, std::ios::binary) << zvtest::readFile(kPicturesDoc);
    std::unique_ptr<Scribent_DOM> document = DocLoad(source);
    const std::string png = "6:" + pictureBlipOf(kPicturesDoc);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i)
    {
        const std::string bytes(200 + 100 * i, static_cast<char>('a' + i));
        ORX::SC_Operations::SC_AddPicture()(
            *document, 0, SC_CursorRange(i, i), SC_CharUpdateProps(),
            new SC_PictureDataW2003(reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()),
                                    20, 10, i == 1 ? 5 : 6, 0));
        expected.push_back(std::to_string(i) + "+1 " + (i == 1 ? "5:" : "6:") + bytes);
    }
    expected.push_back("10+1 " + png);
    ASSERT_EQ(expected, pictureRunsOf(*document, 0));

    // From the document alone, then over the file it now reads (its text
    // changed since: the pictures are written from their runs), then over
    // that one with nothing changed (copied as they are).
    const std::string alone = dir + "/alone.doc", over = dir + "/over.doc", same = dir + "/same.doc";
    const std::string steps[3][2] = {{alone, ""}, {over, alone}, {same, over}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step[0]);
        if (step[0] == over)
        {
            CsString xy;
            xy.append("xy");
            ORX::SC_Operations::SC_InsertText()(*document, 0, SC_CursorRange(4, 4), SC_CharUpdateProps(), xy);
        }
        if (step[0] == over)
            expected.back() = "12+1 " + png;
        savePicturesTo(*document, step[0], step[1]);
        // The document now reads its pictures from the saved file.
        EXPECT_EQ(expected, pictureRunsOf(*document, 0));
        std::unique_ptr<Scribent_DOM> again = DocLoad(step[0]);
        EXPECT_EQ(expected, pictureRunsOf(*again, 0));
        EXPECT_EQ(std::vector<std::string>{"7+1 " + png}, pictureRunsOf(*again, 1));
        for (int i = 0; i < 4; ++i)
        {
            const uint32_t cp = i < 3 ? uint32_t(i) : (step[0] == alone ? 10u : 12u);
            EXPECT_FALSE(again->GetStory(0).RunList().GetAttributeRunFromTextOffset(cp)->IsExpandable()) << cp;
        }
    }
}

// A metafile of the older picture kind: a header of mapping mode 8
// followed by the metafile's bytes (a WMF header and its end record).
const std::string kOldWmf("\x01\x00\x09\x00\x00\x03\x0c\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00"
                          "\x03\x00\x00\x00\x00\x00",
                          24);

// Saves the source over itself with each main-text picture stored in the
// older form instead.
class OldKindPictures : public WrdSaveOverParts
{
public:
    void pictures(WrdBinaryReader& source, WrdBinaryWriter& writer) override
    {
        WrdObjectFactory factory;
        for (uint32_t cp : WrdPictureCPs(source, 0))
        {
            std::unique_ptr<WrdPictureProperties> p(
                static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
            p->cp = static_cast<int32_t>(cp);
            p->textType = eMainText;
            p->mappingMode = 8;
            p->setGoalSize(eCsCoordHorizontal, 1440);
            p->setGoalSize(eCsCoordVertical, 720);
            p->scaleX = p->scaleY = 1000;
            p->headerSize = 68;
            p->dataSize = 68 + int32_t(kOldWmf.size());
            writer.write(*p);
            WrdPictureBinary bytes;
            bytes.data.allocBuffer(uint32_t(kOldWmf.size()));
            std::memcpy(bytes.data.m_pBuffer, kOldWmf.data(), kOldWmf.size());
            bytes.data.m_length = uint32_t(kOldWmf.size());
            writer.write(bytes);
        }
    }
};

// The main-text pictures of a .doc: CP, mapping mode and the bytes after the
// header of an older picture ("blip" for an OfficeArt one).
std::vector<std::string> mainPicturesOf(const std::string& path)
{
    std::vector<std::string> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    WrdBinaryReader reader;
    const unsigned short none[1] = {0};
    if (!f || reader.start(f, none) != 0)
    {
        if (f)
            std::fclose(f);
        return {"cannot open"};
    }
    reader.renewCharacterRuns();
    WrdObjectFactory factory;
    for (uint32_t cp : WrdPictureCPs(reader, 0))
    {
        std::unique_ptr<WrdPictureProperties> p(
            static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
        p->cp = static_cast<int32_t>(cp);
        p->textType = eMainText;
        std::string line = std::to_string(cp) + " mode ";
        try
        {
            reader.read(*p);
            line += std::to_string(p->mappingMode) + " ";
            if (p->mappingMode == 100)
                line += "blip";
            else
            {
                WrdPictureBinary bytes;
                const uint32_t n = uint32_t(p->dataSize - p->headerSize);
                bytes.data.allocBuffer(n);
                reader.read(bytes);
                line += std::string(reinterpret_cast<const char*>(bytes.data.m_pBuffer), bytes.data.m_length);
            }
        }
        catch (const CsException& e)
        {
            line += "error " + std::to_string(e.m_code);
        }
        out.push_back(line);
    }
    reader.finish();
    std::fclose(f);
    return out;
}

// A picture of an older kind is no picture run of the document; saved over
// its source after the main text changed, it still comes over with its
// bytes to its character's new place, beside a picture inserted since.
TEST(DocPicturesFilter, OlderPicturesKeepTheirDataWhenTheTextChanges)
{
    const std::string dir = zvtest::makeTempDir();
    const std::string old = dir + "/old.doc", out = dir + "/out.doc";
    {
        FILE* in = std::fopen(kPicturesDoc.c_str(), "rb");
        FILE* made = std::fopen(old.c_str(), "w+b");
        ASSERT_TRUE(in && made);
        const unsigned short none[1] = {0};
        OldKindPictures parts;
        EXPECT_EQ(0, WrdSaveOver(in, none, made, parts, nullptr));
        std::fclose(in);
        std::fclose(made);
    }
    ASSERT_EQ(std::vector<std::string>{"7 mode 8 " + kOldWmf}, mainPicturesOf(old));

    std::unique_ptr<Scribent_DOM> document = DocLoad(old);
    EXPECT_TRUE(pictureRunsOf(*document, 0).empty());
    CsString xy;
    xy.append("xy");
    ORX::SC_Operations::SC_InsertText()(*document, 0, SC_CursorRange(4, 4), SC_CharUpdateProps(), xy);
    const std::string bytes(300, 'p');
    ORX::SC_Operations::SC_AddPicture()(
        *document, 0, SC_CursorRange(0, 0), SC_CharUpdateProps(),
        new SC_PictureDataW2003(reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()), 20,
                                10, 6, 0));
    savePicturesTo(*document, out, old);
    EXPECT_EQ((std::vector<std::string>{"0 mode 100 blip", "10 mode 8 " + kOldWmf}), mainPicturesOf(out));
    std::unique_ptr<Scribent_DOM> again = DocLoad(out);
    EXPECT_EQ(std::vector<std::string>{"0+1 6:" + bytes}, pictureRunsOf(*again, 0));
    EXPECT_EQ(1u, pictureRunsOf(*again, 1).size());
}

// Saved over its source, a picture inserted since reaches the file: one put
// in place of the main text's picture (the text is then as it was) and one
// inserted in a header beside the header's own.
TEST(DocPicturesFilter, PicturesInsertedSinceAreSavedOverTheSource)
{
    const std::string png = "6:" + pictureBlipOf(kPicturesDoc);
    const std::string bytes(250, 'n');
    struct Case
    {
        const char* name;
        Story_t story;
        bool replace;
        std::vector<std::string> main, headers;
    };
    const Case cases[] = {
        {"main picture replaced", 0, true, {"7+1 6:" + bytes}, {"7+1 " + png}},
        {"header picture inserted", 1, false, {"7+1 " + png}, {"0+1 6:" + bytes, "8+1 " + png}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string dir = zvtest::makeTempDir();
        const std::string source = dir + "/source.doc", out = dir + "/out.doc";
        std::ofstream(source, std::ios::binary) << zvtest::readFile(kPicturesDoc);
        std::unique_ptr<Scribent_DOM> document = DocLoad(source);
        const uint32_t at = c.replace ? 7 : 0;
        if (c.replace)
            ORX::SC_Operations::SC_RemoveCharRange()(*document, c.story, SC_CursorRange(7, 8));
        ORX::SC_Operations::SC_AddPicture()(
            *document, c.story, SC_CursorRange(at, at), SC_CharUpdateProps(),
            new SC_PictureDataW2003(reinterpret_cast<const unsigned char*>(bytes.data()), int32_t(bytes.size()), 20,
                                    10, 6, 0));
        // Saved once over the source, then again over that save with the
        // text changed (the document now reads from the first save).
        const std::string twice = dir + "/twice.doc";
        savePicturesTo(*document, out, source);
        CsString x;
        x.append("x");
        ORX::SC_Operations::SC_InsertText()(*document, 0, SC_CursorRange(20, 20), SC_CharUpdateProps(), x);
        savePicturesTo(*document, twice, out);
        for (const std::string& saved : {out, twice})
        {
            SCOPED_TRACE(saved);
            std::unique_ptr<Scribent_DOM> again = DocLoad(saved);
            EXPECT_EQ(c.main, pictureRunsOf(*again, 0));
            EXPECT_EQ(c.headers, pictureRunsOf(*again, 1));
        }
    }
}


// A picture floating since the source was read (inserted, pasted or put
// back) joins the drawing of a save over the source: its anchor character,
// its shape with a new id after the source's, its blip in the store and
// its anchor in the shape table, where the source has a drawing and where
// it has none. Read back it is a floating shape of the file, not a picture
// in the line. A header's picture joins the headers' drawing (one made
// where the source has none) with ids of its own and its anchor in the
// headers' shape table; it stood in the line.
TEST(DocPicturesFilter, FloatingPicturesInsertedSinceJoinTheDrawing)
{
    const std::string png = pictureBlipOf(kPicturesDoc);
    ASSERT_FALSE(png.empty());
    const auto newData = [&png]() {
        return new SC_PictureDataW2003(reinterpret_cast<const unsigned char*>(png.data()), int32_t(png.size()), 16,
                                       12, 6, 0);
    };
    const struct
    {
        const char* source;
        Story_t story;
        uint32_t at;
        // What the saved file's drawing holds: its shapes (the headers'
        // drawing's after "drawing header"), and the new shape's anchor.
        const char* shapes;
        const char* anchor;
    } cases[] = {
        {ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc", 0, 20, "  shapes 1024 1025 1026 2049\n",
         "anchor main 20 id 2049 rect 1440,100,3600,1540 hrel 1 vrel 2 wrap 2 kind 0 rca 0 below 0 "},
        {ZV_SOURCE_DIR "/formats/word/tests/data/text.doc", 0, 5, "  shapes 1024 1025\n",
         "anchor main 5 id 1025 rect 1440,100,3600,1540 hrel 1 vrel 2 wrap 2 kind 0 rca 0 below 0 "},
        {ZV_SOURCE_DIR "/formats/word/tests/data/pictures.doc", 1, 3, "  shapes 1024 1025 1026\ndrawing header\n",
         "anchor headers 3 id 2049 rect 1440,100,3600,1540 hrel 1 vrel 2 wrap 2 kind 0 rca 0 below 0 "},
        {ZV_SOURCE_DIR "/formats/word/tests/data/heads.doc", 1, 2,
         "drawing header\n  record F002 i0 len 178\n  shapes 1024 1025\n",
         "anchor headers 2 id 1025 rect 1440,100,3600,1540 hrel 1 vrel 2 wrap 2 kind 0 rca 0 below 0 "},
    };
    // The headers' saves, for LibreOffice.
    std::vector<std::string> headerSaves;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.source) + (c.story ? " header" : " main"));
        const std::string dir = zvtest::makeTempDir();
        const std::string source = dir + "/source.doc", out = dir + "/out.doc";
        std::ofstream(source, std::ios::binary) << zvtest::readFile(c.source);
        std::unique_ptr<Scribent_DOM> document = DocLoad(source);
        const size_t before = document->GetStory(c.story).PictureList().size();
        ORX::SC_Operations::SC_AddPicture()(*document, c.story, SC_CursorRange(c.at, c.at), SC_CharUpdateProps(),
                                            newData());
        SC_PictureProperties& run = *document->GetStory(c.story).PictureList().GetPictureFromTextOffset(c.at);
        std::unique_ptr<SC_FloatingPicture> place(new SC_FloatingPicture);
        place->left = 1440;
        place->top = 100;
        place->right = 3600;
        place->bottom = 1540;
        place->horizontal = 1;
        place->vertical = 2;
        place->wrapMode = 2;
        place->key = std::make_shared<SC_PictureAccessorKeyExternal>(Smart_ptr<SC_PictureData>(newData()));
        run.setFloating(std::move(place));
        // Saved over the source, then over that save: the second finds the
        // picture among the shapes of the first and adds it no more.
        const std::string twice = dir + "/twice.doc";
        savePicturesTo(*document, out, source);
        savePicturesTo(*document, twice, out);
        if (c.story == 1)
            headerSaves.push_back(twice);
        for (const std::string& saved : {out, twice})
        {
            SCOPED_TRACE(saved);
            FILE* f = std::fopen(saved.c_str(), "rb");
            ASSERT_TRUE(f);
            WrdBinaryReader reader;
            const unsigned short none[1] = {0};
            WrdPicturesReport report;
            ASSERT_EQ(0, reader.start(f, none));
            WrdReadPicturesAndDrawings(reader, report);
            reader.finish();
            std::fclose(f);
            EXPECT_NE(std::string::npos, report.text.find(c.shapes)) << report.text;
            EXPECT_NE(std::string::npos, report.text.find(c.anchor)) << report.text;
            // The new blip is the picture's bytes, the last of the store.
            ASSERT_FALSE(report.blips.empty());
            EXPECT_EQ(png, report.blips.back());
            // Read back: no new picture in the line; the anchor is a shape's.
            std::unique_ptr<Scribent_DOM> again = DocLoad(saved);
            EXPECT_EQ(before, again->GetStory(c.story).PictureList().size());
            EXPECT_EQ(8, again->GetStory(c.story).GetDocText().GetChar(c.at));
        }
    }
    // LibreOffice floats the header's picture once, at its place (1 inch
    // across, 100 twips down, 2160 by 1440 twips).
    ZV_REQUIRE_TOOL("soffice");
    for (const std::string& saved : headerSaves)
    {
        SCOPED_TRACE(saved);
        const std::string odt = zvtest::convertWithLibreOffice(saved, "fodt", saved + "-lo");
        ASSERT_FALSE(odt.empty());
        const std::string xml = zvtest::readFile(odt);
        const size_t from = xml.find("<office:master-styles>"), to = xml.find("</office:master-styles>");
        ASSERT_LT(from, to);
        const std::string headers = xml.substr(from, to - from);
        const std::string frame = "text:anchor-type=\"char\" svg:x=\"1in\" svg:y=\"0.0693in\" svg:width=\"1.5in\" "
                                  "svg:height=\"1in\"";
        const size_t at = headers.find(frame);
        EXPECT_NE(std::string::npos, at) << headers;
        EXPECT_EQ(std::string::npos, headers.find(frame, at == std::string::npos ? 0 : at + 1)) << headers;
    }
}

} // namespace doc_pictures_filter_test
