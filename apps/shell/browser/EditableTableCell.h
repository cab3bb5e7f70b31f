#pragma once
#include <string>

#include "platform/controls/PfTableView.h"
#include "platform/ui/PfImage.h"

namespace pf {
class TextField;
class ImageView;
} // namespace pf

// A cell that shows a text field (for a cell whose text the user types).
class EditableTableCellProtocol
{
public:
    virtual ~EditableTableCellProtocol() = default;
    virtual pf::TextField& textField() const = 0;
};

// The row of an item being named: its type icon at the left and a text
// field with the name. The field stays disabled until the cell's user
// enables it. Make it with create (the parts are added then).
class EditableTableCell : public pf::TableViewCell, public EditableTableCellProtocol
{
public:
    static constexpr double kIconSide = 32;
    static pf::Ref<EditableTableCell> create(const std::string& reuseIdentifier);
    explicit EditableTableCell(const std::string& reuseIdentifier);
    const char* className() const override { return "EditableTableCell"; }

    pf::TextField& textField() const override { return *m_cellTextView; }
    std::u16string text() const;
    void setText(const std::u16string& text);
    pf::ImageRef cellImage() const;
    void setCellImage(const pf::ImageRef& image);
    pf::ImageView& cellImageView() const { return *m_cellImageView; }

    void layoutSubviews() override;

private:
    void addFieldAndImage();
    pf::Ref<pf::TextField> m_cellTextView;
    pf::Ref<pf::ImageView> m_cellImageView;
};
