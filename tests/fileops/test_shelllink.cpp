// The shortcut files: what the writer puts in and the reader gets back, the
// file on disk, another reader of the format (lnkinfo), bytes that are not a
// shortcut, and what opening a shortcut opens.
#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "common/FileNames.h"
#include "fileops/ShellLinkFile.h"
#include "fileops/ShellLinkReader.h"
#include "fileops/ShellLinkWriter.h"

using namespace tandemo;

namespace {

std::optional<ShellLink> Read(const QByteArray& bytes) {
    // The bytes are handed over with their exact size, so the reader has to stop at that length.
    return ReadShellLink(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         size_t(bytes.size()));
}

void MakeFile(const QString& path, const QByteArray& data = QByteArray()) {
    // QVERIFY here returns only from this helper; the failure is still recorded for the calling
    // test.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array, which matches no expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A name with bytes that are not UTF-8, as a listing shows it.
QString BadBytesName() {
    return DecodeFileName(QByteArray("caf\xE9 \xFF.txt"));
}

void SetU32(QByteArray& b, int at, quint32 v) {
    // Writes v in little-endian order starting at at; for example 0x1C becomes 1C 00 00 00.
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

class TestShellLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("workingDirectory");
        QTest::newRow("plain") << "/home/u/prog.exe"
                               << ""
                               << "/home/u/prog";
        QTest::newRow("spaces and accents") << "/home/u/Mes Documents/Été à Noël.txt"
                                            << "Une note"
                                            << "/home/u/Mes Documents/Été à Noël";
        QTest::newRow("bytes that are not UTF-8") << "/tmp/" + BadBytesName() << ""
                                                  << "/tmp/" + BadBytesName();
        QTest::newRow("outside the basic plane") << "/tmp/\U0001F600.txt"
                                                 << "\U0001F600"
                                                 << "/tmp";
        // The description holds 65535 characters, the most that the format's 16-bit character
        // count allows.
        QTest::newRow("longest string") << "/t" << QString(65535, QLatin1Char('d')) << "/";
    }
    void roundTrip() {
        QFETCH(QString, target);
        QFETCH(QString, description);
        QFETCH(QString, workingDirectory);
        ShellLink link;
        link.target = target;
        link.description = description;
        link.workingDirectory = workingDirectory;
        // Every field is given a value other than its default, so a field the writer drops or the
        // reader misplaces fails a comparison.
        link.iconLocation = target;
        link.relativePath = QStringLiteral("./x");
        link.arguments = QStringLiteral("-v");
        link.showCommand = 7;
        link.hotKey = 0x0654;
        link.iconIndex = -3;
        link.targetAttributes = 0x20;
        link.targetSize = 123456;
        link.writeTime = 0x01D5A1B2C3D4E5F6ULL;
        const std::optional<QByteArray> bytes = WriteShellLink(link);
        QVERIFY(bytes);
        const std::optional<ShellLink> back = Read(*bytes);
        QVERIFY(back);
        QCOMPARE(back->target, target);
        // The encoded forms are compared too, so the bytes that name the file on disk come back
        // unchanged.
        QCOMPARE(EncodeFileName(back->target), EncodeFileName(target));
        QCOMPARE(back->description, description);
        QCOMPARE(back->workingDirectory, workingDirectory);
        QCOMPARE(back->iconLocation, target);
        QCOMPARE(back->relativePath, link.relativePath);
        QCOMPARE(back->arguments, link.arguments);
        QCOMPARE(back->showCommand, 7u);
        QCOMPARE(back->hotKey, quint16(0x0654));
        QCOMPARE(back->iconIndex, -3);
        QCOMPARE(back->targetAttributes, 0x20u);
        QCOMPARE(back->targetSize, 123456u);
        QCOMPARE(back->writeTime, link.writeTime);
    }

    void tooLongStringIsRefused() {
        ShellLink link;
        link.target = QStringLiteral("/t");
        link.workingDirectory = QString(65536, QLatin1Char('w'));
        // One character past the 16-bit count makes WriteShellLink return no bytes at all.
        QVERIFY(!WriteShellLink(link));
    }

    void createLinkHoldsTheSixProperties() {
        QTemporaryDir dir;
        const QString target = dir.path() + "/prog.exe";
        MakeFile(target, "12345");
        const QString file = dir.path() + "/prog.lnk";
        // Show command 1, no hot key, the target as icon, no description and a working folder;
        // CreateLink returns 0 on success.
        QCOMPARE(CreateLink(file, target, 1, QString(), target, QString(), dir.path() + "/prog"),
                 0);
        const std::optional<ShellLink> link = ReadLinkFile(file);
        QVERIFY(link);
        QCOMPARE(link->target, target);
        QCOMPARE(link->showCommand, 1u);
        QCOMPARE(link->hotKey, quint16(0));
        QCOMPARE(link->iconLocation, target);
        QCOMPARE(link->description, QString());
        QCOMPARE(link->workingDirectory, dir.path() + "/prog");
        // The target's five bytes are read back as targetSize, and the file on disk starts with
        // the header size 0x4C.
        QCOMPARE(link->targetSize, 5u);
        QVERIFY(link->writeTime > 0);
        const QByteArray bytes = FileBytes(file);
        QCOMPARE(bytes.left(4), QByteArray("\x4C\0\0\0", 4));
    }

    void createLinkNeverReplaces() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/x.lnk";
        MakeFile(file, "keep me");
        // CreateLink returns an errno value: EEXIST leaves the existing file's bytes untouched,
        // and ENOENT comes from a parent folder that does not exist.
        QCOMPARE(CreateLink(file, "/tmp", 1, QString(), "/tmp", QString(), "/tmp"), EEXIST);
        QCOMPARE(FileBytes(file), QByteArray("keep me"));
        QCOMPARE(
            CreateLink(dir.path() + "/gone/y.lnk", "/tmp", 1, QString(), "/tmp", QString(), "/tmp"),
            ENOENT);
    }

    void windowStyleAndHotKey_data() {
        QTest::addColumn<QString>("hotKey");
        QTest::addColumn<int>("result");  // -1: refused
        // An empty string means no hot key and gives 0; modifier names are matched in any case,
        // and Meta, Esc and F25 are not accepted.
        QTest::newRow("none") << "" << 0;
        QTest::newRow("letter") << "Ctrl+Alt+T" << 0x0654;
        QTest::newRow("digit, any case") << "shift+7" << 0x0137;
        QTest::newRow("function key") << "Alt+F12" << 0x047B;
        QTest::newRow("unknown modifier") << "Meta+T" << -1;
        QTest::newRow("unknown key") << "Ctrl+Esc" << -1;
        QTest::newRow("F25") << "F25" << -1;
    }
    void windowStyleAndHotKey() {
        QFETCH(QString, hotKey);
        QFETCH(int, result);
        const std::optional<quint16> key = ParseHotKey(hotKey);
        // -1 stands for the empty optional that ParseHotKey returns on refusal.
        QCOMPARE(key ? int(*key) : -1, result);
    }

    // Another reader of the format finds the target and the working folder
    // of a link we wrote, spaces and accents included.
    void lnkinfoReadsOurLink() {
        const QString lnkinfo = QStandardPaths::findExecutable(QStringLiteral("lnkinfo"));
        // The test is skipped when lnkinfo is not found on PATH.
        if (lnkinfo.isEmpty()) {
            QSKIP("lnkinfo (liblnk-utils) is not installed");
        }
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mes Dossiers é")));
        const QString folder = dir.path() + QStringLiteral("/Mes Dossiers é/");
        const QString target = folder + QStringLiteral("Été à Noël.txt");
        MakeFile(target, "x");
        const QString file = folder + QStringLiteral("Été à Noël.lnk");
        const QString workDir = folder + QStringLiteral("Été à Noël");
        QCOMPARE(CreateLink(file, target, 1, QString(), target, QString(), workDir), 0);
        QProcess p;
        p.start(lnkinfo, {file});
        // The process gets up to 30 seconds to finish.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Each expected line is matched up to its newline, so a path cut short or with bytes added
        // fails, and the whole output is printed on failure.
        QVERIFY2(out.contains(QStringLiteral("Local path\t\t\t: ") + target + QLatin1Char('\n')),
                 qPrintable(out));
        QVERIFY2(
            out.contains(QStringLiteral("Working directory\t\t: ") + workDir + QLatin1Char('\n')),
            qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("Icon location\t\t\t: ") + target), qPrintable(out));
    }

    // Every cut of a link short of its last string is refused, never read past.
    void truncatedLinksAreRefused() {
        ShellLink link;
        link.target = QStringLiteral("/home/u/a b.txt");
        link.workingDirectory = QStringLiteral("/home/u");
        link.iconLocation = link.target;
        const QByteArray bytes = *WriteShellLink(link);
        const int end = bytes.size() - 4;  // the terminal block is not needed
        // Every length from 0 up to end − 1 must be refused.
        for (int n = 0; n < end; ++n) {
            // A copy of its own, so that a read past the end shows under ASan.
            const QByteArray cut(bytes.constData(), n);
            QVERIFY2(!Read(cut), qPrintable(QString::number(n)));
        }
        // The link without its last four bytes still reads.
        QVERIFY(Read(bytes.left(end)));
    }

    void malformedLinksAreRefused_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("value");
        // Offsets in the link of malformedLinksAreRefused: header 0x4C bytes,
        // then the LinkInfo.
        QTest::newRow("header size") << 0 << 0x4Du;
        QTest::newRow("class id") << 4 << 0u;
        QTest::newRow("LinkInfo size past the end") << 0x4C << 0x7FFFFFF0u;
        QTest::newRow("LinkInfo header larger than the block") << 0x4C + 4 << 0x1000u;
        QTest::newRow("path suffix offset past the block") << 0x4C + 32 << 0xFFFFFFF0u;
        QTest::newRow("Unicode path offset past the block") << 0x4C + 28 << 0x10000u;
        // Offset 20 holds the link flags, rewritten so that they claim an item list the bytes do
        // not contain.
        QTest::newRow("item list flag without a list") << 20 << 0x83u;
    }
    void malformedLinksAreRefused() {
        QFETCH(int, offset);
        QFETCH(quint32, value);
        ShellLink link;
        link.target = QStringLiteral("/a");
        QByteArray bytes = *WriteShellLink(link);
        // The unchanged link must read first, so the refusal that follows comes from the one field
        // changed.
        QVERIFY(Read(bytes));
        SetU32(bytes, offset, value);
        QVERIFY(!Read(bytes));
    }

    // A local path without its terminator: the string would run to the end.
    void unterminatedPathIsRefused() {
        ShellLink link;
        link.target = QStringLiteral("/a");
        const QByteArray bytes = *WriteShellLink(link);
        const int info = 0x4C;
        // Only the low two bytes of the LinkInfo size are read, which is enough for a link this
        // short.
        const quint32 infoSize = quint32(uchar(bytes[info])) | quint32(uchar(bytes[info + 1])) << 8;
        QByteArray block = bytes.mid(info, int(infoSize));
        // Keep the block up to the end of the 8-bit path, without the Unicode
        // offsets (a header of 0x1C bytes) and without the path suffix.
        const int pathAt = block.indexOf("/a");
        block.truncate(pathAt + 2);
        SetU32(block, 4, 0x1C);
        SetU32(block, 24, 0);
        // withBlock writes the block's new length into its size field and puts it after the
        // unchanged header, so the two reads differ only by the final NUL.
        const auto withBlock = [&](QByteArray b) {
            SetU32(b, 0, quint32(b.size()));
            return bytes.left(info) + b;
        };
        // With its terminator the path reads; without it, the link is refused.
        const std::optional<ShellLink> terminated = Read(withBlock(block + '\0'));
        QVERIFY(terminated);
        QCOMPARE(terminated->target, QStringLiteral("/a"));
        QVERIFY(!Read(withBlock(block)));
    }

    // Bytes that are no shortcut at all.
    void notALink_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header size only") << QByteArray("\x4C\0\0\0", 4);
        QTest::newRow("text") << QByteArray(200, 'a');
    }
    void notALink() {
        QFETCH(QByteArray, bytes);
        // The copy owns a buffer of exactly that size, so ASan can flag a read past its end.
        const QByteArray copy(bytes.constData(), bytes.size());
        QVERIFY(!Read(copy));
    }

    // Only a regular shortcut file of at most 1 MiB is read: a fifo never
    // blocks the read, a folder and a larger file are refused.
    void readLinkFileRefusesWhatIsNoShortcutFile() {
        QTemporaryDir dir;
        const QString target = dir.path() + "/prog";
        MakeFile(target, "x");
        const QString good = dir.path() + "/good.lnk";
        QCOMPARE(CreateLink(good, target, 1, QString(), target, QString(), dir.path()), 0);
        QVERIFY(ReadLinkFile(good));
        const QString fifo = dir.path() + "/fifo.lnk";
        // mkfifo takes the path as encoded bytes.
        QCOMPARE(::mkfifo(EncodeFileName(fifo).constData(), 0644), 0);
        QVERIFY(!ReadLinkFile(fifo));
        QVERIFY(QDir(dir.path()).mkdir("folder.lnk"));
        QVERIFY(!ReadLinkFile(dir.path() + "/folder.lnk"));
        // A valid shortcut with bytes after it past the limit.
        const QString large = dir.path() + "/large.lnk";
        // 1 << 20 is 1048576: padding the good link to 1048577 bytes must be refused, while
        // padding it to exactly 1048576 bytes reads.
        MakeFile(large, FileBytes(good) + QByteArray((1 << 20) + 1 - FileBytes(good).size(), 0));
        QVERIFY(!ReadLinkFile(large));
        const QString atLimit = dir.path() + "/limit.lnk";
        MakeFile(atLimit, FileBytes(good) + QByteArray((1 << 20) - FileBytes(good).size(), 0));
        QVERIFY(ReadLinkFile(atLimit));
    }

    void openingALink() {
        QTemporaryDir dir;
        const QString d = dir.path();
        const QString target = d + "/Été à Noël.txt";
        MakeFile(target, "x");
        QCOMPARE(CreateLink(d + "/a.lnk", target, 1, QString(), target, QString(), d), 0);
        // b.lnk points at a.lnk, and the two loop links point at each other.
        QCOMPARE(CreateLink(d + "/b.lnk", d + "/a.lnk", 1, QString(), d, QString(), d), 0);
        QCOMPARE(CreateLink(d + "/gone.lnk", d + "/gone.txt", 1, QString(), d, QString(), d), 0);
        QCOMPARE(CreateLink(d + "/rel.lnk", "a.txt", 1, QString(), d, QString(), d), 0);
        QCOMPARE(CreateLink(d + "/loop1.lnk", d + "/loop2.lnk", 1, QString(), d, QString(), d), 0);
        QCOMPARE(CreateLink(d + "/loop2.lnk", d + "/loop1.lnk", 1, QString(), d, QString(), d), 0);
        // A file named with the extension in upper case that holds plain text.
        MakeFile(d + "/junk.LNK", "not a shortcut");

        const auto resolve = [](const QString& p) { return ResolveOpenTarget(p); };
        QCOMPARE(resolve(d + "/a.lnk").path, target);
        QVERIFY(resolve(d + "/a.lnk").ok);
        // ResolveOpenTarget follows b.lnk through a.lnk to the text file. A missing target, a
        // relative target, the two-link loop, text that only carries the extension and a missing
        // shortcut all give ok false.
        QCOMPARE(resolve(d + "/b.lnk").path, target);  // a shortcut to a shortcut
        QCOMPARE(resolve(target).path, target);        // not a shortcut: itself
        QVERIFY(!resolve(d + "/gone.lnk").ok);
        QVERIFY(!resolve(d + "/rel.lnk").ok);
        QVERIFY(!resolve(d + "/loop1.lnk").ok);
        QVERIFY(!resolve(d + "/junk.LNK").ok);
        QVERIFY(!resolve(d + "/missing.lnk").ok);
        // The extension check ignores case and looks only at the last suffix.
        QVERIFY(IsShellLinkName("x.LnK"));
        QVERIFY(!IsShellLinkName("x.lnk.txt"));
    }
};

// Only plain data is tested, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestShellLink)
#include "test_shelllink.moc"
