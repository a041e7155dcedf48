/*
 * Tests CompareLists, which marks the names shared by a top and a bottom grid. Each test fills two
 * GridModels, either from comma lists through Names or from explicit rows with folders and row
 * flags. It runs CompareLists with a CompareRig context, then checks the match count, the marked
 * rows and what the rig recorded: status texts, panel texts, repaints, pane enabling and the end
 * text. init resets the PanesState singleton before every test, because the sort leaves its column
 * and direction there. Options are covered too: duplicates inside the top grid, dates to the
 * second read from real files, and sizes given by a replaced statFile. Stops are injected by
 * setting rig.stop from the status or yield callbacks.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>

#include "CompareFixture.h"
#include "common/Collation.h"
#include "common/FileNames.h"
#include "common/TextFormat.h"
#include "panes/PanesState.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// QString::split on an empty string gives one empty item, so "" is mapped to an empty list; the
// data rows use "" for "no names" and "nothing marked".
QStringList Split(const QString& list) {
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

// A file in `dir` with the given modification time.
void MakeFileAt(const QString& path, qint64 mtime, const QByteArray& data = "x") {
    QFile f(path);
    // QVERIFY and QCOMPARE in a void helper return from the helper only; the calling test is still
    // marked failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
    f.close();
    // Access and modification times are both set to mtime with zero nanoseconds; flag 0 follows
    // symlinks, and AT_FDCWD matters only for relative paths, which these are not.
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, EncodeFileName(path).constData(), times, 0), 0);
}

}  // namespace

class TestCompareLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sort stores gSortColumn and gSortAscending in the singleton, so without this reset one
    // test's sort would leak into the next.
    void init() { PanesState::Instance().Reset(); }

    // Names of both grids, the rows marked in each and the pairs counted.
    void merge_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("bottom");
        QTest::addColumn<QString>("topMarked");
        QTest::addColumn<QString>("bottomMarked");
        QTest::addColumn<int>("matches");
        // a.txt pairs with A.TXT and c.txt with c.txt; B.txt and d.txt have no partner, giving 2.
        QTest::newRow("case ignored") << "a.txt,B.txt,c.txt"
                                      << "A.TXT,c.txt,d.txt"
                                      << "a.txt,c.txt"
                                      << "A.TXT,c.txt" << 2;
        // Same names as above in shuffled order: CompareLists sorts both grids itself, so the
        // result must not change.
        QTest::newRow("unsorted input") << "c.txt,a.txt,B.txt"
                                        << "d.txt,c.txt,A.TXT"
                                        << "a.txt,c.txt"
                                        << "A.TXT,c.txt" << 2;
        QTest::newRow("same lists") << "x,y,z"
                                    << "z,y,x"
                                    << "x,y,z"
                                    << "x,y,z" << 3;
        // matches counts pairs found, not marked rows: four rows are marked here (two per grid)
        // while the expected count is 3.
        QTest::newRow("twice in each: three pairs") << "n.txt,n.txt"
                                                    << "n.txt,n.txt"
                                                    << "n.txt,n.txt"
                                                    << "n.txt,n.txt" << 3;
        // One top copy against two bottom copies that differ only in case: both bottom copies are
        // marked, "o" is not, and the count is 2.
        QTest::newRow("once against twice") << "n.txt"
                                            << "n.txt,N.TXT,o"
                                            << "n.txt"
                                            << "n.txt,N.TXT" << 2;
        // "été.txt" pairs with "ÉTÉ.TXT" but "ete.txt" does not, so case is folded while accents
        // still tell names apart.
        QTest::newRow("accents weigh, case does not") << "été.txt,ete.txt"
                                                      << "ÉTÉ.TXT"
                                                      << "été.txt"
                                                      << "ÉTÉ.TXT" << 1;
        // Long names that differ only in case still pair, so the match is decided on the whole
        // name.
        QTest::newRow("names past the prefix") << "Un nom de fichier assez long 1.txt"
                                               << "UN NOM DE FICHIER ASSEZ LONG 1.TXT"
                                               << "Un nom de fichier assez long 1.txt"
                                               << "UN NOM DE FICHIER ASSEZ LONG 1.TXT" << 1;
        QTest::newRow("nothing shared") << "a,b"
                                        << "c,d"
                                        << ""
                                        << "" << 0;
        // With one or both grids empty the run still ends normally with 0 and writes "0 fichier(s)
        // identique(s) " on both panels.
        QTest::newRow("empty top") << ""
                                   << "a,b"
                                   << ""
                                   << "" << 0;
        QTest::newRow("both empty") << ""
                                    << ""
                                    << ""
                                    << "" << 0;
    }
    // Besides the marks, this checks the panel state after a normal end. rig.checked per grid
    // equals the marked rows, and both count panels carry the same text. rig.stop is left false,
    // the progress bar is hidden, the last two repaints are top (0) then bottom (1), and the panes
    // are disabled first and enabled again last.
    void merge() {
        QFETCH(QString, top);
        QFETCH(QString, bottom);
        QFETCH(QString, topMarked);
        QFETCH(QString, bottomMarked);
        QFETCH(int, matches);
        GridModel topGrid, bottomGrid;
        FillGrid(topGrid, Names(Split(top)));
        FillGrid(bottomGrid, Names(Split(bottom)));
        CompareRig rig;
        const CompareOutcome outcome = CompareLists(topGrid, bottomGrid, {}, rig.Context());
        QCOMPARE(outcome.matches, matches);
        QCOMPARE(Marked(topGrid), Split(topMarked));
        QCOMPARE(Marked(bottomGrid), Split(bottomMarked));
        // Index 0 of the rig's arrays is the top grid, index 1 the bottom grid.
        QCOMPARE(rig.checked[0], Split(topMarked).size());
        QCOMPARE(rig.checked[1], Split(bottomMarked).size());
        // The count text keeps its trailing space; the comparison is exact.
        QCOMPARE(rig.countText[0], QString::number(matches) + " fichier(s) identique(s) ");
        QCOMPARE(rig.countText[1], rig.countText[0]);
        QVERIFY(rig.endText.startsWith("Recherche terminée en "));
        QVERIFY(!rig.stop);
        QVERIFY(rig.progressHidden);
        // Each sort repaints its grid; the end repaints both, top first.
        QVERIFY(rig.painted.size() >= 2);
        QCOMPARE(rig.painted[rig.painted.size() - 2], 0);
        QCOMPARE(rig.painted.back(), 1);
        QCOMPARE(rig.panesEnabled.front(), false);
        QCOMPARE(rig.panesEnabled.back(), true);
    }

    // The merge agrees with the sort on many names that need the full collation.
    void mergeMeetsEveryPair() {
        QStringList names;
        for (int i = 0; i < 3000; ++i) {
            const QString base = QStringLiteral("Été œuvre n°%1 — Ça.txt").arg(i * 7919 % 3000);
            names << (i % 2 ? base.toUpper() : base);
        }
        QStringList bottomNames;
        // Even i are the unchanged names; lower-casing them gives 1500 distinct bottom names, each
        // with exactly one top partner differing only in case.
        for (int i = 0; i < 3000; i += 2) {
            bottomNames << names[i].toLower();
        }
        GridModel top, bottom;
        FillGrid(top, Names(names));
        FillGrid(bottom, Names(bottomNames));
        CompareRig rig;
        const CompareOutcome outcome = CompareLists(top, bottom, {}, rig.Context());
        QCOMPARE(outcome.matches, 1500);
        QCOMPARE(Marked(bottom).size(), 1500);
        for (const QString& name : Marked(top)) {
            // Every marked top name, lower-cased, is one of the bottom names, so no wrong pair was
            // marked.
            QVERIFY(bottomNames.contains(name.toLower()));
        }
    }

    void statusTexts() {
        GridModel top, bottom;
        FillGrid(top, Names({"b", "a"}));
        FillGrid(bottom, Names({"a"}));
        CompareRig rig;
        // The clock starts at 50 and each status adds 1.25 s, so the elapsed time is 1.25 s per
        // status shown, and the end text must format exactly that through SecondesToTime.
        rig.clock.seconds = 50;
        rig.onStatus = [&rig](const QString&) { rig.clock.seconds += 1.25; };
        CompareLists(top, bottom, {}, rig.Context());
        // The order is fixed: unchecking the top grid, then the bottom, then sorting, with the
        // list comparison last.
        QCOMPARE(rig.statuses.first(), "Décochage grille haute");
        QCOMPARE(rig.statuses.at(1), "Décochage grille basse");
        QCOMPARE(rig.statuses.at(2), "classement des grilles");
        QCOMPARE(rig.statuses.last(), "Comparaison des listes");
        const double elapsed = rig.clock.seconds - 50;
        QCOMPARE(rig.endText, "Recherche terminée en " + SecondesToTime(elapsed, false));
        // Each sort shows its notice.
        QCOMPARE(int(rig.questions.asked.size()), 2);
    }

    // Marks of earlier jobs go; the attribute bits stay; marked rows get 0xC0.
    void earlierMarksCleared() {
        GridModel top, bottom;
        FillGrid(top, {{"keep", "/d/", rdChecked | rdFound | rdReplaced | rdPainted | rdReadOnly},
                       {"same", "/d/", rdHidden | rdPainted}});
        FillGrid(bottom, {{"other", "/d/", rdChecked | rdDirectory}, {"same", "/d/", rdSystem}});
        CompareRig rig;
        CompareLists(top, bottom, {}, rig.Context());
        // "keep" sorts before "same", so it stays on row 1. Having no partner, it loses checked,
        // found, replaced and painted and keeps only rdReadOnly.
        QCOMPARE(top.TextMatrix(1, colName), "keep");
        QCOMPARE(top.RowData(1), qint32(rdReadOnly));
        // "same" keeps its attribute bit rdHidden, loses rdPainted and gains checked and found.
        QCOMPARE(top.RowData(2), qint32(rdHidden | rdChecked | rdFound));
        QCOMPARE(bottom.TextMatrix(1, colName), "other");
        // An unmatched bottom row loses rdChecked but keeps rdDirectory.
        QCOMPARE(bottom.RowData(1), qint32(rdDirectory));
        QCOMPARE(bottom.RowData(2), qint32(rdSystem | rdChecked | rdFound));
        QCOMPARE(rig.checked[0], 1);
        QCOMPARE(rig.checked[1], 1);
    }

    // x.txt in three folders: after the sort the first two copies are marked.
    void duplicates() {
        GridModel top, bottom;
        // The sort puts the three case-blind copies of x.txt (in /a/, /b/ as X.TXT and /c/) on
        // rows 1 to 3 and y.txt on row 4. The last copy stays unmarked, giving 2 matches.
        FillGrid(top, {{"x.txt", "/a/"}, {"y.txt", "/a/"}, {"X.TXT", "/b/"}, {"x.txt", "/c/"}});
        FillGrid(bottom, {{"x.txt", "/z/", rdChecked | rdPainted}});
        CompareRig rig;
        CompareOptions options;
        options.duplicates = true;
        const CompareOutcome outcome = CompareLists(top, bottom, options, rig.Context());
        QCOMPARE(outcome.matches, 2);
        QCOMPARE(Marked(top).size(), 2);
        QCOMPARE(top.RowData(3), qint32(0));  // the last copy
        QCOMPARE(top.TextMatrix(4, colName), "y.txt");
        // The bottom grid is neither cleared nor sorted, but its panel is written.
        QCOMPARE(bottom.RowData(1), qint32(rdChecked | rdPainted));
        QCOMPARE(rig.checked[1], 1);
        QCOMPARE(rig.countText[1], "2 fichier(s) identique(s) ");
        // In duplicates mode the bottom list is not walked, so neither its unchecking nor
        // "Comparaison des listes" is shown.
        QVERIFY(!rig.statuses.contains("Décochage grille basse"));
        QVERIFY(!rig.statuses.contains("Comparaison des listes"));
    }

    // "Date-heure": modification times compared to the second, read from the files.
    void dateOption_data() {
        QTest::addColumn<bool>("duplicates");
        QTest::addColumn<QString>("expected");  // marked top rows, as folder letters
        QTest::addColumn<int>("matches");
        QTest::newRow("duplicates, second and third alike") << true << "b" << 1;
        QTest::newRow("compare") << false << "b,c" << 2;
    }
    void dateOption() {
        QFETCH(bool, duplicates);
        QFETCH(QString, expected);
        QFETCH(int, matches);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + "/";
        // a, b and c feed the top grid and z the bottom one, each holding an x.txt.
        for (const char* folder : {"a", "b", "c", "z"}) {
            QVERIFY(QDir(root).mkdir(folder));
        }
        // a: another second; b and c: the same second (c a fraction later).
        MakeFileAt(root + "a/x.txt", 1'600'000'000);
        // b and z share a second; a is 100 s earlier, so it pairs with nothing.
        MakeFileAt(root + "b/x.txt", 1'600'000'100);
        MakeFileAt(root + "c/x.txt", 1'600'000'100);
        // c is moved 0.9 s later within the same whole second as b and z, which proves the compare
        // truncates to seconds.
        const struct timespec later[2] = {{1'600'000'100, 900'000'000},
                                          {1'600'000'100, 900'000'000}};
        QCOMPARE(::utimensat(AT_FDCWD, EncodeFileName(root + "c/x.txt").constData(), later, 0), 0);
        MakeFileAt(root + "z/x.txt", 1'600'000'100);
        GridModel top, bottom;
        FillGrid(top, {{"x.txt", root + "a/"}, {"x.txt", root + "b/"}, {"x.txt", root + "c/"}});
        FillGrid(bottom, {{"x.txt", root + "z/"}});
        CompareRig rig;
        CompareOptions options;
        options.duplicates = duplicates;
        options.sameDate = true;
        const CompareOutcome outcome = CompareLists(top, bottom, options, rig.Context());
        QCOMPARE(outcome.matches, matches);
        QStringList marked;
        for (int r = 1; r <= 3; ++r) {
            if (top.RowData(r) & rdChecked) {
                // The folder is root + "b/", so right(2) is "b/" and left(1) the letter "b".
                marked << top.TextMatrix(r, colFolder).right(2).left(1);
            }
        }
        QCOMPARE(marked.join(','), expected);
        // In compare mode b and c both pair with z, so z is the one marked bottom row; in
        // duplicates mode b and c are compared with each other instead and only b is marked.
        if (!duplicates) {
            QCOMPARE(Marked(bottom), QStringList{"x.txt"});
        }
    }

    // "Taille": a pair that differs, even on the last bottom row, does not end the walk.
    void sizeOption() {
        GridModel top, bottom;
        FillGrid(top, Names({"a", "b"}));
        FillGrid(bottom, Names({"a", "b"}));
        CompareRig rig;
        CompareContext ctx = rig.Context();
        // Lengths 1 for paths ending in "a" and 2 otherwise: each pair is alike in size, so both
        // pairs are marked.
        ctx.statFile = [](const QString& path, ComparedFile& out) {
            out.length = path.endsWith("a") ? 1 : 2;
            out.mtime = 0;
            return true;
        };
        CompareOptions options;
        options.sameSize = true;
        // Every pair alike in size: both marked.
        QCOMPARE(CompareLists(top, bottom, options, ctx).matches, 2);
        // The first pair differs in size: only the second is marked.
        ctx.statFile = [](const QString& path, ComparedFile& out) {
            // The length is now the length of the whole path string, so only the folders decide
            // whether a pair is alike.
            out.length = path.size();
            out.mtime = 0;
            return true;
        };
        // Refilling the bottom grid puts "a" under "/longer/", giving it a longer path than its
        // top partner, while "b" under "/d/" stays alike; ctx and rig are reused.
        FillGrid(bottom, {{"a", "/longer/"}, {"b", "/d/"}});
        QCOMPARE(CompareLists(top, bottom, options, ctx).matches, 1);
        QCOMPARE(Marked(top), QStringList{"b"});
    }

    // A file gone when its date is read ends the run with the count so far.
    void unreadableFileEndsTheRun() {
        GridModel top, bottom;
        FillGrid(top, Names({"a", "b", "c"}));
        FillGrid(bottom, Names({"a", "b", "c"}));
        CompareRig rig;
        CompareContext ctx = rig.Context();
        // statFile fails for any path ending in "b": "a" pairs first, then the failure stops the
        // walk, so "c" is never compared.
        ctx.statFile = [](const QString& path, ComparedFile& out) {
            out = {};
            return !path.endsWith("b");
        };
        CompareOptions options;
        options.sameDate = true;
        const CompareOutcome outcome = CompareLists(top, bottom, options, ctx);
        QCOMPARE(outcome.matches, 1);
        QCOMPARE(Marked(top), QStringList{"a"});
        // The early end still reads "terminée" and re-enables the panes.
        QVERIFY(rig.endText.startsWith("Recherche terminée en "));
        QCOMPARE(rig.panesEnabled.back(), true);
    }

    // A stop during the sort of the bottom grid: nothing marked, "stoppée".
    void stopDuringSort() {
        QStringList names;
        for (int i = 0; i < 3000; ++i) {
            // The same permutation trick as above, giving 3000 distinct names in scrambled order
            // so the sorts have real work.
            names << QStringLiteral("f%1").arg(i * 7919 % 3000);
        }
        GridModel top, bottom;
        FillGrid(top, Names(names));
        std::vector<Listed> bottomRows = Names(names);
        // The first bottom row starts checked and found, to show that the unchecking before the
        // sorts clears it even though the run is then stopped.
        bottomRows[0].data = rdChecked | rdFound;
        FillGrid(bottom, bottomRows);
        const QString firstBottom = bottom.TextMatrix(1, colName);
        CompareRig rig;
        int sorts = 0;
        rig.onStatus = [&](const QString& text) {
            // The first "classement" status belongs to the top grid's sort, the second to the
            // bottom grid's, so the stop lands in the bottom sort.
            if (text == "classement" && ++sorts == 2) {
                rig.stop = true;
            }
        };
        const CompareOutcome outcome = CompareLists(top, bottom, {}, rig.Context());
        QVERIFY(outcome.stopped);
        QCOMPARE(outcome.matches, 0);
        QVERIFY(Marked(top).isEmpty());
        QVERIFY(Marked(bottom).isEmpty());
        QCOMPARE(bottom.TextMatrix(1, colName), firstBottom);  // the stopped sort left it
        QVERIFY(rig.endText.startsWith("Recherche stoppée à "));
        QCOMPARE(rig.countText[0], "0 fichier(s) identique(s) ");
        // The run clears rig.stop once it has honoured it, so a later run does not start stopped.
        QVERIFY(!rig.stop);
        QCOMPARE(rig.panesEnabled.back(), true);
        QVERIFY(!rig.statuses.contains("Comparaison des listes"));
    }

    // A stop during the walk keeps the marks made so far.
    void stopDuringWalk() {
        QStringList names;
        for (int i = 0; i < 5000; ++i) {
            // Zero-padded names, f00000 to f04999, are already in sorted order and pair one to
            // one.
            names << QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0'));
        }
        GridModel top, bottom;
        FillGrid(top, Names(names));
        FillGrid(bottom, Names(names));
        CompareRig rig;
        rig.onStatus = [&](const QString& text) {
            if (text == "Comparaison des listes") {
                // The yield hook is installed only once the walk begins, so its first yield stops
                // the run mid-walk; the checks require at least one pair marked and not all.
                rig.yield.onYield = [&rig] { rig.stop = true; };
            }
        };
        const CompareOutcome outcome = CompareLists(top, bottom, {}, rig.Context());
        QVERIFY(outcome.stopped);
        QVERIFY(outcome.matches > 0 && outcome.matches < 5000);
        QCOMPARE(Marked(top).size(), outcome.matches);
        QVERIFY(rig.endText.startsWith("Recherche stoppée à "));
    }

    // The sort leaves the name column remembered, descending next.
    void sortStateAfterwards() {
        GridModel top, bottom;
        FillGrid(top, Names({"b", "a"}));
        FillGrid(bottom, Names({"d", "c"}));
        CompareRig rig;
        CompareLists(top, bottom, {}, rig.Context());
        // After the compare, the name column is the remembered sort column and gSortAscending is
        // false, while both grids themselves read ascending.
        QCOMPARE(PanesState::Instance().gSortColumn, int(colName));
        QCOMPARE(PanesState::Instance().gSortAscending, false);
        QCOMPARE(top.TextMatrix(1, colName), "a");
        QCOMPARE(bottom.TextMatrix(1, colName), "c");
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication, which is enough since no widget is created here.
QTEST_GUILESS_MAIN(TestCompareLists)
#include "test_comparelists.moc"
