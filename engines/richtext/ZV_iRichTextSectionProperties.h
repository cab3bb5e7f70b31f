#pragma once

namespace ORX {
namespace RTEngine {

class ZV_SectionProperties;

// The sections of the main text.
class ZV_iRichTextSectionProperties
{
public:
    // Characters of the section containing pos; 0 when none.
    virtual int GetSectionLength(int pos) const = 0;
    // Record untouched when there is no section.
    virtual void GetSectionProperties(int pos, ZV_SectionProperties& properties) const = 0;
    // Sections counted from 1.
    virtual void GetSectionPropertiesFromNum(unsigned number, ZV_SectionProperties& properties) const = 0;
    // The index from 0 of the section containing pos; 0 when none.
    virtual int GetSectionNumber(int pos) const = 0;

protected:
    ~ZV_iRichTextSectionProperties() {}
};

} // namespace RTEngine
} // namespace ORX
