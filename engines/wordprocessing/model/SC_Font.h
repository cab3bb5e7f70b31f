#pragma once
#include "foundation/engine/Smart_ptr.h"

class CsString;
class WrdFontFamilyName;

namespace ORX {
namespace SCEngine {

// One font of the document's font table. Wrappers handed out by the table do
// not own their entry; one made with owns deletes it.
class SC_Font : public ORX::RefCount
{
public:
    SC_Font(const WrdFontFamilyName* font, bool owns) : m_font(font), m_owns(owns) {}
    ~SC_Font();
    SC_Font(const SC_Font&) = delete;
    SC_Font& operator=(const SC_Font&) = delete;

    const WrdFontFamilyName* getVeltrixObject() const { return m_font; }
    const CsString& GetFontFamilyName() const;

private:
    const WrdFontFamilyName* m_font;
    bool m_owns;
};

} // namespace SCEngine
} // namespace ORX
