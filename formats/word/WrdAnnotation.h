#pragma once
// Annotations (comments): the reference mark, the range of the text in the
// annotation story, the author descriptor (ATRD) and the date-time. The
// descriptor and date-time tables are the working forms the reader and the
// writer use.
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdAnnotationReferenceDescriptor : public WrdObject
{
public:
    WrdAnnotationReferenceDescriptor() : bookmarkTag(-1), authorIndex(0) {}
    WrdAnnotationReferenceDescriptor(const WrdAnnotationReferenceDescriptor& other) = default;
    WrdAnnotationReferenceDescriptor& operator=(const WrdAnnotationReferenceDescriptor& other) = default;
    virtual WrdAnnotationReferenceDescriptor* clone() const { return new WrdAnnotationReferenceDescriptor(*this); }

    // 16-bit units of the initials field on disk, its length word included.
    static const uint16_t s_unNumberOfCharactersForAuthor = 10;

    CsString initials;
    // The tag of the annotation bookmark over the annotated range; -1 for none.
    int32_t bookmarkTag;
    // The author's index in the annotation owners table.
    int16_t authorIndex;
};

class WrdAnnotation : public WrdObject
{
public:
    // Takes ownership of both; a null one is replaced by a new default object.
    WrdAnnotation(WrdAnnotationReferenceDescriptor* descriptor, WrdDateTime* dateTime);
    ~WrdAnnotation() override;
    WrdAnnotation& operator=(const WrdAnnotation& other);
    virtual WrdAnnotation* clone() const;

    WrdAnnotationReferenceDescriptor& getDescriptor() const { return *m_pDescriptor; }
    WrdDateTime& getDateTime() const { return *m_pDateTime; }

    uint32_t referenceCP;
    uint32_t textCP;
    // Characters of the text, without the last one of its segment.
    int32_t textLength;

private:
    WrdAnnotation(const WrdAnnotation&) = delete;
    WrdAnnotationReferenceDescriptor* m_pDescriptor;
    WrdDateTime* m_pDateTime;
};

class WrdAnnotationTable : public WrdObject
{
public:
    WrdAnnotationTable() : m_annotations(10) {}
    ~WrdAnnotationTable() override;
    WrdAnnotationTable& operator=(const WrdAnnotationTable& other);
    virtual WrdAnnotationTable* clone() const;

    // The table takes ownership; null throws 1004.
    void append(WrdAnnotation* annotation);
    // 1005 past the end.
    WrdAnnotation* getAnnotation(uint32_t i) const { return m_annotations.at(i); }
    uint32_t getNumberOfAnnotations() const { return m_annotations.m_count; }
    void clear();

private:
    WrdAnnotationTable(const WrdAnnotationTable&) = delete;
    ChVector<WrdAnnotation*> m_annotations;
};

// The descriptors of the annotation reference PLC; the accessors do not check
// their index, which must be below the count.
class WrdAnnotationReferenceDescriptorTable : public ChAutoPointable
{
public:
    WrdAnnotationReferenceDescriptorTable() : m_count(0), m_pDescriptors(nullptr) {}
    ~WrdAnnotationReferenceDescriptorTable() override;

    void setNumberOfAnnotationReferences(uint16_t n);
    uint16_t getNumberOfAnnotationReferences() const { return m_count; }
    const WrdAnnotationReferenceDescriptor& getDescriptor(uint16_t i) const { return m_pDescriptors[i]; }
    WrdAnnotationReferenceDescriptor& getDescriptorReference(uint16_t i) { return m_pDescriptors[i]; }
    void cleanup();

private:
    WrdAnnotationReferenceDescriptorTable(const WrdAnnotationReferenceDescriptorTable&) = delete;
    WrdAnnotationReferenceDescriptorTable& operator=(const WrdAnnotationReferenceDescriptorTable&) = delete;
    uint16_t m_count;
    WrdAnnotationReferenceDescriptor* m_pDescriptors;
};

class WrdAnnotationDateTimeTable : public ChAutoPointable
{
public:
    WrdAnnotationDateTimeTable() : m_dateTimes(10) {}
    ~WrdAnnotationDateTimeTable() override;

    // The table takes ownership; null throws 1004.
    void append(WrdDateTime* dateTime);
    // 1005 past the end.
    WrdDateTime* getDateTime(uint32_t i) const { return m_dateTimes.at(i); }
    uint32_t getNumberOfDateTimes() const { return m_dateTimes.m_count; }
    void clear();

private:
    WrdAnnotationDateTimeTable(const WrdAnnotationDateTimeTable&) = delete;
    WrdAnnotationDateTimeTable& operator=(const WrdAnnotationDateTimeTable&) = delete;
    ChVector<WrdDateTime*> m_dateTimes;
};
