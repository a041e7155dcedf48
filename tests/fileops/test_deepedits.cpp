/*
 * Checks rename, new folder, new text file, new shortcut and the read-only attribute inside a
 * folder whose path is longer than PATH_MAX. Each test gets a fresh temporary folder with the deep
 * tree in init, and cleanup removes it through RemoveTree. The test reads and writes there only
 * through the DeepTree helpers, and ModeOf reads a mode with fstatat relative to a descriptor of
 * the deep folder, so the test itself never passes the long path to a plain path call.
 */
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <climits>
#include <memory>

#include "FileTree.h"
#include "fileops/ItemRename.h"
#include "fileops/NewItems.h"
#include "fileops/ReadOnlyAttribute.h"
#include "fileops/ShellLinkFile.h"
#include "support/DeepTree.h"

using namespace tandemo;
using namespace tandemo::test;

// Rename, new items and the read-only attribute in a folder deeper than
// PATH_MAX (25 levels of 200-character names), where a plain path call fails
// with "file name too long".
class TestDeepEdits : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_deep;  // ends without "/"
    // The code under test takes a folder path that ends with "/", so one is added to the stored
    // bytes.
    QString Deep() const { return QString::fromUtf8(m_deep) + QLatin1Char('/'); }

    // The mode of `name` in the deep folder; 0 when it cannot be read.
    mode_t ModeOf(const QByteArray& name) const {
        const int folder = OpenFolderByParts(m_deep);
        // fstatat with no flags follows a link, so this is the mode of what a name points to.
        struct stat st {};
        const bool ok = folder >= 0 && ::fstatat(folder, name.constData(), &st, 0) == 0;
        ::close(folder);
        return ok ? st.st_mode : 0;
    }

private Q_SLOTS:
    void init() {
        m_temp = std::make_unique<QTemporaryDir>();
        QVERIFY(m_temp->isValid());
        m_deep = MakeDeepFolder(m_temp->path());
        // Checks that the tree really goes past PATH_MAX, so the tests below reach the long-path
        // case.
        QVERIFY(m_deep.size() > PATH_MAX);
    }
    void cleanup() { QVERIFY(RemoveTree(m_temp->path())); }

    void renamed() {
        QVERIFY(WriteDeepFile(m_deep, "avant.txt", "contenu"));
        QVERIFY(WriteDeepFile(m_deep, "pris.txt", "autre"));
        // "pris.txt" is taken, so the rename goes to "pris(2).txt" and leaves the other file as it
        // was.
        const RenameResult result = CommitRename(Deep(), "avant.txt", "pris.txt", nullptr);
        QCOMPARE(result.outcome, RenameResult::Renamed);
        QCOMPARE(result.newName, QStringLiteral("pris(2).txt"));
        QCOMPARE(ReadDeepFile(m_deep, "pris(2).txt"), QByteArray("contenu"));
        QCOMPARE(ReadDeepFile(m_deep, "pris.txt"), QByteArray("autre"));
        // "<unreadable>" is what ReadDeepFile gives here for a name that no longer exists.
        QCOMPARE(ReadDeepFile(m_deep, "avant.txt"), QByteArray("<unreadable>"));
    }

    void newItems() {
        const NewItem folder = CreateNewFolder(Deep());
        QCOMPARE(folder.error, 0);
        QCOMPARE(folder.path, Deep() + QStringLiteral("NouveauDossier"));
        QVERIFY(S_ISDIR(ModeOf("NouveauDossier")));
        const NewItem text = CreateNewTextFile(Deep());
        QCOMPARE(text.error, 0);
        QCOMPARE(ReadDeepFile(m_deep, "NouveauDocumentTexte.txt"), QByteArray());
        QVERIFY(WriteDeepFile(m_deep, "prog.exe", "MZ"));
        const NewItem link = CreateShortcut(Deep() + QStringLiteral("prog.exe"), false);
        QCOMPARE(link.error, 0);
        QCOMPARE(link.path, Deep() + QStringLiteral("prog.lnk"));
        const QByteArray bytes = ReadDeepFile(m_deep, "prog.lnk");
        QVERIFY(bytes.startsWith(QByteArray("\x4c\x00\x00\x00", 4)));
        // The header records the target's size, read through the deep path.
        QCOMPARE(quint8(bytes.at(0x34)), quint8(2));
    }

    void readOnlyAttribute() {
        QVERIFY(WriteDeepFile(m_deep, "fichier.txt", "x"));
        QCOMPARE(SetReadOnly(Deep() + QStringLiteral("fichier.txt"), true),
                 AttributeChange::Changed);
        // Read-only clears all three write bits; "Normal" gives the owner's write bit back.
        QCOMPARE(ModeOf("fichier.txt") & 0222, mode_t(0));
        QCOMPARE(SetReadOnly(Deep() + QStringLiteral("fichier.txt"), false),
                 AttributeChange::Changed);
        QCOMPARE(ModeOf("fichier.txt") & 0200, mode_t(0200));
    }
};

QTEST_GUILESS_MAIN(TestDeepEdits)
#include "test_deepedits.moc"
