/*
 * Tests frmCopy, the progress window of a copy or delete run, without a running timer: a test
 * fills State, calls BeginRun, calls TimerGif_Timer by hand for each refresh and EndRun to finish.
 * The FakeClock handed to the constructor supplies the current seconds, so the speed and time left
 * come from numbers the test sets. The tests cover which details a copy or a delete shows, the
 * static FormatPathForLabel that splits a path into label lines, the 16 animation frames, the
 * Pause and Cancel buttons, the handling of a close, and whether the texts fit their widgets.
 */
#include <QtTest>

#include "common/TextFormat.h"
#include "fileops/frmCopy.h"
#include "support/Fakes.h"

using namespace tandemo;
using tandemo::test::FakeClock;

namespace {

// A nonzero animSet marks a copy and zero a delete; State is replaced first so nothing from an
// earlier run carries over.
void StartCopyRun(frmCopy& w, quint8 animSet, double total) {
    w.State = TransferProgress{};
    w.State.AnimSet = animSet;
    w.State.Caption = animSet ? QStringLiteral("Copie des Fichiers en cours...")
                              : QStringLiteral("Suppression des Fichiers en cours...");
    w.State.RootSource = QStringLiteral("/src/");
    w.State.RootDest = QStringLiteral("/dst/");
    w.State.TotalBytes = total;
    // Ten items give the overall bar a maximum of 9, so item indexes run from 0 to 9.
    w.State.ItemCount = 10;
    // The fake clock's seconds are measured against this start, so a clock at 1010 means 10 s
    // elapsed.
    w.State.StartSeconds = 1000.0;
    w.BeginRun();
}

}  // namespace

class TestFrmCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyRunShowsEveryDetail() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 1000);
        QVERIFY(w.isVisible());
        QCOMPARE(w.windowTitle(), QStringLiteral("Copie des Fichiers en cours..."));
        QCOMPARE(w.labRootSource->text(), QStringLiteral("/src/"));
        QCOMPARE(w.labRootDest->text(), QStringLiteral("/dst/"));
        QVERIFY(w.labRootDest->isVisible());
        QVERIFY(w.VokProgressBarFile->isVisible());
        QVERIFY(w.labOctets->isVisible());
        QVERIFY(w.labTemps->isVisible());
        QCOMPARE(w.VokProgressBar1->maximum(), 9);
        QVERIFY(w.TimerGif->isActive());
        // A 120 ms timer drives both the animation and the refresh of the figures.
        QCOMPARE(w.TimerGif->interval(), 120);
        // EndRun hides the window and stops the timer, so no refresh runs between runs.
        w.EndRun();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.TimerGif->isActive());
    }

    void deleteHidesTheDestinationDetails() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 0, 0);
        QVERIFY(w.isVisible());
        QVERIFY(!w.labRootDest->isVisible());
        // A delete copies no data, so the per-file bar, byte and time labels are hidden and the
        // destination root is not shown.
        QVERIFY(!w.VokProgressBarFile->isVisible());
        QVERIFY(!w.labOctets->isVisible());
        QVERIFY(!w.labTemps->isVisible());
        // The copy's progress never shows the per-file bar of a delete.
        w.SetFileBar(50, true);
        QVERIFY(!w.VokProgressBarFile->isVisible());
        // The overall bar and the entry still move.
        w.State.CurrentIndex = 6;
        w.State.CurrentFile = QStringLiteral("/src/a.txt");
        // Calling the timer slot directly refreshes the bar from CurrentIndex and the label from
        // CurrentFile, split into folder, blank line and name.
        w.TimerGif_Timer();
        QCOMPARE(w.VokProgressBar1->value(), 6);
        QCOMPARE(w.labFile->text(), QStringLiteral("/src/\n\na.txt"));
        // A copy run afterwards shows them again.
        w.EndRun();
        // BeginRun restores the hidden widgets for a copy, so visibility is set per run rather
        // than kept.
        StartCopyRun(w, 1, 10);
        QVERIFY(w.labRootDest->isVisible());
        QVERIFY(w.VokProgressBarFile->isVisible());
    }

    void formatPathForLabel_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // A folder of exactly 80 characters is the longest that stays on one line.
        const QString f80 =
            QStringLiteral("/") + QString(78, QLatin1Char('a')) + QStringLiteral("/");
        QCOMPARE(f80.size(), 80);
        QTest::newRow("short folder") << "/data/x.txt"
                                      << "/data/\n\nx.txt";
        // Unsplit, the folder is followed by an empty line and then the name.
        QTest::newRow("80 characters: not split") << f80 + "n.txt" << f80 + "\n\nn.txt";
        // 81 characters: split after the last "/" within the first 80.
        const QString f81 = QStringLiteral("/aaaa/") + QString(74, QLatin1Char('b')) + "/";
        QCOMPARE(f81.size(), 81);
        // Split after "/aaaa/", the last "/" in the first 80 characters; the rest of the folder
        // takes the second line, so no empty line remains.
        QTest::newRow("81 characters") << f81 + "n.txt"
                                       << "/aaaa/\n" + QString(74, QLatin1Char('b')) + "/\nn.txt";
        // No "/" within the first 80 but the leading one.
        const QString noCut = QStringLiteral("/") + QString(90, QLatin1Char('c')) + "/";
        // The only cut point is the leading "/", leaving a one-character first line.
        QTest::newRow("no separator within 80") << noCut + "n"
                                                << "/\n" + noCut.mid(1) + "\nn";
        // Without any "/" within the first 80 characters: an empty first line.
        const QString bare = QString(85, QLatin1Char('d')) + "/";
        QTest::newRow("empty first line") << bare + "n"
                                          << "\n" + bare + "\nn";
        // The rest after the first cut is not split again, even at more than 200 characters.
        QTest::newRow("second line not split again")
            << "/e/" + QString(200, QLatin1Char('f')) + "/g/h"
            << "/e/\n" + QString(200, QLatin1Char('f')) + "/g/\nh";
        // With no "/" both folder lines are empty and the name comes third.
        QTest::newRow("no folder") << "name"
                                   << "\n\nname";
    }
    // Runs once per data row, comparing the static formatter's output directly.
    void formatPathForLabel() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(frmCopy::FormatPathForLabel(path), expected);
    }

    void refreshWritesBytesAndTimeLeft() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 4000);
        // The copied amount counts finished files plus the current file's progress: 1000 + 1000 =
        // 2000 of 4000, leaving 2000.
        w.State.DoneBytes = 1000;
        w.State.CurrentFileDone = 1000;
        clock.seconds = 1010.0;  // 2000 bytes in 10 s: 2000 left take 10 s
        w.TimerGif_Timer();
        QCOMPARE(w.labOctets->text(),
                 FormatSize(2000) + " copiés / " + FormatSize(2000) + " restants");
        QCOMPARE(w.labTemps->text(), SecondesToTime(10, true) + " restantes");
        // The first tick moves the animation from frame 0 to 1 and draws a picture.
        QCOMPARE(w.AnimFrame, quint8(1));
        QVERIFY(!w.PictureAnim->pixmap().isNull());
        // The next run does not start with this run's figures.
        w.EndRun();
        StartCopyRun(w, 1, 4000);
        // BeginRun puts the placeholder texts back in both labels.
        QCOMPARE(w.labOctets->text(), QStringLiteral("Octets restants"));
        QCOMPARE(w.labTemps->text(), QStringLiteral("Temps restant"));
    }

    void animationWrapsAfterSixteenFrames() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        QImage previous;
        // Each of the 16 ticks must draw a picture different from the previous one.
        for (int i = 0; i < 16; ++i) {
            w.TimerGif_Timer();
            const QImage now = w.PictureAnim->pixmap().toImage();
            QVERIFY(now != previous);  // every frame differs from the one before
            previous = now;
        }
        QCOMPARE(w.AnimFrame, quint8(16));
        w.TimerGif_Timer();
        // The seventeenth tick wraps the frame from 16 back to 1.
        QCOMPARE(w.AnimFrame, quint8(1));
    }

    void nothingCopiedOrNoTimeElapsedWritesNoTime_data() {
        QTest::addColumn<double>("copied");
        QTest::addColumn<double>("elapsed");
        // Each row leaves no usable speed: no bytes copied, zero seconds, or a clock before the
        // start.
        QTest::newRow("nothing copied yet") << 0.0 << 5.0;
        QTest::newRow("no time elapsed") << 500.0 << 0.0;
        QTest::newRow("clock behind the start") << 500.0 << -1.0;
    }
    void nothingCopiedOrNoTimeElapsedWritesNoTime() {
        QFETCH(double, copied);
        QFETCH(double, elapsed);
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);  // an empty run: a total of 0 bytes
        // Setting the placeholder first shows the tick left the time label untouched.
        w.labTemps->setText(QStringLiteral("Temps restant"));
        w.State.DoneBytes = copied;
        clock.seconds = w.State.StartSeconds + elapsed;
        w.TimerGif_Timer();
        QCOMPARE(w.labTemps->text(), QStringLiteral("Temps restant"));
        QVERIFY(w.labOctets->text().endsWith(" restants"));
        // With a total of 0 and 500 copied the remainder would be -500, yet the label shows no
        // negative amount.
        QVERIFY(!w.labOctets->text().contains("-"));
    }

    void walkLabelStaysWhileAFolderIsWalked() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        const QString walk = QStringLiteral("Recherche des fichiers dans le dossier :\nPhotos");
        w.SetLabFile(walk);
        w.State.CurrentFile = QStringLiteral("/src/Photos");
        // While the label holds the walk message the tick leaves it; once it holds other text the
        // next tick writes the formatted current file.
        w.TimerGif_Timer();
        QCOMPARE(w.labFile->text(), walk);
        w.SetLabFile(QStringLiteral("Photos"));
        w.TimerGif_Timer();
        QCOMPARE(w.labFile->text(), QStringLiteral("/src/\n\nPhotos"));
    }

    void pauseTogglesItsCaptionAndTheState() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
        // A click swaps the caption between "Pause" and "Reprendre" and sets State.Paused to
        // match.
        QTest::mouseClick(w.cmdPause, Qt::LeftButton);
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Reprendre"));
        QVERIFY(w.State.Paused);
        QTest::mouseClick(w.cmdPause, Qt::LeftButton);
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
        QVERIFY(!w.State.Paused);
        // A run always ends showing "Pause", so the next one does not start paused.
        QTest::mouseClick(w.cmdPause, Qt::LeftButton);
        w.EndRun();
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
        QVERIFY(!w.State.Paused);
    }

    // Between runs the buttons do nothing, and each run starts unpaused.
    void buttonsActOnlyDuringARun() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        w.EndRun();
        // After EndRun neither button changes the caption, the pause or the cancel fields.
        QTest::mouseClick(w.cmdPause, Qt::LeftButton);  // arrives after the end
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
        QVERIFY(!w.State.Paused);
        QVERIFY(!w.State.CancelRequested);
        QCOMPARE(w.State.CopyCancel, 0);
        w.State.Paused = true;  // whatever a run left behind
        // BeginRun clears a leftover Paused, and the next tick does not turn the caption back to
        // "Reprendre".
        w.BeginRun();
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
        QVERIFY(!w.State.Paused);
        w.TimerGif_Timer();
        QCOMPARE(w.cmdPause->text(), QStringLiteral("Pause"));
    }

    void cancelStopsTheCopyAtOnce() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        // Cancel sets both the cancel request and CopyCancel, which also stops the file being
        // copied.
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
        QVERIFY(w.State.CancelRequested);
        QCOMPARE(w.State.CopyCancel, 1);
    }

    void closeKeepsTheWindowAndRequestsACancel() {
        FakeClock clock;
        frmCopy w(clock);
        StartCopyRun(w, 1, 0);
        // During a run close is refused and the window stays, but a cancel is requested.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(w.State.CancelRequested);
        QCOMPARE(w.State.CopyCancel, 0);  // the copy in progress finishes
        // Outside a run a close only hides it.
        w.EndRun();
        // Clearing the flag first shows the later close sets nothing.
        w.State.CancelRequested = false;
        w.show();
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!w.State.CancelRequested);
    }

    void textsFitTheWindow() {
        FakeClock clock;
        frmCopy w(clock);
        w.State = TransferProgress{};
        w.State.RootSource = QStringLiteral(
            "/home/utilisateur/Mes Documents importants/Photos de Vacances en Bretagne 2019/"
            "Saint-Malo et la Cote Emeraude/Sorties du week-end/");
        w.State.RootDest = QStringLiteral("/media/Sauvegarde/Photos/");
        w.BeginRun();
        const QFontMetrics rootMetrics(w.labRootSource->font());
        // A long source root may be wrapped, but removing the line breaks gives back the exact
        // path.
        QCOMPARE(w.labRootSource->text().remove('\n'), w.State.RootSource);
        QCOMPARE(w.labRootDest->text(), w.State.RootDest);
        for (QLabel* root : {w.labRootSource, w.labRootDest}) {
            const QStringList lines = root->text().split('\n');
            QVERIFY(lines.size() <= 2);
            // The root labels may hold at most two lines, and their total height must fit the
            // label.
            QVERIFY(rootMetrics.lineSpacing() * lines.size() <= root->height());
            for (const QString& line : lines) {
                QVERIFY2(rootMetrics.horizontalAdvance(line) <= root->width(), qPrintable(line));
            }
        }
        // Two folder lines of 80 characters of ordinary text, and the name.
        const QString line = QStringLiteral("/Mes Documents/Photos de Vacances MMXIX/Bretagne/") +
                             QStringLiteral("Saint-Malo et Dinard WWW/");
        // At 74 characters, this line plus "Sortie/" and the line again makes the folder long
        // enough for one cut.
        QCOMPARE(line.size(), 74);
        w.State.CurrentFile = line + QStringLiteral("Sortie/") + line.mid(1) +
                              QStringLiteral("IMG_20190315_101112 Plage du Sillon.JPG");
        w.TimerGif_Timer();
        const QFontMetrics fm(w.labFile->font());
        for (const QString& line : w.labFile->text().split('\n')) {
            // Each line of the file label, name included, must fit the label's width.
            QVERIFY2(fm.horizontalAdvance(line) <= w.labFile->width(), qPrintable(line));
        }
        QVERIFY(fm.horizontalAdvance(w.cmdPause->text()) < w.cmdPause->width());
        // Both captions must fit the button, so toggling never clips its text.
        QVERIFY(fm.horizontalAdvance(QStringLiteral("Reprendre")) < w.cmdPause->width());
    }
};

// QTEST_MAIN creates the application object that widgets need, unlike the guiless variant.
QTEST_MAIN(TestFrmCopy)
#include "test_frmcopy.moc"
