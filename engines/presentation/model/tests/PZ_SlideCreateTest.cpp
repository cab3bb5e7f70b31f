// New slides by layout (their records, placeholder shapes and outline
// texts, ids and the refusals) and pictures made from bytes in memory.
#include "engines/presentation/model/PZ_Slide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_PptImageInternal.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/GenericObject.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshDgg.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace pz_slide_create_test {

using namespace ORX::PZEngine;
using ORX::Smart_ptr;

namespace {

// A master (id 2147483648 as the file numbers masters) holding a title
// placeholder shape (id 1025) and a body one (1026), unless bare.
Smart_ptr<PZ_MasterSlide> addMaster(PZ_Presentation& presentation, uint32_t id, bool bare)
{
    Smart_ptr<PZ_MasterSlide> master(PZ_MasterSlide::NewL());
    master->SetSlideId(id);
    master->SetPersistRef(1);
    master->SetSlideAtom(new PptSlideAtom);
    if (!bare)
    {
        for (int kind = 1; kind <= 2; ++kind)
        {
            EshShape* record = new PptEshShape;
            record->getContentPropertiesReference().setShapeID(static_cast<uint32_t>(1024 + kind));
            ClosedAutoShape* shape = new ClosedAutoShape(*record);
            GenericObject* data = new GenericObject(*new PptEshClientData);
            PptOEPlaceholderAtom* placeholder = new PptOEPlaceholderAtom;
            placeholder->m_type = static_cast<uint8_t>(kind);
            data->AppendChild(*new GenericObject(*placeholder));
            shape->AppendChild(*data);
            master->AppendChild(*shape);
        }
    }
    presentation.appendMasterSlide(master);
    return master;
}

const uint32_t kMaster = 0x80000000u;

// One line per placeholder shape: "id master kind anchor ref type/instance",
// then the slide record's kinds and the text counts. The master has
// persist reference 1, so a first new slide gets 2 and shape ids from 2049.
std::string describe(const PZ_Slide& slide)
{
    std::string out;
    const PptTextOnSlide& texts = *slide.GetOutlineText();
    for (uint32_t i = 0; i < slide.NumChildren(); ++i)
    {
        const Textbox& shape = dynamic_cast<const Textbox&>(*slide.GetChild(i));
        const EshShape& record = *shape.getShape();
        const EshRectAtom& anchor = *dynamic_cast<const EshRectAtom*>(shape.GetChild(0)->getEshObject());
        const PptOEPlaceholderAtom& placeholder =
            *dynamic_cast<const PptOEPlaceholderAtom*>(shape.GetChild(1)->GetChild(0)->getEshObject());
        const PptOutlineTextRefAtom& reference =
            *dynamic_cast<const PptOutlineTextRefAtom*>(shape.GetChild(2)->GetChild(0)->getEshObject());
        const PptTextHeaderAtom& header = *dynamic_cast<const PptTextHeaderAtom*>(texts[1 + 2 * i]);
        const CsRect<int32_t>& r = anchor.getBounds();
        out += std::to_string(shape.GetID()) + " m" + std::to_string(record.getShapeProperties().getMasterId()) +
               " k" + std::to_string(placeholder.m_type) + " p" + std::to_string(placeholder.m_position) + " (" +
               std::to_string(r[0]) + "," + std::to_string(r[1]) + "," + std::to_string(r[2]) + "," +
               std::to_string(r[3]) + ") ref" + std::to_string(reference.m_index) + " t" +
               std::to_string(header.m_textType) + "/" + std::to_string(header.getHeader().m_instance) + "\n";
    }
    const PptSlideAtom& atom = *slide.GetPptSlideAtom();
    out += "kinds";
    for (uint32_t k = 0; k < PptSlideAtom::PlaceholderCount; ++k)
        out += " " + std::to_string(atom.m_placeholders[k]);
    out += " texts " + std::to_string(slide.GetOutlineTextCount()) + "/" +
           std::to_string(slide.GetPersistAtom()->m_textCount) + " list " + std::to_string(texts.m_count);
    return out;
}

} // namespace

TEST(PZ_SlideCreateTest, LayoutsGetTheirPlaceholders)
{
    struct Row
    {
        int layout;
        std::string expected;
    } rows[] = {
        {0, "2049 m1025 k15 p0 (432,1342,5328,2268) ref0 t6/0\n"
            "2050 m1026 k16 p1 (864,2448,4896,3552) ref1 t5/1\n"
            "kinds 15 16 0 0 0 0 0 0 texts 2/2 list 5"},
        {1, "2049 m1025 k13 p0 (288,173,5472,893) ref0 t0/0\n"
            "2050 m1026 k14 p1 (288,1008,5472,3859) ref1 t1/1\n"
            "kinds 13 14 0 0 0 0 0 0 texts 2/2 list 5"},
        {7, "2049 m1025 k13 p0 (288,173,5472,893) ref0 t0/0\nkinds 13 0 0 0 0 0 0 0 texts 1/1 list 3"},
        {8, "2049 m1025 k13 p0 (288,173,5472,893) ref0 t0/0\n"
            "2050 m1026 k14 p1 (288,1008,2832,3859) ref1 t7/1\n"
            "2051 m1026 k14 p2 (2928,1008,5472,3859) ref2 t7/2\n"
            "kinds 13 14 14 0 0 0 0 0 texts 3/3 list 7"},
        {2, "kinds 0 0 0 0 0 0 0 0 texts 0/0 list 1"},
        {6, "kinds 0 0 0 0 0 0 0 0 texts 0/0 list 1"},
        {16, "kinds 0 0 0 0 0 0 0 0 texts 0/0 list 1"},
    };
    for (const Row& row : rows)
    {
        PZ_Presentation presentation;
        presentation.setSlideSize(5760, 4320);
        addMaster(presentation, kMaster, false);
        Smart_ptr<PZ_Slide> slide =
            PZ_Slide::createSlide(presentation, static_cast<PptSlideLayoutType>(row.layout), kMaster);
        EXPECT_EQ(row.expected, describe(*slide)) << "layout " << row.layout;
        const PptSlideAtom& atom = *slide->GetPptSlideAtom();
        EXPECT_EQ(row.layout, atom.m_geometry);
        EXPECT_EQ(static_cast<int32_t>(kMaster), atom.m_masterId);
        EXPECT_EQ(2, atom.getHeader().m_version);
        EXPECT_TRUE(atom.m_followMasterObjects && atom.m_followMasterScheme && atom.m_followMasterBackground);
    }
}

TEST(PZ_SlideCreateTest, TheSlidesRecordsAndIds)
{
    PZ_Presentation presentation;
    presentation.setSlideSize(5760, 4320);
    addMaster(presentation, kMaster, false);
    Smart_ptr<PZ_Slide> first = PZ_Slide::createSlide(presentation, PptSlideLayout_titleBody, kMaster);
    Smart_ptr<PZ_Slide> second = PZ_Slide::createSlide(presentation, PptSlideLayout_titleOnly, kMaster);

    // Consecutive ids and references; the drawing's ids start at ref x 1024.
    EXPECT_EQ(first->GetSlideId() + 1, second->GetSlideId());
    EXPECT_EQ(first->GetPersistRef() + 1, second->GetPersistRef());
    const uint32_t ref = second->GetPersistRef();
    // The background shape takes the id after the placeholders'; the drawing
    // has an id of its own.
    EXPECT_EQ(ref * 1024 + 1, dynamic_cast<const Textbox&>(*second->GetChild(0)).GetID());
    const EshContentBase* background = dynamic_cast<const EshContentBase*>(second->GetBackground()->getEshObject());
    ASSERT_NE(nullptr, background);
    EXPECT_EQ(ref * 1024 + 2, background->getContentData().getSp().getShapeId());
    EXPECT_EQ(ref * 1024 + 2, second->GetEshDg()->getLastShapeId());
    EXPECT_EQ(ref * 1024, second->GetTopGroup()->getShapeID());
    EXPECT_NE(0, second->GetEshDg()->getInstance());
    EXPECT_EQ(static_cast<int32_t>(ref), second->GetSlideContainer()->getId());
    EXPECT_EQ(1006, second->GetSlideContainer()->getType());
    EXPECT_EQ(second->GetPersistAtom(), (*second->GetOutlineText())[0]);
    EXPECT_EQ(static_cast<int32_t>(second->GetSlideId()), second->GetPersistAtom()->m_slideId);
    EXPECT_EQ(ref, second->GetPersistAtom()->m_persistId);
    EXPECT_NE(nullptr, second->GetBackground());

    // The programmable tag "___PPT10" with empty data.
    const PZ_Object* tag = second->GetProgTags()->GetChildByType(5002);
    ASSERT_NE(nullptr, tag);
    ASSERT_EQ(2u, tag->NumChildren());
    const PptCString& name = *dynamic_cast<const PptCString*>(tag->GetChild(0)->getEshObject());
    EXPECT_TRUE(name.m_text == "___PPT10");
    EXPECT_EQ(5003, tag->GetChild(1)->GetShapeType());
    EXPECT_EQ(0u, tag->GetChild(1)->NumChildren());

    // The placeholder shape: a rectangle child shape with an anchor.
    const EshShape& shape = *dynamic_cast<const Textbox&>(*first->GetChild(1)).getShape();
    EXPECT_EQ(1, shape.getShapeProperties().getShapeType());
    EXPECT_TRUE(shape.getContentData().getSp().getFlag(EshSp::Child));
    EXPECT_TRUE(shape.getContentData().getSp().getFlag(EshSp::HaveAnchor));
    EXPECT_EQ(0x8C00, dynamic_cast<const PptOEPlaceholderAtom*>(
                          first->GetChild(1)->GetChild(1)->GetChild(0)->getEshObject())->m_size);

    // The outline links: title and one body.
    EXPECT_TRUE(first->GetOutlineTitle().hasValue());
    EXPECT_EQ(1u, first->GetOutlineBodies().size());
}

TEST(PZ_SlideCreateTest, MastersWithoutPlaceholdersAndRefusals)
{
    PZ_Presentation presentation;
    presentation.setSlideSize(5760, 4320);
    addMaster(presentation, kMaster, true);
    Smart_ptr<PZ_Slide> slide = PZ_Slide::createSlide(presentation, PptSlideLayout_titleBody, kMaster);
    EXPECT_EQ(0, dynamic_cast<const Textbox&>(*slide->GetChild(0)).getShape()->getShapeProperties().getMasterId());
    EXPECT_EQ(2u, slide->NumChildren());

    // A master id naming no master, and a reference past the drawing ids:
    // nothing is made and no id is spent on the first.
    EXPECT_EQ(1005, codeOf([&] { PZ_Slide::createSlide(presentation, PptSlideLayout_titleBody, 7); }));
    Smart_ptr<PZ_Slide> high(PZ_Slide::NewL());
    high->SetPersistRef(1023);
    presentation.appendSlide(high);
    presentation.setMaxIndexes();
    EXPECT_EQ(1004, codeOf([&] { PZ_Slide::createSlide(presentation, PptSlideLayout_titleBody, kMaster); }));
}

TEST(PZ_SlideCreateTest, PicturesFromBuffers)
{
    // An EMF whose header bounds are (10, 20) to (110, 70), a placeable WMF
    // box (0, 0) to (300, 200), a truncated EMF header, a JPEG and an empty
    // buffer.
    std::vector<unsigned char> emf(88, 0);
    const int32_t header[] = {1, 88, 10, 20, 110, 70};
    std::memcpy(emf.data(), header, sizeof header);
    std::vector<unsigned char> wmf(22, 0);
    const uint32_t key = 0x9AC6CDD7u;
    const int16_t box[] = {0, 0, 0, 300, 200};
    std::memcpy(wmf.data(), &key, 4);
    std::memcpy(wmf.data() + 4, box, sizeof box);
    struct Row
    {
        const char* name;
        std::vector<unsigned char> bytes;
        EshBlipTypeEnums type;
        bool metafile;
        uint32_t width, height, bseSize;
    } rows[] = {
        {"jpeg", std::vector<unsigned char>(1000, 0xFF), EshBlipType_jpeg, false, 0, 0, 1025},
        {"emf", emf, EshBlipType_emf, true, 100, 50, 88 + 58},
        {"wmf", wmf, EshBlipType_wmf, true, 300, 200, 22 + 58},
        {"truncated emf", std::vector<unsigned char>(emf.begin(), emf.begin() + 20), EshBlipType_emf, true, 0, 0,
         20 + 58},
        {"empty", {}, EshBlipType_png, false, 0, 0, 25},
    };
    for (const Row& row : rows)
    {
        unsigned char* data = row.bytes.empty() ? nullptr : new unsigned char[row.bytes.size()];
        if (data)
            std::memcpy(data, row.bytes.data(), row.bytes.size());
        ORX::PZ_Utils::Buf buffer(data, static_cast<uint32_t>(row.bytes.size()));
        Smart_ptr<PZ_PptImageInternal> picture(new PZ_PptImageInternal(buffer, row.type));
        EXPECT_EQ(nullptr, buffer.m_data) << row.name;
        EXPECT_EQ(0u, buffer.m_length) << row.name;
        EXPECT_FALSE(picture->isFromFile());
        EXPECT_EQ(nullptr, picture->retrieveAtom());
        Smart_ptr<PZ_Image> image = picture->getImage();
        EXPECT_EQ(row.type, image->getType()) << row.name;
        EXPECT_EQ(row.bytes.size(), image->getSize()) << row.name;
        EXPECT_EQ(row.metafile, image->getMetafileAttributes().hasValue()) << row.name;
        if (row.metafile)
        {
            EXPECT_EQ(row.bytes.size(), image->getMetafileAttributes().get()->getUncompressedBytes());
            EXPECT_EQ(CsPoint<uint32_t>(row.width, row.height), image->getMetafileAttributes().get()->getDimensions())
                << row.name;
        }
        EshBSE* entry = picture->getBSE();
        EXPECT_EQ(entry, picture->getBSE()) << row.name;
        EXPECT_EQ(row.bseSize, entry->getSize()) << row.name;
        EXPECT_EQ(static_cast<int16_t>(row.type), entry->getHeader().m_instance) << row.name;
        EXPECT_EQ(2, entry->getHeader().m_version);
        EXPECT_EQ(0xF007, entry->getType());
        EXPECT_EQ(1u, entry->getRef());
    }
}

} // namespace pz_slide_create_test

namespace pz_slide_create_test {

namespace {

// A document object holding a drawing group record with the clusters
// (drawing id, ids in use), as the reader builds it from a file.
EshDgg& addDrawingGroup(PZ_Presentation& presentation, const std::vector<std::pair<uint32_t, uint32_t>>& clusters)
{
    GenericObject* document = new GenericObject(*new PptContainer(EshHeader(0xF, 0, 1000, 0, 0)));
    GenericObject* group = new GenericObject(*new PptContainer(EshHeader(0xF, 0, 1035, 0, 0)));
    GenericObject* root = new GenericObject(*new EshRoot);
    GenericObject* container = new GenericObject(*new EshContainer(EshHeader(0xF, 0, 0xF000, 0, 0)));
    EshDgg* record = new EshDgg;
    for (const auto& cluster : clusters)
        record->addCluster(cluster.first, cluster.second);
    record->setClusterCount(static_cast<uint32_t>(clusters.size()) + 1);
    container->AppendChild(*new GenericObject(*record));
    root->AppendChild(*container);
    group->AppendChild(*root);
    document->AppendChild(*group);
    presentation.SetDocument(document);
    return *record;
}

std::string clustersOf(const EshDgg& record)
{
    std::string out;
    for (uint32_t i = 0; i < record.getClusters().m_count; ++i)
        out += std::to_string(record.getClusters()[i].m_drawingId) + ":" +
               std::to_string(record.getClusters()[i].m_currentShapeId) + " ";
    return out;
}

} // namespace

// New drawings take ids above every id the drawing group record names, and
// the cluster of their reference only while nobody holds it. The record
// rebuilt before a save keeps the clusters of drawings the model does not
// hold, frees those of deleted slides and gives each drawing its clusters
// with its ids in use; a drawing id of 0 or one another page has is replaced.
TEST(PZ_SlideCreateTest, DrawingIdsAndClustersOfNewSlides)
{
    struct Row
    {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> clusters; // as read
        bool deleteSecond;
        uint32_t firstDrawing, secondDrawing;
        uint32_t firstShapeId, secondShapeId;
        const char* after; // the clusters rebuilt
        uint32_t drawings, maxShapeId;
    } rows[] = {
        // References 2 and 3: clusters 2 and 3 are free.
        {"empty record", {}, false, 1, 2, 2048, 3072, "0:0 1:4 2:3 ", 2, 3074},
        // Drawing 9 (a handout's) holds cluster 2: the first slide takes the
        // cluster above all in use, the second its own.
        {"foreign drawing", {{0, 0}, {9, 5}}, false, 10, 11, 3072, 3072 + 1024, "0:0 9:5 10:4 11:3 ", 3, 4098},
        // The second slide deleted: its cluster is freed and dropped.
        {"deleted slide", {}, true, 1, 2, 2048, 3072, "0:0 1:4 ", 1, 2051},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        PZ_Presentation presentation;
        presentation.setSlideSize(5760, 4320);
        addMaster(presentation, kMaster, false);
        EshDgg& record = addDrawingGroup(presentation, row.clusters);
        Smart_ptr<PZ_Slide> first = PZ_Slide::createSlide(presentation, PptSlideLayout_titleBody, kMaster);
        presentation.InsertSlide(first, 0);
        Smart_ptr<PZ_Slide> second = PZ_Slide::createSlide(presentation, PptSlideLayout_titleOnly, kMaster);
        presentation.InsertSlide(second, 1);
        EXPECT_EQ(row.firstDrawing, static_cast<uint32_t>(first->GetEshDg()->getInstance()));
        EXPECT_EQ(row.secondDrawing, static_cast<uint32_t>(second->GetEshDg()->getInstance()));
        EXPECT_EQ(row.firstShapeId, first->GetTopGroup()->getShapeID());
        EXPECT_EQ(row.secondShapeId, second->GetTopGroup()->getShapeID());
        if (row.deleteSecond)
            presentation.DeleteSlide(1);
        presentation.UpdateDrawingGroup();
        EXPECT_EQ(row.after, clustersOf(record));
        EXPECT_EQ(record.getClusters().m_count + 1, record.getClusterCount());
        EXPECT_EQ(row.drawings, record.getSavedDrawingCount());
        EXPECT_EQ(row.maxShapeId, record.getMaxShapeId());
        EXPECT_EQ(static_cast<int32_t>(16 + 8 * record.getClusters().m_count), record.getDataLength());
    }

    // A page drawing with id 0 and two with the same id get new ones.
    PZ_Presentation presentation;
    presentation.setSlideSize(5760, 4320);
    addMaster(presentation, kMaster, false);
    EshDgg& record = addDrawingGroup(presentation, {});
    std::vector<Smart_ptr<PZ_Slide>> slides;
    for (int16_t id : {0, 4, 4})
    {
        slides.push_back(PZ_Slide::createSlide(presentation, PptSlideLayout_titleOnly, kMaster));
        slides.back()->GetEshDg()->setInstance(id);
        presentation.InsertSlide(slides.back(), presentation.SlideCount());
    }
    presentation.UpdateDrawingGroup();
    EXPECT_EQ(5, slides[0]->GetEshDg()->getInstance());
    EXPECT_EQ(4, slides[1]->GetEshDg()->getInstance());
    EXPECT_EQ(6, slides[2]->GetEshDg()->getInstance());
    EXPECT_EQ(3u, record.getSavedDrawingCount());
    EXPECT_EQ("0:0 5:3 4:3 6:3 ", clustersOf(record));

    // A last shape id past any a drawing may hand out (a damaged file's) is
    // left out: the drawing keeps the cluster of its top group and shapes.
    slides[2]->GetEshDg()->setLastShapeId(0xFFFFFFF0u);
    presentation.UpdateDrawingGroup();
    EXPECT_EQ("0:0 5:3 4:3 6:2 ", clustersOf(record));
    EXPECT_EQ(4097u, record.getMaxShapeId());
}

} // namespace pz_slide_create_test
