#pragma once
#include <cstdint>
#include <memory>

#include "engines/wordprocessing/model/SC_Runs.h"

namespace ORX {
namespace OfficeOpenXML {
class XmlNode;
}
namespace SCEngine {

class SC_PictureAccessorKey;

// The run that anchors an inline picture in a story's picture list: it owns
// the key by which the picture's data is found and, for .docx, the drawing
// XML it was read from. Text typed at its edge never joins it, and it is
// never copied through Clone (callers that copy runs build a new picture run
// with its own key).
class SC_PictureProperties : public SC_BaseRun
{
public:
    // Takes ownership of key (may be null).
    explicit SC_PictureProperties(SC_PictureAccessorKey* key = nullptr);
    SC_PictureProperties(uint32_t anchor, uint32_t numChars, SC_PictureAccessorKey* key = nullptr);
    ~SC_PictureProperties() override;

    SC_PictureProperties* Clone() const override { return nullptr; }
    bool IsExpandable() const override { return false; }

    SC_PictureAccessorKey* getKey() const { return m_key.get(); }
    // Takes ownership, deleting the key held before.
    void setKey(SC_PictureAccessorKey* key);
    // Given by the .docx writer when it numbers pictures.
    int32_t getXmlId() const { return m_xmlId; }
    void setXmlId(int32_t id) { m_xmlId = id; }
    ORX::OfficeOpenXML::XmlNode* getXmlNode() const { return m_xmlNode.get(); }
    // Takes ownership, deleting the node held before.
    void setXmlNode(ORX::OfficeOpenXML::XmlNode* node);
    // The place on the page where the picture floats (a .docx's anchored
    // picture): its character then takes no room in its line. Null for a
    // picture in the line.
    const SC_FloatingPicture* getFloating() const { return m_floating.get(); }
    SC_FloatingPicture* getFloating() { return m_floating.get(); }
    void setFloating(std::unique_ptr<SC_FloatingPicture> floating) { m_floating = std::move(floating); }

private:
    std::unique_ptr<SC_PictureAccessorKey> m_key;
    int32_t m_xmlId;
    std::unique_ptr<ORX::OfficeOpenXML::XmlNode> m_xmlNode;
    std::unique_ptr<SC_FloatingPicture> m_floating;
};

} // namespace SCEngine
} // namespace ORX
