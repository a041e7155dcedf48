// The commands on the checked items: the accent table, the accent removal
// over a listed folder, and read-only / "Normal" on files, folders and links.
#include <sys/inotify.h>
#include <unistd.h>

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include "EditsFixture.h"
#include "fileops/Accents.h"
#include "fileops/CheckedItems.h"
#include "fileops/ItemRename.h"
#include "fileops/ReadOnlyAttribute.h"
#include "panes/PanesState.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Counts how often each of some folders is opened, through inotify: a watch
// reports an open of the folder itself with no name (an open of an entry in
// it names the entry). The closes are watched too, so that two opens in a row
// are not merged into one event.
class FolderOpens {
public:
    // Any failure, whether inotify_init1 gave no descriptor or a watch could not be added, closes
    // the descriptor and stops, so Valid reports false and the test is skipped rather than run
    // with a partial watch.
    explicit FolderOpens(const QStringList& folders) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (const QString& folder : folders) {
            // IN_ONLYDIR makes the watch fail when the path is not a folder, which Valid then
            // reports.
            const int wd = m_fd < 0 ? -1
                                    : ::inotify_add_watch(m_fd, EncodeFileName(folder).constData(),
                                                          IN_OPEN | IN_CLOSE_NOWRITE | IN_ONLYDIR);
            if (wd < 0) {
                Close();
                return;
            }
            // The watch descriptor that each event carries is mapped back to the folder's name
            // here.
            m_folders[wd] = folder;
        }
    }
    ~FolderOpens() { Close(); }
    bool Valid() const { return m_fd >= 0; }
    // Opens of each folder since the watch began.
    QMap<QString, int> Counts() {
        // Every watched folder starts at 0, so a folder that was never opened still has an entry
        // to compare.
        QMap<QString, int> counts;
        for (const QString& folder : m_folders)
            counts[folder] = 0;
        // The alignment lets the bytes read be cast to inotify_event records without a misaligned
        // access.
        alignas(struct inotify_event) char buffer[65536];
        ssize_t got;
        // The descriptor is non-blocking, so read returns -1 once the queue is empty instead of
        // waiting; events read here are taken off the queue.
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
                // A zero name length marks an event on the watched folder itself, not on an entry
                // in it.
                if ((event->mask & IN_OPEN) && event->len == 0)
                    ++counts[m_folders.value(event->wd)];
                // Each record is the fixed header followed by len bytes of name, so the next
                // record starts after both.
                at += ssize_t(sizeof(struct inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    // The descriptor is set to -1 after closing, so the destructor's call after a failed
    // constructor closes nothing twice.
    void Close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int m_fd = -1;
    QMap<int, QString> m_folders;
};

}  // namespace

class TestCheckedItems : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // PanesState is a single shared instance, reset before each test so state left by one test
    // does not change the next.
    void init() { PanesState::Instance().Reset(); }

    // The rows show the mapping works one character at a time from a fixed table: only listed
    // letters change, so ò, ü or À stay, while ç, æ or É change.
    void removeAccents_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a") << "àâäåá"
                           << "aaaaa";
        QTest::newRow("e") << "éèêë"
                           << "eeee";
        QTest::newRow("i") << "îïìí"
                           << "iiii";
        QTest::newRow("o u c n") << "ôùûúçñ"
                                 << "ouuucn";
        QTest::newRow("ligatures") << "æœÆŒ"
                                   << "aeoeAEOE";
        QTest::newRow("capitals in the table") << "ÇÅÉÈÑ"
                                               << "CAEEN";
        QTest::newRow("kept small letters") << "òóöõãüÿý"
                                            << "òóöõãüÿý";
        QTest::newRow("kept capitals") << "ÀÂÊÎÔÛÜÁÍ"
                                       << "ÀÂÊÎÔÛÜÁÍ";
        QTest::newRow("sentence") << "Été à Noël.txt"
                                  << "Ete a Noel.txt";
        QTest::newRow("plain") << "abc XYZ 123 ./\\"
                               << "abc XYZ 123 ./\\";
        // A decomposed é (e and a combining accent) is not the table's é.
        QTest::newRow("decomposed") << QStringLiteral("e\u0301") << QStringLiteral("e\u0301");
        // A character outside the basic plane is two UTF-16 units in a QString; the row checks
        // both pass through untouched while the é after them still maps.
        QTest::newRow("outside the basic plane") << "\U0001F600é"
                                                 << "\U0001F600e";
        // 40000 characters check that a long name is mapped whole, each é giving one e.
        QTest::newRow("long") << QString(40000, QChar(u'é')) << QString(40000, QLatin1Char('e'));
    }
    void removeAccents() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(RemoveAccents(text), expected);
    }

    // "Noël.txt" maps to "Noel.txt", which the unchecked row already holds, so it takes
    // "Noel(2).txt" and "Noel.txt" keeps content "3"; "Über ò.txt" and "plain.txt" map to
    // themselves and are not renamed.
    void accentRemovalOverAListing() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "Été à Noël.txt", "1");
        MakeFile(d + "Noël.txt", "2");
        MakeFile(d + "Noel.txt", "3");
        MakeFile(d + "plain.txt", "4");
        MakeFile(d + "Über ò.txt", "5");
        MakeFile(d + "Ça.txt", "6");  // not checked
        QVERIFY(QDir().mkpath(d + "Dossier éà"));
        GridModel grid;
        ListFolder(grid, d);
        for (const char* n :
             {"Été à Noël.txt", "Noël.txt", "plain.txt", "Über ò.txt", "Dossier éà"})
            CheckRow(grid, QString::fromUtf8(n));
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::Yes;
        QStringList calls;
        AccentRemovalContext ctx;
        ctx.questions = &q;
        ctx.setPanesEnabled = [&](bool e) { calls << (e ? "ready" : "busy"); };
        ctx.paintVisibleRowIcons = [&] { calls << "paint"; };
        QVERIFY(RemoveAccentsFromFileNames(grid, ctx));
        QCOMPARE(q.asked.size(), size_t(1));
        QCOMPARE(q.asked[0].title, QStringLiteral("Supprimer les accents des noms de fichiers"));
        QCOMPARE(q.asked[0].text, QStringLiteral("Les fichiers cochés vont être renommés sans "
                                                 "accent:\nVous confirmez ?"));
        QCOMPARE(q.asked[0].icon, MsgIcon::Information);
        // Three renames happen (the accented sentence, Noël and the folder), one paint each,
        // between busy and ready.
        QCOMPARE(calls, (QStringList{"busy", "paint", "paint", "paint", "ready"}));
        QCOMPARE(Entries(d), (QStringList{"Dossier ea", "Ete a Noel.txt", "Noel(2).txt", "Noel.txt",
                                          "plain.txt", "Ça.txt", "Über ò.txt"}));
        QCOMPARE(Contents(d + "Noel(2).txt"), QByteArray("2"));
        QCOMPARE(Contents(d + "Noel.txt"), QByteArray("3"));
        // Rows start at 1, so a positive row shows that the grid row now carries the new name.
        QVERIFY(RowOf(grid, "Noel(2).txt") > 0);
        QVERIFY(RowOf(grid, "Ete a Noel.txt") > 0);
        QVERIFY(RowOf(grid, "Dossier ea") > 0);
        QVERIFY(RowOf(grid, "Ça.txt") > 0);
    }

    // Each folder's names are read once for the whole run, however many rows
    // it renames there; in sub-folder mode each folder keeps its own names.
    void accentRemovalReadsEachFolderOnce() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        const QString sub = d + "Sous dossier/";
        QVERIFY(QDir().mkpath(sub));
        // Each folder gets 20 accented files plus two names, "Noël.txt" and "Noèl.txt", that both
        // map to "Noel.txt".
        for (const QString& folder : {d, sub}) {
            for (int i = 0; i < 20; ++i)
                MakeFile(folder + QString("Été %1.txt").arg(i));
            MakeFile(folder + "Noël.txt", "1");
            MakeFile(folder + "Noèl.txt", "2");
        }
        // In the sub-folder the name check ignores case: "NOEL(2).TXT" blocks "Noel(2).txt", so
        // the second Noel there takes "Noel(3).txt".
        MakeFile(sub + "NOEL(2).TXT", "3");
        GridModel grid;
        int count = 0;
        QStringList queue;
        FakeClock clock;
        ListingContext listing(clock);
        QVERIFY(SearchFolderTree(d, "*.*", true, count, queue, grid, listing, true));
        QCOMPARE(count, 46);  // 45 files and the sub-folder
        // RowData(0) holds the number of rows, so this checks every listed row, both folders
        // included.
        for (int r = 1; r <= grid.RowData(0); ++r)
            grid.SetRowData(r, grid.RowData(r) | rdChecked);
        // The watch starts after the listing, so only opens made by the renaming are counted.
        FolderOpens opens({d, sub});
        if (!opens.Valid())
            QSKIP("inotify is not available here");
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::Yes;
        AccentRemovalContext ctx;
        ctx.questions = &q;
        QVERIFY(RemoveAccentsFromFileNames(grid, ctx));
        QCOMPARE(q.asked.size(), size_t(1));  // no failure
        const QMap<QString, int> counts = opens.Counts();
        QCOMPARE(counts.value(d), 1);
        // One open per folder, although each folder has 22 rows renamed.
        QCOMPARE(counts.value(sub), 1);
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected << QString("Ete %1.txt").arg(i);
        QStringList top = expected;
        top << "Noel.txt"
            << "Noel(2).txt"
            << "Sous dossier";
        top.sort();
        QCOMPARE(Entries(d), top);
        QStringList below = expected;
        below << "Noel.txt"
              << "NOEL(2).TXT"
              << "Noel(3).txt";
        below.sort();
        QCOMPARE(Entries(sub), below);
        QCOMPARE(Contents(sub + "NOEL(2).TXT"), QByteArray("3"));
        const QByteArray first = Contents(sub + "Noel.txt");
        // Whichever of "1" or "2" took "Noel.txt" in the sub-folder, the other took "Noel(3).txt";
        // the test expects the same one to win in the top folder.
        QCOMPARE(Contents(sub + "Noel(3).txt"), QByteArray(first == "1" ? "2" : "1"));
        QCOMPARE(Contents(d + "Noel.txt"), first);
    }

    // An item that another program puts under the chosen name meanwhile is
    // never replaced: the row takes the next free name.
    void accentRemovalNeverReplacesAnItemThatAppears() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "é1.txt", "1");
        MakeFile(d + "é2.txt", "2");
        GridModel grid;
        ListFolder(grid, d);
        CheckRow(grid, "é1.txt");
        CheckRow(grid, "é2.txt");
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::Yes;
        AccentRemovalContext ctx;
        ctx.questions = &q;
        // After the first rename, the second row's new name appears.
        ctx.paintVisibleRowIcons = [&] {
            if (!Exists(d + "e2.txt"))
                MakeFile(d + "e2.txt", "appeared");
        };
        QVERIFY(RemoveAccentsFromFileNames(grid, ctx));
        QCOMPARE(q.asked.size(), size_t(1));  // no failure
        QCOMPARE(Entries(d), (QStringList{"e1.txt", "e2(2).txt", "e2.txt"}));
        QCOMPARE(Contents(d + "e2.txt"), QByteArray("appeared"));
        QCOMPARE(Contents(d + "e2(2).txt"), QByteArray("2"));
        QVERIFY(RowOf(grid, "e2(2).txt") > 0);
    }

    // A rename that fails is reported and the run goes on with the next checked row.
    void accentRemovalFailureGoesOn() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "é1.txt");
        MakeFile(d + "é2.txt");
        GridModel grid;
        ListFolder(grid, d);
        CheckRow(grid, "é1.txt");
        CheckRow(grid, "é2.txt");
        QVERIFY(QFile::remove(d + "é1.txt"));  // vanished since the listing
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::Yes;
        AccentRemovalContext ctx;
        ctx.questions = &q;
        QVERIFY(RemoveAccentsFromFileNames(grid, ctx));
        // One question for the confirmation and one reporting the failed rename of é1.txt.
        QCOMPARE(q.asked.size(), size_t(2));
        QCOMPARE(q.asked[1].text, RenameFailureText(d + "é1.txt"));
        QCOMPARE(Entries(d), QStringList{"e2.txt"});
        // The grid row of the failed item keeps its old name.
        QCOMPARE(grid.TextMatrix(RowOf(grid, "é1.txt"), colName), QStringLiteral("é1.txt"));
    }

    void accentRemovalAnsweredNoOrNotAsked() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "é.txt");
        GridModel grid;
        ListFolder(grid, d);
        CheckRow(grid, "é.txt");
        FakeQuestions q;
        q.defaultAnswer = MsgAnswer::No;
        int busy = 0;
        AccentRemovalContext ctx;
        ctx.questions = &q;
        ctx.setPanesEnabled = [&](bool) { ++busy; };
        // A "No" answer returns false before the panes are made busy, so setPanesEnabled is never
        // called.
        QVERIFY(!RemoveAccentsFromFileNames(grid, ctx));
        QCOMPARE(q.asked.size(), size_t(1));
        QCOMPARE(busy, 0);
        q.defaultAnswer = MsgAnswer::Yes;
        // An empty listing: no question either.
        GridModel empty;
        ListFolder(empty, tmp.path() + "/");
        QFile::remove(d + "é.txt");
        // Relisted after the file is removed, the grid holds no rows, so the call returns false
        // without a question.
        ListFolder(empty, d);
        QVERIFY(!RemoveAccentsFromFileNames(empty, ctx));
        QCOMPARE(q.asked.size(), size_t(1));
        QCOMPARE(Entries(d), QStringList());
    }

    // Read-only clears every write bit and keeps the others (04775 gives 04555); "Normal" adds
    // only the owner's write bit (0400 gives 0600). Folders and links are skipped and a missing
    // item fails.
    void setReadOnly_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("modeAfter");
        QTest::newRow("file read-only")
            << "file" << 0664 << true << int(AttributeChange::Changed) << 0444;
        QTest::newRow("executable read-only")
            << "file" << 04775 << true << int(AttributeChange::Changed) << 04555;
        QTest::newRow("file normal")
            << "file" << 0444 << false << int(AttributeChange::Changed) << 0644;
        QTest::newRow("normal keeps the others")
            << "file" << 0400 << false << int(AttributeChange::Changed) << 0600;
        QTest::newRow("folder") << "folder" << 0755 << true << int(AttributeChange::Skipped)
                                << 0755;
        QTest::newRow("link") << "link" << 0644 << true << int(AttributeChange::Skipped) << 0644;
        QTest::newRow("missing") << "missing" << 0 << true << int(AttributeChange::Failed) << 0;
    }
    void setReadOnly() {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(bool, readOnly);
        QFETCH(int, change);
        QFETCH(int, modeAfter);
        QTemporaryDir tmp;
        const QString item = tmp.path() + "/item";
        const QString target = tmp.path() + "/target";
        if (kind == "file") {
            MakeFile(item);
            QCOMPARE(::chmod(EncodeFileName(item).constData(), mode_t(mode)), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(item));
            QCOMPARE(::chmod(EncodeFileName(item).constData(), mode_t(mode)), 0);
        } else if (kind == "link") {
            MakeFile(target);
            QCOMPARE(::chmod(EncodeFileName(target).constData(), mode_t(mode)), 0);
            // The link text "target" is relative, so it resolves inside the temporary folder.
            QCOMPARE(::symlink("target", EncodeFileName(item).constData()), 0);
        }
        QCOMPARE(int(SetReadOnly(item, readOnly)), change);
        if (kind == "link")
            QCOMPARE(int(Mode(target)), modeAfter);  // what it points to is untouched
        else
            QCOMPARE(int(Mode(item)), modeAfter);
    }

    void changerAttributOnCheckedRows() {
        QTemporaryDir tmp;
        const QString d = tmp.path() + "/";
        MakeFile(d + "a.txt");
        MakeFile(d + "b.txt");
        MakeFile(d + "target.txt");
        QCOMPARE(::symlink("target.txt", EncodeFileName(d + "link.txt").constData()), 0);
        QVERIFY(QDir().mkdir(d + "Docs"));
        GridModel grid;
        ListFolder(grid, d);
        for (const char* n : {"a.txt", "link.txt", "Docs"})
            CheckRow(grid, n);
        const int a = RowOf(grid, "a.txt");
        // rdReplaced is set on a so the test can check that setting read-only clears it while
        // keeping the checked flag.
        grid.SetRowData(a, grid.RowData(a) | rdReplaced);
        const qint32 linkFlags = grid.RowData(RowOf(grid, "link.txt"));
        const qint32 docsFlags = grid.RowData(RowOf(grid, "Docs"));
        const qint32 bFlags = grid.RowData(RowOf(grid, "b.txt"));

        QVERIFY(ChangerAttribut(grid, true));
        QCOMPARE(int(Mode(d + "a.txt")), 0444);
        QCOMPARE(grid.RowData(a) & (rdReadOnly | rdReplaced), rdReadOnly);
        QVERIFY(grid.RowData(a) & rdChecked);
        // b.txt was created with the same mode as a.txt, so 0644 here shows the unchecked row was
        // left alone.
        QCOMPARE(int(Mode(d + "b.txt")), 0644);  // not checked
        QCOMPARE(grid.RowData(RowOf(grid, "b.txt")), bFlags);
        QCOMPARE(int(Mode(d + "target.txt")), 0644);  // the link was skipped
        QCOMPARE(grid.RowData(RowOf(grid, "link.txt")), linkFlags);
        QCOMPARE(int(Mode(d + "Docs")), 0755);
        QCOMPARE(grid.RowData(RowOf(grid, "Docs")), docsFlags);

        QVERIFY(ChangerAttribut(grid, false));
        QCOMPARE(int(Mode(d + "a.txt")), 0644);
        QCOMPARE(grid.RowData(a) & rdReadOnly, 0);

        GridModel empty;
        // A grid with no checked rows returns false.
        QVERIFY(!ChangerAttribut(empty, true));
    }
};

QTEST_GUILESS_MAIN(TestCheckedItems)
#include "test_checkeditems.moc"
