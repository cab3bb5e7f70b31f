#include "apps/shell/app/ShellText.h"
#include "apps/shell/app/ServerSettingsFile.h"

#include "apps/kit/drawing/TbAdditions.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/foundation/Utf.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The program's pass phrase of manual settings files (36 characters): only
// its digest appears in a file.
constexpr char kPassPhrase[] = "Zelvane: manual storage server setup";
static_assert(sizeof kPassPhrase - 1 == 36, "the pass phrase has 36 characters");


bool decodeUtf16(const uint8_t* data, size_t size, bool bigEndian, std::u16string& out)
{
    if (size % 2)
        return false;
    out.reserve(size / 2);
    for (size_t i = 0; i < size; i += 2)
        out += char16_t(bigEndian ? (data[i] << 8 | data[i + 1]) : (data[i + 1] << 8 | data[i]));
    // Unpaired surrogates are no text.
    for (size_t i = 0; i < out.size(); ++i)
    {
        const char16_t c = out[i];
        if (c >= 0xD800 && c < 0xDC00)
        {
            if (i + 1 >= out.size() || out[i + 1] < 0xDC00 || out[i + 1] >= 0xE000)
                return false;
            ++i;
        }
        else if (c >= 0xDC00 && c < 0xE000)
            return false;
    }
    return true;
}

bool isWordUnit(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

bool isSpace(char16_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xFEFF;
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The tokens of the strings format, read leniently: an error is a token too,
// and reading goes on after it, so the masking sees every entry.
struct Token
{
    enum Kind
    {
        End,
        String, // quoted; value decoded, span inside the quotes
        Word,
        Equals,
        Semicolon,
        Error,
    } kind = End;
    size_t start = 0, end = 0; // the span in the text
    std::u16string value;
    std::string reason;
};

class Lexer
{
public:
    Lexer(const std::u16string& text, size_t firstLine) : m_text(text), m_firstLine(firstLine) {}

    Token next()
    {
        Token t;
        if (!skipSpaceAndComments(t))
            return t;
        t.start = m_pos;
        if (m_pos >= m_text.size())
        {
            t.kind = Token::End;
            return t;
        }
        const char16_t c = m_text[m_pos];
        if (c == '=' || c == ';')
        {
            t.kind = c == '=' ? Token::Equals : Token::Semicolon;
            t.end = ++m_pos;
            return t;
        }
        if (c == '"')
            return quoted();
        if (isWordUnit(c))
        {
            while (m_pos < m_text.size() && isWordUnit(m_text[m_pos]))
                ++m_pos;
            t.kind = Token::Word;
            t.end = m_pos;
            t.value = m_text.substr(t.start, t.end - t.start);
            return t;
        }
        t.kind = Token::Error;
        t.end = ++m_pos;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
        t.reason = std::string("Unexpected character ") + code + " at line " + std::to_string(lineOf(t.start));
        return t;
    }

    size_t lineOf(size_t pos) const
    {
        size_t line = m_firstLine;
        for (size_t i = 0; i < pos && i < m_text.size(); ++i)
            if (m_text[i] == '\n')
                ++line;
        return line;
    }

private:
    bool skipSpaceAndComments(Token& t)
    {
        while (m_pos < m_text.size())
        {
            const char16_t c = m_text[m_pos];
            if (isSpace(c))
                ++m_pos;
            else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*')
            {
                const size_t close = m_text.find(u"*/", m_pos + 2);
                if (close == std::u16string::npos)
                {
                    t.kind = Token::Error;
                    t.start = m_pos;
                    t.end = m_pos = m_text.size();
                    t.reason = "Unterminated comment at line " + std::to_string(lineOf(t.start));
                    return false;
                }
                m_pos = close + 2;
            }
            else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/')
            {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                    ++m_pos;
            }
            else
                break;
        }
        return true;
    }

    Token quoted()
    {
        Token t;
        t.start = ++m_pos; // inside the quote
        while (m_pos < m_text.size() && m_text[m_pos] != '"')
        {
            char16_t c = m_text[m_pos++];
            if (c == '\\' && m_pos < m_text.size())
            {
                const char16_t e = m_text[m_pos++];
                switch (e)
                {
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case 'r': c = '\r'; break;
                case 'U':
                case 'u':
                {
                    unsigned v = 0;
                    int digits = 0;
                    while (digits < 4 && m_pos < m_text.size() && hexValue(m_text[m_pos]) >= 0)
                        v = v * 16 + unsigned(hexValue(m_text[m_pos++])), ++digits;
                    c = digits ? char16_t(v) : e;
                    break;
                }
                default: c = e; break;
                }
            }
            t.value += c;
        }
        if (m_pos >= m_text.size())
        {
            t.kind = Token::Error;
            t.end = m_pos;
            t.reason = "Unterminated string at line " + std::to_string(lineOf(t.start));
            return t;
        }
        t.kind = Token::String;
        t.end = m_pos++; // the closing quote
        return t;
    }

    const std::u16string& m_text;
    const size_t m_firstLine;
    size_t m_pos = 0;
};

std::u16string ascii16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

} // namespace

ServerSettingsFile::Result::~Result()
{
    shell_text::wipe(text);
}

std::string ServerSettingsFile::passPhraseDigest()
{
    return tb_additions::md5(ascii16(kPassPhrase));
}

pf::Value::Dictionary ServerSettingsFile::parseStrings(const std::u16string& text, size_t firstLine)
{
    pf::Value::Dictionary out;
    Lexer lexer(text, firstLine);
    for (;;)
    {
        Token key = lexer.next();
        if (key.kind == Token::End)
            return out;
        if (key.kind == Token::Error)
            throw ParseError(key.reason);
        if (key.kind != Token::String && key.kind != Token::Word)
            throw ParseError("Missing key before '" + std::string(1, key.kind == Token::Equals ? '=' : ';') +
                             "' at line " + std::to_string(lexer.lineOf(key.start)));
        Token t = lexer.next();
        std::u16string value = key.value;
        size_t last = key.end; // where a ';' is missing
        if (t.kind == Token::Equals)
        {
            Token v = lexer.next();
            if (v.kind == Token::Error)
                throw ParseError(v.reason);
            if (v.kind != Token::String && v.kind != Token::Word)
                throw ParseError("Missing value after '=' at line " + std::to_string(lexer.lineOf(v.start)));
            value = v.value;
            last = v.end;
            t = lexer.next();
        }
        if (t.kind == Token::Error)
            throw ParseError(t.reason);
        if (t.kind != Token::Semicolon)
            throw ParseError("Missing ';' at line " + std::to_string(lexer.lineOf(last)));
        out[key.value] = pf::Value(std::move(value));
    }
}

std::u16string ServerSettingsFile::maskPasswords(const std::u16string& text)
{
    // Spans to replace, found on the lenient token stream: a key "password",
    // '=', then its value (a quoted one to its closing quote or the end of
    // the text; a bare one to the next ';' or the end of its line).
    std::vector<std::pair<size_t, size_t>> spans;
    Lexer lexer(text, 1);
    Token prev2, prev1;
    for (;;)
    {
        Token t = lexer.next();
        if (t.kind == Token::End)
            break;
        if (prev1.kind == Token::Equals && (prev2.kind == Token::String || prev2.kind == Token::Word) &&
            prev2.value == u"password")
        {
            if (t.kind == Token::String || (t.kind == Token::Error && t.start > 0 && text[t.start - 1] == '"'))
                spans.emplace_back(t.start, t.end);
            else if (t.kind == Token::Word)
            {
                size_t end = t.start;
                while (end < text.size() && text[end] != ';' && text[end] != '\n' && text[end] != '\r')
                    ++end;
                while (end > t.start && (text[end - 1] == ' ' || text[end - 1] == '\t'))
                    --end;
                spans.emplace_back(t.start, end);
            }
        }
        prev2 = std::move(prev1);
        prev1 = std::move(t);
    }
    std::u16string out;
    size_t at = 0;
    for (const auto& span : spans)
    {
        if (span.first < at)
            continue;
        out.append(text, at, span.first - at);
        out += u"********";
        at = span.second;
    }
    out.append(text, at, std::u16string::npos);
    return out;
}

ServerSettingsFile::Result ServerSettingsFile::read(const uint8_t* data, size_t size)
{
    Result r;
    if (size > kMaxBytes)
        return r;
    bool ok;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        r.encoding = Encoding::Utf16LE, ok = decodeUtf16(data + 2, size - 2, false, r.text);
    else if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF)
        r.encoding = Encoding::Utf16BE, ok = decodeUtf16(data + 2, size - 2, true, r.text);
    else if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        r.encoding = Encoding::Utf8Bom,
        ok = zvplatform::utf::Utf8ToUtf16(reinterpret_cast<const char*>(data) + 3, size - 3, r.text);
    else
        r.encoding = Encoding::Utf8, ok = zvplatform::utf::Utf8ToUtf16(reinterpret_cast<const char*>(data), size, r.text);
    if (!ok)
    {
        shell_text::wipe(r.text);
        return r;
    }
    r.outcome = Outcome::Invalid;
    const std::u16string digest = ascii16(passPhraseDigest());
    const size_t found = r.text.find(digest);
    if (found == std::u16string::npos)
    {
        r.errorText = u"/* ERROR: Wrong secret phrase used */\n";
        return r;
    }
    // Everything after the end of the digest's line.
    size_t rest = r.text.find_first_of(u"\r\n", found + digest.size());
    if (rest == std::u16string::npos)
        rest = r.text.size();
    else if (r.text[rest] == '\r' && rest + 1 < r.text.size() && r.text[rest + 1] == '\n')
        rest += 2;
    else
        ++rest;
    pf::Value::Dictionary settings;
    try
    {
        size_t line = 1;
        for (size_t i = 0; i < rest; ++i)
            line += r.text[i] == '\n';
        settings = parseStrings(r.text.substr(rest), line);
    }
    catch (const ParseError& e)
    {
        r.errorText = u"/* ERROR: " + ascii16(e.what()) + u" */\n";
        return r;
    }
    for (const char16_t* key : {u"server", u"scheme", u"login", u"password"})
        if (!settings.count(key))
        {
            r.errorText = u"/* ERROR: not all mandatory fields are present\nthey are: server, scheme, login and "
                          u"password*/\n";
            return r;
        }
    r.outcome = Outcome::Valid;
    r.settings = std::move(settings);
    return r;
}

std::string ServerSettingsFile::errorFilePath(const std::string& settingsPath)
{
    return settingsPath + ".zverror.txt";
}

std::u16string ServerSettingsFile::fullDateText(double wallDate)
{
    const time_t t = time_t(wallDate);
    struct tm local;
    if (!localtime_r(&t, &local))
        return std::u16string();
    char date[128], clock[64];
    std::strftime(date, sizeof date, "%A, %B %d, %Y", &local);
    std::strftime(clock, sizeof clock, "%I:%M:%S %p %Z", &local);
    // Day and hour without a leading zero.
    std::string d = date, c = clock;
    const size_t comma = d.find(", ");
    if (comma != std::string::npos && d.find(' ', comma + 2) != std::string::npos)
    {
        const size_t day = d.find(' ', comma + 2) + 1;
        if (day < d.size() && d[day] == '0')
            d.erase(day, 1);
    }
    if (!c.empty() && c[0] == '0')
        c.erase(0, 1);
    return ascii16(d + " at " + c);
}

std::string ServerSettingsFile::errorFileBytes(const Result& result, const std::u16string& dateText)
{
    const std::u16string text = u"/*" + dateText + u"*/\n" + result.errorText + u"\n" + maskPasswords(result.text);
    std::string out;
    switch (result.encoding)
    {
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
        if (result.encoding == Encoding::Utf8Bom)
            out = "\xEF\xBB\xBF";
        out += zvplatform::utf::Utf16ToUtf8(text);
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
    {
        const bool be = result.encoding == Encoding::Utf16BE;
        out += be ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t u : text)
        {
            const char hi = char(u >> 8), lo = char(u & 0xFF);
            out += be ? hi : lo;
            out += be ? lo : hi;
        }
        break;
    }
    }
    return out;
}

ServerSettingsFile::Result ServerSettingsFile::load(const std::string& settingsPath, double wallDate)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(settingsPath.c_str(), "rb");
    if (!f)
        return Result();
    bytes.resize(kMaxBytes + 1);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    const bool failed = std::ferror(f);
    std::fclose(f);
    if (failed)
        return Result();
    Result r = read(bytes.data(), got);
    std::fill(bytes.begin(), bytes.end(), 0);
    if (r.outcome == Outcome::Invalid)
    {
        const std::string content = errorFileBytes(r, fullDateText(wallDate));
        ORX::saveBeside(
            errorFilePath(settingsPath),
            [&](FILE* out) { return std::fwrite(content.data(), 1, content.size(), out) == content.size(); },
            nullptr, 0600);
    }
    return r;
}
