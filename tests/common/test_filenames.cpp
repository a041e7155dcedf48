#include <QtTest>

#include "common/FileNames.h"

using namespace tandemo;

// Names are bytes: decoding then encoding gives back the very bytes, and two
// different byte names never decode to the same text.
class TestFileNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("notes.txt");
        QTest::newRow("accents") << QByteArray("For\xc3\xaat d'\xc3\xa9t\xc3\xa9.doc");
        QTest::newRow("outside BMP") << QByteArray("\xf0\x9f\x98\x80.png");
        QTest::newRow("lone high byte") << QByteArray("bad\xff");
        QTest::newRow("real replacement char") << QByteArray("bad\xef\xbf\xbd");
        QTest::newRow("latin-1 name") << QByteArray("caf\xe9 cr\xe8me");
        QTest::newRow("truncated sequence") << QByteArray("x\xe2\x82");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("after 4-byte char") << QByteArray("\xf0\x9f\x98\x80\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        QTest::newRow("empty") << QByteArray();
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        const QString text = DecodeFileName(bytes);
        QCOMPARE(EncodeFileName(text), bytes);
    }

    void lookAlikesStayApart() {
        const QString a = DecodeFileName(QByteArray("bad\xff"));
        const QString b = DecodeFileName(QByteArray("bad\xef\xbf\xbd"));
        QVERIFY(a != b);
        QVERIFY(HasEscapedBytes(a));
        QVERIFY(!HasEscapedBytes(b));
        QCOMPARE(b, QStringLiteral("bad\uFFFD"));
    }

    void validNamesDecodeAsUtf8() {
        QCOMPARE(DecodeFileName(QByteArray("\xc3\xa9t\xc3\xa9")), QStringLiteral("été"));
        QCOMPARE(EncodeFileName(QStringLiteral("été/x")), QByteArray("\xc3\xa9t\xc3\xa9/x"));
    }

    void escapedPathJoinsLikeText() {
        // A path built by joining texts keeps each part's bytes.
        const QString folder = DecodeFileName(QByteArray("/tmp/d\xfe"));
        const QString path = folder + QLatin1Char('/') + DecodeFileName(QByteArray("f\xff.txt"));
        QCOMPARE(EncodeFileName(path), QByteArray("/tmp/d\xfe/f\xff.txt"));
    }

    // The file address handed to the desktop names the very bytes of the path.
    void fileUrlKeepsTheBytes_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("plain") << QByteArray("/tmp/a b.txt") << QByteArray("file:///tmp/a%20b.txt");
        QTest::newRow("accents") << QByteArray("/tmp/\xc3\xa9t\xc3\xa9")
                                 << QByteArray("file:///tmp/%C3%A9t%C3%A9");
        QTest::newRow("invalid byte")
            << QByteArray("/tmp/bad\xff/x.txt") << QByteArray("file:///tmp/bad%FF/x.txt");
        QTest::newRow("look-alike")
            << QByteArray("/tmp/bad\xef\xbf\xbd") << QByteArray("file:///tmp/bad%EF%BF%BD");
        QTest::newRow("hash and percent")
            << QByteArray("/tmp/50%#\xfe?") << QByteArray("file:///tmp/50%25%23%FE%3F");
    }

    void fileUrlKeepsTheBytes() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, encoded);
        const QUrl url = FileUrl(DecodeFileName(path));
        QVERIFY(url.isValid());
        QVERIFY(url.isLocalFile());
        QCOMPARE(url.toEncoded(), encoded);
        QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), path);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_filenames.moc"
