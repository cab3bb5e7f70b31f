/*
 * Encodes the image to PNG at construction and then answers from memory. The getters for the data,
 * its length and the sides first look at m_held: while nothing is held they encode the bundle's
 * image instead, so after a reset the next such call brings that image in.
 */
#include "apps/wordprocessor/core/Document/SC_PictureDataiPhoneFile.h"

#include "apps/kit/images/UIImageExtensions.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "platform/ui/PfImagePng.h"

namespace ORX {
namespace SC_App {

namespace {

// The OfficeArt blip type of a PNG picture.
const int32_t kBlipPng = 6;
const int32_t kBlipUnknown = 1;

// Brings a side into int32_t's range before the cast, which is undefined for a double outside it:
// 120.9 gives 120, -3 gives 0, 3e9 gives 2147483647.
int32_t truncatedSide(double points)
{
    // Written as a negation so that NaN gives 0 too.
    if (!(points > 0))
        return 0;
    if (points >= 2147483647.0)
        return 2147483647;
    return static_cast<int32_t>(points);
}

} // namespace

SC_PictureDataiPhoneFile::SC_PictureDataiPhoneFile(const pf::ImageRef& image)
{
    if (image)
    {
        const pf::Size size = image->size();
        m_width = truncatedSide(size.w);
        m_height = truncatedSide(size.h);
    }
    m_blipType = kBlipPng;
    m_encoded = pf::UIImagePNGRepresentation(image);
    m_held = !m_encoded.empty();
}

SC_PictureDataiPhoneFile::~SC_PictureDataiPhoneFile()
{
    reset();
}

void SC_PictureDataiPhoneFile::reset()
{
    m_encoded.clear();
    // clear() alone keeps the capacity; this asks for the memory back.
    m_encoded.shrink_to_fit();
    m_held = false;
    m_blipType = kBlipUnknown;
}

int32_t SC_PictureDataiPhoneFile::getBlipType() const
{
    m_blipType = kBlipPng;
    return kBlipPng;
}

void SC_PictureDataiPhoneFile::load()
{
    ZV_ASSERT(!m_held, "Image already loaded");
    const pf::ImageRef image =
        gScribentViewerBundle ? UIImageExtensions::imageNamed("doc_file.png", gScribentViewerBundle) : nullptr;
    if (image)
    {
        const pf::Size size = image->size();
        m_width = truncatedSide(size.w);
        m_height = truncatedSide(size.h);
    }
    ZV_ASSERT(getBlipType() == kBlipPng, "Unsupported image format");
    m_encoded = pf::UIImagePNGRepresentation(image);
    m_held = !m_encoded.empty();
}

void SC_PictureDataiPhoneFile::loadIfNeeded()
{
    // An empty encoding leaves m_held false, so the next getter tries again.
    if (!m_held)
        load();
}

uint32_t SC_PictureDataiPhoneFile::getNumBytes()
{
    loadIfNeeded();
    return static_cast<uint32_t>(m_encoded.size());
}

uint32_t SC_PictureDataiPhoneFile::getWidth()
{
    loadIfNeeded();
    return static_cast<uint32_t>(m_width);
}

uint32_t SC_PictureDataiPhoneFile::getHeight()
{
    loadIfNeeded();
    return static_cast<uint32_t>(m_height);
}

// The bytes stay owned by this object: the pointer holds until reset() or destruction.
const unsigned char* SC_PictureDataiPhoneFile::getData()
{
    loadIfNeeded();
    return m_encoded.empty() ? nullptr : m_encoded.data();
}

} // namespace SC_App
} // namespace ORX
