// Records mapped to engine objects: slide drawings of LibreOffice fixtures
// and of script-made variants (make_ppt_lists.py), the text-length carry,
// pictures, payload retrievers and the failures of malformed drawings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/Cell.h"
#include "engines/presentation/objects/ContainingObject.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/VoiceNote.h"
#include "engines/presentation/ppt/PptOnDemand.h"
#include "engines/presentation/ppt/SlideExtractor.h"
#include "engines/presentation/ppt/tests/PptFileTestSupport.h"
#include "formats/officeart/EshBSE.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "foundation/base/CsException.h"

namespace slide_shapes_test {

using namespace ORX;
using namespace ORX::PZEngine;
using namespace ORX::PptFilter;
using ppttest::OpenedPpt;
using ppttest::codeOf;
using ppttest::cursorOffset;

namespace {

// The class of an object, its record type (shape type for shapes) and its
// children's descriptions.
std::string describe(const PZ_Object& o, bool deep = true)
{
    std::string name;
    if (dynamic_cast<const Table*>(&o))
        name = "Table";
    else if (dynamic_cast<const Group*>(&o))
        name = "Group";
    else if (dynamic_cast<const Cell*>(&o))
        name = "Cell";
    else if (dynamic_cast<const VoiceNote*>(&o))
        name = "VoiceNote";
    else if (dynamic_cast<const Textbox*>(&o))
        name = "Textbox";
    else if (dynamic_cast<const Picture*>(&o))
        name = "Picture";
    else if (dynamic_cast<const OpenAutoShape*>(&o))
        name = "Open";
    else if (dynamic_cast<const ClosedAutoShape*>(&o))
        name = "Closed";
    else if (dynamic_cast<const GenericObject*>(&o))
        name = "Generic";
    else
        name = "Other";
    const EshShape* shape = dynamic_cast<const EshShape*>(o.getEshObject());
    name += ":" + std::to_string(shape ? shape->getShapeProperties().getShapeType() : o.GetShapeType());
    if (deep && o.NumChildren() > 0)
    {
        name += "{";
        for (uint32_t i = 0; i < o.NumChildren(); ++i)
            name += (i ? " " : "") + describe(*o.GetChild(i));
        name += "}";
    }
    return name;
}

// Opens the file with a presentation bound to the reader.
struct Mapped : OpenedPpt
{
    explicit Mapped(const std::string& path) : OpenedPpt(path) { reader->bindPresentation(&presentation); }
    ~Mapped() { reader->bindPresentation(nullptr); }

    // The persist reference of slide n (from 0) of the slide list.
    uint32_t slideRef(uint32_t n)
    {
        std::unique_ptr<PptContainer> list = slideList(0);
        SlideExtractor extractor(binary(), *list);
        Smart_ptr<PZ_Slide> slide;
        for (uint32_t i = 0; i <= n; ++i)
            slide = extractor.Extract<PZ_Slide>();
        return slide->GetPersistRef();
    }

    std::unique_ptr<PptContainer> page(uint32_t ref)
    {
        binary().seek(static_cast<int32_t>(ref));
        std::unique_ptr<PptContainer> c(new PptContainer(binary().nextType()));
        binary().read(static_cast<EshObject&>(*c));
        return c;
    }

    // Slide n's drawing spread over a new slide.
    Smart_ptr<PZ_Slide> drawn(uint32_t n)
    {
        std::unique_ptr<PptContainer> container = page(slideRef(n));
        std::unique_ptr<PptContainer> drawing = readContainer<PptPPDrawing>(binary(), *container);
        std::unique_ptr<EshRoot> root = readRoot<EshRoot>(binary(), *drawing);
        Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
        reader->readSlideDrawing(*root, *slide);
        slide->SetDrawingContainer(drawing.release());
        slide->SetDrawingRoot(root.release());
        return slide;
    }

    // Slide n's top shape group container mapped as a whole.
    std::unique_ptr<PZ_Object> topGroup(uint32_t n)
    {
        std::unique_ptr<PptContainer> container = page(slideRef(n));
        std::unique_ptr<PptContainer> drawing = readContainer<PptPPDrawing>(binary(), *container);
        std::unique_ptr<EshRoot> root = readRoot<EshRoot>(binary(), *drawing);
        std::unique_ptr<PptContainer> officeArt = readContainer<PptDrawingGroupContainer>(binary(), *root);
        const uint32_t at = officeArt->getChildIndex(0, 0xF003, -1);
        binary().seek(*officeArt, at);
        return std::unique_ptr<PZ_Object>(reader->readSlideShapes(officeArt->getChildHeader(int32_t(at)), nullptr));
    }

    // The top-level record of the persist reference mapped as a whole.
    std::unique_ptr<PZ_Object> mapped(uint32_t ref)
    {
        binary().seek(static_cast<int32_t>(ref));
        EshHeader header;
        header.m_recordType = binary().nextType();
        header.m_version = 15;
        return std::unique_ptr<PZ_Object>(reader->readSlideShapes(&header, nullptr));
    }

    PZ_Presentation presentation;
};

// Every descendant of the object (itself included) that satisfies f.
void collect(const PZ_Object& o, const std::function<bool(const PZ_Object&)>& f, std::vector<const PZ_Object*>& out)
{
    if (f(o))
        out.push_back(&o);
    for (uint32_t i = 0; i < o.NumChildren(); ++i)
        collect(*o.GetChild(i), f, out);
}

uint32_t documentRef(const OpenedPpt& ppt)
{
    return static_cast<uint32_t>(ppt.document->getId());
}

} // namespace

TEST(SlideDrawing, SpreadsTheDrawingOverTheSlide)
{
    Mapped ppt(ppttest::kRecordData + "text.ppt");
    Smart_ptr<PZ_Slide> slide = ppt.drawn(0);
    ASSERT_NE(nullptr, slide->GetBackground());
    EXPECT_EQ(12u, slide->GetBackground()->GetShapeType());
    EXPECT_NE(nullptr, slide->GetTopGroup());
    EXPECT_NE(nullptr, slide->GetEshDg());
    EXPECT_NE(nullptr, slide->GetGroupContainer());
    EXPECT_NE(nullptr, slide->GetEshDrawingContainer());
    ASSERT_EQ(1u, slide->NumChildren());
    // The text box keeps its client anchor and client text box; the style
    // record after a text of 148 bytes is read for 74 characters.
    EXPECT_EQ("Textbox:202{Generic:61456 Generic:61453{Generic:3999 Generic:4000 Generic:4001 Generic:4010 "
              "Generic:4006}}",
              describe(*slide->GetChild(0)));
    const PZ_Object* style = slide->GetChild(0)->GetChild(1)->GetChild(2);
    EXPECT_EQ(74u, static_cast<const PptStyleTextPropertyAtom*>(style->getEshObject())->m_textLength);
}

TEST(SlideDrawing, ShapeClassesAndMalformedDrawings)
{
    Mapped ppt(ppttest::kPptData + "drawings.ppt");
    // A rectangle whose client text box refers to an outline text is read
    // again as a text box with the same children; one without stays a
    // closed shape.
    EXPECT_EQ("Textbox:1{Generic:61456 Generic:61453{Generic:3999 Generic:3998}}",
              describe(*ppt.drawn(0)->GetChild(0)));
    EXPECT_EQ("Closed:1", describe(*ppt.drawn(1)->GetChild(0), false));
    // A group container whose first child is not a group record is an
    // ordinary group, its children mapped in order (the drawing's own top
    // group starts with its patriarch record).
    std::unique_ptr<PZ_Object> group = ppt.topGroup(1);
    EXPECT_EQ("Group", describe(*group, false).substr(0, 5));
    ASSERT_EQ(2u, group->NumChildren());
    EXPECT_EQ("Generic:5", describe(*group->GetChild(0)));
    EXPECT_EQ("Closed:1", describe(*group->GetChild(1), false));
    // Its shape first and the group's own record second: a code, or an
    // ordinary group.
    const int32_t swapped = codeOf([&] { ppt.topGroup(3); });
    EXPECT_TRUE(swapped == 0 || swapped == 1004) << swapped;
    // 100 nested containers: refused, and nothing made on the way leaks.
    EXPECT_EQ(4001, codeOf([&] { ppt.mapped(ppt.slideRef(2)); }));
    // A container crossing its client text box's end: a code or a mapping.
    const int32_t crossing = codeOf([&] { ppt.drawn(4); });
    EXPECT_TRUE(crossing == 0 || crossing >= 1000) << crossing;
}

TEST(SlideDrawing, TablesAreGroupsWithTheTableFlag)
{
    Mapped ppt(ppttest::kRecordData + "factory.ppt");
    std::vector<const PZ_Object*> tables, cells;
    std::vector<Smart_ptr<PZ_Slide>> slides;
    for (uint32_t n = 0; n < 2; ++n)
    {
        slides.push_back(ppt.drawn(n));
        for (uint32_t i = 0; i < slides.back()->NumChildren(); ++i)
            collect(*slides.back()->GetChild(i), [](const PZ_Object& o) { return dynamic_cast<const Table*>(&o); },
                    tables);
    }
    ASSERT_EQ(1u, tables.size());
    collect(*tables[0], [](const PZ_Object& o) { return dynamic_cast<const Cell*>(&o); }, cells);
    EXPECT_EQ(4u, cells.size());
    // The cells keep their text-box flags as stored: factory.ppt's do not
    // fit their texts, so the rows keep their heights.
    for (const PZ_Object* cell : cells)
    {
        const EshShape* shape = static_cast<const EshShape*>(cell->getEshObject());
        EXPECT_FALSE(shape->getTextBox().isFitShapeToTextSet() && shape->getTextBox().getFitShapeToText());
    }
    // The table's first child is its own group record with its client
    // records.
    EXPECT_EQ(6u, tables[0]->GetChild(0)->GetShapeType());
}

TEST(SlideShapes, TextLengthCarryAndPayloads)
{
    {
        // The slide list of lists.ppt mapped as a whole: the style records
        // after a 20-byte text, after a text header and after a 12-byte
        // 8-bit text.
        Mapped ppt(ppttest::kPptData + "lists.ppt");
        const uint32_t at = ppt.document->getChildIndex(0, 4080, 0);
        ppt.binary().seek(*ppt.document, at);
        std::unique_ptr<PZ_Object> list(ppt.reader->readSlideShapes(ppt.document->getChildHeader(int32_t(at)), nullptr));
        std::string lengths;
        for (uint32_t i = 0; i < list->NumChildren(); ++i)
            if (const PptStyleTextPropertyAtom* s =
                    dynamic_cast<const PptStyleTextPropertyAtom*>(list->GetChild(i)->getEshObject()))
                lengths += std::to_string(s->m_textLength) + " ";
        EXPECT_EQ("10 10 0 12 ", lengths);
    }
    {
        // Sound data leaves its payload to the sound list: no retriever.
        Mapped ppt(ppttest::kPptData + "payloads.ppt");
        std::unique_ptr<PZ_Object> document = ppt.mapped(documentRef(ppt));
        std::vector<const PZ_Object*> data;
        collect(*document, [](const PZ_Object& o) { return o.GetShapeType() == 2023 || o.GetShapeType() == 4024; },
                data);
        EXPECT_EQ(3u, data.size());
        for (const PZ_Object* o : data)
            EXPECT_EQ(nullptr, o->getBinaryDataRetriever());
    }
    {
        // A storage record elsewhere keeps a retriever that reads its body.
        Mapped ppt(ppttest::kRecordData + "reader/vba.ppt");
        const int32_t last = ppt.binary().getLastReferenceIdInDocument();
        bool found = false;
        for (int32_t ref = 1; ref <= last && !found; ++ref)
        {
            ppt.binary().seek(ref);
            if (ppt.binary().nextType() != 0x1011)
                continue;
            EshHeader header;
            header.m_recordType = 0x1011;
            std::unique_ptr<PZ_Object> storage(ppt.reader->readSlideShapes(&header, nullptr));
            ASSERT_NE(nullptr, storage->getBinaryDataRetriever());
            uint32_t size = 0;
            std::unique_ptr<unsigned char[]> bytes(storage->getBinaryDataRetriever()->getBuffer(size));
            EXPECT_EQ(static_cast<uint32_t>(static_cast<const EshRecord*>(storage->getEshObject())->getDataLength()),
                      size);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

TEST(SlideShapes, PicturesAndVoiceNotes)
{
    for (const char* file : {"records", "voice"})
    {
        SCOPED_TRACE(file);
        const bool voice = std::string(file) == "voice";
        Mapped ppt(voice ? ppttest::kPptData + "voice.ppt" : ppttest::kRecordData + "records.ppt");
        std::unique_ptr<PZ_Object> document = ppt.mapped(documentRef(ppt));
        // The blip store registered its picture under its position; an
        // entry's stated size is kept as read.
        Smart_ptr<PZ_ImageBase> picture = ppt.presentation.GetImageList().GetImage(1);
        ASSERT_TRUE(picture);
        EXPECT_EQ(EshBlipType_png, picture->getBlipType());
        if (voice)
        {
            EXPECT_EQ(1u << 31, picture->getSize());
        }
        EXPECT_EQ(EshBlipType_png, picture->getImage()->getType());

        // External object 1 is an embedded sound the sound list holds.
        PptExMediaAtom* media = new PptExMediaAtom();
        media->m_objectId = 1;
        PptExWaveAudioEmbeddedAtom* audio = new PptExWaveAudioEmbeddedAtom();
        audio->m_soundIdRef = 7;
        ppt.presentation.GetExObjList().AddExObj(Smart_ptr<PZ_ExObjWav>(new PZ_ExObjWav(media, audio)), 1);
        CsString name;
        ppt.presentation.GetSoundList().SetSoundFromFile(
            Smart_ptr<PZ_SoundBase>(new PZ_SoundInternal(ppt.reader, name, name)), 7);
        Smart_ptr<PZ_Slide> slide = ppt.drawn(0);
        std::vector<const PZ_Object*> frames;
        for (uint32_t i = 0; i < slide->NumChildren(); ++i)
            collect(*slide->GetChild(i),
                    [](const PZ_Object& o) {
                        return dynamic_cast<const Picture*>(&o) || dynamic_cast<const VoiceNote*>(&o);
                    },
                    frames);
        ASSERT_EQ(1u, frames.size());
        EXPECT_EQ(voice ? "VoiceNote:75" : "Picture:75", describe(*frames[0], false));
        EXPECT_EQ(voice, ppt.presentation.getVoiceNoteImage().hasValue());
        if (voice)
        {
            EXPECT_EQ(1u, *ppt.presentation.getVoiceNoteImage().get());
        }
    }
}

}  // namespace slide_shapes_test
