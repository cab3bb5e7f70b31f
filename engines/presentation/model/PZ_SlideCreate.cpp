// New slides by layout: every record a slide of a .ppt needs, and one
// placeholder text shape per placeholder of the layout.
#include <memory>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/PZ_RecordTypes.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/AutoShape.h"
#include "engines/presentation/objects/CapabilityQueries.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/objects/GeometryCapabilities.h"
#include "formats/officeart/EshDg.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshPatriarch.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "foundation/base/CsException.h"
#include "foundation/geometry/CsRect.h"

namespace ORX {
namespace PZEngine {
namespace {

using namespace PZRecordType;

// The placeholder kinds new slides use.
const PptPlaceholder MasterTitle = static_cast<PptPlaceholder>(1);
const PptPlaceholder MasterBody = static_cast<PptPlaceholder>(2);
const PptPlaceholder Title = static_cast<PptPlaceholder>(13);
const PptPlaceholder Body = static_cast<PptPlaceholder>(14);
const PptPlaceholder CenterTitle = static_cast<PptPlaceholder>(15);
const PptPlaceholder Subtitle = static_cast<PptPlaceholder>(16);

const uint8_t SlideAtomVersion = 2;
const uint16_t PlaceholderSize = 0x8C00;
const char ProgTagName[] = "___PPT10";

// One placeholder of a layout.
struct PlaceholderRow
{
    // The kind whose shape on the master the new shape links to. It can differ from the slide's
    // own kind: a CenterTitle links to the master's MasterTitle shape.
    PptPlaceholder master;
    PptPlaceholder kind;
    PptTextType textType;
    CsRect<int32_t> rect;
    bool forceDash;
};

// The placeholders of a layout on slides w master units wide; empty for a
// layout without placeholders. Two columns divide at the slide's middle.
std::vector<PlaceholderRow> placeholdersOf(PptSlideLayoutType layout, int32_t w)
{
    // Only the horizontal edges follow the slide width; tops and bottoms are fixed. On a slide
    // 5760 wide the title runs from 288 to 5472.
    const PlaceholderRow title = {MasterTitle, Title, PptTextType_title,
                                  CsRect<int32_t>(288, 173, w - 288, 893), false};
    const int32_t middle = w / 2;
    switch (layout)
    {
    case PptSlideLayout_titleSlide:
        return {{MasterTitle, CenterTitle, PptTextType_centerTitle,
                 CsRect<int32_t>(432, 1342, w - 432, 2268), false},
                {MasterBody, Subtitle, PptTextType_centerBody,
                 CsRect<int32_t>(864, 2448, w - 864, 3552), false}};
    case PptSlideLayout_titleBody:
        return {title, {MasterBody, Body, PptTextType_body,
                        CsRect<int32_t>(288, 1008, w - 288, 3859), true}};
    case PptSlideLayout_titleOnly:
        return {title};
    case PptSlideLayout_twoColumns:
        // The columns leave 96 units between them. With w = 5760 the middle is 2880, so the left
        // one spans 288 to 2832 and the right one 2928 to 5472, each 2544 wide.
        return {title,
                {MasterBody, Body, PptTextType_halfBody,
                 CsRect<int32_t>(288, 1008, middle - 48, 3859), true},
                {MasterBody, Body, PptTextType_halfBody,
                 CsRect<int32_t>(middle + 48, 1008, w - 288, 3859), true}};
    // A value without a case of its own, the blank layout included, yields a slide without
    // placeholders rather than an error.
    default:
        return {};
    }
}

// Wraps a record the object takes; the record goes when that fails.
GenericObject* wrap(EshObject* record)
{
    std::unique_ptr<EshObject> held(record);
    GenericObject* object = new GenericObject(*held);
    held.release();
    return object;
}

// Appends a new record, wrapped, to the parent object's children and its
// header to the parent record's child headers when it has a list.
void appendRecord(PZ_Object& parent, EshObject* record)
{
    std::unique_ptr<PZ_Object> object(wrap(record));
    // A parent whose record is not a container still gets the child object, only without a header.
    if (EshContainer* container = dynamic_cast<EshContainer*>(parent.getEshObject()))
        container->addChild(*record);
    parent.AppendChild(*object);
    object.release();
}

} // namespace

EshHeader PZ_Slide::getTypedHeader(uint16_t type)
{
    EshHeader header;
    header.m_recordType = type;
    return header;
}

uint32_t PZ_Slide::findPlaceholderShapeId(const PZ_Slide& master, PptPlaceholder kind)
{
    for (uint32_t i = 0; i < master.NumChildren(); ++i)
    {
        const PZ_Object& shape = *master.GetChild(i);
        const PZ_Object* data = shape.GetChildByType(ClientDataType);
        if (!data)
            continue;
        for (uint32_t j = 0; j < data->NumChildren(); ++j)
        {
            const PptOEPlaceholderAtom* placeholder =
                dynamic_cast<const PptOEPlaceholderAtom*>(data->GetChild(j)->getEshObject());
            if (!placeholder || placeholder->m_type != static_cast<uint32_t>(kind))
                continue;
            const Referencable* reference = queryForReferencableCapability(shape);
            // The first match ends the search even when its shape has no id to answer; a later
            // placeholder of the same kind is not tried.
            return reference ? reference->GetID() : 0;
        }
    }
    return 0;
}

void PZ_Slide::appendTextShapeOnSlide(uint32_t masterShapeId, const CsRect<int32_t>& rect, bool forceDash,
                                      PptPlaceholder kind, PptTextType textType, PZ_Slide& slide)
{
    PptTextOnSlide* texts = slide.GetOutlineText();
    PptSlideAtom* atom = dynamic_cast<PptSlideAtom*>(slide.GetSlideAtom());
    // Both are checked before a shape id is reserved or a record added, so this exception leaves
    // the slide as it was.
    if (!texts || !atom)
        throw CsException(1005);
    // Taken before the shape is added, so it is the shape's position; it also serves as outline
    // reference, header instance and slot in the slide record. The reference finds the right text
    // only if the list already holds exactly one header per child. createSlide meets this by
    // starting empty: in the two-column layout the title is 0 and the bodies are 1 and 2.
    const uint32_t n = slide.NumChildren();

    std::unique_ptr<PptEshShape> record(new PptEshShape);
    record->getContentPropertiesReference().setShapeID(slide.reserveShapeId());
    // An id of 0, which findPlaceholderShapeId answers when the master has no such placeholder, is
    // stored as it is.
    record->getShapeProperties().setMasterId(static_cast<int32_t>(masterShapeId));
    record->getShapeProperties().setShapeType(static_cast<EshShapeTypeEnums>(1));
    record->getContentData().getSp().setFlag(EshSp::Child, true);
    record->getContentData().getSp().setFlag(EshSp::HaveAnchor, true);
    record->getShapeProperties().setForceDash(forceDash);
    record->getFill().setDetectMouseClick(false);
    record->getShapeLocks().setText(false);
    std::unique_ptr<PZ_Object> shape(new Textbox(*record));
    record.release();

    PptEshClientAnchor* anchor = new PptEshClientAnchor;
    appendRecord(*shape, anchor);
    anchor->setBounds(rect);

    // The client data and the text box are each filled while a unique_ptr holds them and attached
    // to the shape last, so a failure halfway frees the unfinished part.
    std::unique_ptr<PZ_Object> data(wrap(new PptEshClientData));
    PptOEPlaceholderAtom* placeholder = new PptOEPlaceholderAtom;
    placeholder->m_position = static_cast<int32_t>(n);
    placeholder->m_type = static_cast<uint8_t>(kind);
    placeholder->m_size = PlaceholderSize;
    appendRecord(*data, placeholder);
    shape->AppendChild(*data);
    data.release();

    std::unique_ptr<PZ_Object> box(wrap(new PptEshClientTextBox));
    PptOutlineTextRefAtom* reference = new PptOutlineTextRefAtom;
    reference->m_index = static_cast<int32_t>(n);
    appendRecord(*box, reference);
    shape->AppendChild(*box);
    box.release();

    slide.AppendChild(*shape);
    shape.release();

    // The header must go in before the characters, since an outline text begins at its header and
    // takes the records up to the next one. Each pointer is released only after push_back has
    // returned, so a failed insertion does not leak the record.
    std::unique_ptr<PptTextHeaderAtom> header(new PptTextHeaderAtom);
    header->m_textType = textType;
    header->setInstance(static_cast<int16_t>(n));
    texts->push_back(header.get());
    header.release();
    std::unique_ptr<PptTextCharsAtom> chars(new PptTextCharsAtom);
    texts->push_back(chars.get());
    chars.release();

    // The slide record has a fixed number of slots; a shape beyond them is still created but not
    // listed there.
    if (n < PptSlideAtom::PlaceholderCount)
        atom->m_placeholders[n] = kind;
}

Smart_ptr<PZ_Slide> PZ_Slide::createSlide(PZ_Presentation& presentation, PptSlideLayoutType layout,
                                          int32_t masterId)
{
    const Smart_ptr<PZ_MasterSlide> master = presentation.FindMasterSlide(static_cast<uint32_t>(masterId));
    if (!master)
        throw CsException(1005);
    const uint32_t id = presentation.GetNextSlideId();
    const uint32_t ref = presentation.GetNextSlideRef();
    // The drawing's own id and a cluster of shape ids no other drawing uses:
    // the one of the reference when it is free.
    const uint32_t drawingId = presentation.GetNextDrawingId();
    const uint32_t firstShapeId = presentation.GetShapeClusterStart(ref);

    // This pointer holds the half-built slide. The records below are handed to its setters right
    // after they are allocated, so an exception at a later step frees them along with the slide.
    Smart_ptr<PZ_Slide> slide(new PZ_Slide);

    // The outline list owns the persist record, which stays its first entry.
    std::unique_ptr<PptTextOnSlide> texts(new PptTextOnSlide);
    std::unique_ptr<PptSlidePersistAtom> persist(new PptSlidePersistAtom);
    persist->m_slideId = static_cast<int32_t>(id);
    persist->m_persistId = ref;
    texts->push_back(persist.get());
    // The reference is kept because the text count is known only once the placeholders exist.
    PptSlidePersistAtom& persistRecord = *persist.release();
    slide->SetPersistAtom(&persistRecord);
    slide->SetOutlineText(texts.release());

    PptContainer* container = new PptContainer(getTypedHeader(SlideContainerType));
    slide->SetSlideContainer(container);
    container->setId(static_cast<int32_t>(ref));

    PptSlideAtom* atom = new PptSlideAtom;
    slide->SetSlideAtom(atom);
    atom->setVersion(SlideAtomVersion);
    atom->m_geometry = layout;
    atom->m_masterId = masterId;
    atom->m_notesId = 0;
    atom->m_followMasterObjects = true;
    atom->m_followMasterScheme = true;
    atom->m_followMasterBackground = true;
    // The addChild calls fix the order of the container's headers: the slide record, the drawing,
    // then the programmable tags.
    container->addChild(*atom);

    PptContainer* drawing = new PptContainer(getTypedHeader(DrawingType));
    slide->SetDrawingContainer(drawing);
    container->addChild(*drawing);
    EshRoot* root = new EshRoot;
    slide->SetDrawingRoot(root);
    drawing->addChild(*root);
    PptContainer* drawingContainer = new PptContainer(getTypedHeader(DrawingContainerType));
    slide->SetEshDrawingContainer(drawingContainer);
    root->appendChild(*drawingContainer);
    EshDg* dg = new EshDg;
    slide->SetEshDg(dg);
    dg->setInstance(static_cast<int16_t>(drawingId));
    // The counter starts at the first id itself because the top group takes that one below and
    // reserveShapeId answers the next. If the cluster starts at 3072, a title slide gives 3072 to
    // the top group, 3073 and 3074 to its placeholders and 3075 to the background.
    dg->setLastShapeId(firstShapeId);
    drawingContainer->addChild(*dg);
    // The group gets no child headers here; SetChildrenHeaders builds them, and the drawing's
    // shape count, from the children.
    PptContainer* group = new PptContainer(getTypedHeader(GroupContainerType));
    slide->SetGroupContainer(group);
    drawingContainer->addChild(*group);
    PptEshBackground* background = new PptEshBackground;
    slide->SetBackground(wrap(background));
    drawingContainer->addChild(*background);

    std::unique_ptr<PZ_Object> tags(wrap(new PptContainer(getTypedHeader(ProgTagsType))));
    std::unique_ptr<PZ_Object> tag(wrap(new PptContainer(getTypedHeader(ProgBinaryTagType))));
    PptCString* name = new PptCString;
    appendRecord(*tag, name);
    name->m_text.append(ProgTagName);
    appendRecord(*tag, new PptContainer(getTypedHeader(BinaryTagDataType)));
    // appendRecord wraps a new record, but this tag is already an object with children, so its
    // header and the child are added separately. The cast holds because tags wraps a PptContainer.
    static_cast<EshContainer*>(tags->getEshObject())->addChild(*tag->getEshObject());
    tags->AppendChild(*tag);
    tag.release();
    container->addChild(*tags->getEshObject());
    slide->SetProgTags(tags.get());
    tags.release();

    EshPatriarch* patriarch = new EshPatriarch;
    slide->SetTopGroup(patriarch);
    patriarch->setShapeID(firstShapeId);

    slide->SetSlideId(id);
    slide->SetPersistRef(ref);

    // Looked up once for all rows: in the two-column layout both bodies link to the same master
    // shape.
    const uint32_t titleId = findPlaceholderShapeId(*master, MasterTitle);
    const uint32_t bodyId = findPlaceholderShapeId(*master, MasterBody);
    for (const PlaceholderRow& row : placeholdersOf(layout, presentation.SlideWidth()))
        appendTextShapeOnSlide(row.master == MasterTitle ? titleId : bodyId, row.rect, row.forceDash,
                               row.kind, row.textType, *slide);
    // The background shape is a shape of the drawing too: it takes an id.
    background->getContentData().getSp().setShapeId(slide->reserveShapeId());

    // Each child came from appendTextShapeOnSlide together with one outline text, so the number of
    // children is also the number of texts. The background is not a child and does not count; a
    // layout without placeholders gives 0.
    const uint32_t count = slide->NumChildren();
    slide->SetOutlineTextCount(count);
    persistRecord.m_textCount = static_cast<int32_t>(count);
    return slide;
}

} // namespace PZEngine
} // namespace ORX
