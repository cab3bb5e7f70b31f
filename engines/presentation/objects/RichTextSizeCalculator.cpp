/*
 * Each insert only raises the shared flag when it brings something and never lowers it, so an
 * empty insert after a full one changes nothing; positions and offsets play no part.
 */
#include "engines/presentation/objects/RichTextSizeCalculator.h"

namespace ORX {
namespace PZEngine {

void RichTextSizeCalculator::Insert(const CsString& text)
{
    m_hasContent = m_hasContent || text.m_ulCount != 0;
}

void RichTextSizeCalculator::Insert(const char* text)
{
    // Null is tested before the first character is read.
    m_hasContent = m_hasContent || (text && text[0] != 0);
}

void RichTextSizeCalculator::Insert(int, const char* text)
{
    Insert(text);
}

void RichTextSizeCalculator::Insert(int, const CsString& text)
{
    Insert(text);
}

void RichTextSizeCalculator::InsertSlideNumberFields(const std::vector<int>& positions, int, uint32_t)
{
    m_hasContent = m_hasContent || !positions.empty();
}

void RichTextSizeCalculator::InsertUrlFields(const std::vector<UrlInfoT>& links, uint32_t)
{
    m_hasContent = m_hasContent || !links.empty();
}

} // namespace PZEngine
} // namespace ORX
