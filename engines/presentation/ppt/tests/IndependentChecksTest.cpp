// The extractor's slides, the pictures read on demand and the animation
// iterators against a walk of the same files by olefile and struct
// (walk_ppt_lists.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "formats/officeart/EshContentBase.h"
#include "formats/officeart/EshContentData.h"
#include "formats/officeart/EshContentProperties.h"
#include "formats/officeart/EshSp.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/ppt/AnimEshObjectIterators.h"
#include "engines/presentation/ppt/PZ_PptFileWriter.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/PptOpen.h"
#include "engines/presentation/ppt/SlideExtractor.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/powerpoint/PptObjectContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/ProgressDivisor.h"

namespace independent_checks_test {

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;
using ppttest::OpenedPpt;

namespace {

const std::vector<std::string> kFiles = {ppttest::kRecordData + "text.ppt", ppttest::kRecordData + "media.ppt",
                                         ppttest::kRecordData + "records.ppt", ppttest::kPptData + "lists.ppt"};

// Runs the walker in one mode on one file and hands back what it printed. A nonzero exit is
// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value; the caller
// then still compares the output it got.
std::string walked(const std::string& mode, const std::string& file)
{
    const PythonOutput out = runPythonScript("engines/presentation/ppt/tests/walk_ppt_lists.py", mode + " " + file);
    EXPECT_EQ(0, out.status) << mode << " " << file;
    return out.out;
}

// Gives the record types in list order on one line, with a flat container's children in brackets:
// types 3999, 4008 and a container 5002 holding 10 and 11 come out as "3999 4008 5002[10 11]". An
// empty list gives an empty string, an empty container "[]". One level is opened; a container
// inside a container shows as its bare type.
std::string types(const PptTextOnSlide& texts)
{
    std::string out;
    for (uint32_t i = 0; i < texts.m_count; ++i)
    {
        out += (i ? " " : "") + std::to_string(texts[i]->getType());
        if (const PptObjectContainer* flat = dynamic_cast<const PptObjectContainer*>(texts[i]))
        {
            out += "[";
            for (uint32_t j = 0; j < flat->getNumChildren(); ++j)
                out += (j ? " " : "") + std::to_string(flat->getChild(j)->getType());
            out += "]";
        }
    }
    return out;
}

std::string hex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i)
    {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

// Writes the tree in pre-order, one line per record with its depth, and uses the iterator up. The
// child iterator is taken before advance, while its parent is still current, and is freed here. It
// is dereferenced without a test, so getChildrenIterator has to return an object for childless
// records too.
void walk(EshIterator<EshObject>& it, int depth, std::string& out)
{
    for (; !it.isAtEnd(); it.advance())
    {
        out += "anim " + std::to_string(depth) + " " + std::to_string(it.getObject()->getType()) + "\n";
        std::unique_ptr<EshIterator<EshObject>> kids(it.getChildrenIterator());
        walk(*kids, depth + 1, out);
    }
}

// The first record of the type below the container, depth first, read
// through the reader's seeks; null when there is none.
std::unique_ptr<EshObject> findBelow(const OpenedPpt& ppt, EshContainer& parent, uint16_t type)
{
    for (uint32_t i = 0; i < parent.getNumChildren(); ++i)
    {
        std::unique_ptr<EshObject> child(
            ppt.reader->getObjectFactory().createObject(parent.getChildType(i), parent.getChildVersion(i)));
        if (!child)
            continue;
        // The seek is needed for each child, not just the first: the search below the previous
        // child has left the reader somewhere deeper in the file.
        ppt.binary().seek(parent, i);
        ppt.binary().read(*child);
        if (child->getType() == type)
            return child;
        // The match is tested before this descent, so the outermost record on a branch wins.
        // Objects that are no EshContainer have no child headers to seek by and end the branch.
        if (EshContainer* c = dynamic_cast<EshContainer*>(child.get()))
            if (std::unique_ptr<EshObject> found = findBelow(ppt, *c, type))
                return found;
    }
    return nullptr;
}

} // namespace

TEST(IndependentChecks, SlidesPicturesAndAnimationsAgreeWithAnOlefileWalk)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& file : kFiles)
    {
        SCOPED_TRACE(file);
        OpenedPpt ppt(file);
        PptBinaryReader& r = ppt.binary();

        std::string lists;
        for (uint32_t i = 0; i < ppt.document->getNumChildren(); ++i)
        {
            if (ppt.document->getChildType(i) != 4080)
                continue;
            PptContainer list(4080);
            r.seek(*ppt.document, i);
            r.read(static_cast<EshObject&>(list));
            // The extractor keeps references to the reader and the list, so both have to outlive
            // it. The read just above has given the list the child headers it needs.
            SlideExtractor extractor(r, list);
            for (uint32_t n = 0;; ++n)
            {
                // Every list, the masters' (instance 1) too, is cut as PZ_Slide here, since just
                // the text records are compared. An empty pointer ends the loop. n starts again at
                // 0 for each list: the second slide of instance 0 gives a line beginning "slide 0
                // 1".
                Smart_ptr<PZ_Slide> slide = extractor.Extract<PZ_Slide>();
                if (!slide)
                    break;
                lists += "slide " + std::to_string(list.getInstance()) + " " + std::to_string(n) + " " +
                         types(*slide->GetOutlineText()) + "\n";
            }
        }
        EXPECT_EQ(walked("lists", file), lists);

        std::string pictures;
        // Without a pictures stream the count is taken as 0, and the walker has to print nothing.
        // Blip numbers start at 1, so the loop includes count.
        const uint32_t count = r.hasPicturesStream() ? r.getBlipCount() : 0;
        for (uint32_t n = 1; n <= count; ++n)
        {
            // 0xF018 is the base to which a picture's type value is added below, so this value
            // itself means type 0, an entry with no picture. It still gets a line, which keeps the
            // numbering in step with the walker's.
            if (r.getBlipType(n) == 0xF018)
            {
                pictures += "picture " + std::to_string(n) + " empty\n";
                continue;
            }
            Smart_ptr<PZ_ImageInternal> picture(new PZ_ImageInternal(n, ppt.reader));
            Smart_ptr<PZ_Image> image = picture->getImage();
            std::vector<unsigned char> bytes(image->getBuffer(), image->getBuffer() + image->getSize());
            const auto& attributes = image->getMetafileAttributes();
            // Metafile attributes give the inflated length. When it differs from the stored
            // length, the bytes are inflated before they are compared; equal lengths are taken as
            // stored plain. Pictures without attributes are compared as they are.
            if (attributes.hasValue() && attributes.get()->getUncompressedBytes() != bytes.size())
            {
                std::vector<unsigned char> plain(attributes.get()->getUncompressedBytes());
                // uncompress takes the room in the buffer from size and leaves there the length it
                // wrote. Too small a buffer fails with Z_BUF_ERROR; one that is too large is cut
                // by the resize.
                uLongf size = plain.size();
                ASSERT_EQ(Z_OK, uncompress(plain.data(), &size, bytes.data(), bytes.size()));
                plain.resize(size);
                bytes.swap(plain);
            }
            char type[8];
            std::snprintf(type, sizeof type, "0x%04X", 0xF018 + static_cast<unsigned>(image->getType()));
            pictures += "picture " + std::to_string(n) + " " + type + " " + hex(bytes.data(), bytes.size()) + "\n";
        }
        EXPECT_EQ(walked("pictures", file), pictures);

        // The first slide's first animation container, walked through the
        // iterators.
        std::string animation;
        std::unique_ptr<PptContainer> list = ppt.slideList(0);
        SlideExtractor extractor(r, *list);
        // The first slide's persist reference leads to its page container. The pointer Extract
        // returns is used at once, so each deck in kFiles needs at least one slide in this list.
        r.seek(static_cast<int32_t>(extractor.Extract<PZ_Slide>()->GetPersistRef()));
        PptContainer slide(1006);
        r.read(static_cast<EshObject&>(slide));
        const uint32_t tagsAt = slide.getChildIndex(0, 5000, -1);
        if (tagsAt != EshObject::NoIndex)
        {
            PptContainer tags(5000);
            r.seek(slide, tagsAt);
            r.read(static_cast<EshObject&>(tags));
            std::unique_ptr<EshObject> found = findBelow(ppt, tags, 0xF144);
            if (found)
            {
                // release passes the record on, so found no longer frees it. findBelow returns
                // right after reading the match, so createMark finds the reader where that read
                // left it; a seek put between the two would change that position.
                AnimContEshObjectIterator it(ppt.reader, ppt.reader->getObjectFactory(), found.release(),
                                             r.createMark());
                walk(it, 0, animation);
            }
        }
        EXPECT_EQ(walked("animation", file), animation);
    }
}

namespace {

// The first cast that fits wins, so a class derived from another one tested here has to come
// before its base; mind this when adding one. An object of no listed class gives "", and
// objectLines then leaves it out together with its children.
std::string className(const PZ_Object& o)
{
    if (dynamic_cast<const Table*>(&o))
        return "Table";
    if (dynamic_cast<const Group*>(&o))
        return "Group";
    if (dynamic_cast<const Cell*>(&o))
        return "Cell";
    if (dynamic_cast<const VoiceNote*>(&o))
        return "VoiceNote";
    if (dynamic_cast<const Textbox*>(&o))
        return "Textbox";
    if (dynamic_cast<const Picture*>(&o))
        return "Picture";
    if (dynamic_cast<const OpenAutoShape*>(&o))
        return "Open";
    if (dynamic_cast<const ClosedAutoShape*>(&o))
        return "Closed";
    return "";
}

// The shape type (the shape record's instance) and id of an OfficeArt
// shape or group record.
std::string typeAndId(const EshObject* record)
{
    // The shape record and the properties are reached through two different classes, so both casts
    // must succeed. dynamic_cast of a null pointer gives null, so a group without children ends up
    // as "? ?".
    const EshContentBase* content = dynamic_cast<const EshContentBase*>(record);
    const EshContent* properties = dynamic_cast<const EshContent*>(record);
    if (!content || !properties)
        return "? ?";
    return std::to_string(content->getContentData().getSp().getInstance()) + " " +
           std::to_string(properties->getContentProperties().getShapeID());
}

void objectLines(const PZ_Object& o, int depth, std::string& out)
{
    const std::string name = className(o);
    if (name.empty())
        return;
    // A group's own shape record sits on its first child, so type and id come from child 0 and the
    // recursion starts at child 1. The printed count still includes child 0: a group of two shapes
    // gives count 3 and two lines one level deeper.
    const bool group = name == "Table" || name == "Group";
    const EshObject* record = group ? (o.NumChildren() ? o.GetChild(0)->getEshObject() : nullptr) : o.getEshObject();
    out += std::to_string(depth) + " " + name + " " + typeAndId(record) + " " + std::to_string(o.NumChildren()) + "\n";
    if (group)
        for (uint32_t i = 1; i < o.NumChildren(); ++i)
            objectLines(*o.GetChild(i), depth + 1, out);
}

} // namespace

TEST(IndependentChecks, SlideObjectsAgreeWithTheOfficeArtRecords)
{
    ZV_REQUIRE_TOOL("python3-olefile");
    for (const std::string& file : {ppttest::kRecordData + "factory.ppt", ppttest::kRecordData + "text.ppt",
                                    ppttest::kRecordData + "media.ppt", ppttest::kRecordData + "records.ppt"})
    {
        SCOPED_TRACE(file);
        OpenedPpt ppt(file);
        PZ_Presentation presentation;
        // The binding is taken back at the end of the pass, because presentation is declared after
        // ppt and so destroyed before it; the reader would otherwise be left with a pointer to a
        // dead object.
        ppt.reader->bindPresentation(&presentation);
        PptBinaryReader& r = ppt.binary();
        std::unique_ptr<PptContainer> list = ppt.slideList(0);
        SlideExtractor extractor(r, *list);
        std::string ours;
        for (uint32_t n = 0;; ++n)
        {
            // The listed slide serves for its persist reference, which leads to the page container
            // and from there to the drawing and its root. The objects go into a second slide made
            // for them.
            Smart_ptr<PZ_Slide> listed = extractor.Extract<PZ_Slide>();
            if (!listed)
                break;
            ours += "slide " + std::to_string(n) + "\n";
            r.seek(static_cast<int32_t>(listed->GetPersistRef()));
            PptContainer page(1006);
            r.read(static_cast<EshObject&>(page));
            std::unique_ptr<PptContainer> drawing = readContainer<PptPPDrawing>(r, page);
            std::unique_ptr<EshRoot> root = readRoot<EshRoot>(r, *drawing);
            Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
            ppt.reader->readSlideDrawing(*root, *slide);
            for (uint32_t i = 0; i < slide->NumChildren(); ++i)
                objectLines(*slide->GetChild(i), 0, ours);
        }
        const PythonOutput theirs = runPythonScript("engines/presentation/ppt/tests/walk_ppt_drawings.py", file);
        EXPECT_EQ(0, theirs.status);
        EXPECT_EQ(theirs.out, ours);
        ppt.reader->bindPresentation(nullptr);
    }
}

namespace {

// Four hex digits per UTF-16 unit, so a text with spaces or breaks stays one word on one line. A
// carriage return is written as a line feed to match the other side's breaks: "A\rB" gives
// "0041000A0042".
std::string hexUnits(const std::u16string& text)
{
    std::string out;
    char buf[8];
    for (char16_t c : text)
    {
        std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c == u'\r' ? u'\n' : c));
        out += buf;
    }
    return out;
}

} // namespace

TEST(IndependentChecks, LoadedPagesAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    for (const std::string& file : {ppttest::kRecordData + "text.ppt", ppttest::kRecordData + "records.ppt",
                                    ppttest::kRecordData + "factory.ppt", ppttest::kRecordData + "media.ppt",
                                    ppttest::kRecordData + "big.ppt"})
    {
        SCOPED_TRACE(file);
        PythonOutput theirs = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", "list " + file);
        ASSERT_EQ(0, theirs.status);
        // A slide-number field is stored as "*"; LibreOffice shows it as
        // "<number>".
        const std::string field = hexUnits(u"<number>"), stored = hexUnits(u"*");
        // Each replacement puts 4 digits in place of 32, so the text shrinks until no field is
        // left and the loop ends.
        for (size_t at; (at = theirs.out.find(field)) != std::string::npos;)
            theirs.out.replace(at, field.size(), stored);
        const auto size = outputLines(theirs.out, "size");
        ASSERT_EQ(1u, size.size());
        // The fonts the text shows, apart from the page listing.
        std::set<std::string> theirFonts;
        for (size_t at; (at = theirs.out.find("font ")) != std::string::npos;)
        {
            // The name starts 5 characters on, after "font ". If the last line has no newline, end
            // is npos: substr then runs to the end of the text, and erase is given npos as its
            // count.
            const size_t end = theirs.out.find('\n', at);
            theirFonts.insert(theirs.out.substr(at + 5, end - at - 5));
            theirs.out.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
        }

        PptOpenListing l;
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(nullptr, f);
        PptOpenFile(f, l);
        std::fclose(f);
        // Master units (1/576 inch) against 1/100 mm.
        EXPECT_NEAR(std::stod(size[0][1]), l.slideWidth * 2540.0 / 576.0, 3.0);
        EXPECT_NEAR(std::stod(size[0][2]), l.slideHeight * 2540.0 / 576.0, 3.0);

        // The size has been compared with a tolerance above, so the other side's own figures are
        // copied in; figures rounded differently would fail the exact text comparison below.
        std::string ours = "size " + size[0][1] + " " + size[0][2] + "\n";
        uint32_t slides = 0;
        for (const auto& page : l.pages)
            slides += page.kind == "slide";
        // All pages are searched for each number, so the output follows the slide order whatever
        // the order of l.pages: a slide's texts first, then its notes. Top-level objects with text
        // count; on slides, tables and groups are left out as well.
        for (uint32_t n = 0; n < slides; ++n)
        {
            ours += "slide " + std::to_string(n) + "\n";
            for (const auto& page : l.pages)
                if (page.kind == "slide" && page.index == static_cast<int32_t>(n))
                    for (const auto& o : page.objects)
                        if (o.depth == 0 && !o.text.empty() && o.kind != "Table" && o.kind != "Group")
                            ours += "text " + hexUnits(o.text) + "\n";
            for (const auto& page : l.pages)
                if (page.kind == "notes" && page.index == static_cast<int32_t>(n))
                    for (const auto& o : page.objects)
                        if (o.depth == 0 && !o.text.empty())
                            ours += "notes " + hexUnits(o.text) + "\n";
        }
        EXPECT_EQ(theirs.out, ours);

        // Every font the text shows is in the font table; the table holds
        // no other but the bullet font LibreOffice shows as its own symbol
        // font and never as a character font.
        std::set<std::string> ourFonts;
        for (const std::u16string& name : l.fonts)
            if (name != u"StarSymbol")
                ourFonts.insert(hexUnits(name));
        EXPECT_EQ(theirFonts, ourFonts);
    }
}

namespace {

class Quiet : public ProgressUpdater
{
public:
    void updateProgress(double) override {}
};

// Loads the file and writes its model alone into the target.
void writeModel(const std::string& source, const std::string& target)
{
    FILE* in = std::fopen(source.c_str(), "rb");
    ASSERT_NE(nullptr, in);
    {
        // The nested blocks set the order of teardown: the writer goes before out is closed, and
        // the presentation and the reader, through which pictures are read on demand, go before in
        // is closed.
        PZ_Presentation presentation;
        Smart_ptr<PZ_PptFileReader> reader(new PZ_PptFileReader(in));
        Quiet quiet;
        reader->Read(presentation, quiet);
        FILE* out = std::fopen(target.c_str(), "w+b");
        ASSERT_NE(nullptr, out);
        {
            // With a null source the writer has the model alone to work from. Finish has to run
            // after Write and before out is closed.
            PZ_PptFileWriter writer(out, nullptr);
            writer.Write(&presentation, quiet);
            writer.Finish();
        }
        std::fclose(out);
        presentation.FontTable().clear();
    }
    std::fclose(in);
}

} // namespace

// What LibreOffice reads from a file written from the model is what it
// reads from the source; it draws every slide of it.
TEST(IndependentChecks, WrittenFromTheModelAgreesWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    const std::string dir = ::testing::TempDir() + "zv-pptmodel-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::vector<std::string> sources = {ppttest::kRecordData + "text.ppt", ppttest::kRecordData + "records.ppt",
                                              ppttest::kRecordData + "factory.ppt", ppttest::kRecordData + "media.ppt",
                                              ppttest::kRecordData + "big.ppt"};
    // Every file is written first, then LibreOffice lists the source and the
    // written file and draws the written file's slides, all in one start.
    std::string commands;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        const std::string target = dir + "/written" + std::to_string(i) + ".ppt";
        const std::string pngs = dir + "/png" + std::to_string(i);
        writeModel(sources[i], target);
        std::filesystem::create_directories(pngs);
        // Three commands per source, joined by " + ": for one file "list S + list W + png W dir
        // 64". The output is split back by position, so this order and the 3 * i offsets below
        // belong together.
        commands += (i ? " + " : "") + std::string("list ") + sources[i] + " + list " + target + " + png " + target +
                    " " + pngs + " 64";
    }
    const PythonOutput all = runPythonScript("engines/presentation/ppt/tests/lo_presentation.py", commands);
    ASSERT_EQ(0, all.status) << all.out;
    const std::vector<std::string> outputs = commandOutputs(all.out);
    ASSERT_EQ(3 * sources.size(), outputs.size()) << all.out;
    for (size_t i = 0; i < sources.size(); ++i)
    {
        SCOPED_TRACE(sources[i]);
        const std::string& theirs = outputs[3 * i];
        const std::string& ours = outputs[3 * i + 1];
        const std::string& drawn = outputs[3 * i + 2];
        EXPECT_EQ(theirs, ours);
        size_t slides = 0;
        // Counts "slide " at the start of a line. The first line has no newline before it, and
        // testing at == 0 first keeps theirs[at - 1] from being read there.
        for (size_t at = 0; (at = theirs.find("slide ", at)) != std::string::npos; ++at)
            slides += at == 0 || theirs[at - 1] == '\n';
        EXPECT_EQ("pages " + std::to_string(slides) + "\n", drawn.substr(drawn.rfind("pages ")));
        size_t files = 0;
        // A PNG of zero length does not count, so a slide whose export left an empty file shows as
        // one too few.
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/png" + std::to_string(i)))
            files += entry.path().extension() == ".png" && std::filesystem::file_size(entry.path()) > 0;
        EXPECT_EQ(slides, files);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace independent_checks_test
