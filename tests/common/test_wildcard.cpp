/*
 * Checks WildcardPattern and MatchWildcard against file names. Matching ignores case, accents
 * included, but never treats an accented letter as its base letter. "?" stands for exactly one
 * character, even outside the BMP. "*" and the forms "*.*", "name.*" and "*." follow their own
 * rules, and empty patterns or patterns with a slash match nothing. Each row of match_data is
 * tried three ways: compiled against a QString, compiled against its UTF-8 bytes, and through
 * MatchWildcard. All three must give the expected answer. The byte rows check that undecodable
 * bytes each count as one character.
 */
#include <QTest>
#include <cstring>

#include "common/FileNames.h"
#include "common/Wildcard.h"

using namespace tandemo;

class TestWildcard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void match_data();
    void match();
    void nothingPatterns_data();
    void nothingPatterns();
    void longNameWithManyStars();
    void bytesMatchAsTheirNameShows_data();
    void bytesMatchAsTheirNameShows();
};

void TestWildcard::match_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    auto row = [](const char* tag, const QString& name, const QString& pattern, bool expected) {
        QTest::newRow(tag) << name << pattern << expected;
    };
    row("extension", QStringLiteral("notes.txt"), QStringLiteral("*.txt"), true);
    row("name in capitals", QStringLiteral("NOTES.TXT"), QStringLiteral("*.txt"), true);
    row("pattern in capitals", QStringLiteral("notes.txt"), QStringLiteral("*.TXT"), true);
    row("other extension", QStringLiteral("notes.txt.bak"), QStringLiteral("*.txt"), false);
    row("no extension", QStringLiteral("README"), QStringLiteral("*.txt"), false);
    // "*.*" also matches a name with no dot at all.
    row("star-dot-star, dotless name", QStringLiteral("README"), QStringLiteral("*.*"), true);
    row("star-dot-star, two dots", QStringLiteral("a.b.c"), QStringLiteral("*.*"), true);
    row("star", QStringLiteral("README"), QStringLiteral("*"), true);
    // A final ".*" may match nothing, but the stem before it must match the whole name up to the
    // dot: "reports" fails "report.*".
    row("final .* dotless", QStringLiteral("report"), QStringLiteral("report.*"), true);
    row("final .* with extension", QStringLiteral("report.doc"), QStringLiteral("report.*"), true);
    row("final .* longer name", QStringLiteral("reports"), QStringLiteral("report.*"), false);
    row("final .* wants the rest", QStringLiteral("rapport"), QStringLiteral("READ*.*"), false);
    row("prefix with .*", QStringLiteral("READme"), QStringLiteral("read*.*"), true);
    // A final dot means "no extension": "a.txt" fails, while a name that really ends in a dot
    // still matches.
    row("final dot, dotless", QStringLiteral("README"), QStringLiteral("*."), true);
    row("final dot, with extension", QStringLiteral("a.txt"), QStringLiteral("*."), false);
    row("final dot, name ending in a dot", QStringLiteral("odd."), QStringLiteral("*."), true);
    row("question mark", QStringLiteral("abc"), QStringLiteral("a?c"), true);
    row("question mark needs one", QStringLiteral("ac"), QStringLiteral("a?c"), false);
    row("question mark only one", QStringLiteral("abbc"), QStringLiteral("a?c"), false);
    row("stars around", QStringLiteral("Vacances photo 12.jpeg"), QStringLiteral("*photo*.jp*"),
        true);
    row("exact", QStringLiteral("Makefile"), QStringLiteral("makefile"), true);
    row("exact, not a prefix", QStringLiteral("Makefile.am"), QStringLiteral("makefile"), false);
    row("accented fold", QStringLiteral("Été.txt"), QStringLiteral("été*"), true);
    row("accented capitals", QStringLiteral("ÉTÉ.TXT"), QStringLiteral("*.txt"), true);
    row("question mark on accents", QStringLiteral("été"), QStringLiteral("?t?"), true);
    row("question mark on a non-BMP character", QString::fromUtf8("\xF0\x9F\x98\x80.txt"),
        QStringLiteral("?.txt"), true);
    row("accent is not its base letter", QStringLiteral("ete.txt"), QStringLiteral("été*"), false);
    // Backslash, pipe and star in a name are ordinary characters. In the pattern, "*" stays a
    // wildcard, so "a*b" matches the literal name "a*b" as well.
    row("backslash is a name character", QStringLiteral("a\\b"), QStringLiteral("a\\*"), true);
    row("pipe in a name", QStringLiteral("a|b.txt"), QStringLiteral("*|*"), true);
    row("star in a name", QStringLiteral("a*b"), QStringLiteral("a*b"), true);
    row("dot name", QStringLiteral(".hidden"), QStringLiteral("*"), true);
    // "*abd" must skip the earlier "abc" runs and find the final "abd"; the failing row has no
    // "abd" anywhere.
    row("backtracking", QStringLiteral("abcabcabd"), QStringLiteral("*abd"), true);
    row("backtracking fails", QStringLiteral("abcabcabc"), QStringLiteral("*abd"), false);
    // A byte order mark at the start is a character of the name, as shown.
    row("byte order mark is no letter", QStringLiteral("\uFEFFnotes.txt"), QStringLiteral("n*"),
        false);
    row("byte order mark is one character", QStringLiteral("\uFEFFnotes.txt"),
        QStringLiteral("?notes.txt"), true);
}

void TestWildcard::match() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    const WildcardPattern compiled(pattern);
    QCOMPARE(compiled.Matches(name), expected);
    // The byte path (ASCII fast path or decoding) must agree with the text path.
    const QByteArray bytes = name.toUtf8();
    // The byte form takes a pointer and a length, so qsizetype is cast to size_t.
    QCOMPARE(compiled.MatchesBytes(bytes.constData(), size_t(bytes.size())), expected);
    QCOMPARE(MatchWildcard(name, pattern), expected);
}

void TestWildcard::nothingPatterns_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("empty") << QString();
    QTest::newRow("parent folder") << QStringLiteral("../*");
    QTest::newRow("sub-folder") << QStringLiteral("sub/*.txt");
    // Any pattern with a slash, or an empty one, is flagged MatchesNothing, whatever the rest of
    // the pattern is.
    QTest::newRow("absolute") << QStringLiteral("/etc/*");
    QTest::newRow("only a slash") << QStringLiteral("/");
}

void TestWildcard::nothingPatterns() {
    QFETCH(QString, pattern);
    const WildcardPattern compiled(pattern);
    QVERIFY(compiled.MatchesNothing());
    // The names include "sub" and "*" to show that even names equal to part of the pattern are
    // refused, in both the text and the byte form.
    for (const char* name : {"a.txt", "sub", "passwd", "README", "*"}) {
        QVERIFY2(!compiled.Matches(QString::fromLatin1(name)), name);
        QVERIFY2(!compiled.MatchesBytes(name, strlen(name)), name);
    }
}

void TestWildcard::longNameWithManyStars() {
    // Many stars over a long name that does not match: must end (no
    // exponential backtracking) and say no.
    const QString name = QString(200, QLatin1Char('a')) + QLatin1Char('b');
    const WildcardPattern compiled(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*c"));
    QVERIFY(!compiled.Matches(name));
    // The same ten stars ending in "b" match, so the refusal above comes from the last letter and
    // not from the number of stars.
    QVERIFY(WildcardPattern(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b")).Matches(name));
}

// Only defines main around TestWildcard, so the slots defined after it still run.
QTEST_GUILESS_MAIN(TestWildcard)
void TestWildcard::bytesMatchAsTheirNameShows_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    QTest::newRow("truncated sequence: two characters")
        << QByteArray("x\xe2\x82") << QStringLiteral("x??") << true;
    QTest::newRow("lone byte: one character")
        << QByteArray("bad\xff.txt") << QStringLiteral("bad?.txt") << true;
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbfnotes.txt") << QStringLiteral("notes.txt") << false;
}

// A name that is not plain UTF-8 matches as its decoded text (the text its
// row shows) matches, each byte that is no character one character.
void TestWildcard::bytesMatchAsTheirNameShows() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    const WildcardPattern compiled(pattern);
    // The decoded text and the raw bytes must give the same answer.
    QCOMPARE(compiled.Matches(DecodeFileName(bytes)), expected);
    QCOMPARE(compiled.MatchesBytes(bytes.constData(), size_t(bytes.size())), expected);
}

#include "test_wildcard.moc"
