#pragma once
// Custom XML markup of a document: the schemas with their element and
// attribute names, and the elements, each enclosing a range of one story,
// with their attributes. Containers own their entries.
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/ChAutoPtr.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdXmlAttribute : public WrdObject
{
public:
    WrdXmlAttribute() : firstId(0), secondId(0) {}

    int32_t firstId;
    int32_t secondId;
    CsString value;
};

class WrdXmlElement : public WrdObject
{
public:
    enum DisplayType : int32_t
    {
        eDisplayType1 = 1,
        eDisplayType2 = 2,
    };

    WrdXmlElement();
    ~WrdXmlElement() override;

    // 1 and 2 only; any other value throws 1004 and changes nothing.
    void setDisplayType(DisplayType type);
    // Takes the attribute over; an empty pointer throws 1004.
    void appendAttribute(ChAutoPtr<WrdXmlAttribute> attribute);
    // Deletes every attribute.
    void release();

    int32_t firstId;
    int32_t secondId;
    TextTypeEnums textType;
    uint32_t startCP;
    uint32_t endCP;
    DisplayType displayType;
    ChVector<WrdXmlAttribute*> attributes;

private:
    WrdXmlElement(const WrdXmlElement&) = delete;
    WrdXmlElement& operator=(const WrdXmlElement&) = delete;
};

class WrdXmlElementTable : public WrdObject
{
public:
    WrdXmlElementTable() : elements(10) {}
    ~WrdXmlElementTable() override;

    // Takes the element over; an empty pointer throws 1004.
    void append(ChAutoPtr<WrdXmlElement> element);
    void clear();

    ChVector<WrdXmlElement*> elements;

private:
    WrdXmlElementTable(const WrdXmlElementTable&) = delete;
    WrdXmlElementTable& operator=(const WrdXmlElementTable&) = delete;
};

class WrdXmlSchema : public WrdObject
{
public:
    WrdXmlSchema() : elementNames(10), attributeNames(10) {}
    ~WrdXmlSchema() override;

    // Take the name over; an empty pointer throws 1004.
    void appendElement(ChAutoPtr<CsString> name);
    void appendAttribute(ChAutoPtr<CsString> name);
    // Deletes every element and attribute name.
    void release();

    CsString name;
    ChVector<CsString*> elementNames;
    ChVector<CsString*> attributeNames;

private:
    WrdXmlSchema(const WrdXmlSchema&) = delete;
    WrdXmlSchema& operator=(const WrdXmlSchema&) = delete;
};

class WrdXmlSchemaTable : public WrdObject
{
public:
    WrdXmlSchemaTable() : schemas(10) {}
    ~WrdXmlSchemaTable() override;

    // Takes the schema over; an empty pointer throws 1004.
    void append(ChAutoPtr<WrdXmlSchema> schema);
    void clear();

    ChVector<WrdXmlSchema*> schemas;

private:
    WrdXmlSchemaTable(const WrdXmlSchemaTable&) = delete;
    WrdXmlSchemaTable& operator=(const WrdXmlSchemaTable&) = delete;
};
