#pragma once
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"

namespace ORX {
namespace SCEngine {

// The key of a picture the user inserted: it carries the picture's data.
class SC_PictureAccessorKeyExternal : public SC_PictureAccessorKey
{
public:
    explicit SC_PictureAccessorKeyExternal(const ORX::Smart_ptr<SC_PictureData>& data) : m_data(data) {}
    bool isValid() const override { return true; }
    bool visit(const SC_PictureAccessorKeyVisitor& visitor) const override { return visitor.visitExternal(*this); }
    const ORX::Smart_ptr<SC_PictureData>& getData() const { return m_data; }

private:
    ORX::Smart_ptr<SC_PictureData> m_data;
};

} // namespace SCEngine
} // namespace ORX
