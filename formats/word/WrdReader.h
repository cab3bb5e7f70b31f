#pragma once
// The reading interface of Word documents: start, one read per kind of model
// object, finish. The order of the operations is part of the interface.
#include "formats/common/OcReader.h"

class OcMark;
class WrdAnnotationTable;
class WrdAssociatedStrings;
class WrdBookmarkTable;
class WrdCharacterTextRun;
class WrdCPTableHeaders;
class WrdCustomization;
class WrdDocumentProperties;
class WrdEmbeddedTrueTypeFont;
class WrdEmbeddedTrueTypeFontTable;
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

class WrdReader : public OcReader
{
public:
    WrdReader() {}
    ~WrdReader() override;

    // 0 open, -1 encrypted and no password, -2 wrong password.
    int start(FILE* file, const unsigned char* password) override = 0;
    void finish() override = 0;
    void read(OcSummary& summary) override = 0;
    void read(OcDocumentProperties& properties) override = 0;
    void read(OcCustomProperties& properties) override = 0;
    void read(OcSmartTags& tags) override = 0;
    void read(OcMacros& macros) override = 0;
    void read(OcMsoEnvelope& envelope) override = 0;
    OcMark* createMark() const override = 0;
    void mark(OcMark* mark) const override = 0;
    void seek(const OcMark* mark) override = 0;
    void seek(const EshContainer& container, uint32_t index) override = 0;
    void seek(const EshRoot& root, uint32_t index) override = 0;
    void read(EshRoot& root) override = 0;
    void read(EshObject& object) override = 0;
    virtual void read(WrdText& text) = 0;
    virtual void read(WrdParagraphTextRun& run) = 0;
    virtual void read(WrdCharacterTextRun& run) = 0;
    virtual void read(WrdSectionTextRun& run) = 0;
    virtual void read(WrdStyleSheet& styles) = 0;
    virtual void read(WrdEmbeddedTrueTypeFontTable& fonts) = 0;
    virtual void read(WrdEmbeddedTrueTypeFont& font) = 0;
    virtual void read(WrdFontFamilyNameTable& fonts) = 0;
    virtual void read(WrdDocumentProperties& properties) = 0;
    virtual void read(WrdAssociatedStrings& strings) = 0;
    virtual void read(WrdBookmarkTable& bookmarks) = 0;
    virtual void read(WrdNoteTable& notes) = 0;
    virtual void read(WrdListFormatTable& lists) = 0;
    virtual void read(WrdListFormatOverrideTable& overrides) = 0;
    virtual void read(WrdAnnotationTable& annotations) = 0;
    virtual void read(WrdStringTypedTable& strings) = 0;
    virtual void read(WrdStringWithDataTypedTable& strings) = 0;
    virtual void read(WrdFieldPositionTable& fields) = 0;
    virtual void read(WrdFileShapeAddressTable& shapes) = 0;
    virtual void read(WrdStoryTable& stories) = 0;
    virtual void read(WrdCPTableHeaders& headers) = 0;
    virtual void read(WrdWorkBookTable& workbooks) = 0;
    virtual void read(WrdVariableTable& variables) = 0;
    virtual void read(WrdCustomization& customization) = 0;
    virtual void read(WrdPictureProperties& properties) = 0;
    virtual void read(WrdPictureBinary& picture) = 0;
    virtual void read(WrdPictureFilename& name) = 0;
    virtual void read(WrdEshRoot& root) = 0;
    virtual void read(WrdFormFieldBinaryData& data) = 0;
    virtual void read(WrdRoutingSlip& slip) = 0;
    virtual void read(WrdXmlSchemaTable& schemas) = 0;
    virtual void read(WrdXmlElementTable& elements) = 0;
    virtual void read(WrdUserRestrictionTable& restrictions) = 0;
    virtual void read(WrdFrameProperties& frame) = 0;
    virtual void read(WrdVersionInfoTable& versions) = 0;
};
