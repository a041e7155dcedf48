/*
 * Checks the pattern helpers against tables of inputs and expected outputs: ExpandChrCodes turning
 * "[#chr#N]" codes into characters, ParsePattern sorting a search text into a plain, span or
 * unusable pattern, CompilePairs joining search and replacement lists, and FoldCase lowering UTF-8
 * text. Each "_data" slot fills rows that the slot of the same name without the suffix fetches by
 * column name, so names and types must agree between the two. The last slot folds long random
 * texts to check that the result does not depend on where the text's pieces fall.
 */
#include <QtTest>

#include "tools/CaseFold.h"
#include "tools/SearchPattern.h"

using namespace tandemo;

class TestSearchPattern : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expandChrCodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << "a[#chr#13][#chr#10]b" << QStringLiteral("a\r\nb");
        // One bad code leaves the whole text as it was, even the valid "[#chr#65]" before it, so
        // expansion succeeds or fails for the text as a whole.
        QTest::newRow("bad code keeps all") << "[#chr#65][#chr#x]"
                                            << "[#chr#65][#chr#x]";
        QTest::newRow("out of range") << "[#chr#300]"
                                      << "[#chr#300]";
        QTest::newRow("unclosed") << "x[#chr#65"
                                  << "x[#chr#65";
        // An unclosed marker at the end is not a failure: the code before it still expands to "B"
        // and the unclosed tail stays as written.
        QTest::newRow("unclosed after a code") << "[#chr#66]y[#chr#"
                                               << "By[#chr#";
        // The "[" produced by code 91 joins the following "#chr#65]" to form a new code, which
        // expands to "A", so characters produced by expansion are read again.
        QTest::newRow("produced bracket") << "[#chr#91]#chr#65]"
                                          << "A";
        QTest::newRow("233 is e acute") << "caf[#chr#233]" << QStringLiteral("café");
        // Code 0 is accepted and gives a one-character string holding a NUL, not an empty one.
        QTest::newRow("zero") << "[#chr#0]" << QString(QChar(0));
        QTest::newRow("empty number") << "[#chr#]"
                                      << "[#chr#]";
        QTest::newRow("sign refused") << "[#chr#+65]"
                                      << "[#chr#+65]";
        // The number must be plain digits, at most three of them, with no sign; 300 is refused
        // while 233 is accepted.
        QTest::newRow("four digits refused") << "[#chr#0065]"
                                             << "[#chr#0065]";
        QTest::newRow("no code") << "plain [text]"
                                 << "plain [text]";
        QTest::newRow("marker case matters") << "[#CHR#65]"
                                             << "[#CHR#65]";
    }
    void expandChrCodes() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ExpandChrCodes(text), expected);
    }

    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("end");
        // Kinds go into an int column, so parse() casts p.kind to int before comparing.
        const int P = SearchPattern::Plain, S = SearchPattern::Span, U = SearchPattern::Unusable;
        QTest::newRow("plain") << QByteArray("Total") << P << false << QByteArray("Total")
                               << QByteArray() << QByteArray();
        QTest::newRow("ignore before") << QByteArray("[#ignore casse#]Total") << P << true
                                       << QByteArray("Total") << QByteArray() << QByteArray();
        QTest::newRow("ignore after") << QByteArray("Total[#ignore casse#]") << P << true
                                      << QByteArray("Total") << QByteArray() << QByteArray();
        // Only the first ignore marker is taken; a second one stays in the plain text.
        QTest::newRow("second ignore is text")
            << QByteArray("[#ignore casse#]a[#ignore casse#]") << P << true
            << QByteArray("a[#ignore casse#]") << QByteArray() << QByteArray();
        QTest::newRow("only the marker") << QByteArray("[#ignore casse#]") << P << true
                                         << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("span") << QByteArray("DEBUT[#until#FIN]") << S << false << QByteArray()
                              << QByteArray("DEBUT") << QByteArray("FIN");
        // Whatever follows the "]" that closes the span is dropped.
        QTest::newRow("span, tail ignored")
            << QByteArray("DEBUT[#until#FIN]xyz") << S << false << QByteArray()
            << QByteArray("DEBUT") << QByteArray("FIN");
        // A span marker with no closing "]" makes the pattern Unusable with every text empty, not
        // a plain search for the raw text.
        QTest::newRow("span without ]") << QByteArray("DEBUT[#until#FIN") << U << false
                                        << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("span ignoring case")
            << QByteArray("a[#ignore casse#][#until#b]") << S << true << QByteArray()
            << QByteArray("a") << QByteArray("b");
        QTest::newRow("empty end") << QByteArray("DEBUT[#until#]") << S << false << QByteArray()
                                   << QByteArray("DEBUT") << QByteArray();
        QTest::newRow("empty start") << QByteArray("[#until#;]") << S << false << QByteArray()
                                     << QByteArray() << QByteArray(";");
        QTest::newRow("marker case matters")
            << QByteArray("a[#UNTIL#b]") << P << false << QByteArray("a[#UNTIL#b]") << QByteArray()
            << QByteArray();
        // An incomplete marker is ordinary text.
        QTest::newRow("cut marker") << QByteArray("a[#unti") << P << false << QByteArray("a[#unti")
                                    << QByteArray() << QByteArray();
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(bool, ignoreCase);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        const SearchPattern p = ParsePattern(text);
        QCOMPARE(int(p.kind), kind);
        QCOMPARE(p.ignoreCase, ignoreCase);
        QCOMPARE(p.text, plain);
        QCOMPARE(p.start, start);
        QCOMPARE(p.end, end);
    }

    // Markers made by character codes take part; empty texts are left out.
    void compilePairs() {
        // Trace: the empty search "" is dropped together with its replacement "never"; the second
        // search, once code 91 gives "[", reads "[#until#x]", a span ending at "x", paired with
        // "R[#chr#33]" expanded to "R!"; "a" pairs with "A"; "b" has no replacement and gets an
        // empty one. That gives three pairs.
        const auto pairs =
            CompilePairs({"", "[#chr#91]#until#x]", "a", "b"}, {"never", "R[#chr#33]", "A"});
        QCOMPARE(pairs.size(), size_t(3));
        // The "[" made by the code begins the span marker.
        QCOMPARE(int(pairs[0].pattern.kind), int(SearchPattern::Span));
        QCOMPARE(pairs[0].pattern.end, QByteArray("x"));
        QCOMPARE(pairs[0].replacement, QByteArray("R!"));
        QCOMPARE(pairs[1].replacement, QByteArray("A"));
        QCOMPARE(pairs[2].replacement, QByteArray());
        // A replacement's markers are ordinary text.
        QCOMPARE(CompilePairs({"x"}, {"[#ignore casse#]"})[0].replacement,
                 QByteArray("[#ignore casse#]"));
    }

    void fold_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ascii") << QByteArray("ABC aBc 123") << QByteArray("abc abc 123");
        QTest::newRow("accents") << QByteArray("ÉTÉ À Ç") << QByteArray("été à ç");
        QTest::newRow("greek and cyrillic") << QByteArray("ΣΑ ДА") << QByteArray("σα да");
        // U+0130 lowers to "i" (one byte): the length would change, so it stays.
        QTest::newRow("length change kept") << QByteArray("\xC4\xB0X") << QByteArray("\xC4\xB0x");
        // U+212A (Kelvin sign) lowers to "k": kept for the same reason.
        QTest::newRow("kelvin kept") << QByteArray("\xE2\x84\xAA") << QByteArray("\xE2\x84\xAA");
        // Lone bytes such as 0xC9 are not valid UTF-8, so they stay, while the ASCII "T" between
        // them is still lowered.
        QTest::newRow("latin-1 bytes kept") << QByteArray("\xC9T\xC9") << QByteArray("\xC9t\xC9");
        // A lead byte cut off at the end stays as it is, and the "A" before it is still lowered.
        QTest::newRow("cut sequence") << QByteArray("A\xC3") << QByteArray("a\xC3");
        // An overlong encoding is not decoded, so it is not lowered.
        QTest::newRow("overlong kept") << QByteArray("\xC1\x81") << QByteArray("\xC1\x81");
        QTest::newRow("surrogate kept")
            << QByteArray("\xED\xA0\x80Z") << QByteArray("\xED\xA0\x80z");
    }
    void fold() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        const QByteArray folded = FoldCase(text);
        QCOMPARE(folded, expected);
        // Checked on every row: folding never changes the byte count, which is why length-changing
        // lowerings are skipped.
        QCOMPARE(folded.size(), text.size());
    }

    // Long contents go sixteen bytes at a time: the result is the fold of
    // each piece, wherever the pieces fall against those blocks.
    void foldOfLongContent() {
        // The pieces include the characters just outside A–Z and a–z ("@", "[", "`", "{"),
        // sequences of two to four bytes, stray bytes and line ends, so block edges fall inside
        // multi-byte sequences.
        const QList<QByteArray> pieces = {"A",
                                          "b",
                                          "Z",
                                          "@",
                                          "[",
                                          "`",
                                          "{",
                                          "É",
                                          "été",
                                          "Œ",
                                          "€",
                                          "ΣΑ",
                                          "\xF0\x9D\x90\x80",
                                          "\xFF",
                                          "\x80",
                                          "\xC4\xB0",
                                          "\r\n",
                                          "\n",
                                          "0"};
        quint32 seed = 12345;
        for (int round = 0; round < 200; ++round) {
            QByteArray text, expected;
            for (int k = 0; k < 40; ++k) {
                // A fixed-seed linear congruential step, so every run builds the same 200 texts of
                // 40 pieces; the shift drops the low bits before the modulo.
                seed = seed * 1103515245u + 12345u;
                const QByteArray& piece = pieces[(seed >> 16) % pieces.size()];
                text += piece;
                expected += FoldCase(piece);
            }
            // The fold of the joined text must equal the joined folds of the pieces.
            QCOMPARE(FoldCase(text), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchPattern)
#include "test_searchpattern.moc"
