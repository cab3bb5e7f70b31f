// zelvane doc-pictures FILE [--password P]: the pictures and drawings of a
// .doc. One line per picture of every story ("picture STORY CP offset OFFSET
// size SIZE mode MODE goal WxH scale X,Y crop L,T,R,B borders T L B R name
// NAME shape ID"), followed by the header of each OfficeArt record read from
// its data ("  record TYPE iINSTANCE len LENGTH") and its blip store entry
// ("  bse KIND size SIZE blip BYTES"); then the document drawing part by part
// ("drawing group|main|header", its record header, the sorted shape ids and
// the blip store entries); then one line per shape anchor of the main and
// header stories; last "blip SHA256" for the picture bytes of every blip
// read, pictures first. The password is never printed and is wiped after use.
#include "formats/word/WrdBinaryReader.h"
#include "formats/word/WrdDocumentWalk.h"
#include "formats/word/WrdPictureWalk.h"
#include "foundation/base/CsException.h"
#include "tools/zelvane/Sha256.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <vector>

namespace {

const char* const kDocPicturesUsage = "usage: zelvane doc-pictures FILE [--password P]";

int runDocPictures(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 1, kDocPicturesUsage, files, password))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    FILE* f = zelvane::openInput(path);
    if (!f)
        return zelvane::kExitFailure;
    WrdPicturesReport report;
    WrdDocumentWalk walk; // only for the error messages
    walk.stage = "document";
    try {
        WrdBinaryReader reader;
        walk.stage = "FIB";
        const int opened = reader.start(f, password.unitsOrNull());
        const std::string refusal = zelvane::passwordRefusal(path, opened);
        if (!refusal.empty()) {
            std::fclose(f);
            return zelvane::fail(refusal);
        }
        walk.stage = "pictures and drawings";
        WrdReadPicturesAndDrawings(reader, report);
        reader.finish();
    } catch (const CsException& e) {
        std::fclose(f);
        std::string message = describeWordError(e.m_code, walk);
        if (message.find("error") == std::string::npos)
            message += " (error " + std::to_string(e.m_code) + ")";
        return zelvane::fail(path + ": " + message);
    }
    std::fclose(f);
    for (const std::string& blip : report.blips) {
        zelvane::Sha256 digest;
        digest.update(reinterpret_cast<const uint8_t*>(blip.data()), blip.size());
        report.text += "blip " + digest.hexDigest() + "\n";
    }
    std::fwrite(report.text.data(), 1, report.text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : zelvane::fail("cannot write the listing");
}

zelvane::VerbRegistrar registerDocPictures({"doc-pictures", "FILE [--password P]",
                                            "list the pictures, the drawing and the shape anchors of a .doc", runDocPictures});

} // namespace
