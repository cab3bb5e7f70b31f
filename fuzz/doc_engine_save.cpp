// Fuzz target: a .doc loaded into the word-processing engine and saved over
// itself through the one save entry (with a fixed password, so protected
// seeds are decrypted, loaded and saved in the clear). After the save the
// document must keep its invariants (the save's edits are rolled back), and
// a save that succeeded must load again: either failing is a finding. When
// the input's last byte is odd, the first note or comment reference is
// deleted before the save, which then leaves that note or comment out; when
// its bit 1 is set, two characters are typed at the start of the main text
// as the keyboard types them, which moves every position the save writes
// from the main text's runs.
// Seeds: the plain and protected fixtures of formats/word/tests/data (among
// them ranges.doc, with protection ranges and subdocuments), and envelope.doc
// (a mail envelope, made by formats/word/tests/make_mail_envelope.py).
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "engines/wordprocessing/model/SC_CursorRange.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_RangeDeleterCore.h"
#include "engines/wordprocessing/operations/SC_Operations.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TempFolders.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// The input as a file of its own: the save opens its source by name.
std::string sourcePath()
{
    static std::string path;
    if (path.empty()) {
        std::string name = zvtest::tempPattern("zv-fuzz-doc-save-");
        const int fd = ::mkstemp(&name[0]);
        if (fd < 0)
            std::abort();
        ::close(fd);
        path = name;
        std::atexit([] { ::unlink(path.c_str()); });
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 22))
        return 0;
    const std::string path = sourcePath();
    FILE* in = std::fopen(path.c_str(), "w+b");
    if (!in)
        return 0;
    if (std::fwrite(data, 1, size, in) != size || std::fflush(in) != 0) {
        std::fclose(in);
        return 0;
    }
    std::rewind(in);
    static const std::u16string fixed = u"Zelvane-RC4";
    static const ORX::zvstring password(fixed.begin(), fixed.end());
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> document;
    try {
        int status = 0;
        document = ORX::WrdFilter::DocLoad(in, password, status);
    } catch (const CsException&) {
    }
    std::fclose(in);
    if (!document)
        return 0;
    if (size != 0 && (data[size - 1] & 1)) {
        using namespace ORX::SCEngine;
        SC_OpaqueRunList& list = document->MainTextStory().OpaqueList();
        for (SC_BaseRunList::iterator it = list.begin(); it != list.end(); ++it) {
            if (static_cast<const SC_OpaqueRun&>(**it).DataTypeId() != eOpaqueDocNote)
                continue;
            const uint32_t at = (*it)->Anchor();
            SC_TransactionManager& transactions = document->GetTransactionManager();
            transactions.OpenTransaction(ORX::Smart_ptr<SC_EditContext>());
            try {
                SC_TextDeleter()(*document, 0, SC_CursorRange(at, at + 1));
            } catch (const CsException&) {
            }
            transactions.CloseTransaction(true);
            break;
        }
    }
    if (size != 0 && (data[size - 1] & 2)) {
        using namespace ORX::SCEngine;
        // Typed as the keyboard types: text that no run there can take (the
        // first character's run cannot grow) gets a run of its own.
        try {
            CsString typed;
            typed.append("AB");
            ORX::SC_Operations::SC_InsertText()(*document, 0, SC_CursorRange(0, 0), SC_CharUpdateProps(), typed);
        } catch (const CsException&) {
        }
    }
    FILE* out = std::tmpfile();
    if (!out)
        return 0;
    bool saved = false;
    try {
        ORX::WrdFilter::DocSave(*document, out, path, password);
        saved = true;
    } catch (const CsException&) {
    }
    const std::string faults = zvwp::CheckInvariants(*document, false);
    if (!faults.empty()) {
        std::fprintf(stderr, "after the save: %s\n", faults.c_str());
        std::abort();
    }
    if (saved && std::fflush(out) == 0) {
        std::rewind(out);
        try {
            int status = 0;
            if (!ORX::WrdFilter::DocLoad(out, ORX::zvstring(), status))
                __builtin_trap();
        } catch (const CsException& e) {
            std::fprintf(stderr, "the saved file does not load: %d\n", e.m_code);
            std::abort();
        }
    }
    std::fclose(out);
    return 0;
}
