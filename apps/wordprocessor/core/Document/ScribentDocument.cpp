#include "apps/wordprocessor/core/Document/ScribentDocument.h"

#include "apps/kit/base/ZVSharedRes.h"
#include "apps/kit/document/ZVSaveMessages.h"
#include "apps/shell/helpers/ZVAssert.h"
#include "apps/shell/helpers/ZVPathExtension.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "engines/wordprocessing/filters/SCRFilter.h"
#include "engines/wordprocessing/filters/ZTXTFilter.h"
#include "engines/wordprocessing/model/SC_HeadersAndFootersStory.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_DocumentText.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/operations/SC_Numbering.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "formats/storage/ProtectionUtil.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdCPTable.h"
#include "foundation/engine/SaveBeside.h"
#include "openxml/docx/MarksForDoc.h"
#include "openxml/docx/SCRXFilter.h"
#include "platform/foundation/PlatformString.h"

#include <sys/stat.h>

#include <exception>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace ORX {
namespace SC_App {

namespace {

const char* const kPagesDocType = "com.apple.iwork.pages.pages";

bool regularFileAt(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Hands a password to a filter through a copy that is wiped afterwards.
template <class Use>
auto withPassword(const std::u16string& text, Use use) -> decltype(use(std::declval<const ORX::zvstring&>()))
{
    struct Wiped
    {
        ORX::zvstring units;
        ~Wiped()
        {
            volatile unsigned short* p = const_cast<volatile unsigned short*>(units.data());
            for (size_t i = 0; i < units.size(); ++i)
                p[i] = 0;
        }
    } copy{ORX::zvstring(reinterpret_cast<const unsigned short*>(text.data()), text.size())};
    return use(copy.units);
}

// A path for a message: its UTF-8 text, or its bytes one by one when it is
// not UTF-8.
std::u16string pathText(const std::string& path)
{
    const zvplatform::PlatformString s = zvplatform::PlatformString::stringWithSTLString(path);
    if (!s.isNone())
        return s.units();
    return std::u16string(path.begin(), path.end());
}

// The warning that a save of a document read from a package into another
// kind at target left out count elements only the package holds (a .doc
// keeps the notes and comments whose text was read).
std::u16string packageContentLeftOut(const std::string& target, uint32_t count, bool asDoc)
{
    const std::string digits = std::to_string(count);
    const std::u16string elements =
        count == 1 ? ScribentLocalizedString(u"PackageContentElement")
                   : ZVFillFormat(ScribentLocalizedString(u"PackageContentElements"),
                                  std::u16string(digits.begin(), digits.end()));
    // The path fills the first place, the count the second.
    std::u16string text =
        ScribentLocalizedString(asDoc ? u"SavedWithoutPackageContentInDoc" : u"SavedWithoutPackageContent");
    for (const std::u16string& argument : {pathText(target), elements})
    {
        const size_t at = text.find(u"%@");
        if (at == std::u16string::npos)
            break;
        text.replace(at, 2, argument);
    }
    return text;
}

// Closes the model's open transaction without keeping it, whatever leaves
// the scope.
class UncommittedTransaction
{
public:
    explicit UncommittedTransaction(SCEngine::Scribent_DOM& dom) : m_dom(dom)
    {
        m_dom.GetTransactionManager().OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    }
    ~UncommittedTransaction()
    {
        if (m_dom.GetTransactionManager().HasOpenTransaction())
            m_dom.GetTransactionManager().CloseTransaction(false);
    }
    UncommittedTransaction(const UncommittedTransaction&) = delete;
    UncommittedTransaction& operator=(const UncommittedTransaction&) = delete;

private:
    SCEngine::Scribent_DOM& m_dom;
};

// Rolls the model's open transaction back, whatever leaves the scope: a save
// never keeps what its writer did to the model.
class RolledBackTransaction
{
public:
    explicit RolledBackTransaction(SCEngine::Scribent_DOM& dom) : m_dom(dom)
    {
        m_dom.GetTransactionManager().OpenTransaction(ORX::Smart_ptr<SCEngine::SC_EditContext>());
    }
    ~RolledBackTransaction() { m_dom.GetTransactionManager().RollbackTransaction(); }
    RolledBackTransaction(const RolledBackTransaction&) = delete;
    RolledBackTransaction& operator=(const RolledBackTransaction&) = delete;

private:
    SCEngine::Scribent_DOM& m_dom;
};

// A new empty model whose four built-in styles are all named "Normal".
SCEngine::Scribent_DOM* newEmptyModel()
{
    std::unique_ptr<SCEngine::SC_StyleNames> names(new SCEngine::SC_StyleNames());
    static const char normal[] = "Normal";
    names->normalStyleName().append(normal);
    names->defaultParagraphFontStyleName().append(normal);
    names->tableNormalStyleName().append(normal);
    names->noListStyleName().append(normal);
    return new SCEngine::Scribent_DOM(names.release(), false);
}

// The text filter saves by rebuilding the document it is given from the
// file it wrote, which no rollback undoes. A document of another kind saved
// as text hands it this copy of its main text instead, read by the text
// filter from the form it writes (UTF-16 with its mark, paragraphs ended by
// CR LF, the last one not written), so its own model keeps its formatting
// and pictures.
std::unique_ptr<SCEngine::Scribent_DOM> mainTextCopy(SCEngine::Scribent_DOM& dom)
{
    const SCEngine::SC_DocumentText& text = dom.MainTextStory().GetDocText();
    const uint32_t total = text.GetNumChars();
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * (size_t(total) + 2));
    const auto unit = [&](unsigned short c) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    };
    unit(0xFEFF);
    for (uint32_t offset = 0; offset < total;)
    {
        const unsigned short* chunk = nullptr;
        const uint32_t n = text.GetTextPtr(offset, chunk);
        if (n == 0)
            break;
        for (uint32_t i = 0; i < n; ++i)
        {
            if (chunk[i] != 0x2029)
                unit(chunk[i]);
            else if (offset + i + 1 < total)
            {
                unit(0x000D);
                unit(0x000A);
            }
        }
        offset += n;
    }
    FILE* in = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!in)
        throw CsException(1);
    std::unique_ptr<SCEngine::Scribent_DOM> copy(newEmptyModel());
    try
    {
        UncommittedTransaction loading(*copy);
        Scribent_Symbian::iSCRFilter::SilentProgress quiet;
        WrdFilter::ZTXTFilter().LoadFile(in, *copy, quiet);
    }
    catch (...)
    {
        std::fclose(in);
        throw;
    }
    std::fclose(in);
    return copy;
}

} // namespace

ScribentDocument::ScribentDocument() {}

ScribentDocument::ScribentDocument(const std::string& path)
{
    m_fileOpened = OpenFile(path);
}

ScribentDocument::~ScribentDocument()
{
    Reset();
    if (m_savedStream)
        std::fclose(m_savedStream);
    CloseFile();
}

void ScribentDocument::Reset()
{
    m_dom.reset();
}

std::string ScribentDocument::GetDocumentType(const std::string& path, bool byContent)
{
    ZV_ASSERT(!path.empty(), "Path should be specified");
    const std::string ext = ZVLowerPathExtension(path);
    if (!byContent)
    {
        if (ext == "doc" || ext == "dot")
            return kZVMSWordDocType;
        if (ext == "docx" || ext == "dotx")
            return kZVMSWord2007DocType;
        if (ext == "docm")
            return kZVMSWord2007MacroEnabledDocType;
        if (ext == "txt")
            return kZVPlainTextType;
        return std::string();
    }
    if (WrdFilter::ZTXTFilter::isFileSupported(path.c_str()))
    {
        // Named as a Word document but neither a compound file nor a
        // package (an earlier Word's file, or no document at all): no kind
        // reads it. As text it would show its raw bytes, and a save would
        // write them over the file.
        if (ext == "doc" || ext == "dot" || ext == "docx" || ext == "docm" || ext == "dotx")
            return std::string();
        return kZVPlainTextType;
    }
    bool macroEnabled = false;
    if (ZavOFilter::SCRXFilter::isFileSupported(path.c_str(), macroEnabled))
        return macroEnabled ? kZVMSWord2007MacroEnabledDocType : kZVMSWord2007DocType;
    if (ext == "pages")
        return kPagesDocType;
    // What the file holds decides, as real suites open a .docx renamed .doc
    // (a .doc named .docx is a compound file and reads as one below). The
    // name still decides what a save writes.
    if (::BASE::IsPackageFile(path.c_str()))
        return kZVMSWord2007DocType;
    return kZVMSWordDocType;
}

std::string ScribentDocument::GetDocumentTypeByFileContent(const std::string& path)
{
    if (!regularFileAt(path))
        return std::string();
    if (WrdFilter::ZTXTFilter::isFileSupported(path.c_str()))
        return kZVPlainTextType;
    bool macroEnabled = false;
    if (ZavOFilter::SCRXFilter::isFileSupported(path.c_str(), macroEnabled) || ::BASE::IsPackageFile(path.c_str()))
        return kZVMSWord2007DocType;
    return kZVMSWordDocType;
}

Scribent_Symbian::iSCRFilter* ScribentDocument::CreateFilter(const std::string& type)
{
    if (type == kZVPlainTextType)
        return new WrdFilter::ZTXTFilter();
    if (type == kZVMSWordDocType)
        return new WrdFilter::SCRFilter();
    if (type == kZVMSWord2007DocType)
        return new ZavOFilter::SCRXFilter(false);
    if (type == kZVMSWord2007MacroEnabledDocType)
        return new ZavOFilter::SCRXFilter(true);
    return nullptr;
}

void ScribentDocument::CreateEmptyDOM()
{
    ZV_ASSERT(!m_dom, "Dom should be reset befor loading");
    Reset();
    m_dom.reset(newEmptyModel());
}

void ScribentDocument::LoadFile(Progress& progress)
{
    ZV_ASSERT(!m_dom, "Dom should be reset befor loading");
    // A document whose file did not open has nothing to load.
    if (!m_filter || !file())
        throw CsException(1006);
    CreateEmptyDOM();
    m_dom->Validate();
    try
    {
        UncommittedTransaction loading(*m_dom);
        m_filter->LoadFile(file(), *m_dom, progress);
    }
    catch (const CsException& e)
    {
        m_filter.reset();
        throw CsException(e.m_code);
    }
    catch (...)
    {
        m_filter.reset();
        throw;
    }
    // The list numbers of the main text and of the headers and footers, as
    // the file's lists give them: the view draws each numbered paragraph's
    // number from them, and editing keeps them up to date from here on.
    ORX::SCEngine::SC_Numbering::CreateListItemData(*m_dom, 0);
    ORX::SCEngine::SC_Numbering::CreateListItemData(*m_dom, 1);
    // The stream stays open: the pictures are read from it.
    m_dom->UpdatePictureAccessor(m_filter->createPictureAccessor(file()));
    m_dom->Validate();
    m_filter.reset();
}

bool ScribentDocument::SaveFile(const std::string& target, const std::string& sourcePath, Progress& progress,
                                std::u16string& message, const std::string& requestedType, SaveFailure* failureOut)
{
    ZV_ASSERT(m_dom, "Dom should be initialised befor saving");
    ZV_ASSERT(!target.empty(), "Path should be specified");
    message.clear();
    const std::string ext = ZVLowerPathExtension(target);
    // Without a type asked for, the kind of the source as it was opened
    // (another program may have put another kind at its path since).
    std::string type = !requestedType.empty()              ? requestedType
                       : openedFile().isPath(sourcePath) ? m_documentType
                                                         : GetDocumentTypeByFileContent(sourcePath);
    // A file opened by what it holds against its name (a .docx renamed
    // .doc, a .doc named .docx) is saved as its name says, as every other
    // program takes the file by its name: no package under a .doc name.
    const auto isPackageKind = [](const std::string& t) {
        return t == kZVMSWord2007DocType || t == kZVMSWord2007MacroEnabledDocType;
    };
    const std::string named = requestedType.empty() ? GetDocumentType(target, false) : std::string();
    if ((named == kZVMSWordDocType && isPackageKind(type)) || (isPackageKind(named) && type == kZVMSWordDocType))
        type = named;
    std::unique_ptr<Scribent_Symbian::iSCRFilter> filter(type.empty() ? nullptr : CreateFilter(type));
    if (!filter)
    {
        // No kind to write: nothing is written.
        message = ScribentLocalizedFormat(u"CantSaveFile", pathText(target));
        return false;
    }

    // What the model does not hold comes from the file it was read from (or
    // last saved to in its kind), through the stream held open since, never
    // from what another program put at its path meanwhile. When saving over
    // that file, it is read while the new file is written beside it. When
    // another program wrote into the opened file itself, what only the file
    // held is gone: the document is written from what the model holds.
    FILE* input = nullptr;
    FILE* ownInput = nullptr;
    bool sourceLost = false;
    if (regularFileAt(target) || stream())
        input = stream();
    else if (openedFile().isPath(sourcePath))
        input = ownInput = openedFile().reopen();
    else if (regularFileAt(sourcePath))
        input = ownInput = std::fopen(sourcePath.c_str(), "rbe");
    if (input && input != ownInput && input != m_savedStream && openedFile().isFileOf(input) &&
        !openedFile().contentKept())
        input = nullptr;
    sourceLost = !input && openedFile().held() && !openedFile().contentKept() && type == m_documentType;
    const std::optional<std::u16string>& password = openPassword();
    if (password)
        withPassword(*password, [&](const ORX::zvstring& units) { filter->SetOpenPassword(units); });
    const bool copying = input && ext != "txt" && type == m_documentType;

    bool cantSave = false;
    std::exception_ptr otherFailure;
    SaveFailure failure;
    bool saved = false;
    // A .doc save's insertions into the headers story (the codes of its
    // fields) move the story's table of positions, which the rollback of
    // their text does not move back: it is held and put back afterwards.
    const bool asDoc = type == kZVMSWordDocType;
    // A package saved as a .doc or as text: what only the package holds is
    // counted before the save, to be named after it.
    const uint32_t packageOnly =
        isPackageKind(m_documentType) && (asDoc || type == kZVPlainTextType)
            ? ZavOFilter::PackageOnlyContent(*m_dom, asDoc)
            : 0;
    ChVector<int32_t>& headerPositions = m_dom->HeadersAndFootersStory().PositionTable().cps;
    const ChVector<int32_t> heldHeaderPositions = asDoc ? headerPositions : ChVector<int32_t>();
    {
        m_dom->Validate();
        RolledBackTransaction saving(*m_dom);
        saved = saveBeside(target, [&](FILE* output) {
            try
            {
                if (type == kZVPlainTextType && m_documentType != kZVPlainTextType)
                {
                    std::unique_ptr<SCEngine::Scribent_DOM> copy = mainTextCopy(*m_dom);
                    RolledBackTransaction writing(*copy);
                    filter->WriteFile(output, *copy, progress);
                }
                else if (copying)
                {
                    std::rewind(input);
                    filter->WriteFile(output, input, *m_dom, progress);
                }
                else
                {
                    // A package's bookmarks, fields and hyperlinks go into a
                    // .doc as its own bookmarks and fields, inside the
                    // transaction the save rolls back.
                    if (asDoc)
                        ZavOFilter::MarksForDoc(*m_dom);
                    filter->WriteFile(output, *m_dom, progress);
                }
                return true;
            }
            catch (const CsException&)
            {
                cantSave = true;
            }
            catch (...)
            {
                otherFailure = std::current_exception();
            }
            return false;
        }, &failure);
        if (ownInput)
            std::fclose(ownInput);
        m_dom->Validate();
    }
    if (asDoc)
        headerPositions = heldHeaderPositions;
    if (otherFailure)
        std::rethrow_exception(otherFailure);
    if (failureOut)
        *failureOut = failure;
    if (!saved)
    {
        if (failure.step == SaveFailure::Step::Create)
            message = ZVWithSaveFailureReason(ScribentLocalizedFormat(u"CantCreateFile", pathText(target)), failure);
        else
            message = ZVWithSaveFailureReason(ScribentLocalizedFormat(u"CantSaveFile", pathText(target)), failure);
        return false;
    }

    // A save in the opened kind is what the document now reads its pictures
    // from. A save in another kind (a copy as .docx or .txt) leaves them
    // with the file they came from: that file's picture keys are the ones
    // the model holds.
    if (type == m_documentType && ext != "txt")
    {
        if (FILE* reopened = std::fopen(target.c_str(), "rbe"))
        {
            if (SCEngine::SC_PictureAccessor* accessor = filter->createPictureAccessor(reopened))
            {
                m_dom->UpdatePictureAccessor(accessor);
                if (m_savedStream)
                    std::fclose(m_savedStream);
                m_savedStream = reopened;
            }
            else
                std::fclose(reopened);
        }
    }
    // Saved over the file it was opened from: what is there now is ours.
    if (target == sourcePath && openedFile().isPath(target))
        m_opened.takePath(target);
    if (sourceLost && type != kZVPlainTextType)
        message = ScribentLocalizedString(u"SavedWithoutLostParts");
    if (packageOnly)
        message += (message.empty() ? u"" : u" ") + packageContentLeftOut(target, packageOnly, asDoc);
    if (password)
        message += (message.empty() ? u"" : u" ") + ScribentLocalizedString(u"SavedWithoutPasswordProtection");
    return true;
}

void ScribentDocument::FilterSetOpenPassword(const std::u16string& password)
{
    if (m_filter)
        withPassword(password, [&](const ORX::zvstring& units) { m_filter->SetOpenPassword(units); });
}

bool ScribentDocument::FilterModifyAllowed(const std::u16string& password)
{
    if (!m_filter)
        return true;
    return withPassword(password, [&](const ORX::zvstring& units) { return m_filter->ModifyAllowed(file(), units); });
}

} // namespace SC_App
} // namespace ORX
