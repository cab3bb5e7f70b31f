#pragma once
#include <cstdint>
#include <memory>

#include "foundation/engine/Smart_ptr.h"

class OcDocumentProperties;

namespace ORX {
namespace SCEngine {

// Document-wide properties: the format's record (kind and language), the
// default tab width and facing pages. Shared through ORX::Smart_ptr.
class SC_DocProperties : public ORX::RefCount
{
public:
    // A new record: Word document, language 1033.
    SC_DocProperties();
    // Takes ownership of properties.
    explicit SC_DocProperties(OcDocumentProperties* properties);
    ~SC_DocProperties();
    SC_DocProperties(const SC_DocProperties&) = delete;
    SC_DocProperties& operator=(const SC_DocProperties&) = delete;

    OcDocumentProperties* getSchemaProps() const { return m_properties.get(); }
    uint16_t getDefaultTabWidth() const { return m_defaultTabWidth; }
    void setDefaultTabWidth(uint16_t twips) { m_defaultTabWidth = twips; }
    bool getFacingPages() const { return m_facingPages; }
    void setFacingPages(uint16_t facing) { m_facingPages = facing != 0; }
    // Whether a justified line ended by a manual line break is spread to the
    // full width like the others (the .doc compatibility option).
    bool getJustifiesLinesEndingInBreak() const { return m_justifiesLinesEndingInBreak; }
    void setJustifiesLinesEndingInBreak(bool on) { m_justifiesLinesEndingInBreak = on; }
    // Whether tracked insertions and deletions show as marked on screen (a
    // .doc may say to show the text as it would be with them accepted).
    bool getShowsRevisions() const { return m_showsRevisions; }
    void setShowsRevisions(bool on) { m_showsRevisions = on; }

private:
    std::unique_ptr<OcDocumentProperties> m_properties;
    uint16_t m_defaultTabWidth;
    bool m_facingPages;
    bool m_justifiesLinesEndingInBreak = false;
    bool m_showsRevisions = true;
};

} // namespace SCEngine
} // namespace ORX
