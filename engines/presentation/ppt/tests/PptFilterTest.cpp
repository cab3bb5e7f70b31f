// The .ppt filter: the password forms, the load and its flag, the save with
// the source's other records transcribed after the slides, the failures of a
// save and the reconnection to the saved file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "engines/presentation/ppt/PptRoundTrip.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/ProgressDivisor.h"

namespace ppt_filter_test {

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;
typedef ORX::PptFilter::PptFilter Filter;

namespace {

class Progress : public iPZMFilter::iPZMFilterProgress, public ProgressUpdater
{
public:
    void Update(unsigned int) override {}
    ProgressUpdater& getProgressUpdate() override { return *this; }
    void Warn(const CsString&) override {}
    void updateProgress(double fraction) override { steps.push_back(fraction); }
    std::vector<double> steps;
};

std::string tempPath(const std::string& name)
{
    return ::testing::TempDir() + "zv-pptfilter-" + std::to_string(getpid()) + "-" + name;
}

template <class F>
int32_t codeOf(F f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

std::vector<unsigned char> bytesOf(const std::string& path)
{
    std::vector<unsigned char> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    unsigned char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        out.insert(out.end(), buffer, buffer + n);
    std::fclose(f);
    return out;
}

// Saves the file through the round trip into the target; 0 or the code.
int32_t roundTrip(const std::string& source, const std::string& target, uint32_t* pictures = nullptr)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    if (!in)
        return -1;
    FILE* out = std::fopen(target.c_str(), "w+b");
    const int32_t code = codeOf([&] {
        PptRoundTrip trip(in);
        trip.save(out);
        std::fflush(out);
        std::rewind(out);
        trip.reconnect(out);
        if (pictures)
            *pictures = trip.pictures();
    });
    std::fclose(out);
    std::fclose(in);
    return code;
}

// The bytes of the top-level records of the type in the document stream.
std::vector<std::string> topLevelRecords(const std::string& path, uint16_t type)
{
    std::vector<std::string> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return out;
    std::string stream;
    {
        SsrwOORootStorage root;
        root.openInStream(f, STG_READ);
        std::unique_ptr<SsrwOOStgStream> s(root.openStream("PowerPoint Document"));
        stream.resize(s->getBytesAvailableToRead());
        uint32_t n = static_cast<uint32_t>(stream.size());
        s->read(reinterpret_cast<unsigned char*>(&stream[0]), &n);
        stream.resize(n);
        s->close(true);
        s.reset();
        root.close(true);
    }
    std::fclose(f);
    ppttest::OpenedPpt opened(path);
    for (uint32_t i = 0; i < opened.root.getNumChildren(); ++i)
    {
        const EshHeader& h = *opened.root.getChildHeader(static_cast<int32_t>(i));
        if (h.m_recordType == type)
            out.push_back(stream.substr(h.m_offset, 8 + static_cast<size_t>(h.m_dataLength)));
    }
    return out;
}

// The records of the type among the children of the child of the type
// container in a record (its whole bytes, header first).
std::vector<std::string> childRecords(const std::string& record, uint16_t container, uint16_t type)
{
    std::vector<std::string> out;
    const auto walk = [](const std::string& bytes, size_t from, const std::function<void(size_t, uint16_t)>& each) {
        for (size_t p = from; p + 8 <= bytes.size();)
        {
            uint16_t t;
            uint32_t length;
            std::memcpy(&t, &bytes[p + 2], 2);
            std::memcpy(&length, &bytes[p + 4], 4);
            if (length > bytes.size() - p - 8)
                return;
            each(p, t);
            p += 8 + length;
        }
    };
    walk(record.substr(8), 0, [&](size_t at, uint16_t t) {
        if (t != container)
            return;
        uint32_t length;
        std::memcpy(&length, &record[8 + at + 4], 4);
        const std::string inner = record.substr(8 + at + 8, length);
        walk(inner, 0, [&](size_t p, uint16_t c) {
            uint32_t n;
            std::memcpy(&n, &inner[p + 4], 4);
            if (c == type)
                out.push_back(inner.substr(p, 8 + n));
        });
    });
    return out;
}

} // namespace

TEST(PptFilter, PasswordForms)
{
    struct Row
    {
        std::u16string password;
        std::vector<unsigned char> bytes; // the first ones; the rest 0
    };
    const Row rows[] = {
        {u"abc", {'a', 'b', 'c'}},
        {u"\u4E00x", {0x4E, 'x'}},
        {u"", {}},
        {u"ABCDEFGHIJKLMNOPQRST",
         {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P'}},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<Filter> filter(Filter::NewPptL());
        filter->SetOpenPassword(zvstring(row.password.begin(), row.password.end()));
        EXPECT_EQ(row.password.size(), filter->GetOpenPassword().size());
        unsigned char expected[16] = {};
        if (!row.bytes.empty())
            std::memcpy(expected, row.bytes.data(), row.bytes.size());
        EXPECT_EQ(0, std::memcmp(expected, filter->GetPasswordBytes(), 16)) << row.bytes.size();
    }
    std::unique_ptr<Filter> filter(Filter::NewPptL());
    FILE* file = reinterpret_cast<FILE*>(&filter);
    FILE* kept = file;
    bool readOnly = true, restricted = true;
    EXPECT_EQ(0, filter->CheckRestrictions(&file, readOnly, restricted));
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(restricted);
    EXPECT_EQ(kept, file);
    EXPECT_TRUE(filter->ModifyAllowed(nullptr, zvstring()));
}

// The flag is false for a good file and for one that fails; the pictures
// of a load outlive the filter; a save needs a target.
TEST(PptFilter, LoadFlagPicturesAndNullTarget)
{
    for (const std::string& path : {ppttest::kRecordData + "records.ppt", ppttest::kRecordData + "reader/encrypted.ppt"})
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        PZ_Presentation presentation;
        bool flag = true;
        Progress progress;
        int32_t code = 0;
        {
            std::unique_ptr<Filter> filter(Filter::NewPptL());
            code = codeOf([&] { filter->LoadFile(f, presentation, progress, flag); });
        }
        EXPECT_FALSE(flag) << path;
        if (code == 0)
        {
            EXPECT_EQ(6u, presentation.GetImageList().GetImage(1)->getImage()->getType());
            std::unique_ptr<Filter> filter(Filter::NewPptL());
            EXPECT_EQ(23556, codeOf([&] { filter->SaveFile(nullptr, f, presentation, progress); }));
        }
        else
            EXPECT_EQ(8006, code);
        presentation.GetImageList().DeleteImagesFromFile();
        presentation.FontTable().clear();
        std::fclose(f);
    }
}

// A handout saved after the pages in the source comes after the slides; the
// saved file is saved again to the same bytes; a source that cannot be read
// fails the save.
TEST(PptFilter, SaveTranscribesAndRepeats)
{
    const std::string first = tempPath("first.ppt"), second = tempPath("second.ppt");
    uint32_t pictures = 0;
    ASSERT_EQ(0, roundTrip(ppttest::kPptData + "handouts.ppt", first, &pictures));
    EXPECT_EQ(1u, pictures);
    {
        ppttest::OpenedPpt opened(first);
        std::vector<uint16_t> types;
        for (uint32_t i = 0; i < opened.root.getNumChildren(); ++i)
            types.push_back(opened.root.getChildType(i));
        EXPECT_EQ(types, (std::vector<uint16_t>{1000, 1016, 1008, 1008, 1006, 1008, 1006, 4041, 4041}));
    }
    ASSERT_EQ(0, roundTrip(first, second));
    EXPECT_EQ(bytesOf(first), bytesOf(second));

    // Text records and payloads of records the model does not hold come
    // back byte for byte: the style records read with the text lengths 10
    // and 10, the one after the text header with its body kept, the
    // payloads of 2,500 and 1,000 bytes copied in chunks.
    const std::string transcribed = ppttest::kPptData + "transcribed.ppt";
    ASSERT_EQ(0, roundTrip(transcribed, second));
    for (uint16_t type : {4041, 4113})
    {
        const std::vector<std::string> theirs = topLevelRecords(transcribed, type),
                                       ours = topLevelRecords(second, type);
        EXPECT_EQ(type == 4041 ? 1u : 2u, theirs.size());
        EXPECT_TRUE(theirs == ours) << type;
    }

    // A source saved three times more: only the last copies of the document
    // and of the handout are current, and only they are written, under one
    // user edit; the handout keeps the last save's text.
    const std::string thrice = ppttest::kPptData + "thrice.ppt";
    ASSERT_EQ(0, roundTrip(thrice, second));
    {
        ppttest::OpenedPpt opened(second);
        std::vector<uint16_t> types;
        for (uint32_t i = 0; i < opened.root.getNumChildren(); ++i)
            types.push_back(opened.root.getChildType(i));
        EXPECT_EQ(types, (std::vector<uint16_t>{1000, 1016, 1008, 1008, 1006, 1008, 1006, 4041}));
    }
    const std::vector<std::string> handouts = topLevelRecords(second, 4041);
    ASSERT_EQ(1u, handouts.size());
    const std::string last = std::string("s\0a\0v\0e\0 \0" "3\0", 12);
    EXPECT_NE(std::string::npos, handouts[0].find(last));
    EXPECT_EQ(topLevelRecords(thrice, 4041).back(), handouts[0]);

    // A damaged source: the save fails, the reader's code passes.
    FILE* in = std::fopen((ppttest::kRecordData + "records.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, in);
    {
        PptRoundTrip trip(in);
        FILE* other = std::fopen((ppttest::kRecordData + "reader/other_token.ppt").c_str(), "rb");
        ASSERT_NE(nullptr, other);
        FILE* out = std::fopen(second.c_str(), "w+b");
        std::unique_ptr<Filter> filter(Filter::NewPptL());
        Progress progress;
        EXPECT_EQ(8003, codeOf([&] { filter->SaveFile(out, other, trip.presentation(), progress); }));
        std::fclose(out);
        std::fclose(other);
    }
    std::fclose(in);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// The save reports one step per picture, sound, document, master and slide
// (with its notes), each a growing fraction that ends at 1.
// The Mac character styles of the environment come back byte for byte, each
// ATSU style list with its style that sets nothing in its place (it was
// dropped, and the records shrank by its 16 bytes), the list record with its
// character style of a mask of 0 (it ended the list there). So do
// macrest.ppt's with the bytes after their styles that are no style: 4
// after the default style, an entry asking for a block the master list does
// not hold, 3 bytes after the list's style (they were dropped).
TEST(PptFilter, MacCharacterStylesComeBackByteForByte)
{
    for (const char* name : {"macstyles.ppt", "macrest.ppt"})
    {
        SCOPED_TRACE(name);
        const std::string source = ppttest::kPptData + name, saved = tempPath(name);
        ASSERT_EQ(0, roundTrip(source, saved));
        const std::vector<std::string> theirs = topLevelRecords(source, 1000), ours = topLevelRecords(saved, 1000);
        ASSERT_FALSE(theirs.empty());
        ASSERT_EQ(1u, ours.size());
        for (uint16_t type : {0x101C, 0x101A, 0x1019})
        {
            const std::vector<std::string> before = childRecords(theirs.back(), 1010, type),
                                           after = childRecords(ours[0], 1010, type);
            ASSERT_EQ(1u, before.size()) << std::hex << type;
            EXPECT_TRUE(before == after) << std::hex << type;
        }
        std::remove(saved.c_str());
    }
}

// rare.ppt's records that the reader only carries come back byte for byte:
// an integer array of four values (saved with two), Mac styles whose masks
// set other bits and whose ATSU blocks are little-endian (saved with the
// bits dropped and the blocks big-endian), and the mail envelope in the
// document's programmable tag (saved as zeros).
TEST(PptFilter, RareRecordsComeBackByteForByte)
{
    const std::string source = ppttest::kPptData + "rare.ppt", saved = tempPath("rare.ppt");
    ASSERT_EQ(0, roundTrip(source, saved));
    const std::vector<std::string> theirs = topLevelRecords(source, 1000), ours = topLevelRecords(saved, 1000);
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(1u, ours.size());
    for (uint16_t type : {0x07EF, 0x101C, 0x1019})
    {
        const std::vector<std::string> before = childRecords(theirs.back(), 1010, type),
                                       after = childRecords(ours[0], 1010, type);
        ASSERT_EQ(1u, before.size()) << std::hex << type;
        EXPECT_TRUE(before == after) << std::hex << type;
    }
    const std::vector<std::string> before = childRecords(theirs.back(), 0x1388, 0x138A),
                                   after = childRecords(ours[0], 0x1388, 0x138A);
    ASSERT_EQ(1u, before.size());
    ASSERT_EQ(1u, after.size());
    // The tag's name, then the tag data holding the envelope record.
    ASSERT_EQ(std::string("\x85\x17", 2), before[0].substr(40, 2));
    EXPECT_TRUE(before[0] == after[0]);
    std::remove(saved.c_str());
}

// The first record of the type in bytes (a run of records), depth first,
// header included; empty when there is none.
std::string firstRecord(const std::string& bytes, uint16_t type)
{
    for (size_t p = 0; p + 8 <= bytes.size();)
    {
        uint16_t word, t;
        uint32_t length;
        std::memcpy(&word, &bytes[p], 2);
        std::memcpy(&t, &bytes[p + 2], 2);
        std::memcpy(&length, &bytes[p + 4], 4);
        if (length > bytes.size() - p - 8)
            break;
        if (t == type)
            return bytes.substr(p, 8 + length);
        if ((word & 0xF) == 0xF)
        {
            const std::string inner = firstRecord(bytes.substr(p + 8, length), type);
            if (!inner.empty())
                return inner;
        }
        p += 8 + length;
    }
    return std::string();
}

// tails.ppt's drawing records (the drawing group's, slide 1's) and picture
// entry end with 4 bytes after their fields: a save writes each back byte
// for byte (the bytes were dropped, the records 4 bytes shorter).
TEST(PptFilter, DrawingRecordsKeepTheBytesAfterTheirFields)
{
    const std::string source = ppttest::kPptData + "tails.ppt", saved = tempPath("tails.ppt");
    ASSERT_EQ(0, roundTrip(source, saved));
    const std::vector<std::string> theirs = topLevelRecords(source, 1000), ours = topLevelRecords(saved, 1000);
    ASSERT_FALSE(theirs.empty());
    ASSERT_EQ(1u, ours.size());
    const std::string tail("\xa5\x5a\x01\xfe", 4);
    for (uint16_t type : {0xF006, 0xF007})
    {
        const std::string before = firstRecord(theirs.back(), type), after = firstRecord(ours[0], type);
        ASSERT_GT(before.size(), 12u) << std::hex << type;
        EXPECT_EQ(tail, before.substr(before.size() - 4)) << std::hex << type;
        EXPECT_TRUE(before == after) << std::hex << type;
    }
    // Slide 1's drawing record: the first one after the document's.
    const std::vector<std::string> slidesBefore = topLevelRecords(source, 1006), slidesAfter = topLevelRecords(saved, 1006);
    ASSERT_FALSE(slidesBefore.empty());
    ASSERT_FALSE(slidesAfter.empty());
    const std::string before = firstRecord(slidesBefore.back(), 0xF008);
    bool found = false;
    for (const std::string& slide : slidesAfter)
        found = found || firstRecord(slide, 0xF008) == before;
    ASSERT_EQ(16u + 4u, before.size());
    EXPECT_TRUE(found);
    std::remove(saved.c_str());
}

// Every record of the two types in bytes (a run of records), depth first,
// header included, concatenated.
std::string recordsOf(const std::string& bytes, uint16_t first, uint16_t second)
{
    std::string out;
    for (size_t p = 0; p + 8 <= bytes.size();)
    {
        uint16_t word, t;
        uint32_t length;
        std::memcpy(&word, &bytes[p], 2);
        std::memcpy(&t, &bytes[p + 2], 2);
        std::memcpy(&length, &bytes[p + 4], 4);
        if (length > bytes.size() - p - 8)
            break;
        if (t == first || t == second)
            out += bytes.substr(p, 8 + length);
        else if ((word & 0xF) == 0xF)
            out += recordsOf(bytes.substr(p + 8, length), first, second);
        p += 8 + length;
    }
    return out;
}

// anchors.ppt's anchors come back byte for byte: slide 1's child anchors
// in the 8-byte form (saved in the 16-byte one) and its 12-byte client
// anchor, slide 2's 20-byte client anchor (both saved as 8 zero bytes).
TEST(PptFilter, AnchorsComeBackInTheFormTheyWereRead)
{
    const std::string source = ppttest::kPptData + "anchors.ppt", saved = tempPath("anchors.ppt");
    ASSERT_EQ(0, roundTrip(source, saved));
    const std::vector<std::string> before = topLevelRecords(source, 1006), after = topLevelRecords(saved, 1006);
    ASSERT_EQ(2u, before.size());
    ASSERT_EQ(2u, after.size());
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const std::string theirs = recordsOf(before[i], 0xF00F, 0xF010), ours = recordsOf(after[i], 0xF00F, 0xF010);
        ASSERT_FALSE(theirs.empty());
        EXPECT_TRUE(theirs == ours);
    }
    EXPECT_NE(std::string::npos, before[0].find(std::string("\x0f\xf0\x08\x00\x00\x00", 6)));
    EXPECT_NE(std::string::npos, before[0].find(std::string("\x10\xf0\x0c\x00\x00\x00", 6)));
    EXPECT_NE(std::string::npos, before[1].find(std::string("\x10\xf0\x14\x00\x00\x00", 6)));
    std::remove(saved.c_str());
}

// The numbering records of masterbullets.ppt's masters, and the two value
// records kept beside them, come back byte for byte; a level whose
// character mask says a run id word follows keeps that word, and the level
// after it its place (it was read from the word, and the saved record lost
// it). The tag data's header keeps its version 0 (it was saved with 15, the
// version of a container, though it holds records).
TEST(PptFilter, MasterNumberingComesBackByteForByte)
{
    const std::string source = ZV_SOURCE_DIR "/engines/presentation/renderer/tests/data/masterbullets.ppt",
                      saved = tempPath("masterbullets.ppt");
    ASSERT_EQ(0, roundTrip(source, saved));
    const std::vector<std::string> theirs = topLevelRecords(source, 0x03F8), ours = topLevelRecords(saved, 0x03F8);
    ASSERT_EQ(2u, theirs.size());
    ASSERT_EQ(2u, ours.size());
    const std::string name = std::string("_\0_\0_\0P\0P\0T\0" "9\0", 14);
    for (size_t m = 0; m < 2; ++m)
    {
        const std::vector<std::string> before = childRecords(theirs[m], 0x1388, 0x138A),
                                       after = childRecords(ours[m], 0x1388, 0x138A);
        ASSERT_EQ(1u, before.size()) << m;
        ASSERT_EQ(1u, after.size()) << m;
        ASSERT_EQ(name, before[0].substr(16, 14));
        EXPECT_TRUE(before[0] == after[0]) << m;
    }
    std::remove(saved.c_str());
}

TEST(PptFilter, SaveProgress)
{
    const std::string target = tempPath("progress.ppt");
    FILE* in = std::fopen((ppttest::kRecordData + "media.ppt").c_str(), "rb");
    ASSERT_NE(nullptr, in);
    {
        PptRoundTrip trip(in);
        PZ_Presentation& presentation = trip.presentation();
        const size_t steps = presentation.GetImageList().getImages().size() +
                             presentation.GetSoundList().getSounds().size() + 1 + presentation.MasterSlideCount() +
                             presentation.SlideCount();
        FILE* out = std::fopen(target.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        std::unique_ptr<Filter> filter(Filter::NewPptL());
        Progress progress;
        filter->SaveFile(out, in, presentation, progress);
        std::fclose(out);
        ASSERT_FALSE(progress.steps.empty());
        std::vector<double> expected;
        for (size_t k = 1; k <= steps; ++k)
            expected.push_back(double(k) / double(steps));
        ASSERT_EQ(expected.size(), progress.steps.size());
        for (size_t k = 0; k < steps; ++k)
            EXPECT_NEAR(expected[k], progress.steps[k], 1e-9) << k;
    }
    std::fclose(in);
    std::remove(target.c_str());
}

} // namespace ppt_filter_test
