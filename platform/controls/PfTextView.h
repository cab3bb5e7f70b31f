#pragma once
#include <string>
#include <vector>

#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfScrollView.h"
#include "platform/controls/PfTextInput.h"
#include "platform/ui/PfColor.h"
#include "platform/ui/PfFont.h"
#include "platform/ui/PfTextDrawing.h"

namespace pf {

class TextView;

// A range of UTF-16 units of a text view's text.
struct TextViewRange
{
    size_t location = 0;
    size_t length = 0;
    bool operator==(const TextViewRange& o) const { return location == o.location && length == o.length; }
};

// Asked and told by a text view as editing goes: should begin, did begin,
// should change text in range (per edit), did change (after an edit the
// user made), did change selection, should end, did end. It hears the
// scroll view's calls as well.
class TextViewDelegate : public ScrollViewDelegate
{
public:
    virtual bool textViewShouldBeginEditing(TextView& v) { (void)v; return true; }
    virtual void textViewDidBeginEditing(TextView& v) { (void)v; }
    virtual bool textViewShouldEndEditing(TextView& v) { (void)v; return true; }
    virtual void textViewDidEndEditing(TextView& v) { (void)v; }
    // location and length in UTF-16 units of the text before the change.
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView& v, size_t location, size_t length,
                                                                const std::u16string& text)
    {
        (void)v, (void)location, (void)length, (void)text;
        return true;
    }
    virtual void textViewDidChange(TextView& v) { (void)v; }
    virtual void textViewDidChangeSelection(TextView& v) { (void)v; }
};

// Editable text of many lines that scrolls: paragraphs end at line feeds
// and wrap by words inside 8-point margins; the content grows with the
// lines and the caret is kept in view as it moves. Typing, composition and
// deletion come through the text-input protocol (Return types a line
// break); edits the driver did not make (by code, by the edit menu) are
// told to the input delegate. A tap begins editing with the caret where it
// fell; a tap while editing moves the caret; a drag scrolls. The arrows,
// Home and End move the caret. Setting the text or the selection by code
// calls no delegate.
class TextView : public ScrollView, public TextInput, public ActionResponder
{
public:
    static constexpr double kMargin = 8;
    // Posted with the text view as the object.
    static const char* const TextDidBeginEditingNotification;
    static const char* const TextDidChangeNotification;
    static const char* const TextDidEndEditingNotification;

    TextView();
    ~TextView() override;
    const char* className() const override { return "TextView"; }
    std::string describeState() const override;

    const std::u16string& text() const { return m_text; }
    // The caret goes to the end; the input delegate hears it.
    void setText(const std::u16string& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& f);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& c);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return m_editable; }
    // A text view that stops being editable stops editing.
    void setEditable(bool e);
    TextViewRange selectedRange() const { return TextViewRange{m_selStart, m_selEnd - m_selStart}; }
    // Kept inside the text.
    void setSelectedRange(const TextViewRange& r);
    // Scrolls as little as shows the range's lines.
    void scrollRangeToVisible(const TextViewRange& r);
    bool isEditing() const { return m_editing; }
    void setTextViewDelegate(const Weak<TextViewDelegate>& d);
    // Kept for those who set them; the keyboard looks the same.
    int keyboardType() const { return m_keyboardType; }
    void setKeyboardType(int t) { m_keyboardType = t; }
    int returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(int t) { m_returnKeyType = t; }

    // The wrapped lines as [start, end) offsets, end before a line feed.
    struct Line
    {
        size_t start = 0, end = 0;
    };
    const std::vector<Line>& lines() const { return m_lines; }
    // The line holding an offset (a wrapped line's end belongs to the next).
    size_t lineOfOffset(size_t offset) const;

    // The edit menu's actions and whether each can be done now.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;

    // Responder and view.
    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    void layoutSubviews() override;

    // Key input.
    bool hasText() const override { return !m_text.empty(); }
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::u16string& text, size_t selectionStart, size_t selectionLength) override;
    void unmarkText() override;
    bool caretRect(pg::Rect& rect) const override;

    // Text input.
    std::u16string textInRange(const TextRange& range) const override;
    void replaceRange(const TextRange& range, const std::u16string& text) override;
    Ref<TextRange> selectedTextRange() const override;
    void setSelectedTextRange(const Ref<TextRange>& range) override;
    Ref<TextRange> markedTextRange() const override;
    const Value& markedTextStyle() const override { return m_markedStyle; }
    void setMarkedTextStyle(const Value& style) override { m_markedStyle = style; }
    Ref<TextPosition> beginningOfDocument() const override;
    Ref<TextPosition> endOfDocument() const override;
    Ref<TextRange> textRangeFromPosition(const TextPosition& from, const TextPosition& to) const override;
    Ref<TextPosition> positionFromPosition(const TextPosition& position, long offset) const override;
    Ref<TextPosition> positionFromPositionInDirection(const TextPosition& position, TextLayoutDirection direction,
                                                      long offset) const override;
    TextComparison comparePosition(const TextPosition& a, const TextPosition& b) const override;
    long offsetFromPosition(const TextPosition& from, const TextPosition& to) const override;
    Ref<TextPosition> positionWithinRangeFarthestInDirection(const TextRange& range,
                                                             TextLayoutDirection direction) const override;
    Ref<TextRange> characterRangeByExtendingPosition(const TextPosition& position,
                                                     TextLayoutDirection direction) const override;
    // Rectangles and points in the text view's bounds (content) coordinates.
    pg::Rect firstRectForRange(const TextRange& range) const override;
    pg::Rect caretRectForPosition(const TextPosition& position) const override;
    Ref<TextPosition> closestPositionToPoint(pg::Point point) const override;
    Ref<TextPosition> closestPositionToPointWithinRange(pg::Point point, const TextRange& range) const override;
    Ref<TextRange> characterRangeAtPoint(pg::Point point) const override;
    TextInputDelegate* inputDelegate() const override { return m_inputDelegate; }
    void setInputDelegate(TextInputDelegate* d) override { m_inputDelegate = d; }
    TextInputTokenizer& tokenizer() override { return m_tokenizer; }

    class Content;

private:
    friend class Content;
    // Replaces [start, end) after asking the delegate; false when refused.
    bool edit(size_t start, size_t end, const std::u16string& text);
    // After an edit: the lines, the delegate, the notification, the caret.
    void changed(bool byUser);
    void selectionChanged();
    void relayout();
    size_t clampOffset(size_t o) const { return o > m_text.size() ? m_text.size() : o; }
    // The boundary of whole characters at or before an offset.
    size_t characterStart(size_t offset) const;
    double lineTop(size_t line) const;
    double lineX(size_t line) const;
    double xOfOffset(size_t offset) const;
    // The offset of a line nearest an x.
    size_t offsetInLineAt(size_t line, double x) const;
    void moveCaret(size_t offset);
    void draw(pg::Context& c);
    void tellInputDelegate(bool selectionOnly, bool will);
    void copySelection() const;
    void deleteSelection();

    std::u16string m_text;
    Font m_font;
    Color m_textColor{0, 0, 0, 1};
    TextAlignment m_alignment = TextAlignment::Left;
    bool m_editable = true;
    bool m_editing = false;
    int m_keyboardType = 0;
    int m_returnKeyType = 0;
    Weak<TextViewDelegate> m_textDelegate;
    std::vector<Line> m_lines;
    double m_layoutWidth = -1;
    size_t m_selStart = 0;
    size_t m_selEnd = 0;
    bool m_marked = false;
    size_t m_markStart = 0;
    size_t m_markEnd = 0;
    Value m_markedStyle;
    TextInputDelegate* m_inputDelegate = nullptr;
    TextInputStringTokenizer m_tokenizer;
    Ref<View> m_content;
};

} // namespace pf
