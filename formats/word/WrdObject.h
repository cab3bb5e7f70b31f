/*
 * Gives the model objects a common base to be held and deleted through, and numbers the kinds that
 * WrdObjectFactory::createObject() switches on.
 */
#pragma once
// The base of every object of the Word document model, and the kinds the
// object factory builds.
#include "foundation/base/ChAutoPointable.h"

#include <cstdint>

// The destructor overrides a virtual one, so deleting a factory result through a WrdObject pointer
// also runs the destructor of the derived class.
class WrdObject : public ChAutoPointable
{
public:
    WrdObject() {}
    ~WrdObject() override;
};

// The values are stored and passed as numbers by callers: never renumber.
enum WordObjectEnum : int32_t
{
    // 0 is a real kind: a zero-filled variable asks for an annotation, not for nothing.
    eWrdAnnotation = 0,
    eWrdAnnotationReferenceDescriptor = 1,
    eWrdAnnotationTable = 2,
    eWrdAssociatedStrings = 3,
    eWrdAutoNumberLevelDescriptor = 4,
    eWrdAutoNumberListDescriptor = 5,
    eWrdAutoSummaryInfo = 6,
    eWrdBookmark = 7,
    eWrdBookmarkTable = 8,
    eWrdBorder = 9,
    eWrdCharacterProperties = 10,
    eWrdCharacterTextRun = 11,
    eWrdCPTable = 12,
    eWrdCPTableHeaders = 13,
    eWrdDateTime = 14,
    eWrdDocumentProperties = 15,
    eWrdDOPTypography = 16,
    eWrdDrawingObjectGrid = 17,
    eWrdDropCap = 18,
    eWrdEmbeddedTrueTypeFont = 19,
    eWrdEmbeddedTrueTypeFontTable = 20,
    eWrdFieldDescriptor = 21,
    eWrdFieldPosition = 22,
    eWrdFieldPositionTable = 23,
    eWrdFileShapeAddress = 24,
    eWrdFileShapeAddressTable = 25,
    eWrdFontFamilyName = 26,
    eWrdFontFamilyNameTable = 27,
    eWrdFormFieldBinaryData = 28,
    eWrdFrameProperties = 29,
    eWrdLineSpaceDescriptor = 30,
    eWrdListFormat = 31,
    eWrdListFormatOverride = 32,
    eWrdListFormatOverrideTable = 33,
    eWrdListFormatTable = 34,
    eWrdListLevelFormat = 35,
    eWrdListLevelFormatOverride = 36,
    eWrdNote = 37,
    eWrdNoteTable = 38,
    eWrdNumberRevisionMarkData = 39,
    eWrdOutlineListData = 40,
    eWrdParagraphProperties = 41,
    eWrdParagraphTextRun = 42,
    eWrdPictureBinary = 43,
    eWrdPictureFilename = 44,
    eWrdPictureProperties = 45,
    eWrdRoutingRecipient = 46,
    eWrdSectionProperties = 47,
    eWrdSectionTextRun = 48,
    eWrdShading = 49,
    eWrdStory = 50,
    eWrdStoryTable = 51,
    eWrdStringTable = 52,
    eWrdStringTypedTable = 53,
    eWrdStringWithDataTable = 54,
    eWrdStringWithDataTypedTable = 55,
    eWrdStyle = 56,
    eWrdStyleSheet = 57,
    eWrdTabDescriptor = 58,
    eWrdTableAutoformatLookSpecifier = 59,
    eWrdTableCellDescriptor = 60,
    eWrdTableProperties = 61,
    eWrdText = 62,
    eWrdTextRun = 63,
    eWrdUserRestrictionTable = 64,
    eWrdWorkBook = 65,
    eWrdWorkBookTable = 66,
    eWrdVariable = 67,
    eWrdVariableTable = 68,
    eWrdVersionInfoTable = 69,
    eWrdCustomization = 70,
    eWrdXmlAttribute = 71,
    // A table does not always follow its element: here the table is 72 and the element 73, while
    // eWrdBookmark is 7 and its table 8. Never compute one from the other.
    eWrdXmlElementTable = 72,
    eWrdXmlElement = 73,
    eWrdXmlSchemaTable = 74,
    // The kinds run from 0 to 75 without a gap. A new one goes after this as 76 and needs a case
    // in createObject(), which otherwise logs an error and returns null.
    eWrdXmlSchema = 75,
};
