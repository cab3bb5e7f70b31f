#pragma once
#include <cstdint>

#include "apps/shell/models/DocumentSource.h"
#include "apps/shell/models/ZVKeyValueObserving.h"
#include "platform/controls/PfTableView.h"

class HighlightView;

// What a cell that can show a border highlight answers (its highlight
// view's state).
class HighlightableObject
{
public:
    virtual ~HighlightableObject() = default;
    virtual void setBorderHighlighted(bool highlighted) = 0;
    virtual bool borderHighlighted() const = 0;
    virtual void setRoundedFlag(uint32_t flag) = 0;
    virtual uint32_t roundedFlag() const = 0;
    virtual void setCornerRadius(float radius) = 0;
    virtual float cornerRadius() const = 0;
    virtual void setHighlightFrame(const pg::Rect& frame) { (void)frame; }
    virtual pg::Rect highlightFrame() const { return pg::Rect{}; }
};

// The row of one document source: its icon (iconSize square, centred
// vertically and inset from the left by as much) and its name, black
// while the row can be chosen and grey when not, both following the
// source while the cell shows it; a highlight view over everything, hidden
// until a client asks for the border highlight. A reused cell shows
// nothing until it is given a source again. Main thread.
class DocumentSourceTableCell : public pf::TableViewCell, public HighlightableObject, private ZVKeyValueObserver
{
public:
    static constexpr const char* kDocumentSourcesTableCell = "DocumentSourceTableCell";

    // Use initWithDocumentSource (the cell must be owned before its parts
    // are made).
    DocumentSourceTableCell();
    ~DocumentSourceTableCell() override;
    const char* className() const override { return "DocumentSourceTableCell"; }
    // The name shown in black; the image is left to the screen.
    static pf::Ref<DocumentSourceTableCell> initWithDocumentSource(const pf::Ref<DocumentSource>& source);

    const pf::Ref<DocumentSource>& documentSource() const { return m_documentSource; }
    void setDocumentSource(const pf::Ref<DocumentSource>& source);
    bool isSelectable() const { return m_isSelectable; }
    void setIsSelectable(bool selectable);
    double iconSize() const { return m_iconSize; }
    void setIconSize(double size)
    {
        m_iconSize = size;
        setNeedsLayout();
    }
    HighlightView& highlightView() const { return *m_highlightView; }

    void setBorderHighlighted(bool highlighted) override;
    bool borderHighlighted() const override;
    void setRoundedFlag(uint32_t flag) override;
    uint32_t roundedFlag() const override;
    void setCornerRadius(float radius) override;
    float cornerRadius() const override;
    void setHighlightFrame(const pg::Rect& frame) override;
    pg::Rect highlightFrame() const override;

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void startObservingDocumentSource();
    void stopObservingDocumentSource();
    void releaseDocumentSource();
    void observeValueForKeyPath(const char* keyPath, const void* object, bool prior) override;
    pf::Color textColour() const;

    pf::Ref<DocumentSource> m_documentSource;
    bool m_isSelectable = true;
    double m_iconSize = 32;
    pf::Ref<HighlightView> m_highlightView;
};
