/*
 * Checks the text replacement engine on byte contents alone, with no files involved. Search texts
 * as typed are compiled by CompilePairs into pairs, whose patterns ApplyPair, PatternFound,
 * TextFinder, ReplaceJoker and ReplaceIgnoreCase then use. The markers in the rows work as
 * follows: "[#ignore casse#]" at the start makes the search ignore case, "[#until#END]" makes a
 * span from the text before it up to END, and "[#chr#N]" gives a byte by its code.
 * Case-insensitive finding is checked against indexOf in the FoldCase of the content at many
 * offsets, so the two must agree byte for byte.
 */
#include <QtTest>

#include "support/Fakes.h"
#include "tools/CaseFold.h"
#include "tools/ReplaceForms.h"

using namespace tandemo;

namespace {

// Applies every compiled pair in turn, each one on the output of the pair before it. A later pair
// therefore sees what an earlier one wrote, and the "pairs chain" row relies on that order.
QByteArray Apply(const QStringList& searches, const QStringList& replacements,
                 const QByteArray& content) {
    QByteArray out = content;
    for (const CompiledPair& pair : CompilePairs(searches, replacements)) {
        out = ApplyPair(out, pair);
    }
    return out;
}

}  // namespace

class TestReplaceForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row: the pairs (search texts and replacements as typed), the
    // content before and after.
    void apply_data() {
        QTest::addColumn<QStringList>("searches");
        QTest::addColumn<QStringList>("replacements");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        // A plain search is case-sensitive: "ABC" is left alone and only "abc" is replaced.
        QTest::newRow("plain keeps case") << QStringList{"abc"} << QStringList{"x"}
                                          << QByteArray("ABC abc") << QByteArray("ABC x");
        QTest::newRow("ignore case") << QStringList{"[#ignore casse#]abc"} << QStringList{"x"}
                                     << QByteArray("ABC aBc") << QByteArray("x x");
        // The replacement is written as typed, not in the case of the occurrence it replaces.
        QTest::newRow("replacement keeps its case")
            << QStringList{"[#ignore casse#]abc"} << QStringList{"XyZ"} << QByteArray("aBc!")
            << QByteArray("XyZ!");
        // Each occurrence is replaced once and the inserted text is not searched again, so three
        // "a" give three "aa", six bytes, instead of growing without end.
        QTest::newRow("a to aa, plain")
            << QStringList{"a"} << QStringList{"aa"} << QByteArray("aaa") << QByteArray("aaaaaa");
        QTest::newRow("a to aa, ignore case")
            << QStringList{"[#ignore casse#]a"} << QStringList{"aa"} << QByteArray("aaa")
            << QByteArray("aaaaaa");
        // "a" becomes "b" under the first pair, and then that "b" becomes "c" under the second.
        QTest::newRow("pairs chain")
            << QStringList{"a", "b"} << QStringList{"b", "c"} << QByteArray("a") << QByteArray("c");
        QTest::newRow("span") << QStringList{"DEBUT[#until#FIN]"} << QStringList{"-"}
                              << QByteArray("DEBUT1FIN DEBUT2FIN") << QByteArray("- -");
        // The second start has no end after it, so it stays as it was.
        QTest::newRow("span without end stays")
            << QStringList{"DEBUT[#until#FIN]"} << QStringList{"-"}
            << QByteArray("x DEBUT1FIN DEBUT2") << QByteArray("x - DEBUT2");
        // With an empty end, each start alone is replaced: "DEBUTaDEBUT" gives "+a+".
        QTest::newRow("span, empty end") << QStringList{"DEBUT[#until#]"} << QStringList{"+"}
                                         << QByteArray("DEBUTaDEBUT") << QByteArray("+a+");
        // With an empty start, each run up to and including the end is replaced: "a;" and "b;"
        // become "X", while the trailing "c" has no end after it and stays.
        QTest::newRow("span, empty start") << QStringList{"[#until#;]"} << QStringList{"X"}
                                           << QByteArray("a;b;c") << QByteArray("XXc");
        // With both sides of the span empty, nothing is found and the content is unchanged.
        QTest::newRow("span, both empty") << QStringList{"[#until#]"} << QStringList{"X"}
                                          << QByteArray("a;b") << QByteArray("a;b");
        QTest::newRow("span ignoring case")
            << QStringList{"[#ignore casse#]<b>[#until#</B>]"} << QStringList{"*"}
            << QByteArray("x<B>gras</b>y") << QByteArray("x*y");
        // A span marker without its closing bracket replaces nothing, even where the text would
        // otherwise match.
        QTest::newRow("span without ] replaces nothing")
            << QStringList{"a[#until#b"} << QStringList{"X"} << QByteArray("ab")
            << QByteArray("ab");
        // A search made only of the marker has no text to find, so the content is unchanged,
        // although PatternFound below reports such a pattern as found in any non-empty content.
        QTest::newRow("only the ignore marker")
            << QStringList{"[#ignore casse#]"} << QStringList{"X"} << QByteArray("abc")
            << QByteArray("abc");
        QTest::newRow("empty search skipped")
            << QStringList{""} << QStringList{"X"} << QByteArray("abc") << QByteArray("abc");
        // Codes 13 and 10 make CR LF, which is replaced by a lone LF; the bare LF in the middle is
        // kept.
        QTest::newRow("CR LF by codes")
            << QStringList{"[#chr#13][#chr#10]"} << QStringList{"[#chr#10]"}
            << QByteArray("a\r\nb\nc\r\n") << QByteArray("a\nb\nc\n");
        // Line ends are plain bytes here: CR LF and LF both stay as they are around the replaced
        // text.
        QTest::newRow("LF lines stay") << QStringList{"x"} << QStringList{"y"}
                                       << QByteArray("x\r\nx\nx") << QByteArray("y\r\ny\ny");
        // Bytes that are not valid UTF-8 are left as they were; only the validly encoded
        // occurrence is replaced.
        QTest::newRow("invalid UTF-8 kept")
            << QStringList{"é"} << QStringList{"e"} << QByteArray("\xE9t\xC3\xA9 \xFF\xFE")
            << QByteArray("\xE9te \xFF\xFE");
        // Only the plain ASCII "ETE" is matched. The words that begin with a byte outside ASCII
        // are not treated as a case of "ete".
        QTest::newRow("latin-1 file, ignore case")
            << QStringList{"[#ignore casse#]ete"} << QStringList{"X"}
            << QByteArray("\xC9TE ETE \xE9te") << QByteArray("\xC9TE X \xE9te");
        // The cuts land exactly: "İ" (two bytes) keeps its length in the fold.
        QTest::newRow("fold keeps offsets") << QStringList{"[#ignore casse#]ab"} << QStringList{"-"}
                                            << QByteArray(
                                                   "\xC4\xB0\xC4\xB0"
                                                   "AB"
                                                   "\xC4\xB0")
                                            << QByteArray("\xC4\xB0\xC4\xB0-\xC4\xB0");
        // Ignoring case also reaches accented letters encoded in UTF-8, so both capitalised forms
        // are replaced.
        QTest::newRow("accented letters, ignore case")
            << QStringList{"[#ignore casse#]été"} << QStringList{"hiver"} << QByteArray("ÉTÉ, Été")
            << QByteArray("hiver, hiver");
        // Code 0 gives a NUL byte, and replacing it with the empty string removes it. The content
        // needs its explicit length of 3 so that it does not end at the NUL.
        QTest::newRow("NUL by code") << QStringList{"[#chr#0]"} << QStringList{""}
                                     << QByteArray("a\0b", 3) << QByteArray("ab");
    }
    void apply() {
        QFETCH(QStringList, searches);
        QFETCH(QStringList, replacements);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QCOMPARE(Apply(searches, replacements, content), expected);
    }

    // The yield counts one call per replacement and keeps counting across calls: the two spans in
    // "a;b;c" give 2, and then the three case-insensitive "a" in "AaA" bring the total to 5.
    void spanAndIgnoreCaseYieldPerReplacement() {
        test::FakeYield yield;
        ReplaceJoker("a;b;c", "", ";", "X", false, &yield);
        QCOMPARE(yield.count, 2);
        ReplaceIgnoreCase("AaA", "a", "b", &yield);
        QCOMPARE(yield.count, 5);
    }

    // Ignoring case, every occurrence is where a search in the folded
    // content puts it, whatever the text begins with.
    void ignoreCaseFindsWhatTheFoldFinds() {
        // The pieces mix ASCII letters in both cases, letters of two or more bytes, and lone bytes
        // that are not valid UTF-8. Random contents thus put multibyte and broken sequences right
        // next to the searched texts.
        const QList<QByteArray> pieces = {"f", "F",    "a",    "ç",  "Ç",  "é",        "É",
                                          " ", "\xE9", "\xC3", "ΣΑ", "σα", "\xC4\xB0", "i"};
        const QList<QByteArray> texts = {"fa", "Fç", "é f", "ça", "σ", "İi", " "};
        // A fixed seed and a linear congruential step make every run draw the same 300 contents of
        // 30 pieces each; the upper bits of the seed choose each piece.
        quint32 seed = 777;
        for (int round = 0; round < 300; ++round) {
            QByteArray content;
            for (int k = 0; k < 30; ++k) {
                seed = seed * 1103515245u + 12345u;
                content += pieces[(seed >> 16) % pieces.size()];
            }
            // Comparing with indexOf on the folded content only holds because folding keeps every
            // byte offset, which the "fold keeps offsets" row checks.
            const QByteArray folded = FoldCase(content);
            for (const QByteArray& text : texts) {
                const TextFinder finder(text, true);
                const SearchedContent searched(content);
                const QByteArray needle = FoldCase(text);
                // Offsets go up by 7 to at most the content's size; at that size Find, like
                // indexOf, must return -1.
                for (qsizetype from = 0; from <= content.size(); from += 7) {
                    QCOMPARE(finder.Find(searched, from), folded.indexOf(needle, from));
                }
            }
        }
    }

    // Ignoring case, a text that begins with a letter is found in either
    // case wherever it stands in a long content, also when the other case
    // of that letter never occurs (every offset, across the 16-byte blocks).
    void ignoreCaseFindsALetterAnchorAtEveryOffset() {
        // The filler is a 4-byte unit repeated 60 times, 240 bytes in all. It has no t in either
        // case, so the only match is the occurrence placed in it.
        const QByteArray filler = QByteArray("x\xC3\xA9 ").repeated(60);
        for (const QByteArray& occurrence : {QByteArray("TOTAL"), QByteArray("total")}) {
            const TextFinder finder("Total", true);
            // Start offsets run from 0 to 235, that is 240 bytes less the five of the occurrence.
            for (qsizetype at = 0; at + occurrence.size() <= filler.size(); ++at) {
                QByteArray content = filler;
                // replace overwrites five bytes in place, so the content stays 240 bytes long; at
                // some offsets this cuts a multibyte sequence at either end.
                content.replace(at, occurrence.size(), occurrence);
                const SearchedContent searched(content);
                const qsizetype expected = FoldCase(content).indexOf("total");
                QCOMPARE(finder.Find(searched, 0), expected);
                // Searching again from one past the match must find nothing, so no second, false
                // match is reported.
                QCOMPARE(finder.Find(searched, expected + 1), qsizetype(-1));
            }
        }
        // Many occurrences of one case only: each is replaced, nothing else.
        const QByteArray many = QByteArray("a total, ").repeated(5000);
        // The content holds only the lower case while the search is upper case; all 5000
        // occurrences in the 45000 bytes are replaced.
        QCOMPARE(ReplaceIgnoreCase(many, "TOTAL", "somme"), QByteArray("a somme, ").repeated(5000));
    }

    void found_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << "Total" << QByteArray("le Total") << true;
        QTest::newRow("plain is case-sensitive") << "Total" << QByteArray("TOTAL") << false;
        QTest::newRow("ignore case") << "[#ignore casse#]Total" << QByteArray("TOTAL") << true;
        QTest::newRow("marker only, any content") << "[#ignore casse#]" << QByteArray("x") << true;
        QTest::newRow("marker only, empty file") << "[#ignore casse#]" << QByteArray() << false;
        QTest::newRow("span") << "A[#until#B]" << QByteArray("..A..B") << true;
        // The span's end must come after its start; an end found only before the start does not
        // count.
        QTest::newRow("span, end before start") << "A[#until#B]" << QByteArray("B..A") << false;
        QTest::newRow("span without ]") << "A[#until#B" << QByteArray("AB") << false;
        // The content has an LF but no CR, so the CR LF pattern is not found.
        QTest::newRow("CR LF") << "[#chr#13][#chr#10]" << QByteArray("a\nb") << false;
        QTest::newRow("CR LF present") << "[#chr#13][#chr#10]" << QByteArray("a\r\nb") << true;
    }
    void found() {
        QFETCH(QString, search);
        QFETCH(QByteArray, content);
        QFETCH(bool, found);
        // With no replacements given, CompilePairs still yields exactly one pair, and only its
        // pattern is tested here.
        const auto pairs = CompilePairs({search}, {});
        QCOMPARE(pairs.size(), size_t(1));
        QCOMPARE(PatternFound(content, pairs[0].pattern), found);
    }
};

QTEST_GUILESS_MAIN(TestReplaceForms)
#include "test_replaceforms.moc"
