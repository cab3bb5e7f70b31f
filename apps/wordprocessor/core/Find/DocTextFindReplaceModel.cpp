/*
 * Passes the find engine's requests for length and text straight to the document text, held by
 * reference, which must outlive this object.
 */
#include "apps/wordprocessor/core/Find/DocTextFindReplaceModel.h"

#include "engines/wordprocessing/model/SC_DocumentText.h"

namespace ORX {
namespace SC_App {

uint32_t DocTextFindReplaceModel::GetNumChars() const
{
    return m_text.GetNumChars();
}

uint32_t DocTextFindReplaceModel::GetText(uint32_t position, unsigned short* buffer, uint32_t count)
{
    return m_text.CopyText(position, buffer, count);
}

} // namespace SC_App
} // namespace ORX
