#include "script_lines.h"

#include <array>

#include "rtl/ansi_code_page.h"
#include "rtl/unicode.h"

namespace fuzz {

namespace {

// The oracle's encoder for the ANSI code page: its tables are large, so it
// is made once, and what it learns it keeps for every later table.
rtl::AnsiEncoder& Encoder()
{
    static rtl::AnsiEncoder encoder;
    return encoder;
}

// The character each byte of the ANSI code page stands for, found by asking
// the encoder about every character of the basic plane; each byte must
// stand for one character only.
std::array<char32_t, 256> AnsiCharacters()
{
    std::array<char32_t, 256> characters{};
    std::array<bool, 256> taken{};
    for (char32_t codePoint = 1; codePoint < 0x10000; ++codePoint) {
        const std::string_view bytes = Encoder().Encode(codePoint);
        if (bytes.size() != 1) continue;
        const auto byte = static_cast<unsigned char>(bytes[0]);
        Require(!taken[byte], "each byte of the code page stands for one character");
        taken[byte] = true;
        characters[byte] = codePoint;
    }
    return characters;
}

// The value of a string expression written from ANSI cells: one literal.
class AnsiPieces : public StringPieces {
public:
    void Begin(std::string& decoded) override
    {
        decoded_ = &decoded;
        pieces_ = 0;
    }
    void Literal(std::string_view bytes) override
    {
        Require(++pieces_ == 1, "ANSI cells are one literal");
        *decoded_ += bytes;
    }
    void Code(unsigned) override { Require(false, "no ChrW for ANSI cells"); }
    void End() override {}

private:
    std::string* decoded_ = nullptr;
    int pieces_ = 0;
};

// The value of a string expression written from UTF-8 cells, in UTF-8;
// checks that ChrW stands only for characters the code page lacks and that
// the expression has no needless pieces.
class Utf8Pieces : public StringPieces {
public:
    void Begin(std::string& decoded) override
    {
        decoded_ = &decoded;
        pieces_ = 0;
        lastWasLiteral_ = false;
        emptyLiteral_ = false;  // an empty string before this one on the line says nothing of it
        highSurrogate_ = 0;
    }
    void Literal(std::string_view bytes) override
    {
        Require(highSurrogate_ == 0, "a high surrogate is followed by its low one");
        Require(!lastWasLiteral_, "literals beside each other are one literal");
        Require(!bytes.empty() || pieces_ == 0, "an empty literal only for an empty string");
        for (const char byte : bytes) {
            const char32_t character = kAnsiCharacters[static_cast<unsigned char>(byte)];
            Require(character != 0, "a literal holds only bytes of the code page");
            rtl::unicode::AppendUtf8(*decoded_, character);
        }
        emptyLiteral_ = bytes.empty();
        lastWasLiteral_ = true;
        ++pieces_;
    }
    void Code(unsigned unit) override
    {
        Require(!emptyLiteral_, "an empty literal only for an empty string");
        lastWasLiteral_ = false;
        ++pieces_;
        char32_t character = unit;
        if (highSurrogate_ != 0) {
            Require(rtl::unicode::IsLowSurrogate(character), "a high surrogate is followed by its low one");
            character = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (character - 0xDC00);
            highSurrogate_ = 0;
        } else if (rtl::unicode::IsHighSurrogate(character)) {
            highSurrogate_ = character;
            return;
        }
        Require(!rtl::unicode::IsLowSurrogate(character), "no low surrogate on its own");
        Require(Encoder().Encode(character).empty(), "ChrW only for a character the code page lacks");
        rtl::unicode::AppendUtf8(*decoded_, character);
    }
    void End() override { Require(highSurrogate_ == 0, "a high surrogate is followed by its low one"); }

private:
    inline static const std::array<char32_t, 256> kAnsiCharacters = AnsiCharacters();
    std::string* decoded_ = nullptr;
    int pieces_ = 0;
    bool lastWasLiteral_ = false;
    bool emptyLiteral_ = false;
    char32_t highSurrogate_ = 0;
};

std::optional<std::string> onlyChangesHead;
std::optional<std::string> onlyChangesTail;

}  // namespace

std::unique_ptr<StringPieces> CellPieces(rtl::TextEncoding encoding)
{
    if (encoding == rtl::TextEncoding::kUtf8) return std::make_unique<Utf8Pieces>();
    return std::make_unique<AnsiPieces>();
}

std::string InCellEncoding(std::string_view text, rtl::TextEncoding encoding)
{
    if (encoding == rtl::TextEncoding::kUtf8) return std::string(text);
    std::string bytes;
    while (!text.empty()) {
        const rtl::unicode::Utf8Char character = rtl::unicode::DecodeUtf8(text);
        bytes += Encoder().Encode(character.codePoint);
        text.remove_prefix(character.length);
    }
    return bytes;
}

void RequireUnchanging(std::optional<std::string>& part, std::string_view text, const char* property)
{
    if (!part) part = text;
    Require(*part == text, property);
}

void CheckOnlyChangesHead(ScriptLines& lines)
{
    RequireUnchanging(onlyChangesHead,
                      lines.TakeThrough("Hex(Err.Number), 8) & \")\"\r\nEnd Function\r\n\r\n",
                                        "the only-changes script's head ends with ErrorText"),
                      "the only-changes script's head is the same for every table");
}

void CheckOnlyChangesTail(ScriptLines& lines)
{
    RequireUnchanging(onlyChangesTail, lines.TakeRest(), "the only-changes script's tail is the same for every table");
}

}  // namespace fuzz
