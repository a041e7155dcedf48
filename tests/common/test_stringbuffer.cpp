/*
 * Tests CStringBuffer, which gathers appended texts into one value and keeps a count of appends
 * and a capacity. The capacity follows the number of appends, not the number of characters, and
 * grows in whole steps of 256. Store replaces everything with one text. Clear goes back to the
 * empty state of a new buffer.
 */
#include <QTest>

#include "common/StringBuffer.h"

using tandemo::CStringBuffer;

class TestStringBuffer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newBufferIsEmpty();
    void growsBy256_data();
    void growsBy256();
    void keepsOrderAcrossGrowth();
    void storeReplacesEverything();
    void clearReleasesAndAllowsReuse();
};

void TestStringBuffer::newBufferIsEmpty() {
    CStringBuffer buffer;
    // A new buffer holds no storage: capacity stays 0 until the first append.
    QVERIFY(buffer.Value().isEmpty());
    QCOMPARE(buffer.Count(), 0);
    QCOMPARE(buffer.Capacity(), 0);
}

void TestStringBuffer::growsBy256_data() {
    QTest::addColumn<int>("appends");
    // Capacity is the append count rounded up to a multiple of 256: 1 gives 256, 257 gives 512,
    // and 1000 needs four steps, 1024.
    QTest::addColumn<int>("capacity");
    QTest::newRow("one") << 1 << 256;
    QTest::newRow("exactly 256") << 256 << 256;
    QTest::newRow("257 grows twice") << 257 << 512;
    QTest::newRow("513") << 513 << 768;
    QTest::newRow("1000") << 1000 << 1024;
}

void TestStringBuffer::growsBy256() {
    QFETCH(int, appends);
    QFETCH(int, capacity);
    CStringBuffer buffer;
    for (int i = 0; i < appends; ++i) {
        buffer.Append(QStringLiteral("x"));
    }
    QCOMPARE(buffer.Count(), appends);
    QCOMPARE(buffer.Capacity(), capacity);
    QCOMPARE(buffer.Value(), QString(appends, QLatin1Char('x')));
}

void TestStringBuffer::keepsOrderAcrossGrowth() {
    CStringBuffer buffer;
    QString expected;
    // The pieces "0|" to "256|" come to 918 characters, yet capacity ends at 512, which shows it
    // follows the 258 appends and not the length of the text.
    for (int i = 0; i < 257; ++i) {
        const QString piece = QString::number(i) + QLatin1Char('|');
        buffer.Append(piece);
        expected += piece;
    }
    buffer.Append(QString());  // an empty text counts but adds nothing
    QCOMPARE(buffer.Count(), 258);
    QCOMPARE(buffer.Capacity(), 512);
    QCOMPARE(buffer.Value(), expected);
}

void TestStringBuffer::storeReplacesEverything() {
    CStringBuffer buffer;
    for (int i = 0; i < 300; ++i) {
        buffer.Append(QStringLiteral("old"));
    }
    // Store leaves a single entry, so count 1 and one step of 256, however far the buffer had
    // grown.
    buffer.Store(QStringLiteral("nouveau é"));
    QCOMPARE(buffer.Value(), QStringLiteral("nouveau é"));
    QCOMPARE(buffer.Count(), 1);
    QCOMPARE(buffer.Capacity(), 256);
}

void TestStringBuffer::clearReleasesAndAllowsReuse() {
    CStringBuffer buffer;
    buffer.Append(QStringLiteral("a"));
    buffer.Append(QStringLiteral("b"));
    buffer.Clear();
    QVERIFY(buffer.Value().isEmpty());
    QCOMPARE(buffer.Count(), 0);
    QCOMPARE(buffer.Capacity(), 0);
    // After Clear, appending starts from zero, and nothing of "a" or "b" is left.
    buffer.Append(QStringLiteral("c"));
    QCOMPARE(buffer.Value(), QStringLiteral("c"));
}

QTEST_GUILESS_MAIN(TestStringBuffer)
#include "test_stringbuffer.moc"
