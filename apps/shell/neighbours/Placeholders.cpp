/*
 * Stands in for document viewers with a page of two labels, the document's name and the viewer's
 * class name. The parameters dictionary supplies the name, the source and save paths and the state
 * to restore. Edits are reduced to one dirty flag: edit or a restored change sets it, saving
 * leaves it alone, and resetDirty clears it. The registry's factories at the end decide which
 * class names are editors and which are read-only previewers.
 */
#include "apps/shell/neighbours/Placeholders.h"

#include "apps/shell/app/ShellLog.h"
#include "apps/shell/app/ViewerClassRegistry.h"
#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/controls/PfLabel.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/foundation/Utf.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfView.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

pf::Ref<pf::Label> makeLabel(const pg::Rect& frame, const std::u16string& text, double size)
{
    pf::Ref<pf::Label> label = pf::View::create<pf::Label>(frame);
    label->setText(text);
    label->setFont(pf::Font::systemFontOfSize(size));
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

} // namespace

PlaceholderDocumentViewer::PlaceholderDocumentViewer(std::string viewerClassName, int viewerType, bool readOnly)
    : m_className(std::move(viewerClassName)), m_viewerType(viewerType), m_readOnly(readOnly)
{
}

// Empty stands for no dictionary, no such key and a value that is not a string alike, so callers
// test for empty only. The result is UTF-8, as writeSaveFile uses it for file paths.
std::string PlaceholderDocumentViewer::parameter(const char16_t* key) const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::string();
    const pf::Value& v = p[key];
    return v.kind() == pf::Value::Kind::String ? zvplatform::utf::Utf16ToUtf8(v.string()) : std::string();
}

std::u16string PlaceholderDocumentViewer::documentName() const
{
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return std::u16string();
    const pf::Value& v = p[u"DocumentViewerOriginalFilenameKey"];
    return v.kind() == pf::Value::Kind::String ? v.string() : std::u16string();
}

void PlaceholderDocumentViewer::loadView()
{
    pf::Ref<pf::View> view = pf::View::create(pg::Rect{0, 0, 320, 480});
    view->setBackgroundColor(pf::Color::white(1));
    setView(view);
    // Must follow setView, because showName returns at once while no view is loaded.
    showName();
}

void PlaceholderDocumentViewer::showName()
{
    if (!isViewLoaded())
        return;
    pf::View& v = view();
    // Walks a copy of the list, since each removal takes a view out of the parent's own. Clearing
    // first lets reload call this again without stacking labels.
    for (const auto& sub : std::vector<pf::Ref<pf::View>>(v.subviews()))
        sub->removeFromSuperview();
    v.addSubview(makeLabel(pg::Rect{10, 10, 300, 24}, documentName(), 17));
    const std::string cls = m_className;
    // Widens byte by byte, which is right for ASCII names such as those registered below.
    v.addSubview(makeLabel(pg::Rect{10, 36, 300, 20}, std::u16string(cls.begin(), cls.end()), 13));
}

// Copies the source file to the save path and answers whether that worked. With a save path and no
// source, the 13 bytes of "new document" and its newline are written and the log says "saved 13
// bytes". With no save path nothing is written, and the same line ends in ", failed".
bool PlaceholderDocumentViewer::writeSaveFile()
{
    // The document as it was shown, or a line for a new one.
    const std::string target = parameter(u"DocumentViewerSaveDocumentPathKey");
    const std::string source = parameter(u"DocumentViewerLocalFilePathKey");
    std::string content = "new document\n";
    bool ok = !target.empty();
    if (ok && !source.empty())
    {
        std::ifstream in(source, std::ios::binary);
        // A source that is named but cannot be opened fails the save here, so the save file is not
        // replaced by an empty one.
        ok = bool(in);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (ok)
        ok = ORX::saveBeside(target, [&](FILE* f) {
            // A short write answers false, which tells saveBeside that the content is incomplete.
            return std::fwrite(content.data(), 1, content.size(), f) == content.size();
        });
    ShellLog::line("viewer: saved " + std::to_string(content.size()) + " bytes" + (ok ? "" : ", failed"));
    return ok;
}

void PlaceholderDocumentViewer::autoSaveIfNeeded(bool)
{
    writeSaveFile();
    // Told after the write has ended, so the shell can look for the save file at once. The dirty
    // flag is still set at this point if it was before.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->documentViewerSaveDidFinish(*this);
}

void PlaceholderDocumentViewer::saveStateOnAppWillTerminate()
{
    // Leaving the foreground: unsaved changes go to the autosave file, and
    // the state to the shell.
    if (m_dirty)
        writeSaveFile();
    // Runs for an unchanged document too; just the file write depends on the dirty flag.
    saveState();
}

void PlaceholderDocumentViewer::enableAutoSave()
{
    m_autoSave = true;
    ShellLog::line("viewer: autosave on");
}

void PlaceholderDocumentViewer::disableAutoSave()
{
    m_autoSave = false;
    ShellLog::line("viewer: autosave off");
}

void PlaceholderDocumentViewer::teardownViewer()
{
    ZVViewController::teardownViewer();
    ShellLog::line("viewer: torn down");
}

void PlaceholderDocumentViewer::restoreState()
{
    // The state its parameters bring, once; a state that cannot be read is
    // no state.
    const pf::Value& p = viewerParametersDict();
    if (p.kind() != pf::Value::Kind::Dictionary)
        return;
    const pf::Value& data = p[kDocumentViewerRestoreDataKey];
    if (data.kind() != pf::Value::Kind::Data)
        return;
    // Reading the state may throw on damaged data; catching it here lets the viewer open without a
    // state instead of failing.
    try
    {
        pf::KeyedUnarchiver unarchiver(data.bytes());
        loadStateWithCoder(unarchiver);
        unarchiver.finishDecoding();
    }
    catch (const CsException&)
    {
        ShellLog::line("viewer: state of " + std::to_string(data.bytes().size()) + " bytes not readable");
    }
    // Reached after a failed read as well, so the shell is asked to drop the data either way and
    // it is not kept for another attempt.
    if (ZVApplicationInterfaceProtocol* shell = applicationInterfaceObject())
        shell->setDocumentViewerRestoreData(std::nullopt);
}

void PlaceholderDocumentViewer::saveStateWithCoder(pf::Coder& coder)
{
    ZVViewController::saveStateWithCoder(coder);
    // The key must stay the same as the one loadStateWithCoder decodes.
    coder.encodeValue("PlaceholderDocumentName", pf::Value(documentName()));
}

void PlaceholderDocumentViewer::loadStateWithCoder(pf::Coder& coder)
{
    ZVViewController::loadStateWithCoder(coder);
    const pf::Value name = coder.decodeValue("PlaceholderDocumentName");
    // The changed mark comes from the parameters, not from the coder. It can set the dirty flag
    // but never clears it, so an absent or false value leaves an earlier edit standing.
    const pf::Value& changed = viewerParametersDict()[u"DocumentHasChanged"];
    if (changed.kind() == pf::Value::Kind::Bool && changed.toBool())
        m_dirty = true;
    ShellLog::line("viewer: restored state of " +
                   (name.kind() == pf::Value::Kind::String ? zvplatform::utf::Utf16ToUtf8(name.string())
                                                            : std::string("-")) +
                   (m_dirty ? ", changed" : ""));
}

bool PlaceholderDocumentViewer::reload()
{
    // Type 0, the previewers, reload in place; for the editors, type 1, false tells the shell that
    // the operation is not available.
    if (m_viewerType != 0)
        return false;
    showName();
    return true;
}

bool PlaceholderDocumentViewer::resetDirty()
{
    m_dirty = false;
    return true;
}

bool PlaceholderDocumentViewer::documentViewerWillBeArranged(bool arranged)
{
    ShellLog::line(std::string("viewer: arranged ") + (arranged ? "YES" : "NO"));
    return true;
}

bool PlaceholderDocumentViewer::requestForNewFileFailed()
{
    ShellLog::line("viewer: new file failed");
    return true;
}

bool PlaceholderDocumentViewer::cancelFileProcessingOperation()
{
    ShellLog::line("viewer: processing cancelled");
    return true;
}

void definePlaceholderViewerClasses()
{
    for (const char* name : {"rOza_TabulorViewController", "rOza_ScribentViewController", "rOza_PrezmoViewController"})
    {
        const std::string n = name;
        // The lambda holds its own copy of the name, because it runs long after the loop has
        // ended. That name becomes the viewer's className, the one thing in which these three
        // editors differ.
        ViewerClassRegistry::defineClass(n, [n] { return pf::make<PlaceholderDocumentViewer>(n, 1, false); });
    }
    for (const char* name : {"ImageViewerController", "WebBasedPreviewController"})
    {
        const std::string n = name;
        // Type 0 with read-only set: these viewers accept reload, unlike the editors above.
        ViewerClassRegistry::defineClass(
            n, [n] { return pf::make<PlaceholderDocumentViewer>(n, 0, true); }, true);
    }
}
