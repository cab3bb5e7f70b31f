#pragma once
#include "foundation/base/CsString.h"

namespace ORX {
namespace SCEngine {

// The names of the four built-in styles of a new document, filled by its
// creator before the style table is built.
class SC_StyleNames
{
public:
    CsString& normalStyleName() { return m_normal; }
    CsString& defaultParagraphFontStyleName() { return m_defaultParagraphFont; }
    CsString& tableNormalStyleName() { return m_tableNormal; }
    CsString& noListStyleName() { return m_noList; }
    const CsString& normalStyleName() const { return m_normal; }
    const CsString& defaultParagraphFontStyleName() const { return m_defaultParagraphFont; }
    const CsString& tableNormalStyleName() const { return m_tableNormal; }
    const CsString& noListStyleName() const { return m_noList; }

private:
    CsString m_normal;
    CsString m_defaultParagraphFont;
    CsString m_tableNormal;
    CsString m_noList;
};

} // namespace SCEngine
} // namespace ORX
