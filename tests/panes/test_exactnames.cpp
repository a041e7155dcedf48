// Names whose bytes are not UTF-8, in the panes: each row, history entry and
// opened path reaches exactly the item it was listed from, never a look-alike.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QHeaderView>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "common/FileNames.h"
#include "common/GridModel.h"
#include "panes/GridInput.h"
#include "panes/GridView.h"
#include "panes/PaneNavigation.h"
#include "support/PaneFixture.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

bool MakeRawFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

QStringList Names(const GridModel& g) {
    QStringList names;
    for (int r = 1; r <= g.RowData(0); ++r) {
        names << g.TextMatrix(r, colName);
    }
    return names;
}

// Opens the row `row` as a double click or Enter does.
void OpenRow(FilePane& p, int row) {
    p.Grid().SetRow(row);
    p.Grid().SetCol(colName);
    p.Input().OpenCurrentRow();
}

}  // namespace

class TestExactNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QVERIFY(m_dir.isValid());
        m_root = EncodeFileName(m_dir.path());
        QCOMPARE(::mkdir(m_root + "/bad\xff", 0755), 0);
        QCOMPARE(::mkdir(m_root + "/bad\xef\xbf\xbd", 0755), 0);
        QVERIFY(MakeRawFile(m_root + "/bad\xff/only-in-ff.txt"));
        QVERIFY(MakeRawFile(m_root + "/bad\xff/f\xfe.txt"));
        QVERIFY(MakeRawFile(m_root + "/bad\xef\xbf\xbd/only-in-fffd.txt"));
        // A name that begins with a byte order mark, beside the same name without it.
        QVERIFY(m_bomDir.isValid());
        QVERIFY(MakeRawFile(EncodeFileName(m_bomDir.path()) + "/\xef\xbb\xbfnotes.txt"));
        QVERIFY(MakeRawFile(EncodeFileName(m_bomDir.path()) + "/notes.txt"));
    }
    void cleanupTestCase() {
        // QTemporaryDir cannot name every byte when it removes the folder.
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir.path()});
    }
    void init() { PanesState::Instance().Reset(); }

    // Opening either of two look-alike folder rows lists that very folder,
    // and the history goes back to each exactly.
    void lookAlikeFolderRowsOpenTheirOwn() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        const QString root = DecodeFileName(m_root);
        const QString ff = DecodeFileName(QByteArray("bad\xff"));
        const QString fffd = DecodeFileName(QByteArray("bad\xef\xbf\xbd"));
        p.TxtPath->setText(root);
        p.Navigation().TxtPath_KeyPress();
        QCOMPARE(Names(p.Grid()), (QStringList{ff, fffd}));

        OpenRow(p, RowOf(p.Grid(), ff));
        QCOMPARE(EncodeFileName(p.TxtPath->text()), m_root + "/bad\xff");
        QCOMPARE(Names(p.Grid()).size(), 2);
        QVERIFY(Names(p.Grid()).contains(QStringLiteral("only-in-ff.txt")));

        p.Navigation().cmdParent_Click();
        QCOMPARE(Names(p.Grid()), (QStringList{ff, fffd}));
        OpenRow(p, RowOf(p.Grid(), fffd));
        QCOMPARE(EncodeFileName(p.TxtPath->text()), m_root + "/bad\xef\xbf\xbd");
        QCOMPARE(Names(p.Grid()), QStringList{QStringLiteral("only-in-fffd.txt")});

        // Back through the history: each entry reaches its own folder.
        QStringList history;
        for (int i = 0; i < p.cmbHisto->count(); ++i) {
            history << p.cmbHisto->itemText(i);
        }
        QVERIFY(history.contains(DecodeFileName(m_root + "/bad\xff")));
        QVERIFY(history.contains(DecodeFileName(m_root + "/bad\xef\xbf\xbd")));
        p.Navigation().cmdPrev_Click();
        p.Navigation().cmdPrev_Click();
        QCOMPARE(EncodeFileName(p.TxtPath->text()), m_root + "/bad\xff");
        QVERIFY(Names(p.Grid()).contains(QStringLiteral("only-in-ff.txt")));
    }

    // A file row whose name is not UTF-8, or begins with a byte order mark,
    // opens by its exact path, and its file address names the same bytes.
    void fileRowOpensItsExactPath_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("address");
        const QByteArray bom = EncodeFileName(m_bomDir.path());
        QTest::newRow("not UTF-8")
            << m_root + "/bad\xff" << QByteArray("f\xfe.txt") << m_root + "/bad%FF/f%FE.txt";
        QTest::newRow("byte order mark")
            << bom << QByteArray("\xef\xbb\xbfnotes.txt") << bom + "/%EF%BB%BFnotes.txt";
    }
    void fileRowOpensItsExactPath() {
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, address);
        PaneFixture f;
        FilePane& p = *f.bottom;
        PaneFixture::List(p, DecodeFileName(folder));
        const int row = RowOf(p.Grid(), DecodeFileName(name));
        QVERIFY(row > 0);
        OpenRow(p, row);
        QCOMPARE(f.fakes.opener.opened.size(), 1);
        QCOMPARE(EncodeFileName(f.fakes.opener.opened.first()), folder + "/" + name);
        QCOMPARE(FileUrl(f.fakes.opener.opened.first()).toEncoded(), "file://" + address);
    }

    // Sub-folder mode lists the files below a folder whose name is not UTF-8.
    void subFolderModeListsBelowNonUtf8Folders() {
        PaneFixture f;
        FilePane& p = *f.bottom;
        p.chkSubDir->setChecked(true);
        PaneFixture::List(p, DecodeFileName(m_root));
        QCOMPARE(p.Grid().RowData(0), 3);
        QStringList paths;
        for (int r = 1; r <= 3; ++r) {
            paths << p.Grid().TextMatrix(r, colFolder) + p.Grid().TextMatrix(r, colName);
        }
        for (const QString& path : paths) {
            struct stat st;
            QVERIFY2(::lstat(EncodeFileName(path).constData(), &st) == 0, qPrintable(path));
        }
    }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_bomDir;
    QByteArray m_root;
};

QTEST_MAIN(TestExactNames)
#include "test_exactnames.moc"
