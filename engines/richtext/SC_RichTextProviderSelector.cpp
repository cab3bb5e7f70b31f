/*
 * Resolves a request for a header or footer of one section and page kind to the provider that
 * presents its text. Both public getters go through select with their own table of story getters
 * and their own container. There the page kind is settled first from the document's settings, then
 * empty texts are followed back through earlier sections, and the pair reached picks the provider.
 * Callers learn that pair through usedType and usedSection, which may differ from what they asked
 * for.
 */
#include "engines/richtext/SC_RichTextProviderSelector.h"

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_PropsRetrievers.h"
#include "engines/wordprocessing/model/SC_SectionProperties.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/base/CsException.h"

using namespace ORX::SCEngine;

namespace ORX {
namespace RTEngine {

SC_RichTextHeadersFootersProvider* SC_RichTextProviderSelector::ProviderContainer::Get(
    size_t index, Scribent_DOM& document, SC_RichTextHeadersFootersProvider::Getter getter, unsigned section)
{
    // Slots skipped by the growth stay null until asked for. Growing moves only the owning
    // pointers, so providers handed out earlier keep their addresses.
    if (index >= m_providers.size())
        m_providers.resize(index + 1);
    // The getter and section count only on the first request for an index, so an index must always
    // stand for the same pair.
    if (!m_providers[index])
        m_providers[index].reset(new SC_RichTextHeadersFootersProvider(document, getter, section));
    return m_providers[index].get();
}

// The order odd, even, first in both tables must match the values of PageType, which select uses
// as the index.
SC_RichTextProviderSelector::SC_RichTextProviderSelector(Scribent_DOM& document)
    : m_headers{&SC_HeadersAndFootersStory::GetOddPageHeader, &SC_HeadersAndFootersStory::GetEvenPageHeader,
                &SC_HeadersAndFootersStory::GetFirstPageHeader},
      m_footers{&SC_HeadersAndFootersStory::GetOddPageFooter, &SC_HeadersAndFootersStory::GetEvenPageFooter,
                &SC_HeadersAndFootersStory::GetFirstPageFooter},
      m_document(document)
{
}

unsigned SC_RichTextProviderSelector::GetNumberOfSectionsForHeadersAndFooters() const
{
    return m_document.HeadersAndFootersStory().GetNumberOfSections();
}

ZV_iRichTextProvider* SC_RichTextProviderSelector::GetHeaderProvider(PageType requested, unsigned section,
                                                                     PageType& usedType, unsigned& usedSection)
{
    return select(m_headers, m_headerProviders, requested, section, usedType, usedSection);
}

ZV_iRichTextProvider* SC_RichTextProviderSelector::GetFooterProvider(PageType requested, unsigned section,
                                                                     PageType& usedType, unsigned& usedSection)
{
    return select(m_footers, m_footerProviders, requested, section, usedType, usedSection);
}

ZV_iRichTextProvider* SC_RichTextProviderSelector::select(const SC_RichTextHeadersFootersProvider::Getter* getters,
                                                          ProviderContainer& container, PageType requested,
                                                          unsigned section, PageType& usedType, unsigned& usedSection)
{
    const SC_HeadersAndFootersStory& story = m_document.HeadersAndFootersStory();
    // Past the last section the result is null and usedType and usedSection are left unwritten.
    if (section >= story.GetNumberOfSections())
        return nullptr;
    usedType = requested;
    usedSection = section;
    if (usedType < kOddPage || usedType > kFirstPage)
        usedType = kOddPage;
    if (usedType == kFirstPage)
    {
        // A main text with fewer sections than the headers story: no title page.
        bool titlePage = false;
        // Sections count from 0 here and in the headers story, but from 1 in the section list.
        if (ORX::Smart_ptr<SC_Section> s = m_document.SectionList().GetSectionForSectionNum(section + 1))
        {
            try
            {
                if (const SC_SectionProperties* p = SC_SectionPropsRetriever::GetProperties(m_document, *s))
                    titlePage = p->getTitlePage();
            }
            catch (const CsException&)
            {
            }
        }
        if (!titlePage)
            usedType = kOddPage;
    }
    else if (usedType == kEvenPage)
    {
        ORX::Smart_ptr<SC_DocProperties> properties = m_document.GetDocumentProperties();
        if (!properties || !properties->getFacingPages())
            usedType = kOddPage;
    }
    // An empty header or footer is linked to the previous section's.
    for (;;)
    {
        uint32_t start = 0;
        // The member pointer is taken out of the table before the call: GCC
        // 12's bounds check of an index inside a member-pointer call reads an
        // unset register on the non-virtual path.
        const auto get = getters[usedType];
        if ((story.*get)(static_cast<uint16_t>(usedSection), start) != 0)
            break;
        if (usedSection == 0)
        {
            usedType = kOddPage;
            break;
        }
        // The kind is kept while stepping back, and the settings of the earlier sections are not
        // consulted.
        --usedSection;
    }
    // Three slots per section keep the pairs apart: section 2 with the last kind gives 2 * 3 + 2 =
    // 8, and section 3 starts at 9.
    return container.Get(size_t(usedSection) * 3 + size_t(usedType), m_document, getters[usedType], usedSection);
}

} // namespace RTEngine
} // namespace ORX
