/*
 * Declares the abstract receiver that the parts of a Word document are handed to for output. Model
 * objects go in through pure virtual overloads of one name, picked at compile time from the static
 * type of the argument, while the overloads of the base class stay visible beside them. The
 * enumeration gives the parts their place in the file, so a caller has to make its calls in that
 * rising order, and a new kind of object needs both an overload and a place.
 */
#pragma once
// The writing interface of Word documents: start, one write per kind of model
// object in the order of SemanticObjectWriteOrderEnums, finish. The order of
// the operations is part of the interface.
#include "formats/common/OcWriter.h"

// Forward declarations are enough here because the interface takes these classes by reference
// only. Code that implements a write must include the full definition before it touches the
// object.
class OcBinaryReader;
class WrdAnnotationTable;
class WrdAssociatedStrings;
class WrdBookmarkTable;
class WrdCharacterTextRun;
class WrdCPTableHeaders;
class WrdCustomization;
class WrdDocumentProperties;
class WrdEmbeddedTrueTypeFont;
class WrdEshRoot;
class WrdFieldPositionTable;
class WrdFileShapeAddressTable;
class WrdFontFamilyNameTable;
class WrdFormFieldBinaryData;
class WrdFrameProperties;
class WrdListFormatOverrideTable;
class WrdListFormatTable;
class WrdNoteTable;
class WrdParagraphTextRun;
class WrdPicture;
class WrdPictureBinary;
class WrdPictureFilename;
class WrdPictureProperties;
class WrdRoutingSlip;
class WrdSectionTextRun;
class WrdStoryTable;
class WrdStringTypedTable;
class WrdStringWithDataTypedTable;
class WrdStyleSheet;
class WrdText;
class WrdUserRestrictionTable;
class WrdVariableTable;
class WrdVersionInfoTable;
class WrdWorkBookTable;
class WrdXmlElementTable;
class WrdXmlSchemaTable;

// The positions of the written objects in the file. Every ordered write
// announces its value first; values never decrease.
enum SemanticObjectWriteOrderEnums : int32_t
{
    eOrderStart = 0,
    // The values are spelled out, so the two unused places, 1 and 28, leave the numbers after them
    // unchanged.
    eOrderUnused1 = 1,
    eOrderText = 2,
    eOrderFormFieldData = 3,
    eOrderPictures = 4,
    eOrderStyleSheet = 5,
    eOrderFootnotes = 6,
    eOrderEndnotes = 7,
    eOrderTextBoxStories = 8,
    eOrderHeaderTextBoxStories = 9,
    eOrderAnnotationOwners = 10,
    eOrderAnnotations = 11,
    eOrderSectionRuns = 12,
    eOrderHeaderStories = 13,
    eOrderCharacterRuns = 14,
    eOrderParagraphRuns = 15,
    eOrderRevisionAuthors = 16,
    // The values 17 to 23 tell seven field tables apart, while WrdFieldPositionTable has one
    // overload in this class. The argument type alone therefore does not say which table is meant.
    eOrderMainFields = 17,
    eOrderHeaderFields = 18,
    eOrderFootnoteFields = 19,
    eOrderAnnotationFields = 20,
    eOrderEndnoteFields = 21,
    eOrderTextBoxFields = 22,
    eOrderHeaderTextBoxFields = 23,
    eOrderOfficeDrawing = 24,
    eOrderMainShapes = 25,
    eOrderHeaderShapes = 26,
    eOrderBookmarks = 27,
    eOrderUnused28 = 28,
    eOrderWorkBooks = 29,
    eOrderFileNames = 30,
    eOrderListFormats = 31,
    eOrderListFormatOverrides = 32,
    eOrderListNames = 33,
    eOrderFonts = 34,
    eOrderEmbeddedFonts = 35,
    eOrderDocumentProperties = 36,
    eOrderAssociatedStrings = 37,
    eOrderFrameProperties = 38,
    eOrderVariables = 39,
    eOrderCustomization = 40,
    eOrderRoutingSlip = 41,
    eOrderXmlElements = 42,
    eOrderXmlSchemas = 43,
    // The highest value. As announced values never decrease, no object with a place of its own can
    // follow once this one is announced.
    eOrderEnd = 44,
};

// A concrete writer must override every pure virtual member before it can be created, so a new
// overload here touches each such class.
class WrdWriter : public OcWriter
{
public:
    using OcWriter::write;
    // The reference is not const, so neither a const object nor a temporary can be passed. A
    // caller that holds only a base reference must first get at the concrete type.
    virtual void write(WrdText& text) = 0;
    virtual void write(WrdParagraphTextRun& run) = 0;
    virtual void write(WrdSectionTextRun& run) = 0;
    virtual void write(WrdStyleSheet& styles) = 0;
    virtual void write(WrdBookmarkTable& bookmarks) = 0;
    virtual void write(WrdNoteTable& notes) = 0;
    virtual void write(WrdListFormatTable& lists) = 0;
    virtual void write(WrdListFormatOverrideTable& overrides) = 0;
    virtual void write(WrdFontFamilyNameTable& fonts) = 0;
    virtual void write(WrdDocumentProperties& properties) = 0;
    virtual void write(WrdAnnotationTable& annotations) = 0;
    virtual void write(WrdStringTypedTable& strings) = 0;
    virtual void write(WrdStringWithDataTypedTable& strings) = 0;
    virtual void write(WrdPictureProperties& properties) = 0;
    virtual void write(WrdPictureBinary& picture) = 0;
    virtual void write(WrdPictureFilename& name) = 0;
    virtual void write(WrdFormFieldBinaryData& data) = 0;
    virtual void write(WrdFieldPositionTable& fields) = 0;
    virtual void write(WrdStoryTable& stories) = 0;
    virtual void write(WrdCPTableHeaders& headers) = 0;
    virtual void write(WrdFileShapeAddressTable& shapes) = 0;
    virtual void write(WrdWorkBookTable& workbooks) = 0;
    virtual void write(WrdVariableTable& variables) = 0;
    virtual void write(WrdCustomization& customization) = 0;
    virtual void write(WrdEmbeddedTrueTypeFont& font) = 0;
    virtual void write(WrdEshRoot& root) = 0;
    virtual void write(WrdAssociatedStrings& strings) = 0;
    virtual void write(WrdCharacterTextRun& run) = 0;
    virtual void write(WrdRoutingSlip& slip) = 0;
    // Takes a const reference, as do the writes for XML elements and frame properties. An override
    // has to repeat the const, or it declares a different function and leaves the class abstract.
    virtual void write(const WrdXmlSchemaTable& schemas) = 0;
    virtual void write(const WrdXmlElementTable& elements) = 0;
    virtual void write(WrdUserRestrictionTable& restrictions) = 0;
    virtual void write(const WrdFrameProperties& frame) = 0;
    virtual void write(WrdVersionInfoTable& versions) = 0;
    virtual void write(WrdPicture& picture) = 0;
    // Copies the source's streams and storages that a Word writer does not
    // produce itself.
    virtual void copyUninteresting(OcBinaryReader& source) = 0;

protected:
    // Writers are deleted through their concrete class.
    ~WrdWriter() = default;
};
