#pragma once

namespace ORX {
namespace SCEngine {

// What identifies a picture's data for the document's picture accessor; the
// kinds of key derive from it.
class SC_PictureAccessorKey
{
public:
    virtual ~SC_PictureAccessorKey() {}
};

} // namespace SCEngine
} // namespace ORX
