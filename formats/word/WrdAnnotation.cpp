#include "formats/word/WrdAnnotation.h"

#include "foundation/base/CsException.h"

WrdAnnotation::WrdAnnotation(WrdAnnotationReferenceDescriptor* descriptor, WrdDateTime* dateTime)
    : referenceCP(0), textCP(0), textLength(0), m_pDescriptor(descriptor), m_pDateTime(dateTime)
{
    try {
        if (!m_pDescriptor)
            m_pDescriptor = new WrdAnnotationReferenceDescriptor();
        if (!m_pDateTime)
            m_pDateTime = new WrdDateTime();
    } catch (...) {
        delete m_pDescriptor;
        delete m_pDateTime;
        throw;
    }
}

WrdAnnotation::~WrdAnnotation()
{
    delete m_pDescriptor;
    delete m_pDateTime;
}

WrdAnnotation& WrdAnnotation::operator=(const WrdAnnotation& other)
{
    if (this == &other)
        return *this;
    referenceCP = other.referenceCP;
    textCP = other.textCP;
    textLength = other.textLength;
    *m_pDescriptor = *other.m_pDescriptor;
    *m_pDateTime = *other.m_pDateTime;
    return *this;
}

WrdAnnotation* WrdAnnotation::clone() const
{
    WrdAnnotation* copy = new WrdAnnotation(m_pDescriptor->clone(), m_pDateTime->clone());
    copy->referenceCP = referenceCP;
    copy->textCP = textCP;
    copy->textLength = textLength;
    return copy;
}

WrdAnnotationTable::~WrdAnnotationTable()
{
    clear();
}

void WrdAnnotationTable::clear()
{
    for (uint32_t i = 0; i < m_annotations.m_count; ++i)
        delete m_annotations[i];
    m_annotations.resize(0);
}

void WrdAnnotationTable::append(WrdAnnotation* annotation)
{
    if (!annotation)
        throw CsException(1004);
    try {
        m_annotations.push_back(annotation);
    } catch (...) {
        delete annotation;
        throw;
    }
}

WrdAnnotationTable& WrdAnnotationTable::operator=(const WrdAnnotationTable& other)
{
    if (this == &other)
        return *this;
    clear();
    for (uint32_t i = 0; i < other.m_annotations.m_count; ++i)
        append(other.m_annotations[i]->clone());
    return *this;
}

WrdAnnotationTable* WrdAnnotationTable::clone() const
{
    WrdAnnotationTable* copy = new WrdAnnotationTable();
    try {
        *copy = *this;
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

WrdAnnotationReferenceDescriptorTable::~WrdAnnotationReferenceDescriptorTable()
{
    cleanup();
}

void WrdAnnotationReferenceDescriptorTable::cleanup()
{
    delete[] m_pDescriptors;
    m_pDescriptors = nullptr;
    m_count = 0;
}

void WrdAnnotationReferenceDescriptorTable::setNumberOfAnnotationReferences(uint16_t n)
{
    cleanup();
    if (n == 0)
        return;
    m_pDescriptors = new WrdAnnotationReferenceDescriptor[n];
    m_count = n;
}

WrdAnnotationDateTimeTable::~WrdAnnotationDateTimeTable()
{
    clear();
}

void WrdAnnotationDateTimeTable::clear()
{
    for (uint32_t i = 0; i < m_dateTimes.m_count; ++i)
        delete m_dateTimes[i];
    m_dateTimes.resize(0);
}

void WrdAnnotationDateTimeTable::append(WrdDateTime* dateTime)
{
    if (!dateTime)
        throw CsException(1004);
    try {
        m_dateTimes.push_back(dateTime);
    } catch (...) {
        delete dateTime;
        throw;
    }
}
