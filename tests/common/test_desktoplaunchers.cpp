// The desktop opener hands the desktop an address that names exactly the
// item, whatever bytes its name holds.
#include <QDesktopServices>
#include <QUrl>
#include <QtTest>

#include "common/DesktopLaunchers.h"
#include "common/FileNames.h"

using namespace tandemo;

// Takes the place of the desktop's handler for file addresses: each address handed to it is kept
// in order, so a test can count and read them.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

class TestDesktopLaunchers : public QObject {
    Q_OBJECT

    UrlRecorder m_recorder;

private Q_SLOTS:
    // Registered before any test, so Open reaches the recorder and not a desktop program; removed
    // at the end of the run.
    void initTestCase() { QDesktopServices::setUrlHandler("file", &m_recorder, "open"); }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }

    void addressKeepsTheNameBytes_data() {
        QTest::addColumn<QByteArray>("path");  // the item's bytes
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("plain") << QByteArray("/tmp/a.txt") << QByteArray("file:///tmp/a.txt");
        QTest::newRow("blanks and accents") << QByteArray("/tmp/\xc3\xa9t\xc3\xa9 b.txt")
                                            << QByteArray("file:///tmp/%C3%A9t%C3%A9%20b.txt");
        // A literal "%20" in the name must stay three characters, so its "%" becomes "%25"; "#"
        // and "?" are escaped so they are not read as fragment or query.
        QTest::newRow("percent, hash and question mark")
            << QByteArray("/tmp/100%20#?.txt") << QByteArray("file:///tmp/100%2520%23%3F.txt");
        // The invalid byte is carried as the escape unit that DecodeFileName gives and reappears
        // as %FF.
        QTest::newRow("a byte that is not UTF-8")
            << QByteArray("/tmp/bad\xff.txt") << QByteArray("file:///tmp/bad%FF.txt");
        QTest::newRow("a lone continuation byte in a folder")
            << QByteArray("/tmp/x\x80y/n") << QByteArray("file:///tmp/x%80y/n");
    }
    void addressKeepsTheNameBytes() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, address);
        m_recorder.urls.clear();
        DesktopShellOpener opener;
        // The path goes through DecodeFileName, as a name read from disk would.
        opener.Open(DecodeFileName(path));
        // Exactly one address per Open.
        QCOMPARE(m_recorder.urls.size(), 1);
        QCOMPARE(m_recorder.urls[0].toEncoded(), address);
        // Decoded as a local path by the desktop, it gives the same bytes.
        QCOMPARE(
            QByteArray::fromPercentEncoding(m_recorder.urls[0].path(QUrl::FullyEncoded).toLatin1()),
            path);
    }
};

QTEST_MAIN(TestDesktopLaunchers)
#include "test_desktoplaunchers.moc"
