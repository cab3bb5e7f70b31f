#pragma once
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "foundation/engine/Smart_ptr.h"

namespace ORX {
namespace RTEngine {

// The layout's handle on a picture of the document, made and deleted by the
// provider.
class ZV_PictureBase
{
public:
    virtual ~ZV_PictureBase() {}
};

// A picture over the document's shared picture data.
class GeneralPictureImpl : public ZV_PictureBase
{
public:
    explicit GeneralPictureImpl(const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& data);
    ~GeneralPictureImpl() override;

    const ORX::Smart_ptr<ORX::SCEngine::SC_PictureData>& Data() const { return m_data; }

private:
    ORX::Smart_ptr<ORX::SCEngine::SC_PictureData> m_data;
};

} // namespace RTEngine
} // namespace ORX
