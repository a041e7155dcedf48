// One file reached by several rows of the grid (a link beside its target, a
// folder reached twice through a link, two hard links, a row listed twice)
// is backed up and rewritten once per run.
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>

#include "ToolsFixture.h"
#include "tools/ReplaceInFiles.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Rows enter the grid checked and found; after the run each of them must also carry rdReplaced,
// which the loop at the end of eachFileOncePerRun checks.
constexpr qint32 kCheckedFound = rdChecked | rdFound;

using Contents = QMap<QString, QByteArray>;

// Describes the files a case starts from. Every file holds "xa", so replacing "a" by "aa" gives
// "xaa" and a backup keeps "xa".
struct Layout {
    QStringList files;      // made holding "xa"
    QStringList symlinks;   // "name=target"
    QStringList hardlinks;  // "name=existing"
};

// Creates plain files first, then symlinks, then hard links, so that link targets already exist.
// It stops with false at the first failing call, and the QVERIFY in the test then ends the row
// before anything is replaced.
bool Build(ToolsFixture& f, const Layout& layout) {
    for (const QString& file : layout.files) {
        f.Make(file, "xa");
    }
    for (const QString& pair : layout.symlinks) {
        const QStringList parts = pair.split(QLatin1Char('='));
        // The symlink target is passed as written, not through f.Path, so it is relative to the
        // link's own folder. "lien=dir" points at the sibling folder dir.
        if (::symlink(EncodeFileName(parts[1]).constData(),
                      EncodeFileName(f.Path(parts[0])).constData()) != 0) {
            return false;
        }
    }
    for (const QString& pair : layout.hardlinks) {
        const QStringList parts = pair.split(QLatin1Char('='));
        // For a hard link both names go through f.Path, because link needs an existing file path,
        // not a relative target.
        if (::link(EncodeFileName(f.Path(parts[1])).constData(),
                   EncodeFileName(f.Path(parts[0])).constData()) != 0) {
            return false;
        }
    }
    return true;
}

// Uses lstat, so for a symlink it gives the link's own inode rather than its target's.
ino_t InodeOf(const QString& path) {
    struct stat st {};
    ::lstat(EncodeFileName(path).constData(), &st);
    return st.st_ino;
}

}  // namespace

// Registers Layout so it can be used as a QTest data column.
Q_DECLARE_METATYPE(Layout)

class TestReplaceTwice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachFileOncePerRun_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<Contents>("after");  // files and backups once the run is over
        QTest::addColumn<int>("rewritten");
        // A link and its target are one file. The target is rewritten once, yet each row still
        // gets its own backup under its own name. Both orders of the rows expect this same
        // outcome.
        const Contents linkBesideTarget = {{"target.txt", "xaa"},
                                           {"Sauvegarde0/target.txt", "xa"},
                                           {"Sauvegarde0/link.txt", "xa"}};
        QTest::newRow("link after its target")
            << Layout{{"target.txt"}, {"link.txt=target.txt"}, {}}
            << QStringList{"target.txt", "link.txt"} << linkBesideTarget << 1;
        QTest::newRow("link before its target")
            << Layout{{"target.txt"}, {"link.txt=target.txt"}, {}}
            << QStringList{"link.txt", "target.txt"} << linkBesideTarget << 1;
        // Four rows reach only two files through two names, so the count is 2 while the backups
        // are still four, one per row.
        QTest::newRow("folder reached twice through a link")
            << Layout{{"dir/t.txt", "dir/u.txt"}, {"lien=dir"}, {}}
            << QStringList{"dir/t.txt", "lien/t.txt", "lien/u.txt", "dir/u.txt"}
            << Contents{{"dir/t.txt", "xaa"},
                        {"dir/u.txt", "xaa"},
                        {"Sauvegarde0/dir/t.txt", "xa"},
                        {"Sauvegarde0/lien/t.txt", "xa"},
                        {"Sauvegarde0/lien/u.txt", "xa"},
                        {"Sauvegarde0/dir/u.txt", "xa"}}
            << 2;
        // Two names of one file are two files to the user: each gets the
        // replaced content once, and the hard link between them is split.
        QTest::newRow("two hard links")
            << Layout{{"sub/a.txt"}, {}, {"b.txt=sub/a.txt"}} << QStringList{"sub/a.txt", "b.txt"}
            << Contents{{"sub/a.txt", "xaa"},
                        {"b.txt", "xaa"},
                        {"Sauvegarde0/sub/a.txt", "xa"},
                        {"Sauvegarde0/b.txt", "xa"}}
            << 2;
        // A row listed twice must not be rewritten twice. That would give "xaaa", and there would
        // be a second backup.
        QTest::newRow("one row listed twice")
            << Layout{{"a.txt"}, {}, {}} << QStringList{"a.txt", "a.txt"}
            << Contents{{"a.txt", "xaa"}, {"Sauvegarde0/a.txt", "xa"}} << 1;
    }
    void eachFileOncePerRun() {
        QFETCH(Layout, layout);
        QFETCH(QStringList, rows);
        QFETCH(Contents, after);
        QFETCH(int, rewritten);
        ToolsFixture f;
        QVERIFY(Build(f, layout));
        std::vector<ListedRow> listed;
        for (const QString& row : rows) {
            // Each row is an absolute path under the fixture folder, so "lien/t.txt" resolves
            // through the link.
            listed.push_back({f.Path(row), kCheckedFound});
        }
        FillGrid(f.grid, listed);
        const ReplaceResult r =
            ReplaceInFiles(f.grid, {"a"}, {"aa"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                           &f.fakes.questions, f.errors, f.files);
        QCOMPARE(f.errors, QStringList());
        QCOMPARE(r.rewritten, rewritten);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            QVERIFY2(ReadBytes(f.Path(it.key())) == it.value(), qPrintable(it.key()));
        }
        // Every row, including a duplicate and a second name of an already rewritten file, must
        // end up marked replaced. Rows are counted from 1 here.
        for (int row = 1; row <= int(rows.size()); ++row) {
            QCOMPARE(f.grid.RowData(row), kCheckedFound | rdReplaced);
        }
        // The rewrite must leave each link as a link and must not turn it into a regular file.
        for (const QString& pair : layout.symlinks) {
            QVERIFY(QFileInfo(f.Path(pair.section(QLatin1Char('='), 0, 0))).isSymLink());
        }
        // Nothing in the backup folder but the backups of the rows.
        QDirIterator backups(f.Path("Sauvegarde0"), QDir::Files | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (backups.hasNext()) {
            // Strips the fixture folder and its slash to get a name comparable with the keys of
            // after, e.g. "<dir>/Sauvegarde0/a.txt" gives "Sauvegarde0/a.txt".
            const QString name = backups.next().mid(f.dir.path().size() + 1);
            QVERIFY2(after.contains(name), qPrintable(name));
        }
    }

    // After the run, the two names of what was one file are two files.
    void hardLinksAreSplit() {
        // Builds a.txt and a hard link b.txt to it, lists both as checked rows, and runs the
        // replacement.
        ToolsFixture f;
        QVERIFY(Build(f, {{"a.txt"}, {}, {"b.txt=a.txt"}}));
        FillGrid(f.grid, {{f.Path("a.txt"), kCheckedFound}, {f.Path("b.txt"), kCheckedFound}});
        ReplaceInFiles(f.grid, {"a"}, {"aa"}, f.dir.path(), f.hooks, f.fakes.myMsgBox,
                       &f.fakes.questions, f.errors, f.files);
        // Distinct inodes show that the two names no longer share one file.
        QVERIFY(InodeOf(f.Path("a.txt")) != InodeOf(f.Path("b.txt")));
        // Writing through one name after the run must leave the other name's content at "xaa".
        QVERIFY(WriteBytes(f.Path("a.txt"), "edited"));
        QCOMPARE(ReadBytes(f.Path("b.txt")), QByteArray("xaa"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/a.txt")), QByteArray("xa"));
        QCOMPARE(ReadBytes(f.Path("Sauvegarde0/b.txt")), QByteArray("xa"));
    }
};

QTEST_GUILESS_MAIN(TestReplaceTwice)
#include "test_replacetwice.moc"
