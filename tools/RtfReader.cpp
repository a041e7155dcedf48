#include "tools/RtfReader.h"

#include <QStringView>
#include <vector>

namespace tandemo {

namespace {

// Windows-1252 characters 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only 0x80 to 0x9F go through the table; every other byte keeps its own value as a code point.
char16_t FromCp1252(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : char16_t(c);
}

// -1 lets the caller turn down a \' that is not followed by two hex digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Each "{" copies the current entry, so a group starts with its parent's settings and its changes
// end at its "}".
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool skip = false;  // inside a destination that is not shown
    int ucSkip = 1;     // characters that stand in for each \uN
};

class HtmlWriter {
public:
    // A change of style closes the open run and reopens with <b> outside <i>, matching CloseRun's
    // order, so the tags always nest.
    void Char(QChar c, const GroupState& state) {
        if (state.bold != m_bold || state.italic != m_italic) {
            CloseRun();
            m_bold = state.bold;
            m_italic = state.italic;
            if (m_bold)
                m_html += QStringLiteral("<b>");
            if (m_italic)
                m_html += QStringLiteral("<i>");
        }
        switch (c.unicode()) {
            case '<':
                m_html += QStringLiteral("&lt;");
                break;
            case '>':
                m_html += QStringLiteral("&gt;");
                break;
            case '&':
                m_html += QStringLiteral("&amp;");
                break;
            case '\t':
                m_html += QStringLiteral("&#9;");
                break;
            case ' ':
                // Runs of spaces stay as they are in the help text.
                m_html += m_lastSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
                break;
            default:
                // Other control characters are dropped without touching m_lastSpace.
                if (c.unicode() < 0x20) {
                    return;
                }
                m_html += c;
        }
        m_lastSpace = c == QLatin1Char(' ');
    }
    void LineBreak() {
        m_html += QStringLiteral("<br>");
        m_lastSpace = false;
    }
    void Paragraph() {
        CloseRun();
        m_html += QStringLiteral("</p>\n<p>");
        m_lastSpace = false;
    }
    QString Finish() {
        CloseRun();
        // A last \par ends the text: no empty paragraph after it.
        const QString open = QStringLiteral("</p>\n<p>");
        // Only one trailing separator is removed, so two final \par still leave one empty
        // paragraph.
        if (m_html.endsWith(open)) {
            m_html.chop(open.size());
        }
        return QStringLiteral("<html><body style=\"white-space: pre-wrap\"><p>") + m_html +
               QStringLiteral("</p></body></html>");
    }

private:
    void CloseRun() {
        if (m_italic)
            m_html += QStringLiteral("</i>");
        if (m_bold)
            m_html += QStringLiteral("</b>");
        m_bold = m_italic = false;
    }
    QString m_html;
    bool m_bold = false;
    bool m_italic = false;
    bool m_lastSpace = false;
};

// Consulted only for a group's first word (see groupStart), so these words elsewhere are ignored.
bool IsSkippedDestination(QByteArrayView word) {
    static const char* const kSkipped[] = {
        "fonttbl", "colortbl",  "stylesheet",        "info",     "pict", "header",
        "footer",  "listtable", "listoverridetable", "generator"};
    for (const char* name : kSkipped) {
        if (word == name)
            return true;
    }
    return false;
}

}  // namespace

QString RtfToHtml(const QByteArray& rtf) {
    const char* s = rtf.constData();
    const qsizetype n = rtf.size();
    std::vector<GroupState> stack(1);
    HtmlWriter out;
    int pendingSkip = 0;  // replacement characters still to drop after a \uN
    // True between a "{" and the next token, so \* and destination words count only as a group's
    // first token.
    bool groupStart = false;

    const auto put = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.back().skip)
            out.Char(c, stack.back());
    };

    qsizetype i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '{') {
            stack.push_back(stack.back());
            groupStart = true;
            ++i;
            continue;
        }
        if (c == '}') {
            // The bottom entry stays, so a stray "}" leaves the default state.
            if (stack.size() > 1)
                stack.pop_back();
            groupStart = false;
            // Fallback characters never carry past the end of a group.
            pendingSkip = 0;
            ++i;
            continue;
        }
        // Raw line breaks in RTF source are not text.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            put(QChar(FromCp1252(static_cast<unsigned char>(c))));
            groupStart = false;
            ++i;
            continue;
        }
        // A control word or symbol.
        ++i;
        // A backslash as the last byte ends the input.
        if (i >= n)
            break;
        const char d = s[i];
        if (!IsLetter(d)) {
            ++i;
            const bool wasGroupStart = groupStart;
            groupStart = false;
            switch (d) {
                case '\\':
                case '{':
                case '}':
                    put(QLatin1Char(d));
                    break;
                case '~':
                    put(QChar(0x00A0));
                    break;
                case '-':
                    break;  // optional hyphen
                case '_':
                    put(QChar(0x2011));
                    break;
                case '*':
                    // \* hides the group only as its first token, as in "{\*\foo ...}".
                    if (wasGroupStart)
                        stack.back().skip = true;
                    break;
                case '\'': {
                    // When digits are missing, only the quote is consumed and what follows is read
                    // as ordinary text.
                    const int hi = i < n ? HexValue(s[i]) : -1;
                    const int lo = i + 1 < n ? HexValue(s[i + 1]) : -1;
                    if (hi >= 0 && lo >= 0) {
                        i += 2;
                        put(QChar(FromCp1252(static_cast<unsigned char>(hi * 16 + lo))));
                    }
                    break;
                }
                case '\r':
                case '\n':
                    out.Paragraph();  // "\" at a line end is a paragraph mark
                    break;
                default:
                    break;
            }
            continue;
        }
        const qsizetype wordStart = i;
        // Words stop at 32 letters; any letters left over are then read as text.
        while (i < n && IsLetter(s[i]) && i - wordStart < 32)
            ++i;
        const QByteArrayView word(s + wordStart, i - wordStart);
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        // A "-" counts as a sign only when a digit follows it.
        if (i < n && s[i] == '-' && i + 1 < n && s[i + 1] >= '0' && s[i + 1] <= '9') {
            negative = true;
            ++i;
        }
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            hasParam = true;
            // Digits past the cap are consumed but no longer added, so the value stays below about
            // 10^9 and cannot overflow.
            if (param < 100'000'000)
                param = param * 10 + (s[i] - '0');
            ++i;
        }
        if (negative)
            param = -param;
        if (i < n && s[i] == ' ')
            ++i;  // the delimiter belongs to the control word
        const bool wasGroupStart = groupStart;
        groupStart = false;
        GroupState& state = stack.back();
        if (word == "par") {
            if (!state.skip)
                out.Paragraph();
        } else if (word == "line") {
            if (!state.skip)
                out.LineBreak();
        } else if (word == "tab") {
            put(QLatin1Char('\t'));
        } else if (word == "b") {
            // \b and \b1 turn bold on, \b0 turns it off; \i works the same way.
            state.bold = !hasParam || param != 0;
        } else if (word == "i") {
            state.italic = !hasParam || param != 0;
        } else if (word == "plain") {
            state.bold = state.italic = false;
        } else if (word == "uc") {
            // Counts outside 0 to 8 fall back to 1.
            state.ucSkip = hasParam && param >= 0 && param <= 8 ? int(param) : 1;
        } else if (word == "u") {
            if (hasParam) {
                qint64 code = param < 0 ? param + 65536 : param;
                if (code < 0 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF))
                    code = 0xFFFD;
                pendingSkip = 0;
                put(QChar(char16_t(code)));
                pendingSkip = state.ucSkip;
            }
        } else if (word == "emdash") {
            put(QChar(0x2014));
        } else if (word == "endash") {
            put(QChar(0x2013));
        } else if (word == "bullet") {
            put(QChar(0x2022));
        } else if (wasGroupStart && IsSkippedDestination(word)) {
            state.skip = true;
        }
    }
    return out.Finish();
}

}  // namespace tandemo
