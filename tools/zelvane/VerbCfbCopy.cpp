// zelvane cfb-copy IN OUT: copies every storage and stream of a compound file
// (names, bytes, class ids) into a new compound file made by our writer. OUT
// is written beside itself and renamed into place only when complete, so a
// failure leaves any existing OUT as it was.
#include "formats/storage/CompoundFileCopy.h"
#include "formats/storage/StructuredStorage.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>

namespace {

int runCfbCopy(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return zelvane::fail("usage: zelvane cfb-copy IN OUT");
    const std::string& path = args[0];
    const std::string& dest = args[1];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    _RootStorage* in = nullptr;
    int rc = openStructuredStorageInStream(f, STG_READ, &in);
    if (rc != SSTG_OK)
    {
        std::fclose(f);
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    }

    int readRc = SSTG_OK;
    ORX::SaveFailure failure;
    const bool saved = ORX::saveBeside(dest, [&](FILE* file) {
        _RootStorage* out = nullptr;
        if (createStructuredStorageInStream(file, STG_WRITE, &out) != SSTG_OK)
            return false;
        bool outFailed = false;
        int copied = copyStructuredStorage(in, out, &outFailed);
        if (copied != SSTG_OK && !outFailed)
            readRc = copied;
        int closed = closeStructuredStorage(&out);
        return copied == SSTG_OK && closed == SSTG_OK;
    }, &failure);
    closeStructuredStorage(&in);
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (readRc != SSTG_OK)
        return zelvane::fail(path + ": " + ssrwErrorText(readRc));
    if (!saved)
        return zelvane::fail(dest + ": cannot write");
    return 0;
}

zelvane::VerbRegistrar registerCfbCopy({"cfb-copy", "IN OUT", "copy a compound file through our compound-file writer", runCfbCopy});

} // namespace
