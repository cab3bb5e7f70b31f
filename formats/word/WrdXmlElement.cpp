/*
 * Manages the ownership of XML elements, attributes, schemas and names held as raw pointers in
 * lists. Every append goes through one helper that moves the pointer in, and every release, clear
 * and destructor goes through another that deletes the entries and empties the list, so a list can
 * be filled again after it was cleared.
 */
#include "formats/word/WrdXmlElement.h"

#include "foundation/base/CsException.h"

namespace {

// Moves the pointer into the list; on failure the pointer keeps it.
template <class T> void takeInto(ChVector<T*>& list, ChAutoPtr<T>& item)
{
    if (!item.getValue())
        throw CsException(1004);
    // The list gets the pointer before the smart pointer gives it up. If growing the list throws,
    // the item still has its owner and does not leak.
    list.push_back(item.getValue());
    item.releaseValue();
}

template <class T> void deleteAll(ChVector<T*>& list)
{
    for (uint32_t i = 0; i < list.m_count; ++i)
        delete list[i];
    // Emptying the list drops the dangling pointers, so a second call, such as the destructor
    // after release, deletes nothing twice.
    list.resize(0);
}

} // namespace

WrdXmlElement::WrdXmlElement()
    : firstId(0), secondId(0), textType(eMainText), startCP(0), endCP(0), displayType(eDisplayType2), attributes(10)
{
}

WrdXmlElement::~WrdXmlElement()
{
    release();
}

void WrdXmlElement::setDisplayType(DisplayType type)
{
    if (type != eDisplayType1 && type != eDisplayType2)
        throw CsException(1004);
    displayType = type;
}

void WrdXmlElement::appendAttribute(ChAutoPtr<WrdXmlAttribute> attribute)
{
    takeInto(attributes, attribute);
}

void WrdXmlElement::release()
{
    deleteAll(attributes);
}

WrdXmlElementTable::~WrdXmlElementTable()
{
    clear();
}

void WrdXmlElementTable::append(ChAutoPtr<WrdXmlElement> element)
{
    takeInto(elements, element);
}

void WrdXmlElementTable::clear()
{
    deleteAll(elements);
}

WrdXmlSchema::~WrdXmlSchema()
{
    release();
}

void WrdXmlSchema::appendElement(ChAutoPtr<CsString> name)
{
    takeInto(elementNames, name);
}

void WrdXmlSchema::appendAttribute(ChAutoPtr<CsString> name)
{
    takeInto(attributeNames, name);
}

void WrdXmlSchema::release()
{
    deleteAll(elementNames);
    deleteAll(attributeNames);
}

WrdXmlSchemaTable::~WrdXmlSchemaTable()
{
    clear();
}

void WrdXmlSchemaTable::append(ChAutoPtr<WrdXmlSchema> schema)
{
    takeInto(schemas, schema);
}

void WrdXmlSchemaTable::clear()
{
    deleteAll(schemas);
}
