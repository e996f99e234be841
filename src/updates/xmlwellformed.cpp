#include "updates/xmlwellformed.h"
#include <algorithm>
#include <string_view>
#include <vector>

namespace XML_Utilities {

namespace {

// US-ASCII is read as UTF-8 in which no byte is above 0x7F.
enum class Encoding { Utf8, Ascii, Latin1, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct Detected {
    Encoding encoding = Encoding::Utf8;
    qsizetype bom = 0;   // bytes of the byte-order mark
};

// Folds only A to Z, whatever the locale: 'A' (65) plus 32 is 'a' (97).
bool asciiNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
              });
}

constexpr unsigned bit(Encoding e) { return 1u << unsigned(e); }

// The names a declaration may give the encodings the reader decodes, matched
// in any letter case: each names the encodings of its mask. The one table
// both chooses the 8-bit decoder and checks the declaration against the
// decoded bytes, so the two never disagree about a name. The registered
// names "ISO_8859-1:1987" and "ISO_646.irv:1991" are missing on purpose: an
// encoding name in XML holds no ':', so no well-formed declaration has them.
struct EncodingName {
    std::string_view name;
    unsigned encodings;
};
constexpr unsigned kUtf16 = bit(Encoding::Utf16LE) | bit(Encoding::Utf16BE);
constexpr unsigned kUtf32 = bit(Encoding::Utf32LE) | bit(Encoding::Utf32BE);
constexpr EncodingName kEncodingNames[] = {
    {"UTF-8", bit(Encoding::Utf8)}, {"csUTF8", bit(Encoding::Utf8)}, {"utf8", bit(Encoding::Utf8)},
    {"ISO-8859-1", bit(Encoding::Latin1)}, {"ISO_8859-1", bit(Encoding::Latin1)},
    {"ISO8859-1", bit(Encoding::Latin1)}, {"iso-ir-100", bit(Encoding::Latin1)}, {"latin1", bit(Encoding::Latin1)},
    {"l1", bit(Encoding::Latin1)}, {"IBM819", bit(Encoding::Latin1)}, {"CP819", bit(Encoding::Latin1)},
    {"csISOLatin1", bit(Encoding::Latin1)},
    {"US-ASCII", bit(Encoding::Ascii)}, {"ASCII", bit(Encoding::Ascii)}, {"ANSI_X3.4-1968", bit(Encoding::Ascii)},
    {"ANSI_X3.4-1986", bit(Encoding::Ascii)}, {"iso-ir-6", bit(Encoding::Ascii)}, {"ISO646-US", bit(Encoding::Ascii)},
    {"us", bit(Encoding::Ascii)}, {"IBM367", bit(Encoding::Ascii)}, {"cp367", bit(Encoding::Ascii)},
    {"csASCII", bit(Encoding::Ascii)},
    {"UTF-16", kUtf16}, {"UTF-16LE", bit(Encoding::Utf16LE)}, {"UTF-16BE", bit(Encoding::Utf16BE)},
    {"UTF-32", kUtf32}, {"UTF-32LE", bit(Encoding::Utf32LE)}, {"UTF-32BE", bit(Encoding::Utf32BE)},
    {"ISO-10646-UCS-4", kUtf32},
};

// The encodings a declared name stands for; 0 for a name the reader does
// not decode.
unsigned encodingsNamed(std::string_view name)
{
    for (const EncodingName& e : kEncodingNames)
        if (asciiNoCase(name, e.name)) return e.encodings;
    return 0;
}

bool isSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The encoding a declaration of an 8-bit document names, read the quick way:
// only to choose the decoder; the declaration itself is checked later. Only
// the XML declaration names one: "<?xml" and white space, first in the
// document. A processing instruction whose target merely begins with "xml"
// ("<?xml-stylesheet ... encoding=...?>") is no declaration, whatever its
// pseudo-attributes say.
std::string_view declaredEncoding(QByteArrayView b)
{
    if (b.size() < 6 || !b.startsWith("<?xml") || !isSpaceByte(b[5])) return {};
    const qsizetype end = b.indexOf("?>");
    const std::string_view decl(b.data(), size_t(end < 0 ? b.size() : end));
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    size_t i = at + 8;
    const auto blank = [&] { return i < decl.size() && isSpaceByte(decl[i]); };
    while (blank()) ++i;
    if (i >= decl.size() || decl[i] != '=') return {};
    ++i;
    while (blank()) ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return {};
    const size_t close = decl.find(decl[i], i + 1);
    if (close == std::string_view::npos) return {};
    return decl.substr(i + 1, close - i - 1);
}

// A byte-order mark or the first bytes of "<?xml" in UTF-16 or UTF-32, as
// pugixml finds them; else the 8-bit encoding the declaration names, UTF-8
// when it names none the reader decodes (the declaration check then refuses
// the name).
Detected detect(QByteArrayView b)
{
    if (b.size() >= 4) {
        const auto u = [&](int k) { return quint8(b[k]); };
        const quint8 d0 = u(0), d1 = u(1), d2 = u(2), d3 = u(3);
        if (d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) return {Encoding::Utf32BE, 4};
        if (d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) return {Encoding::Utf32LE, 4};
        if (d0 == 0xFE && d1 == 0xFF) return {Encoding::Utf16BE, 2};
        if (d0 == 0xFF && d1 == 0xFE) return {Encoding::Utf16LE, 2};
        if (d0 == 0xEF && d1 == 0xBB && d2 == 0xBF) return {Encoding::Utf8, 3};
        if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<') return {Encoding::Utf32BE, 0};
        if (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0) return {Encoding::Utf32LE, 0};
        if (d0 == 0 && d1 == '<') return {Encoding::Utf16BE, 0};
        if (d0 == '<' && d1 == 0) return {Encoding::Utf16LE, 0};
    }
    const unsigned named = encodingsNamed(declaredEncoding(b));
    if (named & bit(Encoding::Latin1)) return {Encoding::Latin1, 0};
    if (named & bit(Encoding::Ascii)) return {Encoding::Ascii, 0};
    return {Encoding::Utf8, 0};
}

// Leaves out the control characters other than tab, line feed and carriage return, the surrogates,
// and U+FFFE and U+FFFF.
bool isChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isSpace(char32_t c) { return c == 0x20 || c == 0x9 || c == 0xD || c == 0xA; }

// Digits, '-' and '.' are missing here because they may only follow, as isNameChar allows. The
// gaps at 0xD7 and 0xF7 are the multiplication and division signs.
bool isNameStartChar(char32_t c)
{
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isPubidChar(char32_t c)
{
    if (c == 0x20 || c == 0xD || c == 0xA) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The range test must come before the cast: U+0121 cut to a char would be 0x21, the '!' in the
    // list.
    return c < 0x80 && std::string_view("-'()+,./:=?;!*#@$_%").find(char(c)) != std::string_view::npos;
}

// Bytes to characters; false at the first byte that is no character of the
// encoding (or no character XML allows), with its offset.
bool decode(QByteArrayView b, Detected d, std::u32string& out, qsizetype& badAt)
{
    const auto* p = reinterpret_cast<const quint8*>(b.data());
    const qsizetype n = b.size();
    out.clear();
    out.reserve(size_t(n));
    qsizetype i = d.bom;
    const auto put = [&](char32_t c, qsizetype at) {
        if (!isChar(c)) {
            badAt = at;
            return false;
        }
        out.push_back(c);
        return true;
    };
    switch (d.encoding) {
    case Encoding::Latin1:
        for (; i < n; ++i)
            if (!put(p[i], i)) return false;
        return true;
    case Encoding::Ascii:
        for (; i < n; ++i) {
            if (p[i] > 0x7F) {
                badAt = i;
                return false;
            }
            if (!put(p[i], i)) return false;
        }
        return true;
    case Encoding::Utf8:
        while (i < n) {
            const quint8 b0 = p[i];
            int more = 0;
            char32_t c = 0;
            quint8 lo = 0x80, hi = 0xBF;   // the range of the first continuation byte
            if (b0 < 0x80) c = b0;
            else if (b0 >= 0xC2 && b0 <= 0xDF) { more = 1; c = b0 & 0x1F; }
            else if (b0 >= 0xE0 && b0 <= 0xEF) {
                more = 2;
                c = b0 & 0x0F;
                if (b0 == 0xE0) lo = 0xA0;       // no overlong forms
                if (b0 == 0xED) hi = 0x9F;       // no surrogates
            } else if (b0 >= 0xF0 && b0 <= 0xF4) {
                more = 3;
                c = b0 & 0x07;
                if (b0 == 0xF0) lo = 0x90;
                if (b0 == 0xF4) hi = 0x8F;       // nothing above U+10FFFF
            } else {
                badAt = i;
                return false;
            }
            if (n - i <= more) {
                badAt = i;
                return false;
            }
            for (int k = 1; k <= more; ++k) {
                const quint8 bk = p[i + k];
                if (bk < (k == 1 ? lo : 0x80) || bk > (k == 1 ? hi : 0xBF)) {
                    badAt = i;
                    return false;
                }
                c = (c << 6) | (bk & 0x3F);
            }
            if (!put(c, i)) return false;
            i += more + 1;
        }
        return true;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool le = d.encoding == Encoding::Utf16LE;
        const auto unit = [&](qsizetype k) { return char32_t(le ? p[k] | p[k + 1] << 8 : p[k] << 8 | p[k + 1]); };
        if ((n - i) % 2) {
            badAt = n - 1;
            return false;
        }
        while (i < n) {
            char32_t c = unit(i);
            qsizetype used = 2;
            if (c >= 0xD800 && c <= 0xDBFF) {
                const char32_t low = i + 3 < n ? unit(i + 2) : 0;
                if (low < 0xDC00 || low > 0xDFFF) {
                    badAt = i;
                    return false;
                }
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                used = 4;
            }
            if (!put(c, i)) return false;
            i += used;
        }
        return true;
    }
    case Encoding::Utf32LE:
    case Encoding::Utf32BE: {
        const bool le = d.encoding == Encoding::Utf32LE;
        if ((n - i) % 4) {
            badAt = n - 1;
            return false;
        }
        for (; i < n; i += 4) {
            const char32_t c = le ? char32_t(p[i]) | char32_t(p[i + 1]) << 8 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 3]) << 24
                                  : char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | char32_t(p[i + 3]);
            if (!put(c, i)) return false;
        }
        return true;
    }
    }
    return false;
}

// Splits the code point into groups of six bits from the low end: U+00E9 becomes C3 A9. It does
// not test c; its caller passes only characters decode has accepted.
void appendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

// The XML 1.0 grammar over the decoded characters. Nesting is followed with
// explicit stacks, so that no document can exhaust the call stack.
class Grammar {
public:
    // The text is held by reference and has to outlive this object, as do the views that name
    // hands out.
    Grammar(const std::u32string& text, Encoding encoding) : t_(text), encoding_(encoding) {}

    // The position reported counts decoded characters from 0, without a byte-order mark, whereas a
    // decoding failure is reported by byte offset in the input.
    bool document(QString* why)
    {
        const bool ok = documentBody();
        if (!ok && why) *why = QStringLiteral("not well-formed XML: %1 at character %2").arg(QLatin1String(error_)).arg(errorAt_);
        return ok;
    }

private:
    using View = std::u32string_view;
    // Says where a reference stands: in text or an attribute value, where the entity must be a
    // predefined one, or in an entity's value, where only its form is checked.
    enum class RefIn { Text, EntityValue };

    // Returns false in all cases, so that a rule can end in "test || fail(...)". Only the first
    // call is recorded; that keeps the innermost cause if a caller fails again on the way out.
    bool fail(const char* what)
    {
        if (!error_) {
            error_ = what;
            errorAt_ = qsizetype(i_);
        }
        return false;
    }
    bool atEnd() const { return i_ >= t_.size(); }
    bool at(char32_t c) const { return i_ < t_.size() && t_[i_] == c; }
    bool lookingAt(std::string_view s) const
    {
        // Written as a subtraction because i_ does not pass the end of the text, so it cannot
        // wrap. The rules that skip a fixed opening do so only after it has been matched.
        if (t_.size() - i_ < s.size()) return false;
        for (size_t k = 0; k < s.size(); ++k)
            if (t_[i_ + k] != char32_t(quint8(s[k]))) return false;
        return true;
    }
    // Moves only on a full match, so alternatives can be tried one after another from the same
    // place.
    bool eat(std::string_view s)
    {
        if (!lookingAt(s)) return false;
        i_ += s.size();
        return true;
    }
    bool eat(char32_t c)
    {
        if (!at(c)) return false;
        ++i_;
        return true;
    }
    bool skipSpace()
    {
        const size_t from = i_;
        while (i_ < t_.size() && isSpace(t_[i_])) ++i_;
        return i_ > from;
    }
    bool needSpace() { return skipSpace() || fail("white space expected"); }
    bool need(char32_t c, const char* what) { return eat(c) || fail(what); }

    bool name(View* out = nullptr)
    {
        const size_t from = i_;
        if (atEnd() || !isNameStartChar(t_[i_])) return fail("a name expected");
        ++i_;
        while (i_ < t_.size() && isNameChar(t_[i_])) ++i_;
        // The view points into the text and copies nothing; startTag and element rely on this to
        // keep names cheaply.
        if (out) *out = View(t_).substr(from, i_ - from);
        return true;
    }
    // Unlike a name, a token may begin with any name character, so 1st or -x is accepted.
    bool nmtoken()
    {
        const size_t from = i_;
        while (i_ < t_.size() && isNameChar(t_[i_])) ++i_;
        return i_ > from || fail("a name token expected");
    }
    // White space may stand on both sides, so a = "b" is as good as a="b".
    bool equals()
    {
        skipSpace();
        if (!need('=', "'=' expected")) return false;
        skipSpace();
        return true;
    }
    // An opening quote; the quote character in q.
    bool quote(char32_t& q)
    {
        if (!at('"') && !at('\'')) return fail("a quoted value expected");
        q = t_[i_++];
        return true;
    }

    // Expects the position on the '&' and leaves it after the ';'. A character reference is worked
    // out to its number, while an entity reference is only compared by name.
    bool reference(RefIn where)
    {
        ++i_;   // '&'
        if (eat('#')) {
            // Only a small x introduces hexadecimal; &#X41; stops at the X and fails for want of
            // digits.
            const bool hex = eat('x');
            char32_t value = 0;
            int digits = 0;
            for (; !atEnd(); ++i_, ++digits) {
                const char32_t c = t_[i_];
                int d;
                if (c >= '0' && c <= '9') d = int(c - '0');
                else if (hex && c >= 'a' && c <= 'f') d = int(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F') d = int(c - 'A' + 10);
                else break;
                value = value * (hex ? 16 : 10) + char32_t(d);
                // Tested after each digit, so that a long row of digits cannot overflow: the
                // largest value carried on is 0x10FFFF, and sixteen times that still fits 32 bits.
                if (value > 0x10FFFF) return fail("a character reference beyond Unicode");
            }
            if (digits == 0) return fail("a character reference without digits");
            if (!need(';', "';' expected after a character reference")) return false;
            // The number must itself be a permitted character, so &#0; and &#xD800; are refused
            // although their form is right.
            return isChar(value) || fail("a character reference to a character XML does not allow");
        }
        View n;
        if (!name(&n)) return false;
        if (!need(';', "';' expected after an entity name")) return false;
        if (where == RefIn::EntityValue) return true;   // bypassed, never expanded
        static const char* const predefined[] = {"lt", "gt", "amp", "apos", "quot"};
        for (const char* p : predefined) {
            const std::string_view s(p);
            if (n.size() == s.size() && std::equal(n.begin(), n.end(), s.begin(), [](char32_t a, char b) { return a == char32_t(b); }))
                return true;
        }
        // An entity the document declares in its own internal subset ends here too when it is used
        // in text or an attribute.
        return fail("a reference to an entity other than lt, gt, amp, apos and quot");
    }

    bool comment()
    {
        i_ += 4;   // "<!--"
        while (!atEnd()) {
            // Two hyphens may only be part of the closing mark, so a comment ending in "--->"
            // fails as well.
            if (lookingAt("--")) return eat("-->") || fail("'--' inside a comment");
            ++i_;
        }
        return fail("a comment without its end");
    }

    bool processingInstruction()
    {
        i_ += 2;   // "<?"
        View target;
        if (!name(&target)) return false;
        // Setting bit 0x20 folds the case, so XML and Xml are caught too. The length test lets
        // longer targets such as xml-stylesheet pass.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return fail("an XML declaration that is not at the start");
        if (eat("?>")) return true;
        if (!needSpace()) return false;
        while (!atEnd()) {
            if (eat("?>")) return true;
            ++i_;
        }
        return fail("a processing instruction without its end");
    }

    // Takes any number of comments and processing instructions, none included, and stops at the
    // first thing that is neither. The caller decides whether that may stand there.
    bool misc()
    {
        for (;;) {
            skipSpace();
            if (lookingAt("<!--")) {
                if (!comment()) return false;
            } else if (lookingAt("<?")) {
                if (!processingInstruction()) return false;
            } else {
                return true;
            }
        }
    }

    bool declaration()
    {
        i_ += 5;   // "<?xml"
        char32_t q;
        if (!needSpace() || !(eat("version") || fail("the declaration's version expected")) || !equals() || !quote(q))
            return false;
        // Any 1.x is accepted, 1.1 included, but the rest is still checked by the same rules; 2.0
        // is refused.
        if (!eat("1.") || atEnd() || t_[i_] < '0' || t_[i_] > '9') return fail("a version other than 1.x");
        while (!atEnd() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        if (!need(q, "the version's closing quote expected")) return false;
        // The parts have a fixed order and need white space before them. With standalone placed
        // before encoding, the encoding is left over and the closing "?>" is not found.
        bool space = skipSpace();
        if (space && eat("encoding")) {
            if (!equals() || !quote(q)) return false;
            const size_t from = i_;
            const auto letter = [](char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
            if (atEnd() || !letter(t_[i_])) return fail("an encoding name expected");
            while (!atEnd() && (letter(t_[i_]) || (t_[i_] >= '0' && t_[i_] <= '9') || t_[i_] == '.' || t_[i_] == '_' || t_[i_] == '-')) ++i_;
            std::string named;
            // Only ASCII letters, digits and . _ - got through the loop above, so the cast to char
            // loses nothing.
            for (size_t k = from; k < i_; ++k) named += char(t_[k]);
            if (!need(q, "the encoding's closing quote expected")) return false;
            if (!encodingMatches(named)) return fail("an encoding the document is not written in");
            space = skipSpace();
        }
        if (space && eat("standalone")) {
            if (!equals() || !quote(q)) return false;
            if (!eat("yes") && !eat("no")) return fail("standalone other than yes or no");
            if (!need(q, "the closing quote expected")) return false;
            skipSpace();
        }
        return eat("?>") || fail("the end of the declaration expected");
    }

    bool encodingMatches(const std::string& n) const { return (encodingsNamed(n) & bit(encoding_)) != 0; }

    // The text between the quotes is free and is not resolved or opened.
    bool systemLiteral()
    {
        char32_t q;
        if (!quote(q)) return false;
        while (!atEnd() && t_[i_] != q) ++i_;
        return need(q, "a literal without its end");
    }
    bool pubidLiteral()
    {
        char32_t q;
        if (!quote(q)) return false;
        while (!atEnd() && t_[i_] != q) {
            if (!isPubidChar(t_[i_])) return fail("a character a public identifier cannot hold");
            ++i_;
        }
        return need(q, "a literal without its end");
    }
    // SYSTEM and a literal, or PUBLIC and two literals (or, where
    // publicAlone allows it, one).
    bool externalId(bool publicAlone)
    {
        if (eat("SYSTEM")) return needSpace() && systemLiteral();
        if (!eat("PUBLIC")) return fail("SYSTEM or PUBLIC expected");
        if (!needSpace() || !pubidLiteral()) return false;
        // Remembered so that white space can be given back when no second literal follows; the
        // caller then goes on from the end of the public identifier.
        const size_t before = i_;
        const bool space = skipSpace();
        if (space && (at('"') || at('\''))) return systemLiteral();
        i_ = before;
        return publicAlone || fail("a system literal expected");
    }

    // A quoted literal whose references are checked as in, and in which
    // refused may not stand.
    bool quotedValue(RefIn in, char32_t refused, const char* refusedWhy, const char* endWhy)
    {
        char32_t q;
        if (!quote(q)) return false;
        // The other kind of quote is an ordinary character here, so "it's" is one value. reference
        // moves past its own ';', which means a quote cannot end the value inside a reference.
        while (!atEnd() && t_[i_] != q) {
            if (t_[i_] == refused) return fail(refusedWhy);
            if (t_[i_] == '&') {
                if (!reference(in)) return false;
            } else {
                ++i_;
            }
        }
        return need(q, endWhy);
    }

    bool attValue()
    {
        return quotedValue(RefIn::Text, '<', "'<' in an attribute value", "an attribute value without its end");
    }

    bool elementDecl()
    {
        i_ += 9;   // "<!ELEMENT"
        if (!needSpace() || !name() || !needSpace()) return false;
        // The body is empty because the tests themselves have moved past the keyword.
        if (eat("EMPTY") || eat("ANY")) {
        } else if (eat('(')) {
            skipSpace();
            if (eat("#PCDATA")) {
                bool names = false;
                for (;;) {
                    skipSpace();
                    if (eat(')')) {
                        // (#PCDATA) may stand alone or with a star, but once names are listed the
                        // star is required, as in (#PCDATA|b)*.
                        if (names && !at('*')) return fail("'*' expected after a mixed content list");
                        eat('*');
                        break;
                    }
                    if (!need('|', "'|' expected")) return false;
                    skipSpace();
                    if (!name()) return false;
                    names = true;
                }
            } else if (!children()) {
                return false;
            }
        } else {
            return fail("an element content model expected");
        }
        skipSpace();
        return need('>', "the end of an element declaration expected");
    }
    // A content model after its first '(' (not mixed).
    bool children()
    {
        // Starts with one entry because elementDecl has already taken the first '('. The stack
        // holds one entry per open group, and the model ends when it is empty.
        std::vector<char32_t> separators{0};   // per open group: none yet, '|' or ','
        const auto quantifier = [this] { (void)(eat('?') || eat('*') || eat('+')); };
        for (;;) {
            skipSpace();
            if (eat('(')) {
                separators.push_back(0);
                continue;
            }
            if (!name()) return false;
            quantifier();
            // Closes groups until a separator asks for another item. In "a,(b|c)*)" the ','
            // belongs to the outer group and the '|' to the inner one; the first ')' drops the
            // inner entry and takes its star, the second empties the stack.
            for (;;) {
                skipSpace();
                if (eat(')')) {
                    separators.pop_back();
                    quantifier();
                    if (separators.empty()) return true;
                    continue;
                }
                if (at('|') || at(',')) {
                    char32_t& s = separators.back();
                    // Zero means that the group has had no separator yet, so the first one found
                    // sets the kind for the rest of it.
                    if (s && s != t_[i_]) return fail("'|' and ',' mixed in one group");
                    s = t_[i_++];
                    break;
                }
                return fail("')', '|' or ',' expected");
            }
        }
    }

    bool attlistDecl()
    {
        i_ += 9;   // "<!ATTLIST"
        if (!needSpace() || !name()) return false;
        for (;;) {
            // White space is optional before '>' but required before another attribute, so the
            // result is kept until it is known which follows.
            const bool space = skipSpace();
            if (eat('>')) return true;
            if (!space) return fail("white space expected");
            if (!name() || !needSpace()) return false;
            // Longer keywords come before those they begin with: ID tried first would match the
            // start of IDREFS, leave REFS behind and fail on the missing white space.
            if (eat("CDATA") || eat("IDREFS") || eat("IDREF") || eat("ID") || eat("ENTITIES") || eat("ENTITY")
                || eat("NMTOKENS") || eat("NMTOKEN")) {
            } else {
                const bool notation = eat("NOTATION");
                if (notation && !needSpace()) return false;
                if (!need('(', "an attribute type expected")) return false;
                for (;;) {
                    skipSpace();
                    // A NOTATION list holds names; a plain enumeration holds tokens, so (1|2) is
                    // allowed there.
                    if (!(notation ? name() : nmtoken())) return false;
                    skipSpace();
                    if (eat(')')) break;
                    if (!need('|', "'|' or ')' expected")) return false;
                }
            }
            if (!needSpace()) return false;
            if (eat("#REQUIRED") || eat("#IMPLIED")) continue;
            // #FIXED is followed by a value, and so is a definition with no keyword at all; both
            // go on to attValue.
            if (eat("#FIXED") && !needSpace()) return false;
            if (!attValue()) return false;
        }
    }

    bool entityValue()
    {
        // Parameter entities may not be used inside a declaration of the
        // internal subset.
        return quotedValue(RefIn::EntityValue, '%', "a parameter entity reference inside a declaration",
                           "an entity value without its end");
    }

    bool entityDecl()
    {
        i_ += 8;   // "<!ENTITY"
        if (!needSpace()) return false;
        // A '%' set off by white space declares a parameter entity, which may not carry NDATA
        // below.
        const bool parameter = eat('%');
        if (parameter && !needSpace()) return false;
        if (!name() || !needSpace()) return false;
        if (at('"') || at('\'')) {
            if (!entityValue()) return false;
        } else {
            if (!externalId(false)) return false;
            const size_t before = i_;
            if (!parameter && skipSpace() && eat("NDATA")) {
                if (!needSpace() || !name()) return false;
            } else {
                // Gives back white space skipped in search of NDATA. If NDATA follows a parameter
                // entity it stays unread, and the '>' test below refuses it.
                i_ = before;
            }
        }
        skipSpace();
        return need('>', "the end of an entity declaration expected");
    }

    bool notationDecl()
    {
        i_ += 10;   // "<!NOTATION"
        // A notation is the one place where a public identifier may stand without a system
        // literal.
        if (!needSpace() || !name() || !needSpace() || !externalId(true)) return false;
        skipSpace();
        return need('>', "the end of a notation declaration expected");
    }

    bool internalSubset()
    {
        for (;;) {
            skipSpace();
            if (eat(']')) return true;
            if (atEnd()) return fail("a document type without its end");
            bool ok;
            // Between declarations a parameter entity reference is allowed. Its form is checked,
            // but the name is not looked up and nothing is put in its place.
            if (at('%')) {
                ++i_;
                ok = name() && need(';', "';' expected after a parameter entity name");
            } else if (lookingAt("<!--")) ok = comment();
            else if (lookingAt("<?")) ok = processingInstruction();
            else if (lookingAt("<!ELEMENT")) ok = elementDecl();
            else if (lookingAt("<!ATTLIST")) ok = attlistDecl();
            else if (lookingAt("<!ENTITY")) ok = entityDecl();
            else if (lookingAt("<!NOTATION")) ok = notationDecl();
            else ok = fail("a markup declaration expected");
            if (!ok) return false;
        }
    }

    bool doctype()
    {
        i_ += 9;   // "<!DOCTYPE"
        if (!needSpace() || !name()) return false;
        // White space after the name is needed only before SYSTEM or PUBLIC, so <!DOCTYPE a[ is
        // accepted too.
        const size_t before = i_;
        if (skipSpace() && (lookingAt("SYSTEM") || lookingAt("PUBLIC"))) {
            if (!externalId(false)) return false;
        } else {
            i_ = before;
        }
        skipSpace();
        if (eat('[')) {
            if (!internalSubset()) return false;
            skipSpace();
        }
        return need('>', "the end of the document type expected");
    }

    // A start tag from its '<'; empty tells an empty-element tag.
    bool startTag(View& tagName, bool& empty)
    {
        ++i_;   // '<'
        if (!name(&tagName)) return false;
        // The vector is a member, so its memory is used again from tag to tag; it has to be
        // emptied for each.
        attributes_.clear();
        for (;;) {
            const bool space = skipSpace();
            if (eat("/>")) {
                empty = true;
                break;
            }
            if (eat('>')) {
                empty = false;
                break;
            }
            if (!space) return fail("white space expected between attributes");
            View attribute;
            if (!name(&attribute) || !equals() || !attValue()) return false;
            attributes_.push_back(attribute);
        }
        // Sorting puts equal names side by side, so one pass finds a repeated attribute without
        // comparing all pairs in a tag that has many.
        std::sort(attributes_.begin(), attributes_.end());
        if (std::adjacent_find(attributes_.begin(), attributes_.end()) != attributes_.end())
            return fail("an attribute given twice");
        return true;
    }

    // Walks through the root element and all it contains in one loop. open holds the names of the
    // elements not yet closed, outermost first; it is not empty while the loop runs, since the end
    // tag that empties it returns.
    bool element()
    {
        std::vector<View> open;
        View tag;
        bool empty = false;
        if (!at('<')) return fail("the root element expected");
        if (!startTag(tag, empty)) return false;
        if (empty) return true;
        open.push_back(tag);
        while (!atEnd()) {
            const char32_t c = t_[i_];
            if (c == '<') {
                if (eat("</")) {
                    View n;
                    if (!name(&n)) return false;
                    // In <a><b></a> the last open name is b, so the end tag of a is refused. Names
                    // are compared exactly, case included.
                    if (n != open.back()) return fail("an end tag that does not match its start tag");
                    skipSpace();
                    if (!need('>', "the end of an end tag expected")) return false;
                    open.pop_back();
                    if (open.empty()) return true;
                } else if (lookingAt("<!--")) {
                    if (!comment()) return false;
                } else if (eat("<![CDATA[")) {
                    while (!atEnd() && !lookingAt("]]>")) ++i_;
                    if (!eat("]]>")) return fail("a CDATA section without its end");
                } else if (lookingAt("<?")) {
                    if (!processingInstruction()) return false;
                } else if (lookingAt("<!")) {
                    // Must follow the tests for comments and CDATA sections, which begin with the
                    // same two characters.
                    return fail("markup that is not allowed inside an element");
                } else {
                    if (!startTag(tag, empty)) return false;
                    if (!empty) open.push_back(tag);
                }
            } else if (c == '&') {
                if (!reference(RefIn::Text)) return false;
            } else if (c == ']' && lookingAt("]]>")) {
                return fail("']]>' in text");
            } else {
                ++i_;
            }
        }
        return fail("an element without its end tag");
    }

    bool documentBody()
    {
        // The character after "<?xml" tells a declaration from a processing instruction such as
        // <?xml-stylesheet, which is left to misc.
        if (lookingAt("<?xml") && t_.size() > 5 && (isSpace(t_[5]) || t_[5] == '?')) {
            if (!declaration()) return false;
        }
        if (!misc()) return false;
        if (lookingAt("<!DOCTYPE")) {
            if (!doctype() || !misc()) return false;
        }
        // Empty input, or input of white space alone, gets this far and fails in element for want
        // of a root.
        if (!element() || !misc()) return false;
        return atEnd() || fail("more after the root element");
    }

    const std::u32string& t_;
    const Encoding encoding_;
    size_t i_ = 0;
    const char* error_ = nullptr;
    qsizetype errorAt_ = 0;
    std::vector<View> attributes_;
};

} // namespace

bool checkWellFormed(QByteArrayView bytes, std::string& utf8, QString* why)
{
    // Cleared before anything can fail, so no text from an earlier call is left when the result is
    // false.
    utf8.clear();
    const Detected d = detect(bytes);
    std::u32string text;
    qsizetype badAt = 0;
    if (!decode(bytes, d, text, badAt)) {
        if (why) *why = QStringLiteral("not well-formed XML: no character XML allows at byte %1").arg(badAt);
        return false;
    }
    if (!Grammar(text, d.encoding).document(why)) return false;
    // A lower bound, exact for plain ASCII; characters beyond it take two to four bytes and let
    // the string grow.
    utf8.reserve(text.size());
    for (const char32_t c : text) appendUtf8(utf8, c);
    return true;
}

} // namespace XML_Utilities
