/*
 * Builds one model object for a numeric kind, together with the parts its constructor takes. Plain
 * kinds come straight from new; most composite kinds get their parts through part(), which calls
 * createObject() again, so a request for a style sheet works its way down to borders and
 * date-times. The parts are handed over to the new object, and the caller owns the result. The
 * OfficeArt factory is only stored, handed out and deleted here; createObject() does not use it.
 */
#include "formats/word/WrdObjectFactory.h"

#include "formats/word/WrdAnnotation.h"
#include "formats/word/WrdFormFieldBinaryData.h"
#include "formats/word/WrdNote.h"
#include "formats/word/WrdXmlElement.h"
#include "formats/word/WrdAssociatedStrings.h"
#include "formats/word/WrdBookmarkTable.h"
#include "formats/word/WrdFieldDescriptor.h"
#include "formats/word/WrdFieldPositionTable.h"
#include "formats/word/WrdStringTable.h"
#include "formats/word/WrdStringWithDataTable.h"

#include "formats/officeart/EshObjectFactory.h"
#include "formats/word/WrdAutoNumberLevelDescriptor.h"
#include "formats/word/WrdAutoNumberListDescriptor.h"
#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCPTable.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdCustomization.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdDocumentProperties.h"
#include "formats/word/WrdDropCap.h"
#include "formats/word/WrdEmbeddedTrueTypeFont.h"
#include "formats/word/WrdFontFamilyName.h"
#include "formats/word/WrdListFormat.h"
#include "formats/word/WrdFileShapeAddress.h"
#include "formats/word/WrdFrameProperties.h"
#include "formats/word/WrdLineSpaceDescriptor.h"
#include "formats/word/WrdNumberRevisionMarkData.h"
#include "formats/word/WrdOutlineListData.h"
#include "formats/word/WrdParagraphProperties.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdRoutingSlip.h"
#include "formats/word/WrdSectionProperties.h"
#include "formats/word/WrdShading.h"
#include "formats/word/WrdStyle.h"
#include "formats/word/WrdStyleSheet.h"
#include "formats/word/WrdStory.h"
#include "formats/word/WrdStoryTable.h"
#include "formats/word/WrdText.h"
#include "formats/word/WrdTabDescriptor.h"
#include "formats/word/WrdTableAutoformatLookSpecifier.h"
#include "formats/word/WrdTableCellDescriptor.h"
#include "formats/word/WrdTableProperties.h"
#include "formats/word/WrdTextRun.h"
#include "formats/word/WrdUserRestrictionTable.h"
#include "formats/word/WrdVariableTable.h"
#include "formats/word/WrdVersionInfoTable.h"
#include "formats/word/WrdWorkBookTable.h"
#include "foundation/base/ChLog.h"

#include <memory>

WrdObjectFactory::WrdObjectFactory() : m_pEshObjectFactory(nullptr) {}

WrdObjectFactory::~WrdObjectFactory()
{
    // Deleting null does nothing, so a factory that was never given one needs no check.
    delete m_pEshObjectFactory;
    m_pEshObjectFactory = nullptr;
}

void WrdObjectFactory::takeEshObjectFactory(EshObjectFactory* factory)
{
    // Handing in the factory already held must change nothing: without this test it would be
    // deleted and the dead pointer stored again.
    if (factory == m_pEshObjectFactory)
        return;
    delete m_pEshObjectFactory;
    m_pEshObjectFactory = factory;
}

namespace {

// Holds a part made for an object under construction until the object takes it.
template <class T> std::unique_ptr<T> part(const WrdObjectFactory& factory, WordObjectEnum kind)
{
    // The cast is unchecked, so kind must be one whose case makes a T; a wrong pair still
    // compiles. The call is virtual, so a subclass that overrides createObject() supplies the
    // parts too. A null result gives an empty holder.
    return std::unique_ptr<T>(static_cast<T*>(factory.createObject(kind)));
}

} // namespace

// Changes nothing in the factory, so calls can nest. The nesting ends because no kind asks for
// itself, directly or through its parts; a part added to a case must keep it so, or the calls
// would never end.
WrdObject* WrdObjectFactory::createObject(WordObjectEnum kind) const
{
    // Compared as an unsigned number, so a value outside the enum lands in the default case: -1
    // becomes 4294967295.
    switch (static_cast<uint32_t>(kind)) {
    case eWrdAutoNumberLevelDescriptor:
        return new WrdAutoNumberLevelDescriptor();
    case eWrdAutoNumberListDescriptor: {
        auto level = part<WrdAutoNumberLevelDescriptor>(*this, eWrdAutoNumberLevelDescriptor);
        WrdObject* made = new WrdAutoNumberListDescriptor(level.get());
        // The descriptor has the level now, so the holder must let go: otherwise the level would
        // be deleted at the closing brace while the descriptor still points to it. Releasing
        // earlier would make get() return null. The other cases with holders follow the same order
        // of make, construct, release.
        level.release();
        return made;
    }
    case eWrdEmbeddedTrueTypeFont:
        return new WrdEmbeddedTrueTypeFont();
    case eWrdEmbeddedTrueTypeFontTable:
        return new WrdEmbeddedTrueTypeFontTable();
    case eWrdFontFamilyName: {
        WrdFontFamilyName* made = new WrdFontFamilyName();
        // Some kinds are built in two steps, and init() has to run before the caller sees the
        // object. List formats, number revisions, outline data and paragraph properties do the
        // same below.
        made->init();
        return made;
    }
    case eWrdFontFamilyNameTable:
        return new WrdFontFamilyNameTable();
    case eWrdListFormat: {
        WrdListFormat* made = new WrdListFormat();
        made->init();
        return made;
    }
    case eWrdListFormatOverride: {
        // Starts the longest list chain: this override takes a level override, which takes a level
        // format, which takes paragraph and character properties. The request comes to 27
        // createObject() calls: 16 for the paragraph, 8 for the character properties and one for
        // each of the three list kinds.
        auto prototype = part<WrdListLevelFormatOverride>(*this, eWrdListLevelFormatOverride);
        WrdObject* made = new WrdListFormatOverride(prototype.get());
        prototype.release();
        return made;
    }
    case eWrdListFormatOverrideTable:
        return new WrdListFormatOverrideTable();
    case eWrdListFormatTable:
        return new WrdListFormatTable();
    case eWrdListLevelFormat: {
        auto paragraph = part<WrdParagraphProperties>(*this, eWrdParagraphProperties);
        // If this part cannot be made and an exception leaves the case, the holder above still
        // deletes the paragraph properties.
        auto character = part<WrdCharacterProperties>(*this, eWrdCharacterProperties);
        WrdObject* made = new WrdListLevelFormat(paragraph.get(), character.get());
        paragraph.release();
        character.release();
        return made;
    }
    case eWrdListLevelFormatOverride: {
        auto level = part<WrdListLevelFormat>(*this, eWrdListLevelFormat);
        WrdObject* made = new WrdListLevelFormatOverride(level.get());
        level.release();
        return made;
    }
    case eWrdDropCap:
        return new WrdDropCap();
    case eWrdFrameProperties:
        return new WrdFrameProperties();
    case eWrdLineSpaceDescriptor:
        return new WrdLineSpaceDescriptor();
    case eWrdNumberRevisionMarkData: {
        // Giving the constructor a date-time keeps it from making its own, and lets an overriding
        // createObject() decide which one is used.
        auto dateTime = part<WrdDateTime>(*this, eWrdDateTime);
        WrdNumberRevisionMarkData* made = new WrdNumberRevisionMarkData(dateTime.get());
        dateTime.release();
        // Finds the date-time already in place, so it makes no second one.
        made->init();
        return made;
    }
    case eWrdOutlineListData: {
        auto prototype = part<WrdAutoNumberLevelDescriptor>(*this, eWrdAutoNumberLevelDescriptor);
        // Held through init(), so that the list data is deleted if init() throws.
        std::unique_ptr<WrdOutlineListData> made(new WrdOutlineListData(prototype.get()));
        // Let go before init(), not after: the list data has the prototype by now, and a throw
        // with the holder still full would leave it with two owners.
        prototype.release();
        made->init();
        return made.release();
    }
    case eWrdParagraphProperties: {
        // Thirteen parts go into the constructor, and two of them bring one more: the auto-number
        // list its level, the number revision its date-time. With the request itself that makes 16
        // createObject() calls.
        auto shading = part<WrdShading>(*this, eWrdShading);
        auto lineSpace = part<WrdLineSpaceDescriptor>(*this, eWrdLineSpaceDescriptor);
        auto dropCap = part<WrdDropCap>(*this, eWrdDropCap);
        // The holders start empty; the loop gives each its own border, as one border in two places
        // would have two owners.
        std::unique_ptr<WrdBorder> borders[6];
        for (auto& border : borders)
            border = part<WrdBorder>(*this, eWrdBorder);
        auto autoNumber = part<WrdAutoNumberListDescriptor>(*this, eWrdAutoNumberListDescriptor);
        // Belongs to the paragraph itself; the number revision made next gets another one.
        auto dateTime = part<WrdDateTime>(*this, eWrdDateTime);
        auto numberRevision = part<WrdNumberRevisionMarkData>(*this, eWrdNumberRevisionMarkData);
        auto tab = part<WrdTabDescriptor>(*this, eWrdTabDescriptor);
        // Position alone tells the six borders apart. They share one type, so the compiler would
        // not notice a swap.
        std::unique_ptr<WrdParagraphProperties> made(new WrdParagraphProperties(
            shading.get(), lineSpace.get(), dropCap.get(), borders[0].get(), borders[1].get(), borders[2].get(),
            borders[3].get(), borders[4].get(), borders[5].get(), autoNumber.get(), dateTime.get(),
            numberRevision.get(), tab.get()));
        shading.release();
        lineSpace.release();
        dropCap.release();
        for (auto& border : borders)
            border.release();
        autoNumber.release();
        dateTime.release();
        numberRevision.release();
        tab.release();
        // Runs only after every holder has let go, so that a throw here finds each part with one
        // owner.
        made->init();
        return made.release();
    }
    case eWrdParagraphTextRun: {
        // Two paragraph sets and two table sets, none shared: 2 x 16 and 2 x 20 calls, plus this
        // one, make 73. Worth knowing before asking for runs in a loop.
        auto first = part<WrdParagraphProperties>(*this, eWrdParagraphProperties);
        auto second = part<WrdParagraphProperties>(*this, eWrdParagraphProperties);
        auto table = part<WrdTableProperties>(*this, eWrdTableProperties);
        auto tableRevision = part<WrdTableProperties>(*this, eWrdTableProperties);
        WrdObject* made = new WrdParagraphTextRun(eMainText, 0, first.get(), second.get(), table.get(),
                                                  tableRevision.get(), true);
        first.release();
        second.release();
        table.release();
        tableRevision.release();
        return made;
    }
    case eWrdSectionProperties: {
        std::unique_ptr<WrdBorder> borders[4];
        for (auto& border : borders)
            border = part<WrdBorder>(*this, eWrdBorder);
        auto dateTime = part<WrdDateTime>(*this, eWrdDateTime);
        // Brings its own auto-number level, so a section takes 8 calls: itself, four borders, the
        // date-time, the outline and that level.
        auto outline = part<WrdOutlineListData>(*this, eWrdOutlineListData);
        WrdObject* made = new WrdSectionProperties(borders[0].get(), borders[1].get(), borders[2].get(),
                                                   borders[3].get(), dateTime.get(), outline.get());
        for (auto& border : borders)
            border.release();
        dateTime.release();
        outline.release();
        return made;
    }
    case eWrdSectionTextRun: {
        // Two calls, not one result used twice: the run would otherwise hold a single object under
        // two owning pointers.
        auto first = part<WrdSectionProperties>(*this, eWrdSectionProperties);
        auto second = part<WrdSectionProperties>(*this, eWrdSectionProperties);
        WrdObject* made = new WrdSectionTextRun(eMainText, 0, first.get(), second.get());
        first.release();
        second.release();
        return made;
    }
    case eWrdStyle: {
        // Comes to 70 calls: 2 x 16 for paragraphs, 2 x 8 for characters, 20 for the table, one
        // for the date-time and one for the style. All six holders are filled before the style is
        // constructed, so a failure midway frees what was made so far.
        auto paragraph = part<WrdParagraphProperties>(*this, eWrdParagraphProperties);
        auto revisionParagraph = part<WrdParagraphProperties>(*this, eWrdParagraphProperties);
        auto character = part<WrdCharacterProperties>(*this, eWrdCharacterProperties);
        auto revisionCharacter = part<WrdCharacterProperties>(*this, eWrdCharacterProperties);
        auto table = part<WrdTableProperties>(*this, eWrdTableProperties);
        auto date = part<WrdDateTime>(*this, eWrdDateTime);
        // Plain and revision sets alternate and have the same type in pairs, so a swapped pair
        // would still compile.
        WrdObject* made = new WrdStyle(paragraph.get(), revisionParagraph.get(), character.get(),
                                       revisionCharacter.get(), table.get(), date.get());
        paragraph.release();
        revisionParagraph.release();
        character.release();
        revisionCharacter.release();
        table.release();
        date.release();
        return made;
    }
    case eWrdStyleSheet: {
        // The sheet takes one complete style with all its parts, 71 calls in all.
        auto style = part<WrdStyle>(*this, eWrdStyle);
        WrdObject* made = new WrdStyleSheet(style.get());
        style.release();
        return made;
    }
    case eWrdTabDescriptor:
        return new WrdTabDescriptor();
    case eWrdTableAutoformatLookSpecifier:
        return new WrdTableAutoformatLookSpecifier();
    case eWrdTableCellDescriptor: {
        // Seven parts, the shading and six borders. A descriptor like this is also built into each
        // table properties object below.
        auto shading = part<WrdShading>(*this, eWrdShading);
        std::unique_ptr<WrdBorder> borders[6];
        for (auto& border : borders)
            border = part<WrdBorder>(*this, eWrdBorder);
        WrdObject* made = new WrdTableCellDescriptor(shading.get(), borders[0].get(), borders[1].get(),
                                                     borders[2].get(), borders[3].get(), borders[4].get(),
                                                     borders[5].get());
        shading.release();
        for (auto& border : borders)
            border.release();
        return made;
    }
    case eWrdTableProperties: {
        // Twelve parts, and the cell descriptor brings seven of its own, which makes 20 calls with
        // the request. The cell's shading and six borders are separate from the table's shading
        // and eight borders.
        auto look = part<WrdTableAutoformatLookSpecifier>(*this, eWrdTableAutoformatLookSpecifier);
        auto cell = part<WrdTableCellDescriptor>(*this, eWrdTableCellDescriptor);
        auto shading = part<WrdShading>(*this, eWrdShading);
        std::unique_ptr<WrdBorder> borders[8];
        for (auto& border : borders)
            border = part<WrdBorder>(*this, eWrdBorder);
        auto dateTime = part<WrdDateTime>(*this, eWrdDateTime);
        std::unique_ptr<WrdTableProperties> made(new WrdTableProperties(
            look.get(), cell.get(), shading.get(), borders[0].get(), borders[1].get(), borders[2].get(),
            borders[3].get(), borders[4].get(), borders[5].get(), borders[6].get(), borders[7].get(), dateTime.get()));
        look.release();
        cell.release();
        shading.release();
        for (auto& border : borders)
            border.release();
        dateTime.release();
        // release() passes the object to the caller; a pointer from get() would be deleted on
        // return.
        return made.release();
    }
    case eWrdBorder:
        return new WrdBorder();
    case eWrdDateTime:
        return new WrdDateTime();
    case eWrdShading:
        return new WrdShading();
    case eWrdCharacterProperties: {
        WrdShading* shading = static_cast<WrdShading*>(createObject(eWrdShading));
        WrdBorder* border = static_cast<WrdBorder*>(createObject(eWrdBorder));
        // One date-time for each of the five date arguments; the same pointer passed twice would
        // give one object two places in the owner.
        WrdDateTime* dates[5];
        for (WrdDateTime*& date : dates)
            date = static_cast<WrdDateTime*>(createObject(eWrdDateTime));
        return new WrdCharacterProperties(shading, border, dates[0], dates[1], dates[2], dates[3], dates[4]);
    }
    case eWrdCharacterTextRun: {
        WrdCharacterProperties* first = static_cast<WrdCharacterProperties*>(createObject(eWrdCharacterProperties));
        WrdCharacterProperties* second = static_cast<WrdCharacterProperties*>(createObject(eWrdCharacterProperties));
        return new WrdCharacterTextRun(eMainText, 0, first, second, true);
    }
    case eWrdCPTable:
        return new WrdCPTable();
    case eWrdCPTableHeaders:
        return new WrdCPTableHeaders();
    case eWrdStory:
        return new WrdStory();
    case eWrdStoryTable:
        // The kind number cannot say which story is meant, so text runs and the story, field
        // position and bookmark tables made here start with eMainText, and the note table with
        // eFootnote.
        return new WrdStoryTable(eMainText);
    case eWrdText:
        return new WrdText();
    case eWrdTextRun:
        return new WrdTextRun(eMainText, 0);
    // Drawings and pictures.
    case eWrdFileShapeAddress:
        return new WrdFileShapeAddress();
    case eWrdFileShapeAddressTable:
        return new WrdFileShapeAddressTable();
    case eWrdPictureBinary:
        return new WrdPictureBinary();
    case eWrdPictureFilename:
        return new WrdPictureFilename();
    case eWrdPictureProperties: {
        // The order is top, left, bottom, right. All four are made before any holder lets go, so a
        // failure in the loop still frees the earlier ones.
        std::unique_ptr<WrdBorder> borders[4];
        for (auto& border : borders)
            border = part<WrdBorder>(*this, eWrdBorder);
        // The properties own the borders from here on, also when they refuse them.
        WrdBorder* top = borders[0].release();
        WrdBorder* left = borders[1].release();
        WrdBorder* bottom = borders[2].release();
        WrdBorder* right = borders[3].release();
        return new WrdPictureProperties(top, left, bottom, right);
    }
    // Notes, annotations, form-field data and custom XML.
    case eWrdNote:
        return new WrdNote();
    case eWrdNoteTable:
        return new WrdNoteTable(eFootnote);
    case eWrdAnnotationReferenceDescriptor:
        return new WrdAnnotationReferenceDescriptor();
    case eWrdAnnotation: {
        // Both parts are made before either is released: if the date-time fails with an exception,
        // the holder still deletes the descriptor.
        auto descriptor = part<WrdAnnotationReferenceDescriptor>(*this, eWrdAnnotationReferenceDescriptor);
        auto dateTime = part<WrdDateTime>(*this, eWrdDateTime);
        // The annotation owns both from here on.
        WrdAnnotationReferenceDescriptor* d = descriptor.release();
        return new WrdAnnotation(d, dateTime.release());
    }
    case eWrdAnnotationTable:
        return new WrdAnnotationTable();
    case eWrdFormFieldBinaryData:
        return new WrdFormFieldBinaryData();
    case eWrdXmlAttribute:
        return new WrdXmlAttribute();
    case eWrdXmlElement:
        return new WrdXmlElement();
    case eWrdXmlElementTable:
        return new WrdXmlElementTable();
    case eWrdXmlSchema:
        return new WrdXmlSchema();
    case eWrdXmlSchemaTable:
        return new WrdXmlSchemaTable();
    // Document-level records.
    case eWrdAutoSummaryInfo:
        return new WrdAutoSummaryInfo();
    case eWrdDOPTypography:
        return new WrdDOPTypography();
    case eWrdDrawingObjectGrid:
        return new WrdDrawingObjectGrid();
    case eWrdDocumentProperties: {
        // Six parts, three of them date-times of their own for created, revised and printed.
        std::unique_ptr<WrdDOPTypography> typography = part<WrdDOPTypography>(*this, eWrdDOPTypography);
        std::unique_ptr<WrdDrawingObjectGrid> grid = part<WrdDrawingObjectGrid>(*this, eWrdDrawingObjectGrid);
        std::unique_ptr<WrdAutoSummaryInfo> summary = part<WrdAutoSummaryInfo>(*this, eWrdAutoSummaryInfo);
        std::unique_ptr<WrdDateTime> created = part<WrdDateTime>(*this, eWrdDateTime);
        std::unique_ptr<WrdDateTime> revised = part<WrdDateTime>(*this, eWrdDateTime);
        std::unique_ptr<WrdDateTime> printed = part<WrdDateTime>(*this, eWrdDateTime);
        // The arguments may be evaluated in any order, which does not matter as each release()
        // empties a different holder. The three date-times share a type, so only their position
        // tells them apart.
        return new WrdDocumentProperties(typography.release(), grid.release(), summary.release(),
                                         created.release(), revised.release(), printed.release());
    }
    case eWrdRoutingRecipient:
        return new WrdRoutingRecipient();
    case eWrdUserRestrictionTable:
        return new WrdUserRestrictionTable();
    case eWrdWorkBook:
        return new WrdWorkBook();
    case eWrdWorkBookTable:
        return new WrdWorkBookTable();
    case eWrdVariable:
        return new WrdVariable();
    case eWrdVariableTable:
        return new WrdVariableTable();
    case eWrdVersionInfoTable:
        return new WrdVersionInfoTable();
    case eWrdCustomization:
        return new WrdCustomization();
    // Names, fields and bookmarks.
    case eWrdAssociatedStrings:
        return new WrdAssociatedStrings();
    case eWrdStringTable:
        return new WrdStringTable();
    case eWrdStringTypedTable: {
        // Made with new and not through part(), so an overriding createObject() is not asked for
        // this inner table.
        std::unique_ptr<WrdStringTable> table(new WrdStringTable());
        // The typed table needs a type that the kind does not give: it starts as
        // eAnnotationOwners, and the variant with data below as eRevisionAuthors.
        WrdStringTypedTable* typed = new WrdStringTypedTable(eAnnotationOwners, table.get());
        table.release();
        return typed;
    }
    case eWrdStringWithDataTable:
        return new WrdStringWithDataTable();
    case eWrdStringWithDataTypedTable: {
        std::unique_ptr<WrdStringWithDataTable> table(new WrdStringWithDataTable());
        WrdStringWithDataTypedTable* typed = new WrdStringWithDataTypedTable(eRevisionAuthors, table.get());
        table.release();
        return typed;
    }
    case eWrdFieldDescriptor:
        return new WrdFieldDescriptor();
    case eWrdFieldPosition: {
        // Also made directly, without a nested createObject() call; the position takes it over
        // like any other part.
        std::unique_ptr<WrdFieldDescriptor> descriptor(new WrdFieldDescriptor());
        WrdFieldPosition* position = new WrdFieldPosition(descriptor.get());
        descriptor.release();
        return position;
    }
    case eWrdFieldPositionTable:
        return new WrdFieldPositionTable(eMainText);
    case eWrdBookmark:
        return new WrdBookmark();
    case eWrdBookmarkTable:
        return new WrdBookmarkTable(eMainText);
    default:
        // Kinds outside 0-75, and kinds whose classes this library does not
        // have yet, are refused alike.
        ChLog("Unknown object type passed to WrdObjectFactory\n", ChLogAreaWord, ChLogLevelError);
        // Callers get null, not an exception: part() turns it into an empty holder, and
        // makeWrdObject() falls back to a plain new.
        return nullptr;
    }
}
