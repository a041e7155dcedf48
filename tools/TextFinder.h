#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tandemo {

// Position of the first `needle` at or after `from` in `hay`; -1 when none.
// An empty needle is found at `from` (while `from` lies in the text).
qsizetype FindBytes(QByteArrayView hay, QByteArrayView needle, qsizetype from);

// The content that the find and the replace search, with its folded copy
// (FoldCase) made only when a search needs the whole of it.
class SearchedContent {
public:
    explicit SearchedContent(QByteArrayView content) : m_content(content) {}
    QByteArrayView Bytes() const { return m_content; }
    QByteArrayView Folded() const;

private:
    QByteArrayView m_content;
    mutable QByteArray m_folded;
    mutable bool m_foldedReady = false;
};

// One text to look for, with exact case or ignoring it. Ignoring case, a
// text that begins with an ASCII character is looked for by that character
// (either case) and checked there, without folding the whole content; other
// texts search the folded copy. Both give the positions of FoldCase.
class TextFinder {
public:
    TextFinder() = default;
    TextFinder(const QByteArray& text, bool ignoreCase);

    // Position of the first occurrence at or after `from`, -1 when none. An
    // empty text is found at `from` (while `from` lies in the content).
    qsizetype Find(const SearchedContent& content, qsizetype from) const;
    qsizetype Size() const { return m_text.size(); }
    bool IsEmpty() const { return m_text.isEmpty(); }

private:
    bool MatchesAt(QByteArrayView content, qsizetype at) const;

    QByteArray m_text;  // folded when ignoring case
    bool m_ignoreCase = false;
    bool m_asciiAnchor = false;
    char m_anchorLower = 0;
    char m_anchorUpper = 0;
};

}  // namespace tandemo
