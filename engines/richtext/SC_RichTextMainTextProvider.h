/*
 * Adds section queries to the story text of the base provider, by text position or by section
 * number.
 */
#pragma once
#include "engines/richtext/SC_RichTextProvider.h"
#include "engines/richtext/ZV_iRichTextSectionProperties.h"

namespace ORX {
namespace SCEngine {
class SC_Section;
}
namespace RTEngine {

// The main text with its sections.
class SC_RichTextMainTextProvider : public SC_RichTextProvider, public virtual ZV_iRichTextSectionProperties
{
public:
    explicit SC_RichTextMainTextProvider(ORX::SCEngine::Scribent_DOM& document);

    int GetSectionLength(int pos) const override;
    // Leaves properties unchanged where pos lies in no section.
    void GetSectionProperties(int pos, ZV_SectionProperties& properties) const override;
    void GetSectionPropertiesFromNum(unsigned number, ZV_SectionProperties& properties) const override;
    int GetSectionNumber(int pos) const override;

private:
    // Null when pos is out of range or no section contains it.
    ORX::Smart_ptr<ORX::SCEngine::SC_Section> sectionAt(int pos) const;
    // Shared by both property queries, so they convert a section alike.
    void fill(const ORX::SCEngine::SC_Section& section, ZV_SectionProperties& properties) const;
};

} // namespace RTEngine
} // namespace ORX
