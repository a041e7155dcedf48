#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/TextFiles.h"

using namespace tandemo;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Everything in `folder` but the names given.
QStringList Others(const QString& folder, const QStringList& known) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    for (const QString& name : known) {
        names.removeAll(name);
    }
    return names;
}

}  // namespace

class TestTextFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip();
    void firstLine_data();
    void firstLine();
    void overwriteKeepsPermissions();
    void failedWriteLeavesTheOldEntry();
    void refusesSpecialAndMissingFiles();
};

void TestTextFiles::roundTrip() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/LastDateCheckUpdate.txt");
    const QStringList lines{QStringLiteral("12-17-2026"), QStringLiteral("mois - jour - année"),
                            QString(), QStringLiteral("(Date de Dernière vérification)")};
    QVERIFY(WriteTextFile(path, lines));
    QCOMPARE(ReadAll(path),
             QByteArray("12-17-2026\r\nmois - jour - ann\xC3\xA9"
                        "e\r\n\r\n(Date de Derni\xC3\xA8re v\xC3\xA9rification)\r\n"));
    QString text;
    QVERIFY(ReadTextFile(path, text));
    QCOMPARE(text, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QString first;
    QVERIFY(ReadFirstLine(path, first));
    QCOMPARE(first, lines.first());
    // Nothing left beside the file.
    QCOMPARE(Others(dir.path(), {QStringLiteral("LastDateCheckUpdate.txt")}), QStringList());
    // Writing again replaces the whole content.
    QVERIFY(WriteTextFile(path, {QStringLiteral("x")}));
    QCOMPARE(ReadAll(path), QByteArray("x\r\n"));
}

void TestTextFiles::firstLine_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("line");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one");
    QTest::newRow("LF") << QByteArray("one\ntwo") << QStringLiteral("one");
    QTest::newRow("no line end") << QByteArray("only") << QStringLiteral("only");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("empty first line") << QByteArray("\r\nsecond") << QString();
    QTest::newRow("UTF-8") << QByteArray("\xC3\xA9t\xC3\xA9\r\n") << QStringLiteral("été");
}

void TestTextFiles::firstLine() {
    QFETCH(QByteArray, content);
    QFETCH(QString, line);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QString read = QStringLiteral("<unchanged>");
    QVERIFY(ReadFirstLine(path, read));
    QCOMPARE(read, line);
}

void TestTextFiles::overwriteKeepsPermissions() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/f.txt");
    QVERIFY(WriteTextFile(path, {QStringLiteral("a")}));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(WriteTextFile(path, {QStringLiteral("b")}));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(ReadAll(path), QByteArray("b\r\n"));
}

void TestTextFiles::failedWriteLeavesTheOldEntry() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder stands where the file should go: the final rename fails, the
    // folder and its content stay, and no temporary file is left behind.
    const QString path = dir.path() + QStringLiteral("/target");
    QVERIFY(QDir().mkdir(path));
    QFile inner(path + QStringLiteral("/keep.txt"));
    QVERIFY(inner.open(QIODevice::WriteOnly));
    inner.write("kept");
    inner.close();
    QVERIFY(!WriteTextFile(path, {QStringLiteral("new")}));
    QCOMPARE(ReadAll(path + QStringLiteral("/keep.txt")), QByteArray("kept"));
    QCOMPARE(Others(dir.path(), {QStringLiteral("target")}), QStringList());
    // A missing folder fails without creating anything.
    QVERIFY(!WriteTextFile(dir.path() + QStringLiteral("/missing/f.txt"), {QStringLiteral("x")}));
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/missing")));
    QVERIFY(!WriteTextFile(QString(), {QStringLiteral("x")}));
}

void TestTextFiles::refusesSpecialAndMissingFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.path() + QStringLiteral("/fifo");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
    QString text = QStringLiteral("<unchanged>");
    // Would block for ever if the fifo were opened for a plain read.
    QVERIFY(!ReadTextFile(fifo, text));
    QVERIFY(!ReadFirstLine(fifo, text));
    QVERIFY(!ReadTextFile(dir.path(), text));
    QVERIFY(!ReadTextFile(dir.path() + QStringLiteral("/missing"), text));
    QCOMPARE(text, QStringLiteral("<unchanged>"));
}

QTEST_GUILESS_MAIN(TestTextFiles)
#include "test_textfiles.moc"
