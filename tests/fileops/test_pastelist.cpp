/*
 * Checks PasteList, a list model whose first four rows hold the operation, the source folder, an
 * expanded flag and the total byte count, followed by one row per entry, along with the free
 * functions that judge a move destination against such a list. Start writes the head, Append adds
 * entries below it, and Item and SetItem address rows by index, with out-of-range indexes ignored.
 * A signal spy checks that these calls reach attached views as rowsInserted and dataChanged. The
 * data-driven rule test runs MoveDestinationAllowed over one list built as a cut or copy of
 * /data/Photos/.
 */
#include <QSignalSpy>
#include <QtTest>

#include "fileops/PasteList.h"

using namespace tandemo;

// The paste list's items and the rule that refuses a move into its source.
class TestPasteList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start adds the trailing separator to the source folder ("/data/Photos" becomes
    // "/data/Photos/"), writes the flag as False and the total as 0, and EntryCount counts only
    // the rows after those four.
    void headItemsAndTotal() {
        PasteList list;
        list.Start(paCut, QStringLiteral("/data/Photos"));
        QCOMPARE(list.Items(), (QStringList{"Cut", "/data/Photos/", "False", "0"}));
        QCOMPARE(list.EntryCount(), 0);
        list.Append(QStringLiteral("2019/Mars/Note.txt"));
        list.SetTotalBytes(5368709120.0);  // above 32 bits, no exponent
        // 5368709120 is 5 × 1073741824, past 2^32, so the total has to survive as a double and be
        // written in fixed notation to match this exact string.
        QCOMPARE(list.Item(plTotalBytes), QStringLiteral("5368709120"));
        QCOMPARE(list.TotalBytes(), 5368709120.0);
        QCOMPARE(list.EntryCount(), 1);
        // Row 99 lies past the five rows: reading it gives an empty string and writing it changes
        // nothing, so Count stays at four head rows plus one entry.
        QCOMPARE(list.Item(99), QString());
        list.SetItem(99, QStringLiteral("ignored"));
        QCOMPARE(list.Count(), 5);
        // A second Start replaces the operation, and a folder that already ends with a separator
        // is kept as given.
        list.Start(paDelete, QStringLiteral("/data/"));
        QCOMPARE(list.Item(plOperation), QStringLiteral("Delete"));
        QCOMPARE(list.Item(plSourceFolder), QStringLiteral("/data/"));
    }

    // A view attached to the list sees every change as it comes.
    void changesReachAView() {
        PasteList list;
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        list.Start(paCopy, QStringLiteral("/a"));
        // The spy sees a single insertion in all, so Start emits no rowsInserted and the three
        // names appended in one call arrive as one block.
        list.Append(QStringList{"x", "y", "z"});
        QCOMPARE(inserted.size(), 1);
        list.SetItem(plExpanded, QStringLiteral("True"));
        QCOMPARE(changed.size(), 1);
        // Four head rows plus x, y and z give seven rows, with z last at row 6.
        QCOMPARE(list.rowCount(), 7);
        QCOMPARE(list.data(list.index(6)).toString(), QStringLiteral("z"));
    }

    // A cut may not land in its source or in or below a listed entry. Paths are compared after
    // doubled separators and "." segments are collapsed, with case kept and only at whole folder
    // names, so 2019-bis, photos and Photos2 pass. An empty or relative destination is refused for
    // both operations, while a copy may target the source or an entry.
    void moveRule_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("other folder") << "Cut"
                                      << "/data/Other" << true;
        QTest::newRow("own source") << "Cut"
                                    << "/data/Photos" << false;
        QTest::newRow("own source with /") << "Cut"
                                           << "/data/Photos/" << false;
        QTest::newRow("own source, doubled /") << "Cut"
                                               << "/data//Photos/./" << false;
        QTest::newRow("listed folder") << "Cut"
                                       << "/data/Photos/2019" << false;
        QTest::newRow("below a listed folder") << "Cut"
                                               << "/data/Photos/2019/Mars" << false;
        QTest::newRow("name that only begins alike") << "Cut"
                                                     << "/data/Photos/2019-bis" << true;
        QTest::newRow("source folder in other case") << "Cut"
                                                     << "/data/photos" << true;
        QTest::newRow("sibling of the source") << "Cut"
                                               << "/data/Photos2" << true;
        QTest::newRow("empty") << "Cut"
                               << "" << false;
        QTest::newRow("relative") << "Cut"
                                  << "data/Other" << false;
        QTest::newRow("copy into the source") << "Copy"
                                              << "/data/Photos" << true;
        QTest::newRow("copy into a listed folder") << "Copy"
                                                   << "/data/Photos/2019" << true;
        QTest::newRow("copy, empty") << "Copy"
                                     << "" << false;
    }
    void moveRule() {
        QFETCH(QString, operation);
        QFETCH(QString, destination);
        QFETCH(bool, allowed);
        PasteList list;
        // Every row shares one list: source /data/Photos/ with the folder 2019 and the file
        // Note.txt, so only the operation and the destination vary.
        list.Start(operation == "Cut" ? paCut : paCopy, QStringLiteral("/data/Photos/"));
        list.Append(QStringList{"2019", "Note.txt"});
        QCOMPARE(MoveDestinationAllowed(list, destination), allowed);
    }

    void refusalMessage() {
        // The refusal text is pinned exactly, including the blank line between its two sentences.
        QCOMPARE(InvalidDestinationMessage(),
                 QStringLiteral("Répertoire de destination non valide\n\n"
                                "Les fichiers n'ont pas été copiés ou déplacés."));
    }
};

// A QCoreApplication is enough here, since only the model and its signals are exercised.
QTEST_GUILESS_MAIN(TestPasteList)
#include "test_pastelist.moc"
