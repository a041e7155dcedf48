/*
 * Checks that file names, which are bytes, decode to text and encode back without loss. Valid
 * UTF-8 decodes as QString::fromUtf8 does, except that a leading byte order mark is kept. Each
 * byte outside a valid sequence becomes one unit, U+DC00 plus the byte, and encoding turns that
 * unit back into the byte. DecodeFileName and DecodeFileNameTo, which writes into a caller's
 * buffer, are held to the same texts. The escaped text is also checked through path joining and
 * FileUrl.
 */
#include <QtTest>

#include "common/FileNames.h"

#include <vector>

using namespace tandemo;

namespace {

// A text of the given UTF-16 units (escapes are lone surrogates, which a
// string literal cannot hold).
QString Units(std::initializer_list<char16_t> units) {
    // char16_t and QChar both hold one 16-bit unit, so the list's storage is taken as the string's
    // units unchanged.
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
}

}  // namespace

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
        // The valid UTF-8 of U+FFFD: it must come back as these three bytes, apart from the "lone
        // high byte" row.
        QTest::newRow("real replacement char") << QByteArray("bad\xef\xbf\xbd");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbfnom");
        QTest::newRow("latin-1 name") << QByteArray("caf\xe9 cr\xe8me");
        // The last character stops after two of its three bytes; both are escaped and restored.
        QTest::newRow("truncated sequence") << QByteArray("x\xe2\x82");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf");
        QTest::newRow("after 4-byte char") << QByteArray("\xf0\x9f\x98\x80\x80");
        QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
        // No bytes give an empty text and back.
        QTest::newRow("empty") << QByteArray();
    }
    void roundTrip() {
        QFETCH(QByteArray, bytes);
        const QString text = DecodeFileName(bytes);
        QCOMPARE(EncodeFileName(text), bytes);
    }

    // Valid UTF-8 decodes as Qt decodes it; the decoding into storage gives
    // the same units.
    void decodingAgreesWithQt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("fichier_00000042.txt");
        QTest::newRow("french") << QByteArray("\xc5\x93uvre \xc3\xa0 l'\xc3\xa9t\xc3\xa9.odt");
        QTest::newRow("greek") << QByteArray("\xce\xb1\xce\xbb\xcf\x86\xce\xac");
        QTest::newRow("cyrillic") << QByteArray("\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
        QTest::newRow("chinese") << QByteArray("\xe6\x96\x87\xe4\xbb\xb6.txt");
        QTest::newRow("outside BMP") << QByteArray("a\xf0\x9f\x98\x80z\xf4\x8f\xbf\xbf");
        QTest::newRow("largest of each length")
            << QByteArray("\x7f\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf");
    }
    void decodingAgreesWithQt() {
        QFETCH(QByteArray, bytes);
        const QString expected = QString::fromUtf8(bytes);
        QCOMPARE(DecodeFileName(bytes), expected);
        // Decoding needs at most one unit per byte (a four-byte character gives two units, an
        // escaped byte one), so bytes.size() units plus one '#' sentinel reveal any write past n.
        std::vector<char16_t> units(size_t(bytes.size()) + 1, u'#');
        const size_t n = DecodeFileNameTo(bytes.constData(), size_t(bytes.size()), units.data());
        QCOMPARE(QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(n)), expected);
        // The sentinel just past the returned count is untouched.
        QCOMPARE(units[n], u'#');  // nothing written beyond
    }

    // Every byte that is not part of a valid sequence is escaped alone. A
    // byte order mark at the start is a character of the name (Qt's decoding
    // would drop it, and the name would lose three bytes).
    void decodedTexts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("byte order mark")
            << QByteArray("\xef\xbb\xbfnom") << Units({0xFEFF, u'n', u'o', u'm'});
        QTest::newRow("lone continuation") << QByteArray("a\x80z") << Units({u'a', 0xDC80, u'z'});
        QTest::newRow("truncated at the end")
            << QByteArray("x\xe2\x82") << Units({u'x', 0xDCE2, 0xDC82});
        // Each byte of an overlong form is escaped on its own: 0xC0 becomes 0xDCC0 and 0xAF
        // becomes 0xDCAF.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << Units({0xDCC0, 0xDCAF});
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xb2\x80") << Units({0xDCED, 0xDCB2, 0xDC80});
        QTest::newRow("above U+10FFFF")
            << QByteArray("\xf4\x90\x80\x80") << Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
        // After an escaped byte decoding starts afresh, and the next valid pair gives U+00E9.
        QTest::newRow("valid after invalid")
            << QByteArray("\xff\xc3\xa9") << Units({0xDCFF, 0x00E9});
    }
    void decodedTexts() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeFileName(bytes), text);
        // Sized to the byte count exactly, the largest output the decoder may write.
        std::vector<char16_t> units(size_t(bytes.size()));
        const size_t n = DecodeFileNameTo(bytes.constData(), size_t(bytes.size()), units.data());
        QCOMPARE(QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(n)), text);
    }

    void lookAlikesStayApart() {
        const QString a = DecodeFileName(QByteArray("bad\xff"));
        const QString b = DecodeFileName(QByteArray("bad\xef\xbf\xbd"));
        QVERIFY(a != b);
        // Only the text that carries an escape unit reports escaped bytes.
        QVERIFY(HasEscapedBytes(a));
        QVERIFY(!HasEscapedBytes(b));
        QCOMPARE(b, QStringLiteral("bad\uFFFD"));
    }

    void validNamesDecodeAsUtf8() {
        QCOMPARE(DecodeFileName(QByteArray("\xc3\xa9t\xc3\xa9")), QStringLiteral("été"));
        // Encoding valid text is plain UTF-8, with the slash kept as it is.
        QCOMPARE(EncodeFileName(QStringLiteral("été/x")), QByteArray("\xc3\xa9t\xc3\xa9/x"));
    }

    void escapedPathJoinsLikeText() {
        // A path built by joining texts keeps each part's bytes.
        const QString folder = DecodeFileName(QByteArray("/tmp/d\xfe"));
        // Escape units are ordinary QChars, so joining with + keeps them in place and encoding
        // gives each part's bytes back.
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
        // "%" becomes %25, "#" %23 and "?" %3F, and the invalid byte becomes %FE, so none is read
        // as address syntax.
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
        // Percent-decoding the path gives the input bytes again, invalid ones included.
        QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), path);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_filenames.moc"
