#pragma once
#include <string>

#include "platform/controls/PfControl.h"
#include "platform/controls/PfMenuController.h"
#include "platform/controls/PfTextInput.h"
#include "platform/ui/PfImage.h"
#include "platform/ui/PfTextDrawing.h"

namespace pf {

class TextField;

// Asked and told by a text field as editing goes: should begin, did begin,
// should change characters (per edit), should return, should end, did end.
class TextFieldDelegate
{
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field)
    {
        (void)field;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& field) { (void)field; }
    virtual bool textFieldShouldEndEditing(TextField& field)
    {
        (void)field;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField& field) { (void)field; }
    // location and length in UTF-16 units of the text before the change.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, size_t location,
                                                                         size_t length,
                                                                         const std::u16string& replacement)
    {
        (void)field;
        (void)location;
        (void)length;
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field)
    {
        (void)field;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& field)
    {
        (void)field;
        return true;
    }
};

// One line of editable text. Typing, composition and deletion come through
// the text-input protocol; edits the driver did not make (by code, by the
// edit menu) are told to the input delegate. A secure field draws a bullet
// for each character and refuses copy and cut.
class TextField : public Control, public TextInput, public ActionResponder
{
public:
    enum class BorderStyle
    {
        None,
        Line,
        Bezel,
        RoundedRect,
    };
    enum class ViewMode
    {
        Never,
        WhileEditing,
        UnlessEditing,
        Always,
    };
    enum class ReturnKeyType
    {
        Default,
        Go,
        Google,
        Join,
        Next,
        Route,
        Search,
        Send,
        Yahoo,
        Done,
        EmergencyCall,
    };
    enum class KeyboardType
    {
        Default,
        ASCIICapable,
        NumbersAndPunctuation,
        URL,
        NumberPad,
        PhonePad,
        NamePhonePad,
        EmailAddress,
    };
    enum class AutocapitalizationType
    {
        None,
        Words,
        Sentences,
        AllCharacters,
    };
    enum class AutocorrectionType
    {
        Default,
        No,
        Yes,
    };
    // Posted with the field as the object.
    static const char* const TextDidBeginEditingNotification;
    static const char* const TextDidChangeNotification;
    static const char* const TextDidEndEditingNotification;

    TextField();
    ~TextField() override;
    const char* className() const override { return "TextField"; }

    const std::u16string& text() const { return m_text; }
    // A change by code: the input delegate hears it; no delegate call.
    void setText(const std::u16string& text);
    const std::u16string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::u16string& p);
    const Font& font() const { return m_font; }
    void setFont(const Font& f);
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& c);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    BorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(BorderStyle b);
    const ImageRef& background() const { return m_background; }
    void setBackground(const ImageRef& image);
    ViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(ViewMode m);
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool c) { m_clearsOnBegin = c; }
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool s);
    ReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKeyType t) { m_returnKey = t; }
    KeyboardType keyboardType() const { return m_keyboard; }
    void setKeyboardType(KeyboardType t) { m_keyboard = t; }
    // Kept for those who set them; no correction or capitalisation is made.
    AutocapitalizationType autocapitalizationType() const { return m_capitalization; }
    void setAutocapitalizationType(AutocapitalizationType t) { m_capitalization = t; }
    AutocorrectionType autocorrectionType() const { return m_correction; }
    void setAutocorrectionType(AutocorrectionType t) { m_correction = t; }
    bool enablesReturnKeyAutomatically() const { return m_enablesReturn; }
    void setEnablesReturnKeyAutomatically(bool e) { m_enablesReturn = e; }
    bool isEditing() const { return m_editing; }
    void setDelegate(const Weak<TextFieldDelegate>& d) { m_delegate = d; }

    // The text as drawn: bullets for a secure field.
    std::u16string displayedText() const;
    // What the field shows of it: cut with an ellipsis where it is longer
    // than the field and not being edited.
    std::u16string shownText() const;
    pg::Rect textRectForBounds(const pg::Rect& bounds) const;
    pg::Rect clearButtonRectForBounds(const pg::Rect& bounds) const;
    bool isClearButtonShown() const;

    // The edit menu's actions and whether each can be done now.
    bool canPerformAction(const std::string& action, Object* sender) const override;
    bool performAction(const std::string& action, Object* sender) override;
    void cut(Object* sender);
    void copy(Object* sender);
    void paste(Object* sender);
    void select(Object* sender);
    void selectAll(Object* sender);
    void deleteSelection(Object* sender);

    // Responder and control.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    // Ctrl+C, X, V, A, Z and Ctrl+Shift+Z go to the chain's edit actions.
    bool performKeyCommand(const std::string& key, unsigned modifiers) override;
    void drawRect(const pg::Rect& r) override;
    Size sizeThatFits(Size size) const override;
    // The text as the tree dump shows it (bullets for secure entry).
    std::string describeState() const override;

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
    pg::Rect firstRectForRange(const TextRange& range) const override;
    pg::Rect caretRectForPosition(const TextPosition& position) const override;
    Ref<TextPosition> closestPositionToPoint(pg::Point point) const override;
    Ref<TextPosition> closestPositionToPointWithinRange(pg::Point point, const TextRange& range) const override;
    Ref<TextRange> characterRangeAtPoint(pg::Point point) const override;
    TextInputDelegate* inputDelegate() const override { return m_inputDelegate; }
    void setInputDelegate(TextInputDelegate* d) override { m_inputDelegate = d; }
    TextInputTokenizer& tokenizer() override { return m_tokenizer; }

private:
    // Replaces [start, end) after asking the delegate; false when refused.
    bool edit(size_t start, size_t end, const std::u16string& text);
    void changed();
    size_t clampOffset(size_t o) const { return o > m_text.size() ? m_text.size() : o; }
    // The x of an offset in the text rectangle's coordinates.
    double xOfOffset(size_t offset) const;
    double textOriginX() const;
    void tellInputDelegate(bool selectionOnly, bool will);

    std::u16string m_text;
    std::u16string m_placeholder;
    Font m_font;
    Color m_textColor{0, 0, 0, 1};
    TextAlignment m_alignment = TextAlignment::Left;
    BorderStyle m_border = BorderStyle::None;
    ImageRef m_background;
    ViewMode m_clearMode = ViewMode::Never;
    bool m_clearsOnBegin = false;
    bool m_secure = false;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    KeyboardType m_keyboard = KeyboardType::Default;
    AutocapitalizationType m_capitalization = AutocapitalizationType::None;
    AutocorrectionType m_correction = AutocorrectionType::Default;
    bool m_enablesReturn = false;
    bool m_editing = false;
    Weak<TextFieldDelegate> m_delegate;
    size_t m_selStart = 0;
    size_t m_selEnd = 0;
    bool m_marked = false;
    size_t m_markStart = 0;
    size_t m_markEnd = 0;
    Value m_markedStyle;
    TextInputDelegate* m_inputDelegate = nullptr;
    TextInputStringTokenizer m_tokenizer;
};

} // namespace pf
