#include "engines/wordprocessing/model/Scribent_DOM.h"

#include <algorithm>
#include <atomic>

#include "engines/wordprocessing/model/SC_DocProperties.h"
#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_StyleNames.h"
#include "engines/wordprocessing/model/SC_StyleTable.h"
#include "engines/wordprocessing/undo/SC_CommandPackage.h"
#include "engines/wordprocessing/undo/SC_CompoundCommand.h"
#include "engines/wordprocessing/undo/SC_DocEvents.h"
#include "engines/wordprocessing/undo/SC_EditContextMergeVisitor.h"
#include "engines/wordprocessing/undo/SC_EditContext.h"
#include "foundation/base/CsException.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdSectionProperties.h"

namespace ORX {
namespace SCEngine {

namespace {
// The most undo steps the history keeps.
const uint32_t kUndoDepth = 15;
} // namespace

Scribent_DOM::Scribent_DOM(SC_StyleNames* names, bool rightToLeft)
    : m_mainText(*this, eMainText, rightToLeft), m_headersAndFooters(*this, rightToLeft),
      m_notes(*this, eFootnoteText, rightToLeft), m_monitor(*this, kUndoDepth),
      m_momentoFactory(nullptr), m_styleNames(names), m_rightToLeft(rightToLeft), m_transactions(*this)
{
    static std::atomic<uint64_t> serials{0};
    m_serial = ++serials;
}

Scribent_DOM::~Scribent_DOM()
{
    clearObjects();
    UpdatePictureAccessor(nullptr);
    delete m_styleNames;
    m_styleNames = nullptr;
}

SC_Story& Scribent_DOM::GetStory(Story_t story)
{
    if (story == 1)
        return m_headersAndFooters;
    if (story == kNotesStory)
        return m_notes;
    return m_mainText;
}

const SC_Story& Scribent_DOM::GetStory(Story_t story) const
{
    if (story == 1)
        return m_headersAndFooters;
    if (story == kNotesStory)
        return m_notes;
    return m_mainText;
}

ORX::Smart_ptr<SC_DocProperties> Scribent_DOM::GetDocumentProperties() const
{
    return m_docProperties;
}

void Scribent_DOM::SetDocumentProperties(const ORX::Smart_ptr<SC_DocProperties>& properties)
{
    m_docProperties = properties;
}

SC_FontTable* Scribent_DOM::GetFontTable()
{
    return m_fonts.get();
}

const SC_FontTable* Scribent_DOM::GetFontTable() const
{
    return m_fonts.get();
}

void Scribent_DOM::SetFontTable(const ORX::Smart_ptr<SC_FontTable>& fonts)
{
    m_fonts = fonts;
}

SC_StyleTable* Scribent_DOM::GetStyleTable()
{
    return m_styles.get();
}

const SC_StyleTable* Scribent_DOM::GetStyleTable() const
{
    return m_styles.get();
}

void Scribent_DOM::SetStyleTable(const ORX::Smart_ptr<SC_StyleTable>& styles)
{
    m_styles = styles;
    // What the character tables resolved against the previous styles must
    // not be shown against the new ones.
    m_mainText.CharacterPropertiesTable().ClearResolvedCache();
    m_headersAndFooters.CharacterPropertiesTable().ClearResolvedCache();
    m_notes.CharacterPropertiesTable().ClearResolvedCache();
}

void Scribent_DOM::UpdatePictureAccessor(SC_PictureAccessor* accessor)
{
    m_pictures.reset(new SC_PictureAccessorSet(accessor));
}

SC_PictureAccessor* Scribent_DOM::SwapPictureAccessor(SC_PictureAccessor* accessor)
{
    std::unique_ptr<SC_PictureAccessorSet> old(m_pictures.release());
    UpdatePictureAccessor(accessor);
    return old ? old->releaseEmbedded() : nullptr;
}

// The new step continues the top one when the top can still grow (nothing
// was undone since) and the edit contexts merge; the observers hear the new
// edit's own event either way, and the step that now holds the edit takes
// the after-edit snapshot.
void Scribent_DOM::addCommand(ORX::Smart_ptr<SC_CommandPackage> package)
{
    // A package without an edit context (never made by a transaction) can
    // neither merge nor announce itself: it is only stacked.
    const ORX::Smart_ptr<SC_EditContext>& context = package->GetEditContext();
    ORX::Smart_ptr<SC_CommandPackage> step = package;
    if (context && m_monitor.Size() != 0 && !m_monitor.CanRedo())
    {
        ORX::Smart_ptr<SC_CommandPackage> top = m_monitor.Top();
        SC_EditContextMergeVisitor merge(*context);
        if (top && top->GetEditContext() && top->GetEditContext()->Accept(merge))
        {
            top->GetCommand()->AddCommand(package->GetCommand());
            step = top;
        }
    }
    if (step == package)
        m_monitor.Push(package);
    if (context)
        notifyObservers(context->ApplyContext());
    step->SetAfterEditSnapshot(getSnapshot());
}

// A step whose commands fail half-way no longer matches the model: the
// history is emptied so it can never be replayed again, the views lay the
// whole document out again, and the failure goes on to the caller.
void Scribent_DOM::replayFailed()
{
    m_monitor.Reset();
    notifyObservers(ORX::Smart_ptr<SC_DocEvent>(new SC_DocEventReformatDoc(2)));
}

void Scribent_DOM::Undo()
{
    if (!m_monitor.CanUndo())
        return;
    ORX::Smart_ptr<SC_CommandPackage> package = m_monitor.Undo();
    applySnapshot(package->GetAfterEditSnapshot());
    try
    {
        package->GetCommand()->Undo(*this);
    }
    catch (const CsException&)
    {
        replayFailed();
        throw;
    }
    if (package->GetEditContext())
        notifyObservers(package->GetEditContext()->UndoContext());
    applySnapshot(package->GetBeforeEditSnapshot());
}

void Scribent_DOM::Redo()
{
    if (!m_monitor.CanRedo())
        return;
    ORX::Smart_ptr<SC_CommandPackage> package = m_monitor.Redo();
    applySnapshot(package->GetBeforeEditSnapshot());
    try
    {
        package->GetCommand()->Redo(*this);
    }
    catch (const CsException&)
    {
        replayFailed();
        throw;
    }
    if (package->GetEditContext())
        notifyObservers(package->GetEditContext()->RedoContext());
    applySnapshot(package->GetAfterEditSnapshot());
}

void Scribent_DOM::SetCommandStackObserver(const ORX::Smart_ptr<SC_CommandMonitorStackObserver>& observer)
{
    m_monitor.SetObserver(observer);
}

ORX::Smart_ptr<SC_iUiMomento> Scribent_DOM::getSnapshot()
{
    return m_momentoFactory ? m_momentoFactory->TakeSnapshot() : ORX::Smart_ptr<SC_iUiMomento>();
}

void Scribent_DOM::applySnapshot(const ORX::Smart_ptr<SC_iUiMomento>& snapshot)
{
    if (snapshot)
        snapshot->Restore();
}

void Scribent_DOM::AddDocumentObserver(SC_iDocumentObserver* observer)
{
    m_observers.push_back(observer);
}

void Scribent_DOM::RemoveDocumentObserver(SC_iDocumentObserver* observer)
{
    std::vector<SC_iDocumentObserver*>::iterator it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void Scribent_DOM::notifyObservers(const ORX::Smart_ptr<SC_DocEvent>& event)
{
    if (!event)
        return;
    // A copy, so that an observer that changes the list anyway cannot make
    // this walk read freed storage.
    const std::vector<SC_iDocumentObserver*> observers(m_observers);
    for (SC_iDocumentObserver* observer : observers)
        observer->EventReceived(*event);
}

void Scribent_DOM::Validate()
{
    m_sections.Validate();
    m_mainText.Validate();
    m_headersAndFooters.Validate();
}

void Scribent_DOM::clearObjects()
{
    m_sections.clear();
    m_docProperties = ORX::Smart_ptr<SC_DocProperties>();
    m_fonts = ORX::Smart_ptr<SC_FontTable>();
    SetStyleTable(ORX::Smart_ptr<SC_StyleTable>());
    m_mainText.Reset();
    m_headersAndFooters.Reset();
    m_notes.Reset();
    m_monitor.Reset();
}

void Scribent_DOM::installDefaults()
{
    m_docProperties = ORX::Smart_ptr<SC_DocProperties>(new SC_DocProperties());
    m_fonts = ORX::Smart_ptr<SC_FontTable>(new SC_FontTable());
    SetStyleTable(ORX::Smart_ptr<SC_StyleTable>(new SC_StyleTable(m_styleNames)));
}

SC_OpaqueFilterData* Scribent_DOM::GetOpaqueFilterData(int id)
{
    return m_filterData && m_filterData->id == id ? m_filterData.get() : nullptr;
}

const SC_OpaqueFilterData* Scribent_DOM::GetOpaqueFilterData(int id) const
{
    return m_filterData && m_filterData->id == id ? m_filterData.get() : nullptr;
}

void Scribent_DOM::SetOpaqueFilterData(SC_OpaqueFilterData* data)
{
    if (data != m_filterData.get())
        m_filterData.reset(data);
}

void Scribent_DOM::Reset()
{
    m_mainText.Reset();
    m_headersAndFooters.Reset();
    m_notes.Reset();
    clearObjects();
    m_filterData.reset();
    m_revisionAuthors.clear();
    m_fileProperties = ORX::DocumentProperties();
    installDefaults();
}

void Scribent_DOM::CreateNewDocument()
{
    Reset();
    m_mainText.CreateNewStory();
    m_headersAndFooters.CreateNewStory();
    ORX::Smart_ptr<SC_Section> section(new SC_Section());
    section->SetTextOffsets2(0, 1);
    // The page of a new document is stated, not left to each reader's
    // default: a .doc section without its page size and margins is laid out
    // on Letter by Word but on the reader's own paper (A4) by others.
    SC_SectionProperties page;
    WrdSectionProperties& set = *page.getVeltrixObject();
    set.setPageWidth(set.getPageWidth());
    set.setPageHeight(set.getPageHeight());
    set.setLeftMargin(set.getLeftMargin());
    set.setRightMargin(set.getRightMargin());
    set.setTopMargin(set.getTopMargin());
    set.setBottomMargin(set.getBottomMargin());
    set.setTopPositionOfHeader(set.getTopPositionOfHeader());
    set.setBottomPositionOfFooter(set.getBottomPositionOfFooter());
    const uint32_t pageIndex = m_sectionProperties.Attach(page);
    section->SetOriginalPropertiesIndex(pageIndex);
    section->SetTrackedPropertiesIndex(pageIndex);
    m_sections.AddSection(section);
    installDefaults();
    UpdatePictureAccessor(nullptr);
}

ORX::Smart_ptr<SC_CharacterProperties> Scribent_DOM::ResolveCharacterProperties(
    const SC_CharacterProperties& properties, uint32_t paragraphStyleIndex) const
{
    if (m_styles)
        return m_styles->Resolve(properties, paragraphStyleIndex);
    return ORX::Smart_ptr<SC_CharacterProperties>(properties.Clone());
}

} // namespace SCEngine
} // namespace ORX
