/*
 * Turns a layout's text into a tree of objects and their properties, in one pass from front to
 * back. Advance cuts the text into tokens and keeps just the current one; the parsing methods look
 * at it, decide, and advance, calling themselves again for nested objects. What a property or
 * class name means is not checked here. The first fault ends the reading with an exception that
 * names the layout and the line, so a caller gets a whole tree or none.
 */
#include "forms/Layout.h"

#include "forms/Exception.h"

#include <charconv>
#include <cstddef>

namespace {

// Deeper than any window needs; it keeps the recursive reading of objects, and the windows built from them,
// far from the end of the stack.
constexpr int MaxNesting = 32;

// Plain ASCII ranges, so the locale has no say; the underscore counts as a letter and may begin a
// name.
bool IsLetter(char C)
{
    return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}

bool IsDigit(char C)
{
    return C >= '0' && C <= '9';
}

bool IsHexDigit(char C)
{
    return IsDigit(C) || (C >= 'A' && C <= 'F') || (C >= 'a' && C <= 'f');
}

// Text between single quotes, as the messages show a piece of the layout. It is built by appending to the opening
// quote: GCC 12 takes the insertion in front that "'" + Text makes for a copy that may overlap itself, and warns.
std::string InQuotes(std::string_view Text)
{
    std::string Quoted(1, '\'');
    Quoted.append(Text).push_back('\'');
    return Quoted;
}

// The length of the well-formed UTF-8 sequence at Text[At], or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view Text, std::size_t At)
{
    // Where char is signed, a byte such as 0xE2 would be negative and fail the range tests below.
    const auto Byte = [&](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
    const unsigned char Lead = Byte(At);
    std::size_t Length = 0;
    char32_t Code = 0;
    if (Lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are left out, which is why
    // Overlong below need not look at length 2. A stray continuation byte, or a lead above 0xF4,
    // ends in the last branch.
    if (Lead >= 0xC2 && Lead <= 0xDF) {
        Length = 2;
        Code = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
        Length = 3;
        Code = Lead & 0x0F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
        Length = 4;
        Code = Lead & 0x07;
    } else {
        return 0;
    }
    // The sequence is cut off by the end of the text; the loop below relies on this test to stay
    // inside it.
    if (At + Length > Text.size())
        return 0;
    for (std::size_t I = 1; I < Length; ++I) {
        if ((Byte(At + I) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
        // 0x20AC, the euro sign.
        Code = (Code << 6) | (Byte(At + I) & 0x3F);
    }
    const bool Overlong = (Length == 3 && Code < 0x800) || (Length == 4 && Code < 0x10000);
    const bool Surrogate = Code >= 0xD800 && Code <= 0xDFFF;
    if (Overlong || Surrogate || Code > 0x10FFFF)
        return 0;
    return Length;
}

// Text holds the decoded characters, while Begin and End mark the raw ones: for 'It''s' Text is
// It's, but the range covers all seven characters, quotes included.
struct TToken {
    enum class TKind { Identifier, Number, String, Symbol, EndOfLine, EndOfText };

    TKind Kind = TKind::EndOfText;
    std::string Text; // the identifier, the string's characters, or the symbol
    long long Number = 0;
    int Line = 0;
    std::size_t Begin = 0; // where it stands in the layout's text
    std::size_t End = 0;
};

using TKind = TToken::TKind;

// A recursive descent parser with one token of lookahead. A parsing method starts with Token_ on
// the first token of its piece and leaves it on the first one after. It keeps views of the name
// and the text, so both must outlive it.
class TParser {
public:
    // Reads the first token at once, as the parsing methods expect one in Token_; a bad first
    // character therefore throws from here.
    TParser(std::string_view LayoutName, std::string_view Text) : LayoutName_(LayoutName), Text_(Text) { Advance(); }

    TLayoutObject ParseRoot()
    {
        SkipEmptyLines();
        TLayoutObject Root = ParseObject(1);
        SkipEmptyLines();
        if (Token_.Kind != TKind::EndOfText)
            Fail(Token_.Line, "text after the final 'end'");
        return Root;
    }

private:
    // Being noreturn, it lets callers go on without an else or a return, as the default case in
    // ParseValue does.
    [[noreturn]] void Fail(int Line, std::string_view What) const
    {
        throw Exception(LayoutFault(LayoutName_, Line, What));
    }

    std::string Describe(const TToken& Token) const
    {
        switch (Token.Kind) {
        case TKind::EndOfLine:
            return "the end of the line";
        case TKind::EndOfText:
            return "the end of the layout";
        case TKind::String:
            // The raw text already has its quotes, so InQuotes would double them.
            return "the string " + std::string(Text_.substr(Token.Begin, Token.End - Token.Begin));
        default:
            return InQuotes(Text_.substr(Token.Begin, Token.End - Token.Begin));
        }
    }

    bool IsWord(std::string_view Word) const { return Token_.Kind == TKind::Identifier && Token_.Text == Word; }

    void SkipEmptyLines()
    {
        while (Token_.Kind == TKind::EndOfLine)
            Advance();
    }

    // The end of the text serves as well, so the final 'end' needs no line break after it;
    // advancing there just gives EndOfText again.
    void ExpectEndOfLine(std::string_view After)
    {
        if (Token_.Kind != TKind::EndOfLine && Token_.Kind != TKind::EndOfText)
            Fail(Token_.Line, "expected the end of the line after " + std::string(After) + ", not " + Describe(Token_));
        Advance();
    }

    // ReadIdentifier takes dotted names whole, so the dot has to be refused here; only property
    // names may have one.
    std::string ExpectName(std::string_view What)
    {
        if (Token_.Kind != TKind::Identifier || Token_.Text.find('.') != std::string::npos)
            Fail(Token_.Line, "expected " + std::string(What) + ", not " + Describe(Token_));
        // Copied first, because Advance overwrites Token_.
        std::string Name = Token_.Text;
        Advance();
        return Name;
    }

    // Depth is 1 for the window, 2 for its controls, and so on.
    TLayoutObject ParseObject(int Depth)
    {
        if (!IsWord("object"))
            Fail(Token_.Line, "expected 'object', not " + Describe(Token_));
        // Tested before going deeper: 32 levels are read, the 33rd is refused.
        if (Depth > MaxNesting)
            Fail(Token_.Line, "objects nested more than " + std::to_string(MaxNesting) + " deep");
        TLayoutObject Object;
        Object.Line = Token_.Line;
        Advance();
        Object.Name = ExpectName("the object's name after 'object'");
        if (Token_.Kind != TKind::Symbol || Token_.Text != ":")
            Fail(Token_.Line, "expected ':' after '" + Object.Name + "', not " + Describe(Token_));
        Advance();
        Object.ClassName = ExpectName("a class name after ':'");
        ExpectEndOfLine("'" + Object.ClassName + "'");

        for (;;) {
            SkipEmptyLines();
            // The innermost open object is the one reported. If an inner 'end' was left out, the
            // outer object's 'end' closes the inner one, and the message names the outer.
            if (Token_.Kind == TKind::EndOfText)
                Fail(Token_.Line,
                     "'end' of '" + Object.Name + "' (line " + std::to_string(Object.Line) + ") is missing");
            if (IsWord("end")) {
                Advance();
                ExpectEndOfLine("'end'");
                return Object;
            }
            // Children and properties may alternate; each list keeps the order of the text.
            if (IsWord("object")) {
                Object.Children.push_back(ParseObject(Depth + 1));
                continue;
            }
            if (Token_.Kind != TKind::Identifier)
                Fail(Token_.Line, "expected a property, 'object' or 'end', not " + Describe(Token_));
            Object.Properties.push_back(ParseProperty());
        }
    }

    // The caller has made sure that Token_ is an identifier other than 'object' and 'end'. The
    // name may be dotted and is kept in one piece.
    TLayoutProperty ParseProperty()
    {
        TLayoutProperty Property;
        Property.Name = Token_.Text;
        Property.Line = Token_.Line;
        Advance();
        if (Token_.Kind != TKind::Symbol || Token_.Text != "=")
            Fail(Token_.Line, "expected '=' after '" + Property.Name + "', not " + Describe(Token_));
        Advance();
        // A long string may start on the line after the '='.
        SkipEmptyLines();
        Property.Value = ParseValue(Property.Name);
        ExpectEndOfLine("the value of '" + Property.Name + "'");
        return Property;
    }

    // Besides the value, keeps its Source as written, but only the part on the line where it
    // begins. For 'ab' + with 'cd' on the next line, Text is abcd and Source is 'ab' +.
    TLayoutValue ParseValue(const std::string& PropertyName)
    {
        TLayoutValue Value;
        const std::size_t Begin = Token_.Begin;
        const int Line = Token_.Line;
        std::size_t EndOnFirstLine = Token_.End;
        switch (Token_.Kind) {
        case TKind::Number:
            Value.Kind = TLayoutValue::TKind::Number;
            Value.Number = Token_.Number;
            Advance();
            break;
        case TKind::Identifier:
            Value.Kind = TLayoutValue::TKind::Identifier;
            Value.Text = Token_.Text;
            Advance();
            break;
        case TKind::String:
            Value.Kind = TLayoutValue::TKind::String;
            Value.Text = Token_.Text;
            Advance();
            // 'first part' + <new line> 'second part' ...
            while (Token_.Kind == TKind::Symbol && Token_.Text == "+") {
                // Pieces on later lines add to the text but no longer move the end of Source.
                if (Token_.Line == Line)
                    EndOnFirstLine = Token_.End;
                Advance();
                SkipEmptyLines();
                if (Token_.Kind != TKind::String)
                    Fail(Token_.Line, "expected a string after '+', not " + Describe(Token_));
                Value.Text += Token_.Text;
                if (Token_.Line == Line)
                    EndOnFirstLine = Token_.End;
                Advance();
            }
            break;
        case TKind::Symbol:
            if (Token_.Text == "[") {
                Value.Kind = TLayoutValue::TKind::Set;
                Advance();
                // Line ends are not skipped in here, so a set must close on its own line. [] gives
                // no elements, and [a,] fails because a name has to follow the comma.
                while (!(Token_.Kind == TKind::Symbol && Token_.Text == "]")) {
                    if (!Value.Elements.empty()) {
                        if (Token_.Kind != TKind::Symbol || Token_.Text != ",")
                            Fail(Token_.Line, "expected ',' or ']' in the set, not " + Describe(Token_));
                        Advance();
                    }
                    Value.Elements.push_back(ExpectName("a name in the set"));
                }
                // Taken while Token_ is still the closing bracket.
                EndOnFirstLine = Token_.End;
                Advance();
                break;
            }
            // Any other symbol is no value and fails like the default case.
            [[fallthrough]];
        default:
            Fail(Token_.Line, "expected a value for '" + PropertyName + "', not " + Describe(Token_));
        }
        Value.Source = std::string(Text_.substr(Begin, EndOnFirstLine - Begin));
        return Value;
    }

    // Reads the next token into Token_.
    void Advance()
    {
        // The carriage return counts as a blank, so lines ending in CR LF read like those ending
        // in LF; the line feed itself is a token.
        while (At_ < Text_.size() && (Text_[At_] == ' ' || Text_[At_] == '\t' || Text_[At_] == '\r'))
            ++At_;
        // A fresh token, so that no text or number is left from the last one. Its line is noted
        // before a line feed raises Line_: an EndOfLine token belongs to the line it ends.
        Token_ = TToken{};
        Token_.Line = Line_;
        Token_.Begin = At_;
        if (At_ >= Text_.size()) {
            Token_.Kind = TKind::EndOfText;
        } else if (Text_[At_] == '\n') {
            Token_.Kind = TKind::EndOfLine;
            ++At_;
            ++Line_;
        } else if (IsLetter(Text_[At_])) {
            // A minus sign counts only with a digit right after it; alone, it is an unexpected
            // character.
            ReadIdentifier();
        } else if (IsDigit(Text_[At_]) || (Text_[At_] == '-' && At_ + 1 < Text_.size() && IsDigit(Text_[At_ + 1]))) {
            ReadNumber();
        } else if (Text_[At_] == '$') {
            ReadHexNumber();
        } else if (Text_[At_] == '\'') {
            ReadString();
        } else if (std::string_view("=:[],+").find(Text_[At_]) != std::string_view::npos) {
            Token_.Kind = TKind::Symbol;
            Token_.Text = std::string(1, Text_[At_++]);
        } else {
            // Takes the whole sequence, so that the message never quotes half a character.
            const std::size_t Length = Utf8SequenceAt(Text_, At_);
            if (Length == 0)
                Fail(Line_, "the text is not UTF-8");
            Fail(Line_, "unexpected character '" + std::string(Text_.substr(At_, Length)) + "'");
        }
        Token_.End = At_;
    }

    // A name, or a dotted name such as Font.Height.
    void ReadIdentifier()
    {
        Token_.Kind = TKind::Identifier;
        for (;;) {
            while (At_ < Text_.size() && (IsLetter(Text_[At_]) || IsDigit(Text_[At_])))
                Token_.Text += Text_[At_++];
            // A dot is taken only before a letter. In "Font." it stays behind, and the next
            // Advance refuses it.
            if (At_ + 1 < Text_.size() && Text_[At_] == '.' && IsLetter(Text_[At_ + 1]))
                Token_.Text += Text_[At_++];
            else
                break;
        }
    }

    void ReadNumber()
    {
        const std::size_t Begin = At_;
        if (Text_[At_] == '-')
            ++At_;
        while (At_ < Text_.size() && IsDigit(Text_[At_]))
            ++At_;
        // Stops 12abc from being read as the number 12 and a name; the message quotes up to the
        // first wrong character, '12a'.
        if (At_ < Text_.size() && (IsLetter(Text_[At_]) || Text_[At_] == '.'))
            Fail(Line_, InQuotes(Text_.substr(Begin, At_ + 1 - Begin)) + " is not a whole number");
        Convert(Begin, At_, 10);
    }

    void ReadHexNumber()
    {
        // Begin lies past the '$', since from_chars accepts no prefix. A letter after the digits,
        // as in $1G, is refused rather than read as a new token.
        const std::size_t Begin = ++At_;
        while (At_ < Text_.size() && IsHexDigit(Text_[At_]))
            ++At_;
        if (At_ == Begin || (At_ < Text_.size() && IsLetter(Text_[At_])))
            Fail(Line_, "'$' must be followed by hexadecimal digits");
        Convert(Begin, At_, 16);
    }

    void Convert(std::size_t Begin, std::size_t End, int Base)
    {
        Token_.Kind = TKind::Number;
        const char* First = Text_.data() + Begin;
        const char* Last = Text_.data() + End;
        // The callers pass only digits, with a minus sign at most in base 10, so the one failure
        // left is a value outside long long, such as 9223372036854775808.
        const auto [Stop, Error] = std::from_chars(First, Last, Token_.Number, Base);
        if (Error != std::errc() || Stop != Last)
            Fail(Line_, "the number '" + std::string(Text_.substr(Begin, End - Begin)) + "' is too large");
    }

    // 'text', where '' stands for one quote. A string ends on the line it began on; longer texts are joined
    // with +.
    void ReadString()
    {
        Token_.Kind = TKind::String;
        ++At_;
        for (;;) {
            if (At_ >= Text_.size() || Text_[At_] == '\n')
                Fail(Line_, "the string is not closed on its line");
            // A quote followed by another is a character of the text, any other ends the string:
            // '' is empty, and '''' is a single quote.
            if (Text_[At_] == '\'') {
                if (At_ + 1 < Text_.size() && Text_[At_ + 1] == '\'') {
                    Token_.Text += '\'';
                    At_ += 2;
                    continue;
                }
                ++At_;
                return;
            }
            // Moving on by whole sequences checks every character, so the strings in the tree are
            // well-formed UTF-8.
            const std::size_t Length = Utf8SequenceAt(Text_, At_);
            if (Length == 0)
                Fail(Line_, "the string is not UTF-8");
            Token_.Text += Text_.substr(At_, Length);
            At_ += Length;
        }
    }

    std::string_view LayoutName_;
    std::string_view Text_;
    std::size_t At_ = 0;
    // Counted from 1, because LayoutFault leaves out a line of 0.
    int Line_ = 1;
    TToken Token_;
};

} // namespace

TLayoutObject ParseLayout(std::string_view LayoutName, std::string_view Text)
{
    // The tree holds its own copies of the strings, so it does not depend on the parser, which is
    // gone after this statement.
    return TParser(LayoutName, Text).ParseRoot();
}

std::string LayoutFault(std::string_view LayoutName, int Line, std::string_view What)
{
    std::string Message(LayoutName);
    if (Line > 0)
        Message += ", line " + std::to_string(Line);
    Message += ": ";
    Message += What;
    return Message;
}
