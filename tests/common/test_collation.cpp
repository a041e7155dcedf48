#include <QTest>

#include "common/Collation.h"

using namespace tandemo;

class TestCollation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
};

void TestCollation::order_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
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

QTEST_GUILESS_MAIN(TestCollation)
#include "test_collation.moc"
