/*
 * Carries rich text between editors through two places at once: an archive file with the formatted
 * text, and the general pasteboard with its plain text and a marker item. Save writes the file
 * first and adds the marker only if that succeeded. Load follows the marker to the file, and
 * otherwise builds paragraphs from the pasteboard's string. ClipboardReadFile parses the file's
 * bytes and reports bad content by exception, which Load catches.
 */
#include "apps/kit/text/Clipboard.h"

#include "apps/kit/text/ClipRichTextBase.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfKeyedArchiver.h"
#include "platform/store/PfKeyedUnarchiver.h"
#include "platform/store/PfPasteboard.h"
#include "platform/store/PfPaths.h"

#include <fstream>
#include <iterator>

const char16_t* const Clipboard::kMarkerType = u"com.zelvane.scribent.clipboard";

pf::Ref<ClipRichTextBase> ClipboardReadFile(const std::vector<uint8_t>& bytes)
{
    ClipRichTextBase::registerClasses();
    pf::KeyedUnarchiver reader(bytes);
    const std::vector<std::string> top = reader.allKeys();
    if (top.size() != 1 || top[0] != "root")
        throw CsException(1);
    // The root is a dictionary of objects: not a plain value, not one object.
    if (!reader.decodeValue("root").isNull() || reader.decodeObject("root"))
        throw CsException(1);
    const pf::Coder::ObjectDictionary root = reader.decodeObjectDictionary("root");
    const auto it = root.find(u"clipboard");
    if (it == root.end() || !it->second)
        return nullptr;
    // An entry of another class is an error, unlike a missing one, which gives null.
    pf::Ref<ClipRichTextBase> text = std::dynamic_pointer_cast<ClipRichTextBase>(it->second);
    if (!text)
        throw CsException(1);
    return text;
}

// Load relies on this empty rich text: it is what the caller gets when reading the file throws.
Clipboard::Clipboard() : m_richText(pf::make<ClipRichTextBase>()) {}

std::string Clipboard::clipPath()
{
    // Failure becomes an empty path, which Save and Load both test for.
    try
    {
        const std::string folder = pf::Paths::applicationSupport() + "/Zelvane/Clipboard";
        pf::Paths::makeFolder(folder);
        return folder + "/clip.bin";
    }
    catch (const CsException&)
    {
        return std::string();
    }
}

void Clipboard::Save()
{
    ClipRichTextBase::registerClasses();
    // Stays false without rich text or a path, or after a CsException from the archiver, and then
    // the marker is withheld.
    bool written = false;
    const std::string path = clipPath();
    if (m_richText && !path.empty())
    {
        try
        {
            pf::KeyedArchiver a;
            a.encodeObjectDictionary("root", {{u"clipboard", m_richText}});
            written = pf::KeyedArchiver::writeFile(path, a.finishEncoding(), 0600);
        }
        catch (const CsException&)
        {
        }
    }
    std::u16string plain = m_richText ? m_richText->Text() : std::u16string();
    // U+2029, the Unicode paragraph separator, goes out as a line feed, the character at which
    // Load splits plain text.
    for (char16_t& c : plain)
        if (c == 0x2029)
            c = u'\n';
    pf::Pasteboard& board = pf::Pasteboard::general();
    board.setString(plain);
    if (written)
    {
        const std::string marker = "zelvane";
        board.addItems({pf::Value::Dictionary{
            {kMarkerType, pf::Value::data(std::vector<uint8_t>(marker.begin(), marker.end()))}}});
    }
}

bool Clipboard::isInternalBoardValid()
{
    pf::Pasteboard& board = pf::Pasteboard::general();
    // The string that Save sets and its marker item make two, so a marker alone does not count.
    return board.numberOfItems() > 1 && board.containsType(kMarkerType);
}

bool Clipboard::isSystemBoardHasData()
{
    return !pf::Pasteboard::general().string().empty();
}

pf::Ref<Clipboard> Clipboard::Load()
{
    auto clipboard = pf::make<Clipboard>();
    if (isInternalBoardValid())
    {
        // A missing file or entry leaves no rich text; a damaged file keeps
        // the empty one.
        const std::string path = clipPath();
        std::ifstream in(path, std::ios::binary);
        if (path.empty() || !in)
        {
            clipboard->SetRichText(nullptr);
            return clipboard;
        }
        try
        {
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            // tellg gives -1 on failure. The limit of 256 MiB is checked before the vector is
            // allocated, so an oversized file costs no memory.
            if (size < 0 || size > (std::streamoff(256) << 20))
                throw CsException(1);
            in.seekg(0);
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
                throw CsException(1);
            clipboard->SetRichText(ClipboardReadFile(bytes));
        }
        catch (const CsException&)
        {
        }
        return clipboard;
    }
    if (isSystemBoardHasData())
    {
        const std::u16string plain = pf::Pasteboard::general().string();
        auto text = pf::make<ClipRichTextBase>();
        std::u16string all;
        uint32_t position = 0;
        size_t from = 0;
        // Each line feed becomes a carriage return that belongs to the paragraph it ends. "ab\ncd"
        // gives the ranges {0, 3} and {3, 2} and the text "ab\rcd"; after a final line feed comes
        // an empty paragraph, so "ab\n" gives {0, 3} and {3, 0}.
        for (;;)
        {
            const size_t lf = plain.find(u'\n', from);
            const bool last = lf == std::u16string::npos;
            const size_t end = last ? plain.size() : lf;
            all.append(plain, from, end - from);
            uint32_t length = uint32_t(end - from);
            if (!last)
            {
                all += u'\r';
                ++length;
            }
            auto para = pf::make<ClipParaFormat>();
            para->setRange({position, length});
            text->ApplyParaFormat(para);
            position += length;
            if (last)
                break;
            from = lf + 1;
        }
        text->setText(all);
        clipboard->SetRichText(text);
        return clipboard;
    }
    return nullptr;
}
