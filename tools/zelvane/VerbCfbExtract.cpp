// zelvane cfb-extract FILE STREAMPATH OUT: copies one stream of a compound
// file to OUT. OUT is written beside itself and renamed into place only when
// complete, so a failure leaves any existing OUT as it was.
#include "formats/storage/StructuredStorage.h"
#include "tools/zelvane/CfbPath.h"
#include "foundation/engine/SaveBeside.h"
#include "tools/zelvane/Verb.h"

#include <cstdio>
#include <vector>

namespace {

// Opens the stream named by `names` below the root storage.
int openByPath(_RootStorage* root, const std::vector<std::wstring>& names, _Stream** out)
{
    _Storage* storage = nullptr;
    int rc = getStorageFromRoot(root, &storage);
    for (size_t i = 0; rc == SSTG_OK && i + 1 < names.size(); ++i)
        rc = openStorage(storage, names[i].c_str(), &storage);
    if (rc == SSTG_OK)
        rc = openStream(storage, names.back().c_str(), out);
    return rc; // what was opened closes with the root
}

// Copies the stream's bytes to `f`; a read failure is kept in `streamRc`.
bool copyStream(_Stream* stream, FILE* f, int& streamRc)
{
    std::vector<uint8_t> buf(1 << 20); // one call per run of up to 2048 sectors
    streamRc = SSTG_OK;
    for (;;)
    {
        uint32_t n = static_cast<uint32_t>(buf.size());
        int rc = streamRead(stream, buf.data(), &n);
        if (n && std::fwrite(buf.data(), 1, n, f) != n)
            return false;
        if (rc == SSTG_ERROR_END_OF_STREAM)
            return true;
        if (rc != SSTG_OK)
        {
            streamRc = rc;
            return false;
        }
    }
}

int runCfbExtract(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return zelvane::fail("usage: zelvane cfb-extract FILE STREAMPATH OUT");
    const std::string& path = args[0];
    const std::string& streamPath = args[1];
    const std::string& dest = args[2];
    std::vector<std::wstring> names;
    if (!zelvane::cfbPathFromText(streamPath, names))
        return zelvane::fail(path + ": no such stream: " + streamPath);

    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    _RootStorage* root = nullptr;
    int rc = openStructuredStorageInStream(f, STG_READ, &root);
    if (rc != SSTG_OK)
    {
        std::fclose(f);
        return zelvane::fail(path + ": " + ssrwErrorText(rc));
    }
    _Stream* stream = nullptr;
    rc = openByPath(root, names, &stream);
    std::string error;
    ORX::SaveFailure failure;
    if (rc == SSTG_ERROR_CHILD_NOT_FOUND || rc == SSTG_ERROR_NOT_STORAGE)
        error = path + ": no such stream: " + streamPath;
    else if (rc == SSTG_ERROR_NOT_STREAM)
        error = path + ": not a stream: " + streamPath;
    else if (rc != SSTG_OK)
        error = path + ": " + ssrwErrorText(rc);
    else
    {
        int streamRc = SSTG_OK;
        if (!ORX::saveBeside(dest, [&](FILE* out) { return copyStream(stream, out, streamRc); }, &failure))
            error = streamRc != SSTG_OK ? path + ": " + ssrwErrorText(streamRc) : dest + ": cannot write";
    }
    closeStructuredStorage(&root);
    std::fclose(f);
    if (failure)
        return zelvane::failWrite(dest, failure);
    if (!error.empty())
        return zelvane::fail(error);
    return 0;
}

zelvane::VerbRegistrar registerCfbExtract({"cfb-extract", "FILE STREAMPATH OUT", "copy one stream of a compound file to OUT", runCfbExtract});

} // namespace
