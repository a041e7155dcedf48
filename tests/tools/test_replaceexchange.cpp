// How the replace puts new contents in place: another program's version
// that lands between the read and the exchange is kept (with an entry and no
// backup), also where the file system cannot exchange; and the new contents
// of a batch are flushed once, before any backup or replacement is made.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QtTest>
#include <functional>
#include <set>

#include "ToolsFixture.h"
#include "common/HiddenLeftovers.h"
#include "tools/ReplaceBatch.h"
#include "tools/ReplaceInFiles.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

constexpr qint32 kCheckedFound = rdChecked | rdFound;

const QString kChanged =
    QStringLiteral("\r\n     -> erreur : Le fichier a été modifié pendant le remplacement");

// What another program does to a file while the replace works on it.
enum class Writer {
    None,
    RenameOver,  // saves a new version beside it, renamed over it (editors)
    InPlace,     // writes into the file itself
};

void WriteAsAnotherProgram(Writer writer, const QString& path) {
    if (writer == Writer::RenameOver) {
        const QString beside = path + QStringLiteral(".nouveau");
        QVERIFY(WriteBytes(beside, "version de l'autre programme"));
        QCOMPARE(::rename(EncodeFileName(beside).constData(), EncodeFileName(path).constData()), 0);
    } else if (writer == Writer::InPlace) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(" et la suite de l'autre programme") > 0);
    }
}

QByteArray ExpectedAfter(Writer writer) {
    switch (writer) {
        case Writer::RenameOver:
            return "version de l'autre programme";
        case Writer::InPlace:
            return "abc et la suite de l'autre programme";
        case Writer::None:
            break;
    }
    return "aBc";
}

// Acts just before the first exchange (or refuses every exchange, as a file
// system without it does), and counts the flushes, looking at the folder
// as each one begins.
class SeamFiles final : public ToolFiles {
public:
    std::function<void()> beforeFirstExchange;
    std::function<void(int)> beforeExchange;  // given the exchange's number, from 0
    bool refuseExchange = false;
    std::function<void(const std::vector<int>& fds)> onFlush;
    int exchanges = 0;

    int Exchange(const QByteArray& a, const QByteArray& b) override {
        if (beforeExchange) {
            beforeExchange(exchanges);
        }
        if (exchanges++ == 0 && beforeFirstExchange) {
            beforeFirstExchange();
        }
        return refuseExchange ? EINVAL : ToolFiles::Exchange(a, b);
    }
    std::vector<int> Flush(const std::vector<int>& fds) override {
        if (onFlush) {
            onFlush(fds);
        }
        return ToolFiles::Flush(fds);
    }
};

// A file system without unnamed files (some FUSE file systems): each new
// content waits in a hidden file of its folder until it takes its place.
class NoUnnamedFiles final : public ToolFiles {
public:
    int WriteUnnamed(const QByteArray& folder, const QByteArray& content, const FileStamp& stamp,
                     NewContent kind, NewFile& file) override {
        int err = file.CreateHidden(folder, 0600);
        if (err == 0) {
            err = file.Write(content);
        }
        const struct timespec times[2] = {stamp.atime, stamp.mtime};
        if (err == 0 && (::fchmod(file.Fd(), stamp.mode) != 0 ||
                         (kind == NewContent::BackupCopy && ::futimens(file.Fd(), times) != 0))) {
            err = errno;
        }
        if (err != 0) {
            file.Discard();
        }
        return err;
    }
};

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir)) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

ReplaceResult Run(ToolsFixture& f, ToolFiles& files) {
    return ReplaceInFiles(f.grid, {"b"}, {"B"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                          &f.fakes.questions, f.errors, files);
}

// A link "lien.txt" in the fixture's folder to "loin.txt", holding "abc", in
// a folder of another file system (at /dev/shm, where it is one).
struct LinkElsewhere {
    explicit LinkElsewhere(const ToolsFixture& f) : link(f.Path("lien.txt")) {
        struct stat st {};
        if (!other.isValid() || ::stat(QFile::encodeName(f.dir.path()).constData(), &st) != 0) {
            return;
        }
        here = st.st_dev;
        if (::stat(QFile::encodeName(other.path()).constData(), &st) != 0) {
            return;
        }
        there = st.st_dev;
        anotherFileSystem = here != there;
        target = other.path() + QStringLiteral("/loin.txt");
        made = WriteBytes(target, "abc") &&
               ::symlink(EncodeFileName(target).constData(), EncodeFileName(link).constData()) == 0;
    }

    QTemporaryDir other{QStringLiteral("/dev/shm/tandemo-test-XXXXXX")};
    QString link;
    QString target;
    dev_t here = 0;
    dev_t there = 0;
    bool anotherFileSystem = false;
    bool made = false;
};

}  // namespace

Q_DECLARE_METATYPE(Writer)

class TestReplaceExchange : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Another program saves the file after the replace read it and checked
    // it, just before the new content takes its place: what the exchange
    // takes out is not the file that was read, so the two are exchanged
    // back. The other program's version stays, the file gets an entry, and
    // no backup pretends to hold it; the other files are replaced. Where the
    // file system cannot exchange, a look just before the rename does it.
    void anotherVersionLandingBeforeTheExchangeStays_data() {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("refuseExchange");
        QTest::newRow("renamed over") << Writer::RenameOver << false;
        QTest::newRow("written in place") << Writer::InPlace << false;
        QTest::newRow("nobody") << Writer::None << false;
        QTest::newRow("no exchange, renamed over") << Writer::RenameOver << true;
        QTest::newRow("no exchange, written in place") << Writer::InPlace << true;
        QTest::newRow("no exchange, nobody") << Writer::None << true;
    }
    void anotherVersionLandingBeforeTheExchangeStays() {
        QFETCH(Writer, writer);
        QFETCH(bool, refuseExchange);
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        const QString b = f.Make("b.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}, {b, kCheckedFound}});
        SeamFiles files;
        files.refuseExchange = refuseExchange;
        files.beforeFirstExchange = [&] { WriteAsAnotherProgram(writer, a); };
        const ReplaceResult r = Run(f, files);
        QCOMPARE(ReadBytes(a), ExpectedAfter(writer));
        QCOMPARE(ReadBytes(b), QByteArray("aBc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/b.txt")), QByteArray("abc"));
        QCOMPARE(HiddenTemporaryItems(f.dir.path()), QStringList());
        if (writer == Writer::None) {
            QCOMPARE(f.errors, QStringList());
            QCOMPARE(r.rewritten, 2);
            QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("abc"));
            return;
        }
        QCOMPARE(f.errors, QStringList(a + kChanged));
        QCOMPARE(r.rewritten, 1);
        QCOMPARE(f.grid.RowData(1), kCheckedFound);
        QVERIFY(!QFile::exists(f.Path("Sauvegarde0/a.txt")));
        struct stat st {};
        QCOMPARE(::stat(EncodeFileName(a).constData(), &st), 0);
        QCOMPARE(st.st_nlink, nlink_t(1));  // no other name of it left anywhere
    }

    // Another program saves the file by a rename (as editors do) after the
    // read, and again while the replace gives its first save back, between
    // the exchange that took that save out and the exchange back: its newest
    // save ends at the file's name, the one before under the file's backup
    // name, nothing of it is left hidden (where no sweep could tell it from
    // ours) and ours is gone. A third save, landing between the exchange
    // back and the next, replaces the first by the other program's own
    // rename: the third is at the name, the second under the backup name.
    void savesBetweenTheExchangesAreGivenBack_data() {
        QTest::addColumn<int>("saves");
        QTest::addColumn<QByteArray>("atTheName");
        QTest::addColumn<QByteArray>("atTheBackup");  // empty: no backup
        QTest::newRow("one save") << 1 << QByteArray("version 1") << QByteArray();
        QTest::newRow("a second between the exchanges")
            << 2 << QByteArray("version 2") << QByteArray("version 1");
        QTest::newRow("a third after the exchange back")
            << 3 << QByteArray("version 3") << QByteArray("version 2");
    }
    void savesBetweenTheExchangesAreGivenBack() {
        QFETCH(int, saves);
        QFETCH(QByteArray, atTheName);
        QFETCH(QByteArray, atTheBackup);
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        const QString b = f.Make("b.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound}, {b, kCheckedFound}});
        SeamFiles files;
        // a.txt's exchanges come first (numbers 0 to `saves`), b.txt's after.
        files.beforeExchange = [&](int exchange) {
            if (exchange < saves) {
                const QString beside = a + QStringLiteral(".nouveau");
                QVERIFY(WriteBytes(beside, "version " + QByteArray::number(exchange + 1)));
                QCOMPARE(
                    ::rename(EncodeFileName(beside).constData(), EncodeFileName(a).constData()), 0);
            }
        };
        const ReplaceResult r = Run(f, files);
        QCOMPARE(ReadBytes(a), atTheName);
        if (atTheBackup.isEmpty()) {
            QVERIFY(!QFile::exists(f.Path("Sauvegarde0/a.txt")));
        } else {
            QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), atTheBackup);
        }
        QCOMPARE(f.errors, QStringList(a + kChanged));
        QCOMPARE(r.rewritten, 1);
        QCOMPARE(ReadBytes(b), QByteArray("aBc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/b.txt")), QByteArray("abc"));
        QCOMPARE(HiddenTemporaryItems(f.dir.path()), QStringList());
        QCOMPARE(StatOf(a).st_nlink, nlink_t(1));
    }

    // The new contents of a batch are on disk before any backup is made or
    // any file replaced: when the flush begins, every file still holds its
    // old content and the backup folder is empty. One flush serves a whole
    // batch, and the open descriptors stay within the batch's bound.
    void aBatchIsFlushedOnceBeforeAnythingIsReplaced() {
        ToolsFixture f;
        const int count = 2 * ReplaceBatch::kFiles + 3;
        std::vector<ListedRow> rows;
        for (int i = 0; i < count; ++i) {
            rows.push_back(
                {f.Make(QStringLiteral("d%1/f%2.txt").arg(i % 3).arg(i), "abc"), kCheckedFound});
        }
        FillGrid(f.grid, rows);
        SeamFiles files;
        const int before = OpenDescriptors();
        int flushes = 0;
        int mostOpen = 0;
        files.onFlush = [&](const std::vector<int>&) {
            const int batchStart = flushes++ * ReplaceBatch::kFiles;
            mostOpen = std::max(mostOpen, OpenDescriptors() - before);
            for (int i = batchStart; i < count; ++i) {
                QCOMPARE(ReadBytes(rows[size_t(i)].path), QByteArray("abc"));
            }
            QDirIterator backups(f.Path("Sauvegarde0"), QDir::Files | QDir::Hidden,
                                 QDirIterator::Subdirectories);
            int made = 0;
            for (; backups.hasNext(); backups.next()) {
                ++made;
            }
            QCOMPARE(made, batchStart);
        };
        QCOMPARE(Run(f, files).rewritten, count);
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(flushes, 3);
        QVERIFY2(mostOpen <= 2 * ReplaceBatch::kFiles + 4, qPrintable(QString::number(mostOpen)));
        QCOMPARE(OpenDescriptors(), before);
        for (const ListedRow& row : rows) {
            QCOMPARE(ReadBytes(row.path), QByteArray("aBc"));
        }
    }

    // A link in the listed folder to a file on another file system: the new
    // content takes the file's place there, the backup (on the listed
    // folder's file system) is a copy, and each file system is flushed.
    void aFileOnAnotherFileSystem() {
        ToolsFixture f;
        const LinkElsewhere elsewhere(f);
        if (!elsewhere.anotherFileSystem) {
            QSKIP("no second file system at /dev/shm");
        }
        QVERIFY(elsewhere.made);
        const QString& target = elsewhere.target;
        const QString near = f.Make("près.txt", "abc");
        FillGrid(f.grid, {{elsewhere.link, kCheckedFound}, {near, kCheckedFound}});
        SeamFiles files;
        std::set<dev_t> flushed;  // the file systems of the files flushed
        files.onFlush = [&](const std::vector<int>& fds) {
            for (const int fd : fds) {
                struct stat st {};
                QCOMPARE(::fstat(fd, &st), 0);
                flushed.insert(st.st_dev);
            }
        };
        QCOMPARE(Run(f, files).rewritten, 2);
        QCOMPARE(f.errors, QStringList());
        QVERIFY(QFileInfo(elsewhere.link).isSymLink());
        QCOMPARE(ReadBytes(target), QByteArray("aBc"));
        QCOMPARE(ReadBytes(near), QByteArray("aBc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/lien.txt")), QByteArray("abc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/près.txt")), QByteArray("abc"));
        QCOMPARE(flushed, (std::set<dev_t>{elsewhere.here, elsewhere.there}));
        QCOMPARE(HiddenTemporaryItems(elsewhere.other.path()), QStringList());
        QCOMPARE(HiddenTemporaryItems(f.dir.path()), QStringList());
    }

    // A link in the listed folder to a file on another file system, which
    // another program saves twice: after the read, and again between the
    // exchange that took that save out and the exchange back. Its newest
    // save ends at the file's name and the one before under the file's
    // backup name, on the listed folder's file system: nothing of it is left
    // hidden beside the file, where no sweep could tell it from ours.
    void savesGivenBackOnAnotherFileSystem() {
        ToolsFixture f;
        const LinkElsewhere elsewhere(f);
        if (!elsewhere.anotherFileSystem) {
            QSKIP("no second file system at /dev/shm");
        }
        QVERIFY(elsewhere.made);
        const QString& target = elsewhere.target;
        FillGrid(f.grid, {{elsewhere.link, kCheckedFound}});
        SeamFiles files;
        files.beforeExchange = [&](int exchange) {
            if (exchange < 2) {
                const QString beside = target + QStringLiteral(".nouveau");
                QVERIFY(WriteBytes(beside, "version " + QByteArray::number(exchange + 1)));
                QCOMPARE(::rename(EncodeFileName(beside).constData(),
                                  EncodeFileName(target).constData()),
                         0);
            }
        };
        const ReplaceResult r = Run(f, files);
        QCOMPARE(r.rewritten, 0);
        QCOMPARE(f.errors, QStringList(elsewhere.link + kChanged));
        QCOMPARE(ReadBytes(target), QByteArray("version 2"));
        QCOMPARE(HiddenTemporaryItems(elsewhere.other.path()), QStringList());
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/lien.txt")), QByteArray("version 1"));
        QCOMPARE(HiddenTemporaryItems(f.Path("Sauvegarde0")), QStringList());
    }

    // A file with a second name that is not listed: its backup is a copy,
    // and its other name keeps the old content and nothing of the program's,
    // no mark of its hidden names either, with an exchange or a rename.
    void anotherNameOfTheFileKeepsNoMark_data() {
        QTest::addColumn<bool>("refuseExchange");
        QTest::newRow("exchange") << false;
        QTest::newRow("no exchange") << true;
    }
    void anotherNameOfTheFileKeepsNoMark() {
        QFETCH(bool, refuseExchange);
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        const QByteArray other = EncodeFileName(f.Path("autre nom.txt"));
        QCOMPARE(::link(EncodeFileName(a).constData(), other.constData()), 0);
        if (::setxattr(other.constData(), "user.essai", "1", 1, 0) != 0) {
            QSKIP("no user attributes on this file system");
        }
        QCOMPARE(::removexattr(other.constData(), "user.essai"), 0);
        FillGrid(f.grid, {{a, kCheckedFound}});
        SeamFiles files;
        files.refuseExchange = refuseExchange;
        QCOMPARE(Run(f, files).rewritten, 1);
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(ReadBytes(a), QByteArray("aBc"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("abc"));
        QCOMPARE(ReadBytes(f.Path("autre nom.txt")), QByteArray("abc"));
        char names[256];
        QCOMPARE(::listxattr(other.constData(), names, sizeof names), ssize_t(0));
    }

    // On a file system without unnamed files the new contents of a batch
    // wait in hidden files, which may grow older than a minute before the
    // batch goes into place (a question left open, a slow disk): the run's
    // own later writes into the folder never take them for a killed run's
    // leftovers. Every file is replaced, its backup made, nothing is left.
    void aBatchWaitingAMinuteKeepsItsHiddenFiles() {
        ToolsFixture f;
        const QString a = f.Make("a.txt", "abc");
        const QString twice = f.Make("twice.txt", "abc");  // two names: its backup is a copy
        QCOMPARE(::link(EncodeFileName(twice).constData(),
                        EncodeFileName(f.Path("other name.txt")).constData()),
                 0);
        const QString readOnly = f.Make("b.txt", "abc");
        const QString c = f.Make("c.txt", "abc");
        FillGrid(f.grid, {{a, kCheckedFound},
                          {twice, kCheckedFound},
                          {readOnly, kCheckedFound | rdReadOnly},
                          {c, kCheckedFound}});
        // The read-only file's question stays open for more than a minute
        // (the age is lowered, since the test cannot wait).
        f.fakes.myMsgBox.onAsk = [] { HiddenLeftovers::ResetForTests(0); };
        NoUnnamedFiles files;
        const ReplaceResult r = Run(f, files);
        HiddenLeftovers::ResetForTests();
        QCOMPARE(f.fakes.myMsgBox.asked.size(), size_t(1));
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(r.rewritten, 4);
        for (const QString& name : QStringList{"a.txt", "twice.txt", "b.txt", "c.txt"}) {
            QCOMPARE(ReadBytes(f.Path(name)), QByteArray("aBc"));
            QCOMPARE(ReadBytes(f.Path("Sauvegarde0/") + name), QByteArray("abc"));
        }
        QCOMPARE(HiddenTemporaryItems(f.dir.path()), QStringList());
        QCOMPARE(HiddenTemporaryItems(f.Path("Sauvegarde0")), QStringList());
    }

    // Stop in the middle of a batch: the rows before it are done whole (new
    // content and backup), the later ones are untouched, and nothing hidden
    // or half made is left.
    void stopFinishesTheRowsBeforeIt() {
        ToolsFixture f;
        std::vector<ListedRow> rows;
        for (int i = 1; i <= 12; ++i) {
            rows.push_back(
                {f.Make(QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0')), "abc"),
                 kCheckedFound});
        }
        FillGrid(f.grid, rows);
        f.fakes.yield.onYield = [&] { f.stop = f.progress.size() == 2; };
        const ReplaceResult r = Run(f, f.files);
        QVERIFY(r.stopped);
        QCOMPARE(r.rewritten, 9);
        for (int i = 1; i <= 12; ++i) {
            const QString name = QStringLiteral("f%1.txt").arg(i, 2, 10, QLatin1Char('0'));
            QCOMPARE(ReadBytes(f.Path(name)), QByteArray(i < 10 ? "aBc" : "abc"));
            QCOMPARE(QFile::exists(f.Path("Sauvegarde0/" + name)), i < 10);
        }
        QCOMPARE(HiddenTemporaryItems(f.dir.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestReplaceExchange)
#include "test_replaceexchange.moc"
