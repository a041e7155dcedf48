/*
 * Tests the French ordering of CompareFrench and the byte keys built by AppendFrenchSortKey. order
 * runs CompareFrench on fixed pairs and checks only the sign of the result. keysOrderAsTheCollator
 * builds a key for each text of a mixed list into one shared byte vector, then checks that
 * comparing any two keys byte by byte gives the same sign as CompareFrench on their texts. The
 * rows fix the rules: letter case is ignored, an accented letter sorts after its bare letter but
 * before the next letter, digits compare as characters, punctuation is not skipped, and a prefix
 * sorts first.
 */
#include <QTest>

#include "common/Collation.h"
#include "common/CollationKey.h"

#include <cstring>
#include <vector>

using namespace tandemo;

class TestCollation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
    void keysOrderAsTheCollator();
};

void TestCollation::order_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // -1, 0 or 1; order folds CompareFrench's result to its sign, so any negative or positive
    // value passes.
    QTest::addColumn<int>("sign");  // of the comparison of a with b
    QTest::newRow("letter case ignored, b before C")
        << QStringLiteral("b") << QStringLiteral("C") << -1;
    QTest::newRow("C after b") << QStringLiteral("C") << QStringLiteral("b") << 1;
    QTest::newRow("same name in other case")
        << QStringLiteral("readme.txt") << QStringLiteral("README.TXT") << 0;
    QTest::newRow("e before é") << QStringLiteral("e") << QStringLiteral("é") << -1;
    QTest::newRow("é before f") << QStringLiteral("é") << QStringLiteral("f") << -1;
    QTest::newRow("É with é") << QStringLiteral("Été") << QStringLiteral("été") << 0;
    QTest::newRow("accent after the base word")
        << QStringLiteral("ete") << QStringLiteral("été") << -1;
    // "10" sorts before "9" because '1' comes before '9'; no numeric value is read.
    QTest::newRow("digits are not numbers") << QStringLiteral("10") << QStringLiteral("9") << -1;
    QTest::newRow("punctuation counts") << QStringLiteral("a-b") << QStringLiteral("ab") << -1;
    QTest::newRow("prefix first") << QStringLiteral("note") << QStringLiteral("notes") << -1;
}

void TestCollation::order() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = CompareFrench(a, b);
    QCOMPARE((result > 0) - (result < 0), sign);
}

// Collation keys compared byte by byte give the collator's own order, for
// every pair: scripts, accents, letter case, digits, punctuation, equal texts.
void TestCollation::keysOrderAsTheCollator() {
    // The list mixes Latin, Greek, Cyrillic and CJK text, an emoji outside the Basic Multilingual
    // Plane, and a lone surrogate U+DCFF on its own and after text next to U+FFFD, so malformed
    // UTF-16 must also yield a key that orders like the collator.
    const QStringList texts{"",
                            "a",
                            "A",
                            "b",
                            "B",
                            "é",
                            "É",
                            "e",
                            "ê",
                            "f",
                            "cote",
                            "côte",
                            "coté",
                            "côté",
                            "Noël",
                            "noel",
                            "NOEL",
                            "œuvre",
                            "oeuvre",
                            "Straße",
                            "strasse",
                            "10",
                            "9",
                            "1-a",
                            "1_a",
                            "1 a",
                            "a.b",
                            "a-b",
                            "ab",
                            "αλφα",
                            "Άλφα",
                            "βήτα",
                            "Ωμέγα",
                            "привет",
                            "Привет",
                            "ёжик",
                            "ежик",
                            "文件",
                            "照片",
                            "报告",
                            "日本",
                            "😀",
                            "z😀",
                            "zz",
                            "Zèbre",
                            "zebra",
                            QString(QChar(0xDCFF)),
                            QStringLiteral("bad") + QChar(0xDCFF),
                            "bad\uFFFD"};
    // All keys share one byte vector; each text keeps the offset where its key starts and the
    // count AppendFrenchSortKey returns, which together mark its slice.
    std::vector<unsigned char> bytes;
    std::vector<std::pair<size_t, size_t>> keys;
    for (const QString& text : texts) {
        const size_t offset = bytes.size();
        const size_t length = AppendFrenchSortKey(text, bytes);
        // Every key, even the empty text's, must hold at least one byte.
        QVERIFY2(length > 0, qPrintable(text));
        keys.emplace_back(offset, length);
    }
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Every ordered pair is checked, each text against itself and both orders of two texts, so
    // texts the collator calls equal must get keys that compare equal.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = 0; j < texts.size(); ++j) {
            const auto [oa, la] = keys[size_t(i)];
            const auto [ob, lb] = keys[size_t(j)];
            // Keys compare as byte strings: memcmp over the shorter length, then on a tie the
            // shorter key sorts first, so a key that is a prefix of another comes before it.
            int byKey = std::memcmp(bytes.data() + oa, bytes.data() + ob, std::min(la, lb));
            if (byKey == 0) {
                byKey = la == lb ? 0 : (la < lb ? -1 : 1);
            }
            QVERIFY2(sign(byKey) == sign(CompareFrench(texts[i], texts[j])),
                     qPrintable(texts[i] + QStringLiteral(" / ") + texts[j]));
        }
    }
}

QTEST_GUILESS_MAIN(TestCollation)
#include "test_collation.moc"
