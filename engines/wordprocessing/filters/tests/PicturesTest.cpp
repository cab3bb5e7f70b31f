// Pictures through the .doc filter: the import's picture runs keyed by CP,
// and both save roads writing the picture runs where they are now (pictures
// inserted by the user and pictures of the source), keyed again by their
// places in the saved file and read from it.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "foundation/base/CsString.h"
#include "formats/word/WrdPictureWalk.h"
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

} // namespace doc_pictures_filter_test
