// The folder tree of a pane, offscreen: set-up and tear-down, lazy filling,
// buttons, order, clicks, icons, records, and two independent trees.
#include <sys/stat.h>
#include <unistd.h>
#include <QtTest>
#include <set>
#include "common/FileNames.h"

#include "ShellTestSupport.h"
#include "shelltree/FolderTree.h"
#include "shelltree/FolderTreeNode.h"
#include "shelltree/IconIndex.h"
#include "shelltree/ShellAllocator.h"
#include "shelltree/ShellNamespace.h"
#include "shelltree/SmallIconList.h"
#include "shelltree/TreeItemMap.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// Returns the first child whose column-0 text equals text, or nullptr when there is none; a null
// parent skips the loop, so calls can be chained, as in Child(Child(root, "Ordinateur"), "/"), and
// absence can be tested directly.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// Gives the children's texts in display order, so a comparison with a QStringList checks both
// which nodes exist and how they are sorted; unlike Child it needs a non-null parent.
QStringList Texts(QTreeWidgetItem* parent) {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i)
        out << parent->child(i)->text(0);
    return out;
}

// Casts only items whose type() is FolderTreeNode::kType; any other item, or null, gives nullptr,
// which the icon checks reject with QVERIFY instead of reading through a wrong cast.
FolderTreeNode* Node(QTreeWidgetItem* item) {
    return item && item->type() == FolderTreeNode::kType ? static_cast<FolderTreeNode*>(item)
                                                         : nullptr;
}

// QTreeWidgetItemIterator with its default flags visits every item, including children of
// collapsed nodes, so the count matches all nodes that should have a record.
int CountNodes(QTreeWidget& tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++n;
    return n;
}

// Both pixmaps are converted to ARGB32 so a difference in storage format alone is not a mismatch;
// a null first pixmap always fails, so a missing icon never matches another missing one.
bool SameImage(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage().convertToFormat(QImage::Format_ARGB32) ==
                              b.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

// Each test builds its own FolderTree over the desktop folder made in init and tears it down;
// cleanup then demands that the record table and the allocator are back at their init counts, so
// any leaked node record or block fails the test.
class TestFolderTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Baselines are taken before anything is built, so records or blocks still held from
        // earlier tests are not charged to this one.
        m_live = GetMalloc().LiveBlocks();
        m_records = gTreeItems().Count();
        // A fresh temporary directory per test keeps removals and links made by one test (gone,
        // lost, raccourci) out of the next.
        m_case = std::make_unique<QTemporaryDir>();
        QVERIFY(m_case->isValid());
        const QString base = m_case->path();
        m_env.homePath = base + "/home";
        m_env.desktopPath = base + "/bureau";
        m_env.mountInfoPath = base + "/mountinfo";
        const QString h = m_env.homePath;
        // Home gets exactly ten folders, which is the 10 that later childCount checks expect;
        // gone, swap and lost get a sub-folder so they show a button, and Documents holds the two
        // folders Lettres and Factures.
        for (const QString& d : {h + "/Documents/Lettres", h + "/Documents/Factures", h + "/b",
                                 h + "/A", h + "/é", h + "/.x", h + "/onlyfiles", h + "/remote",
                                 h + "/gone/sub", h + "/swap/sub", h + "/lost/sub"})
            QVERIFY(MakePath(d));
        // Files are placed next to folders to show that they never become nodes: onlyfiles holds
        // nothing but a file, and fichier.txt is missing from home's children.
        QVERIFY(WriteFile(h + "/onlyfiles/a.txt"));
        QVERIFY(WriteFile(h + "/remote/a.txt"));
        QVERIFY(WriteFile(h + "/fichier.txt"));
        // Alpha gets a sub-folder and beta none, which is what the button checks in
        // setupSelectsAndExpandsTheRoot rely on; note.txt must not appear among the root's
        // children.
        for (const char* d : {"Alpha/sous", "beta", "été", "Zèbre"})
            QVERIFY(MakePath(m_env.desktopPath + "/" + QString::fromUtf8(d)));
        QVERIFY(WriteFile(m_env.desktopPath + "/note.txt"));
        // "remote" sits on a network mount: its button is claimed unread.
        QVERIFY(WriteFile(m_env.mountInfoPath,
                          "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                          "21 20 0:50 / " +
                              EncodeFileName(h + "/remote") + " rw - nfs4 srv:/x rw\n"));
        // The script is shared with the ScriptedFolder, so tests can read its per-path
        // enumerations count and set sharedNames before a tree reads the desktop.
        m_script = std::make_shared<FolderScript>();
        m_desktop = std::make_shared<ScriptedFolder>(MakeDesktopFolder(m_env), m_script);
    }
    void cleanup() {
        // The desktop folder is released before the counts are compared, so anything it still
        // holds is given back first; resetting m_case removes the directory tree.
        m_desktop.reset();
        m_case.reset();
        QCOMPARE(gTreeItems().Count(), m_records);
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
    }

    // Only SetupTree builds the tree here; the spy is attached before it so a NodeClicked emitted
    // during set-up would be counted.
    void setupSelectsAndExpandsTheRoot() {
        FolderTree tree;
        QSignalSpy clicks(&tree, &FolderTree::NodeClicked);
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QCOMPARE(root->text(0), QString("Bureau"));
        QCOMPARE(FolderTree::NodePath(root), m_env.desktopPath);
        QCOMPARE(tree.currentItem(), root);
        QVERIFY(root->isSelected());
        QVERIFY(root->isExpanded());
        // The two special nodes come first, then the desktop's folders in name order with case and
        // accents ignored (Alpha, beta, été, Zèbre); note.txt is left out.
        QCOMPARE(Texts(root),
                 (QStringList{"Dossier personnel", "Ordinateur", "Alpha", "beta", "été", "Zèbre"}));
        QCOMPARE(FolderTree::NodePath(Child(root, "Dossier personnel")), m_env.homePath);
        // "Ordinateur" is a virtual node, so its path is an empty string.
        QCOMPARE(FolderTree::NodePath(Child(root, "Ordinateur")), QString());
        QCOMPARE(FolderTree::NodePath(Child(root, "été")), m_env.desktopPath + "/été");
        const auto button = [&](const char* name) {
            return Child(root, QString::fromUtf8(name))->childIndicatorPolicy();
        };
        // Home and "Ordinateur" get a button without being read; Alpha and beta differ only in
        // having a sub-folder, yet the enumeration check below counts the desktop alone, so these
        // buttons are decided without a counted listing.
        QCOMPARE(button("Dossier personnel"), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(button("Ordinateur"), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(button("Alpha"), QTreeWidgetItem::ShowIndicator);
        QCOMPARE(button("beta"), QTreeWidgetItem::DontShowIndicator);
        // Only the Desktop was read; nothing was clicked, so nothing is listed.
        QCOMPARE(m_script->enumerations, (QHash<QString, int>{{m_env.desktopPath, 1}}));
        QCOMPARE(clicks.count(), 0);
        QVERIFY(tree.IsHooked());
        QCOMPARE(tree.ImageList(), &m_icons);
        // Every node has its record.
        QCOMPARE(gTreeItems().Count(), m_records + CountNodes(tree));
        tree.TeardownTree();
    }

    // Expanding home fills it: hidden ".x" sorts first, "A" before "b" regardless of case, "é"
    // between "Documents" and "gone", and fichier.txt is absent.
    void childrenSortedHiddenIncludedFilesLeftOut() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QCOMPARE(Texts(home), (QStringList{".x", "A", "b", "Documents", "é", "gone", "lost",
                                           "onlyfiles", "remote", "swap"}));
        QCOMPARE(FolderTree::NodePath(Child(home, ".x")), m_env.homePath + "/.x");
        tree.TeardownTree();
    }

    // Collapsing and re-expanding twice must neither list a folder again (each count stays 1) nor
    // add children a second time (home keeps 10).
    void eachFolderIsReadOnce() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QTreeWidgetItem* docs = Child(home, "Documents");
        tree.expandItem(docs);
        QCOMPARE(Texts(docs), (QStringList{"Factures", "Lettres"}));
        for (int round = 0; round < 2; ++round) {
            tree.collapseItem(docs);
            tree.collapseItem(home);
            tree.expandItem(home);
            tree.expandItem(docs);
        }
        QCOMPARE(m_script->enumerations.value(m_env.homePath), 1);
        QCOMPARE(m_script->enumerations.value(m_env.homePath + "/Documents"), 1);
        QCOMPARE(m_script->enumerations.value(m_env.desktopPath), 1);
        QCOMPARE(home->childCount(), 10);
        QCOMPARE(Texts(docs), (QStringList{"Factures", "Lettres"}));
        tree.TeardownTree();
    }

    // A folder made after Documents was filled stays out, because that node is never read again; a
    // new tree over the same desktop lists it, after Lettres.
    void folderCreatedAfterTheFirstExpansionDoesNotAppear() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QTreeWidgetItem* docs = Child(home, "Documents");
        tree.expandItem(docs);
        QVERIFY(MakePath(m_env.homePath + "/Documents/Nouveau"));
        tree.collapseItem(docs);
        tree.expandItem(docs);
        QCOMPARE(Texts(docs), (QStringList{"Factures", "Lettres"}));
        tree.TeardownTree();

        // A tree set up afresh does show it.
        FolderTree fresh;
        fresh.UseDesktopFolder(m_desktop);
        fresh.SetupTree(&m_icons);
        QTreeWidgetItem* home2 = Child(fresh.topLevelItem(0), "Dossier personnel");
        fresh.expandItem(home2);
        QTreeWidgetItem* docs2 = Child(home2, "Documents");
        fresh.expandItem(docs2);
        QCOMPARE(Texts(docs2), (QStringList{"Factures", "Lettres", "Nouveau"}));
        fresh.TeardownTree();
    }

    // A node that shows a button but has no sub-folder when it is first
    // expanded (by the user's key here) loses the button and shows no child.
    void buttonGoesWhenThereIsNoSubFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("network folder of files") << "remote";
        QTest::newRow("sub-folder removed since") << "lost";
    }
    void buttonGoesWhenThereIsNoSubFolder() {
        QFETCH(QString, name);
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        // The tree is shown and exposed so the key press reaches a real window; Key_Right on a
        // collapsed current item expands it.
        tree.resize(300, 500);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QTreeWidgetItem* node = Child(home, name);
        QVERIFY(node);
        QCOMPARE(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // "lost" loses its sub-folder only now, after its button was already decided.
        if (name == "lost")
            QVERIFY(QDir(m_env.homePath + "/lost/sub").removeRecursively());
        tree.setCurrentItem(node);
        QTest::keyClick(&tree, Qt::Key_Right);
        QCOMPARE(m_script->enumerations.value(m_env.homePath + "/" + name), 1);
        QCOMPARE(node->childCount(), 0);
        QCOMPARE(node->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // It is not read again, even when expanded once more.
        QVERIFY(MakePath(m_env.homePath + "/" + name + "/plus tard"));
        tree.collapseItem(node);
        tree.expandItem(node);
        QCOMPARE(m_script->enumerations.value(m_env.homePath + "/" + name), 1);
        QCOMPARE(node->childCount(), 0);
        tree.TeardownTree();
    }

    // A click on a node's expand button fills the node from the folder, and is
    // no click on the node: nothing is listed.
    void mouseOnTheButtonFillsWithoutClicking() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        tree.resize(300, 500);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        QVERIFY(!home->isExpanded());
        QCOMPARE(home->childCount(), 0);
        QSignalSpy clicks(&tree, &FolderTree::NodeClicked);
        const QRect row = tree.visualItemRect(home);
        // The row rectangle starts after the branch area, so half an indentation to its left, at
        // mid height, lands on home's expand button.
        const QPoint button(row.left() - tree.indentation() / 2, row.center().y());
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, button);
        QVERIFY(home->isExpanded());
        // Ten children and one listing show that the button filled home just as expandItem does,
        // while the spy shows no NodeClicked.
        QCOMPARE(home->childCount(), 10);
        QCOMPARE(m_script->enumerations.value(m_env.homePath), 1);
        QCOMPARE(clicks.count(), 0);
        tree.TeardownTree();
    }

    // A folder that cannot be bound any more shows no child and loses its
    // button; above all it never shows the Desktop's items.
    void unbindableFolderShowsNoChild_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("vanished") << "gone";
    }
    // The folder is removed after its button was set, so expanding it finds nothing to bind to.
    void unbindableFolderShowsNoChild() {
        QFETCH(QString, name);
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QTreeWidgetItem* node = Child(home, name);
        QCOMPARE(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        const QString path = m_env.homePath + "/" + name;
        QVERIFY(QDir(path).removeRecursively());
        tree.expandItem(node);
        QCOMPARE(node->childCount(), 0);
        QCOMPARE(node->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
        // The desktop's count staying at 1 shows that the failed bind did not fall back to listing
        // the desktop, and Documents was never read.
        QCOMPARE(m_script->enumerations.value(m_env.desktopPath), 1);
        QCOMPARE(m_script->enumerations.value(m_env.homePath + "/Documents"), 0);
        tree.TeardownTree();
    }

    // A link to a folder is a folder node, as in the grid: its button is
    // claimed without reading what it leads to, and only the user's expanding
    // it reads the target. A link to a file or a dangling link is no node.
    void linkToAFolderIsAFolderNodeFilledWhenExpanded() {
        const QString h = m_env.homePath;
        // QFile::link takes the target first: raccourci points to Documents, vers-fichier to a
        // file, and casse to a path that does not exist.
        QVERIFY(QFile::link(h + "/Documents", h + "/raccourci"));
        QVERIFY(QFile::link(h + "/fichier.txt", h + "/vers-fichier"));
        QVERIFY(QFile::link(h + "/nulle-part", h + "/casse"));
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* home = Child(tree.topLevelItem(0), "Dossier personnel");
        tree.expandItem(home);
        QTreeWidgetItem* link = Child(home, "raccourci");
        QVERIFY(link);
        QVERIFY(!Child(home, "vers-fichier"));
        QVERIFY(!Child(home, "casse"));
        // The node keeps the link's own path, not its target's, and its children are named below
        // the link too.
        QCOMPARE(FolderTree::NodePath(link), h + "/raccourci");
        QCOMPARE(link->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        // Neither the link nor its target was listed to claim the button; expanding the link then
        // lists it under the link's path exactly once.
        QCOMPARE(m_script->enumerations.value(h + "/raccourci"), 0);
        QCOMPARE(m_script->enumerations.value(h + "/Documents"), 0);
        tree.expandItem(link);
        QCOMPARE(Texts(link), (QStringList{"Factures", "Lettres"}));
        QCOMPARE(FolderTree::NodePath(Child(link, "Lettres")), h + "/raccourci/Lettres");
        QCOMPARE(m_script->enumerations.value(h + "/raccourci"), 1);
        tree.TeardownTree();
    }

    void clickGivesTheNodePath_data() {
        QTest::addColumn<QStringList>("route");  // texts from the root's children down
        QTest::addColumn<QString>("expected");   // "@D" the desktop, "@H" the home
        // "@D" and "@H" stand for the desktop and home paths, which depend on the temporary
        // directory and are substituted in the test; an empty expected path is the virtual
        // computer node.
        QTest::newRow("the Desktop") << QStringList{} << "@D";
        QTest::newRow("desktop folder") << QStringList{"Alpha"} << "@D/Alpha";
        QTest::newRow("home") << QStringList{"Dossier personnel"} << "@H";
        QTest::newRow("computer (virtual)") << QStringList{"Ordinateur"} << "";
        QTest::newRow("root volume") << QStringList{"Ordinateur", "/"} << "/";
        QTest::newRow("in home") << QStringList{"Dossier personnel", "é"} << "@H/é";
    }
    void clickGivesTheNodePath() {
        QFETCH(QStringList, route);
        QFETCH(QString, expected);
        expected.replace("@D", m_env.desktopPath).replace("@H", m_env.homePath);
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        tree.resize(300, 600);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem* item = tree.topLevelItem(0);
        // Each step expands the current item first, because its children exist only after it has
        // been filled.
        for (const QString& step : route) {
            tree.expandItem(item);
            item = Child(item, step);
            QVERIFY2(item, qPrintable(step));
        }
        // Scrolling makes the item's rectangle fall inside the viewport, so a click at its centre
        // hits it.
        tree.scrollToItem(item);
        QSignalSpy clicks(&tree, &FolderTree::NodeClicked);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree.visualItemRect(item).center());
        QCOMPARE(clicks.count(), 1);
        // The signal's first argument is the clicked node's path and equals what NodePath gives
        // for the same item.
        QCOMPARE(clicks.at(0).at(0).toString(), expected);
        QCOMPARE(FolderTree::NodePath(item), expected);
        tree.TeardownTree();
    }

    // Both trees share one desktop folder and one script, so a single enumeration of home proves
    // that only the expanded top tree read it.
    void twoTreesAreIndependent() {
        FolderTree top;
        FolderTree bottom;
        for (FolderTree* t : {&top, &bottom}) {
            t->UseDesktopFolder(m_desktop);
            t->SetupTree(&m_icons);
        }
        QTreeWidgetItem* topHome = Child(top.topLevelItem(0), "Dossier personnel");
        QTreeWidgetItem* bottomHome = Child(bottom.topLevelItem(0), "Dossier personnel");
        top.expandItem(topHome);
        QCOMPARE(topHome->childCount(), 10);
        QCOMPARE(bottomHome->childCount(), 0);
        QCOMPARE(m_script->enumerations.value(m_env.homePath), 1);

        // Item values are unique across both trees.
        std::set<qint32> values;
        for (FolderTree* t : {&top, &bottom})
            for (QTreeWidgetItemIterator it(t); *it; ++it)
                QVERIFY(values.insert(FolderTree::GetTreeItemParam(*it)).second);
        // Each tree resolves only params of its own items; a param of 0 finds no node.
        QCOMPARE(bottom.NodeFromTreeItem(FolderTree::GetTreeItemParam(topHome)), nullptr);
        QCOMPARE(top.NodeFromTreeItem(FolderTree::GetTreeItemParam(topHome)), topHome);
        QCOMPARE(top.NodeFromTreeItem(0), nullptr);

        // The top pane's unload touches only its own tree.
        top.TeardownTree();
        QCOMPARE(top.topLevelItemCount(), 0);
        QVERIFY(!top.IsHooked());
        QVERIFY(bottom.IsHooked());
        QCOMPARE(gTreeItems().Count(), m_records + CountNodes(bottom));
        bottom.expandItem(bottomHome);
        QCOMPARE(bottomHome->childCount(), 10);
        QCOMPARE(FolderTree::NodePath(Child(bottomHome, "b")), m_env.homePath + "/b");
        bottom.TeardownTree();
    }

    void teardownFreesEveryRecord() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        QTreeWidgetItem* home = Child(root, "Dossier personnel");
        tree.expandItem(home);
        tree.expandItem(Child(home, "Documents"));
        tree.expandItem(Child(root, "Ordinateur"));
        // Root, its six children, home's ten, Documents' two and the volumes under "Ordinateur"
        // exceed 15 nodes.
        QVERIFY(CountNodes(tree) > 15);
        QCOMPARE(gTreeItems().Count(), m_records + CountNodes(tree));
        // The live block count must grow by at least twice the node count, i.e. on average two
        // blocks per node.
        QVERIFY(GetMalloc().LiveBlocks() >= m_live + 2 * CountNodes(tree));
        // Teardown empties the tree, frees every record and block, unhooks it and clears its image
        // list.
        tree.TeardownTree();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(gTreeItems().Count(), m_records);
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
        QVERIFY(!tree.IsHooked());
        QCOMPARE(tree.ImageList(), nullptr);
    }

    // The tree goes out of scope without TeardownTree; its destruction alone must bring records
    // and blocks back to the baseline.
    void destroyingATreeFreesItsRecords() {
        {
            FolderTree tree;
            tree.UseDesktopFolder(m_desktop);
            tree.SetupTree(&m_icons);
            tree.expandItem(Child(tree.topLevelItem(0), "Dossier personnel"));
            QVERIFY(gTreeItems().Count() > m_records);
        }
        QCOMPARE(gTreeItems().Count(), m_records);
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
    }

    // Loading twice hooks the notification once: one unload unhooks it.
    void loadTwiceUnloadOnce() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        // A second SetupTree must not add a second root or duplicate the six children.
        tree.SetupTree(&m_icons);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 6);
        tree.TeardownTree();
        // After teardown nothing listens to expansion, so a root filled directly is expanded yet
        // stays empty; the next SetupTree hooks again and fills it.
        Pidl desktop = GetSpecialFolderPidl(CSIDL_DESKTOP);
        QTreeWidgetItem* root = tree.FillTreeWithRoot(desktop);
        QVERIFY(root && root->isExpanded());
        QCOMPARE(root->childCount(), 0);  // nobody listens to the expansion any more
        tree.SetupTree(&m_icons);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 6);
        tree.TeardownTree();
        // The test frees the desktop list it obtained from GetSpecialFolderPidl once the tree no
        // longer uses it.
        FreePidl(desktop);
    }

    void iconsOfTheNodes() {
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        tree.expandItem(Child(root, "Ordinateur"));
        // Checks both stored indices against m_icons keys and that the item's Normal and Selected
        // icon modes draw the pixmaps of those two indices.
        const auto check = [&](QTreeWidgetItem* item, const QString& key, const QString& openKey) {
            FolderTreeNode* n = Node(item);
            QVERIFY(n);
            QCOMPARE(n->image, m_icons.IndexOfKey(key));
            QCOMPARE(n->selectedImage, m_icons.IndexOfKey(openKey));
            const QIcon icon = item->icon(0);
            QVERIFY(SameImage(icon.pixmap(16, QIcon::Normal), m_icons.Pixmap(n->image)));
            QVERIFY(SameImage(icon.pixmap(16, QIcon::Selected), m_icons.Pixmap(n->selectedImage)));
        };
        check(root, IconKeys::kDesktop, IconKeys::kDesktop);
        check(Child(root, "Dossier personnel"), IconKeys::kHome, IconKeys::kHome);
        check(Child(root, "Ordinateur"), IconKeys::kComputer, IconKeys::kComputer);
        check(Child(Child(root, "Ordinateur"), "/"), IconKeys::kDrive, IconKeys::kDrive);
        // Only a plain folder has a different open image; the desktop, home, computer and drive
        // use the same key for both states.
        check(Child(root, "Alpha"), IconKeys::kFolder, IconKeys::kFolderOpen);
        tree.TeardownTree();
    }

    void sharedFolderShowsTheOverlay() {
        // Shared names are set before SetupTree so the script reports Alpha as shared when the
        // desktop is read.
        m_script->sharedNames = {"Alpha"};
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* root = tree.topLevelItem(0);
        FolderTreeNode* alpha = Node(Child(root, "Alpha"));
        FolderTreeNode* beta = Node(Child(root, "beta"));
        QVERIFY(alpha->sharedOverlay);
        QVERIFY(!beta->sharedOverlay);
        const QPixmap plain = m_icons.Pixmap(alpha->image);
        const QPixmap shared = alpha->icon(0).pixmap(16, QIcon::Normal);
        // Alpha's icon is the shared variant of the same image index, different from the plain
        // pixmap that beta still shows.
        QVERIFY(SameImage(shared, m_icons.SharedPixmap(alpha->image)));
        QVERIFY(!SameImage(shared, plain));
        QVERIFY(SameImage(beta->icon(0).pixmap(16, QIcon::Normal), plain));
        tree.TeardownTree();
    }

    // Names and paths keep every character, far beyond 260 of them.
    void longAndUnusualNames() {
        // n1 is 202 characters including bar and backslash, n2 is 120 accented letters plus a
        // space and two CJK characters; with the home prefix the path is over 260 characters.
        const QString n1 = QString(200, 'a') + "|\\";
        const QString n2 = QString(120, QChar(0xE9)) + " 日本";
        QVERIFY(MakePath(m_env.homePath + "/A/" + n1 + "/" + n2));
        FolderTree tree;
        tree.UseDesktopFolder(m_desktop);
        tree.SetupTree(&m_icons);
        QTreeWidgetItem* item = Child(tree.topLevelItem(0), "Dossier personnel");
        for (const QString& step : {QString("A"), n1, n2}) {
            tree.expandItem(item);
            item = Child(item, step);
            QVERIFY(item);
        }
        const QString expected = m_env.homePath + "/A/" + n1 + "/" + n2;
        QVERIFY(expected.size() > 260);
        QCOMPARE(item->text(0), n2);
        QCOMPARE(FolderTree::NodePath(item), expected);
        tree.TeardownTree();
    }

    // Look-alike folders "bad\xff" and "bad\xef\xbf\xbd": each node keeps its
    // own bytes, reads its own sub-folders and gives its own path.
    void nodesOfNamesThatAreNotUtf8() {
        // The home path in bytes lets raw ::mkdir create names that a QString path could not
        // express.
        const QByteArray home = EncodeFileName(m_env.homePath);
        QCOMPARE(::mkdir(home + "/bad\xff", 0755), 0);
        QCOMPARE(::mkdir(home + "/bad\xff/in-ff", 0755), 0);
        QCOMPARE(::mkdir(home + "/bad\xef\xbf\xbd", 0755), 0);
        QCOMPARE(::mkdir(home + "/bad\xef\xbf\xbd/in-fffd", 0755), 0);
        {
            FolderTree tree;
            tree.UseDesktopFolder(m_desktop);
            tree.SetupTree(&m_icons);
            QTreeWidgetItem* homeNode = Child(tree.topLevelItem(0), "Dossier personnel");
            tree.expandItem(homeNode);
            // The node texts are looked up through DecodeFileName; the two nodes must still be
            // distinct items, and encoding each path back must give the exact bytes of its own
            // folder.
            const QString ff = DecodeFileName(QByteArray("bad\xff"));
            const QString fffd = DecodeFileName(QByteArray("bad\xef\xbf\xbd"));
            QTreeWidgetItem* a = Child(homeNode, ff);
            QTreeWidgetItem* b = Child(homeNode, fffd);
            QVERIFY(a && b && a != b);
            QCOMPARE(EncodeFileName(FolderTree::NodePath(a)), home + "/bad\xff");
            QCOMPARE(EncodeFileName(FolderTree::NodePath(b)), home + "/bad\xef\xbf\xbd");
            tree.expandItem(a);
            tree.expandItem(b);
            QCOMPARE(Texts(a), QStringList{"in-ff"});
            QCOMPARE(Texts(b), QStringList{"in-fffd"});
            QCOMPARE(EncodeFileName(FolderTree::NodePath(Child(a, "in-ff"))),
                     home + "/bad\xff/in-ff");
            tree.TeardownTree();
        }
        // QTemporaryDir cannot name these bytes when it removes the folder.
        for (const QByteArray& path :
             {home + "/bad\xff/in-ff", home + "/bad\xff", home + "/bad\xef\xbf\xbd/in-fffd",
              home + "/bad\xef\xbf\xbd"}) {
            QCOMPARE(::rmdir(path.constData()), 0);
        }
    }

private:
    // One icon list serves every test and is passed to SetupTree; teardown leaves the tree's
    // ImageList null.
    SmallIconList m_icons;
    // Held by pointer so cleanup can remove the directory at a chosen moment, before the counts
    // are compared.
    std::unique_ptr<QTemporaryDir> m_case;
    ShellEnvironment m_env;
    std::shared_ptr<FolderScript> m_script;
    std::shared_ptr<ShellFolder> m_desktop;
    qint64 m_live = 0;
    int m_records = 0;
};

// QTEST_MAIN creates a full application, which the tests that show the tree and send mouse and key
// events need.
QTEST_MAIN(TestFolderTree)
#include "test_foldertree.moc"
