// Fuzz target: a keyed archive read and checked, printed as
// `zelvane archive-dump` prints it, and decoded through the unarchiver with
// a class that reads every key of its objects in every way.
#include "platform/store/PfKeyedArchive.h"
#include "platform/store/PfKeyedUnarchiver.h"

#include "foundation/base/CsException.h"

#include <cstdint>
#include <new>

namespace {

class FuzzNode : public pf::Coding
{
public:
    std::string className() const override { return "FuzzNode"; }
    void encodeWithCoder(pf::Coder&) const override {}
    void initWithCoder(pf::Coder& coder) override
    {
        for (const std::string& key : static_cast<pf::KeyedUnarchiver&>(coder).allKeys())
        {
            coder.decodeBool(key);
            coder.decodeInt32(key);
            coder.decodeDouble(key);
            coder.decodeString(key);
            coder.decodeData(key);
            coder.decodeValue(key);
            coder.decodeObject(key);
            coder.decodeObjects(key);
            coder.decodeObjectDictionary(key);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static pf::CodingRegistrar<FuzzNode> registrar("FuzzNode");
    std::string out, reason;
    pf::dumpArchiveOrPropertyList(data, size, out, reason);
    try
    {
        pf::KeyedUnarchiver unarchiver(std::vector<uint8_t>(data, data + size));
        FuzzNode top;
        top.initWithCoder(unarchiver);
    }
    catch (const CsException&)
    {
    }
    return 0;
}
