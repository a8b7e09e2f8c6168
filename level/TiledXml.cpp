// The XML reader of TiledXml.h: one pass over the text, recursion bounded by kMaxDepth.
#include "TiledXml.h"

#include "Utf8.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace tiledmap::xml {
namespace {

// Parses a document by recursive descent straight into a tree of Elements. Parse empties the root
// and hands it to a Reader, whose Document takes the prolog, the root element and whatever trails
// it in that order, while ElementAt calls itself for each child. The methods share one cursor, p_,
// which only moves forward. A false return means Fail has already stored the reason in error, so
// callers stop at the first false.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up pass, so a multi-byte UTF-8 letter goes through whole without being decoded.
// The cast matters where plain char is signed, since those bytes would compare as negative.
bool IsNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A start tag with more attributes than this finds a doubled one through a set of the names
// rather than by looking through those before it, so that a tag of a million attributes is
// read in linear time.
constexpr std::size_t kAttributesLookedThrough = 16;

// A name as messages quote it: at most 32 bytes, control bytes as '?'.
std::string Short(const std::string& name) {
    std::string out;
    for (std::size_t i = 0; i < name.size() && i < 32; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        out += c < 0x20 || c == 0x7F ? '?' : name[i];
    }
    if (name.size() > 32) out += "...";
    return out;
}

class Reader {
public:
    explicit Reader(std::string_view text) : t_(text) {}

    bool Document(Element& root) {
        if (t_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
        if (!Misc()) return false;
        // ElementAt steps over the '<' without looking, so it is checked here. An empty document
        // also ends here, since At gives '\0' past the end.
        if (At(p_) != '<') return Fail("expected the root element");
        if (!ElementAt(root, 1)) return false;
        if (!Misc()) return false;
        if (p_ < t_.size()) return Fail("text after the root element");
        return true;
    }

    std::string error;

private:
    // Lets callers test the next character without a bounds check. A NUL byte in the text looks
    // the same as the end, so loops that must tell them apart compare p_ with the size.
    char At(std::size_t i) const { return i < t_.size() ? t_[i] : '\0'; }
    bool StartsWith(std::string_view s) const { return t_.substr(p_, s.size()) == s; }

    // Counts newlines from the start of the text up to p_, which is affordable because a failure
    // ends the parse. The line named is where the cursor stands, so p_ should not be moved before
    // a failure is reported.
    bool Fail(const std::string& why) {
        int line = 1;
        for (std::size_t i = 0; i < p_ && i < t_.size(); ++i) line += t_[i] == '\n';
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    void SkipSpace() {
        while (p_ < t_.size() && IsSpace(t_[p_])) ++p_;
    }

    // Skips past the terminator, or fails when the text ends first.
    bool SkipPast(std::string_view end, const char* what) {
        // On failure p_ stays just after the opening mark, so the message names the line where the
        // construct began, not the last line of the text.
        const std::size_t at = t_.find(end, p_);
        if (at == std::string_view::npos) return Fail(std::string("unterminated ") + what);
        p_ = at + end.size();
        return true;
    }

    // Whitespace, comments and processing instructions between the parts of the prolog
    // and after the root element.
    bool Misc() {
        for (;;) {
            SkipSpace();
            // Must be tested before the plain "<!" below, which would otherwise refuse every
            // comment as a declaration.
            if (StartsWith("<!--")) {
                p_ += 4;
                if (!SkipPast("-->", "comment")) return false;
            } else if (StartsWith("<?")) {
                p_ += 2;
                if (!SkipPast("?>", "processing instruction")) return false;
            } else if (StartsWith("<!")) {
                return Fail("a document type declaration is not read");
            } else {
                return true;
            }
        }
    }

    bool Name(std::string& out) {
        if (!IsNameStart(At(p_))) return Fail("expected a name");
        const std::size_t start = p_;
        while (p_ < t_.size() && IsNameChar(t_[p_])) ++p_;
        out.assign(t_.substr(start, p_ - start));
        return true;
    }

    // An entity or character reference at p_ ('&'), appended decoded.
    bool Reference(std::string& out) {
        const std::size_t semi = t_.find(';', p_);
        // The longest reference needed is short: in "&#x10FFFF;" the semicolon is 9 past the '&'.
        // The limit keeps a stray '&' from pairing with a semicolon far away.
        if (semi == std::string_view::npos || semi - p_ > 12) return Fail("a '&' that starts no reference");
        const std::string_view ref = t_.substr(p_ + 1, semi - p_ - 1);
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return Fail("an empty character reference");
            uint32_t cp = 0;
            for (const char c : digits) {
                int d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else return Fail("a character reference with a stray character");
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
                // Checked after each digit, so cp is at most 0x10FFFF before the next
                // multiplication and cannot overflow 32 bits. For "#x41" cp goes 4, then 4 * 16 +
                // 1 = 65, which is 'A'.
                if (cp > 0x10FFFF) return Fail("a character reference beyond Unicode");
            }
            // Leaves out the control characters other than tab, line feed and carriage return, the
            // surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF.
            const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                                 (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
            if (!allowed) return Fail("a character reference to a character XML does not allow");
            fileio::AppendUtf8(out, static_cast<char32_t>(cp));
        } else {
            return Fail("an unknown entity (only lt, gt, amp, quot and apos are defined)");
        }
        p_ = semi + 1;
        return true;
    }

    bool AttributeValue(std::string& out) {
        const char quote = At(p_);
        if (quote != '"' && quote != '\'') return Fail("expected a quoted attribute value");
        ++p_;
        for (;;) {
            if (p_ >= t_.size()) return Fail("unterminated attribute value");
            const char c = t_[p_];
            if (c == quote) {
                ++p_;
                return true;
            }
            if (c == '<') return Fail("a '<' inside an attribute value");
            // A decoded character skips the whitespace replacement below: "&#10;" stays a newline,
            // while a newline typed in the value becomes a space.
            if (c == '&') {
                if (!Reference(out)) return false;
                continue;
            }
            out += IsSpace(c) ? ' ' : c;  // attribute values are normalised so
            ++p_;
        }
    }

    bool ElementAt(Element& e, int depth) {
        // The root is at depth 1, so 64 levels are accepted and the 65th is refused before its
        // name is read. This bounds the call stack.
        if (depth > kMaxDepth) return Fail("nested more than " + std::to_string(kMaxDepth) + " levels deep");
        if (++elements_ > kMaxElements)
            return Fail("more than " + std::to_string(kMaxElements) + " elements, far more than a level's map needs");
        // Counts only the newlines since the previous start tag, so the whole document is scanned
        // once for line numbers however many elements it has.
        for (std::size_t i = lineFrom_; i < p_; ++i) lineCount_ += t_[i] == '\n';
        lineFrom_ = p_;
        e.line = lineCount_;
        ++p_;  // '<'
        if (!Name(e.name)) return false;
        std::unordered_set<std::string> names;  // filled once the tag has many attributes
        for (;;) {
            const std::size_t before = p_;
            SkipSpace();
            if (StartsWith("/>")) {
                p_ += 2;
                return true;
            }
            if (At(p_) == '>') {
                ++p_;
                break;
            }
            // If no whitespace was skipped and the tag has not ended, two parts touch, as in
            // a="1"b="2".
            if (p_ == before) return Fail("expected whitespace, '>' or '/>' in <" + Short(e.name) + ">");
            std::string name, value;
            if (!Name(name)) return false;
            SkipSpace();
            if (At(p_) != '=') return Fail("expected '=' after the attribute " + Short(name));
            ++p_;
            SkipSpace();
            if (!AttributeValue(value)) return false;
            bool twice;
            if (e.attributes.size() < kAttributesLookedThrough) {
                twice = e.Attribute(name) != nullptr;
            } else {
                // True only at the 17th attribute: the 16 names kept so far go in, and from then
                // on a failed insert reveals a repeat.
                if (names.empty())
                    for (const auto& attribute : e.attributes) names.insert(attribute.first);
                twice = !names.insert(name).second;
            }
            if (twice) return Fail("the attribute " + Short(name) + " twice in <" + Short(e.name) + ">");
            if (++attributes_ > kMaxAttributes)
                return Fail("more than " + std::to_string(kMaxAttributes) + " attributes");
            // The strings are moved last because the check and its message above still need the
            // name.
            e.attributes.emplace_back(std::move(name), std::move(value));
        }
        // Content up to the end tag.
        for (;;) {
            if (p_ >= t_.size()) return Fail("the document ends inside <" + Short(e.name) + ">");
            const char c = t_[p_];
            if (c == '<') {
                if (StartsWith("</")) {
                    p_ += 2;
                    std::string name;
                    if (!Name(name)) return false;
                    if (name != e.name) return Fail("</" + Short(name) + "> closes <" + Short(e.name) + ">");
                    SkipSpace();
                    if (At(p_) != '>') return Fail("expected '>' after </" + Short(name));
                    ++p_;
                    return true;
                }
                if (StartsWith("<!--")) {
                    p_ += 4;
                    if (!SkipPast("-->", "comment")) return false;
                } else if (StartsWith("<![CDATA[")) {
                    p_ += 9;
                    const std::size_t end = t_.find("]]>", p_);
                    if (end == std::string_view::npos) return Fail("unterminated CDATA section");
                    // Appended as it stands, so '&' and '<' in a CDATA section are not
                    // interpreted.
                    e.text.append(t_.substr(p_, end - p_));
                    p_ = end + 3;
                } else if (StartsWith("<?")) {
                    p_ += 2;
                    if (!SkipPast("?>", "processing instruction")) return false;
                } else if (StartsWith("<!")) {
                    return Fail("a declaration inside <" + Short(e.name) + ">");
                } else {
                    e.children.emplace_back();
                    // The reference to the new child stays valid because the recursion adds only
                    // to that child's own children, never to this vector.
                    if (!ElementAt(e.children.back(), depth + 1)) return false;
                }
            } else if (c == '&') {
                if (!Reference(e.text)) return false;
            } else {
                // The two brackets were already taken as text, so the sequence is recognised by
                // looking back from the '>'.
                if (c == '>' && p_ >= 2 && t_.substr(p_ - 2, 3) == "]]>") return Fail("']]>' in text");
                e.text += c;
                ++p_;
            }
        }
    }

    // A view, not a copy: the text must outlive the reader.
    std::string_view t_;
    std::size_t p_ = 0;
    // Totals over the whole document, not per element.
    std::size_t elements_ = 0, attributes_ = 0;
    std::size_t lineFrom_ = 0;
    int lineCount_ = 1;
};

}  // namespace

const std::string* Element::Attribute(std::string_view attribute) const {
    for (const auto& [name, value] : attributes)
        if (name == attribute) return &value;
    return nullptr;
}

bool Parse(std::string_view text, Element& root, std::string& why) {
    Reader reader(text);
    // Reading appends to the element, so leftovers from an earlier parse would mix in. After a
    // failure, root holds whatever was read up to that point.
    root = Element();
    if (reader.Document(root)) return true;
    why = "not well-formed XML: " + reader.error;
    return false;
}

}  // namespace tiledmap::xml
