#pragma once
// A photo the user inserts, as the engine's picture payload: always stored
// as PNG, with the photo's size in points. A photo that cannot be encoded
// shows the word processor's document image ("doc_file.png") instead.
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "platform/ui/PfImage.h"

#include <cstdint>
#include <vector>

namespace ORX {
namespace SC_App {

class SC_PictureDataiPhoneFile : public ORX::SCEngine::SC_PictureData
{
public:
    // Width and height: the image's size, each truncated toward zero.
    explicit SC_PictureDataiPhoneFile(const pf::ImageRef& image);
    ~SC_PictureDataiPhoneFile() override;

    // Drops the encoded image; the blip type becomes 1 (unknown).
    void reset() override;
    // Always 6 (PNG), which it also records.
    int32_t getBlipType() const override;
    uint32_t getNumBytes() override;
    uint32_t getWidth() override;
    uint32_t getHeight() override;
    const unsigned char* getData() override;

private:
    // The bundle's "doc_file.png" in place of an image that has no encoding.
    void load();
    void loadIfNeeded();

    std::vector<uint8_t> m_encoded;
    bool m_held = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    mutable int32_t m_blipType = 1;
};

} // namespace SC_App
} // namespace ORX
