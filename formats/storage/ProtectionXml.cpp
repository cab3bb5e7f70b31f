// The attribute reader of BASE::ProtectionUtil. This is the one file of the
// component that includes expat.h; it is compiled with XML_UNICODE (see
// component.cmake), so XML_Char is a 16-bit unit.
#include "formats/storage/ProtectionUtil.h"

#include "foundation/base/CsException.h"
#include "foundation/zip/ZipReader.h"

#include <expat.h>

#include <exception>
#include <memory>
#include <type_traits>

static_assert(std::is_same<XML_Char, unsigned short>::value,
              "the attribute reader needs the 16-bit build of Expat (XML_UNICODE, libexpatw)");

namespace BASE {

namespace {

// The member is fed to the parser in pieces of this size, so a large member
// never needs a buffer of its declared size.
constexpr int kChunk = 64 * 1024;

struct ParserFree
{
    void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};

} // namespace

void ProtectionUtil::UserData::CheckName(const unsigned short* name, const unsigned short** attributes)
{
    if (!name || !attributes || XML_Char_cmp(name, element) != 0)
        return;
    for (const unsigned short** a = attributes; a[0] && a[1]; a += 2) {
        if (XML_Char_cmp(a[0], attribute) != 0)
            continue;
        const unsigned short* value = a[1];
        const int32_t capacity = output && count > 0 ? count : 0;
        // Copy the units and the terminator, never more than the capacity.
        int32_t i = 0;
        for (; i < capacity; ++i) {
            output[i] = value[i];
            if (value[i] == 0)
                break;
        }
        if (i < capacity || value[i] == 0) {
            status = 0;
            count = i;
        } else {
            status = -9;
        }
        return;
    }
}

void ProtectionUtil::startElementHandler(void* userData, const unsigned short* name, const unsigned short** attributes)
{
    UserData* data = static_cast<UserData*>(userData);
    if (!data || data->status != -1 || !attributes || !attributes[0])
        return;
    data->CheckName(name, attributes);
}

int ProtectionUtil::ReadXmlAttributeL(FILE* zipFile, const ORX::zvstring& memberName, const unsigned short* element,
                                      const unsigned short* attribute, unsigned short* output, int& ioCount)
{
    // Only making the reader may throw out of here.
    ORX::minizip::ZipReader reader(zipFile);
    if (!element || !attribute)
        return -1;
    try {
        const ORX::minizip::ZipMemberInfo info = reader.GetMemberInfo(memberName);
        if (info.uncompressedSize == 0)
            return -1;
        std::unique_ptr<ORX::minizip::ZipInputStream> member(reader.OpenMember(memberName, false));
        if (!member)
            return -1;

        // No namespace processing: names arrive with their prefixes as written.
        std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
        if (!parser)
            return -1;
        UserData data = {-1, ioCount, element, attribute, output};
        XML_SetUserData(parser.get(), &data);
        XML_SetStartElementHandler(parser.get(), &ProtectionUtil::startElementHandler);

        for (;;) {
            void* buffer = XML_GetBuffer(parser.get(), kChunk);
            if (!buffer)
                return -1;
            const int32_t n = member->ReadBytes(static_cast<unsigned char*>(buffer), kChunk);
            if (n < 0 || n > kChunk)
                return -1;
            if (XML_ParseBuffer(parser.get(), n, n == 0) != XML_STATUS_OK)
                return -1;
            if (n == 0)
                break;
        }
        ioCount = data.status == 0 ? data.count : 0;
        return data.status;
    } catch (const CsException&) {
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace BASE
