/*
 * Tests the shell namespace's virtual folders and the mount table they rely on. A Desktop folder
 * is built from a ShellEnvironment; it lists "Dossier personnel" and "Ordinateur" ahead of the
 * desktop folder's own sub-folders, turns absolute item lists into paths, and binds them to
 * folders, falling back to the program's Desktop. Sub-folder attributes are answered without
 * reading folders that sit on network mounts. initTestCase points HOME and XDG_CONFIG_HOME at a
 * temporary home for the whole run. init builds a fresh tree for each case and records the
 * allocator's live blocks, and cleanup checks that every item list a case made was freed.
 */
#include <sys/stat.h>
#include <unistd.h>
// The namespace's virtual folders ("Bureau", "Ordinateur", "Dossier
// personnel"), paths of absolute lists, binding with its fallback, and the
// mount table behind "Ordinateur".
#include <QtTest>
#include <algorithm>
#include "common/FileNames.h"

#include "ShellTestSupport.h"
#include "shelltree/ComputerFolder.h"
#include "shelltree/DesktopFolder.h"
#include "shelltree/MountTable.h"
#include "shelltree/ShellAllocator.h"
#include "shelltree/ShellEnvironment.h"
#include "shelltree/ShellNamespace.h"

using namespace tandemo;
using namespace tandemo::test;

namespace {

// The folder's items, sorted with its own comparison, as display names.
QStringList SortedNames(ShellFolder& folder) {
    std::vector<Pidl> items;
    std::unique_ptr<EnumIDList> e = folder.EnumObjects(SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN);
    // A null enumerator means the folder could not be read. The sentinel name makes the list
    // comparison fail visibly instead of crashing.
    if (!e)
        return {QStringLiteral("<cannot read>")};
    // Next fills rel with one item per call and returns false after the last one.
    Pidl rel = nullptr;
    while (e->Next(rel))
        items.push_back(rel);
    // Sorting uses the folder's own CompareIDs on column 0, so the expected lists check that
    // folder's ordering. The stable sort keeps enumeration order for items it ranks equal.
    std::stable_sort(items.begin(), items.end(),
                     [&](Pidl a, Pidl b) { return folder.CompareIDs(0, a, b) < 0; });
    QStringList names;
    for (Pidl& p : items) {
        // SHGDN_INFOLDER asks for the name relative to this folder, not a full path.
        names << folder.GetDisplayNameOf(p, SHGDN_INFOLDER);
        FreePidl(p);
    }
    return names;
}

using Items = std::vector<std::pair<ItemKind, QByteArray>>;

}  // namespace

// Registers Items so it can be a QTest data column, read with addColumn<Items> and QFETCH.
Q_DECLARE_METATYPE(Items)

class TestVirtualFolders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all cases. The HOME and XDG_CONFIG_HOME set here stay in force for every
    // later case that calls ShellEnvironment::FromSystem or GetDesktopFolder.
    void initTestCase() {
        // The program's own Desktop folder comes from HOME and user-dirs.dirs.
        QVERIFY(m_dir.isValid());
        m_sysHome = m_dir.path() + "/syshome";
        QVERIFY(MakePath(m_sysHome + "/Mon Bureau/Projets"));
        QVERIFY(MakePath(m_dir.path() + "/config"));
        QVERIFY(WriteFile(m_dir.path() + "/config/user-dirs.dirs",
                          "XDG_DESKTOP_DIR=\"$HOME/Mon Bureau\"\n"));
        // The environment holds bytes, so the path goes through EncodeFileName, as file names do
        // everywhere here.
        qputenv("HOME", EncodeFileName(m_sysHome));
        qputenv("XDG_CONFIG_HOME", EncodeFileName(m_dir.path() + "/config"));
    }

    // Runs before each case. A new temporary tree per case means cases that delete folders or
    // rewrite the mount table leave no trace for the next one.
    void init() {
        m_live = GetMalloc().LiveBlocks();
        m_case = std::make_unique<QTemporaryDir>();
        QVERIFY(m_case->isValid());
        const QString base = m_case->path();
        m_env.homePath = base + "/home";
        m_env.desktopPath = base + "/home/Desktop";
        m_env.mountInfoPath = base + "/mountinfo";
        QVERIFY(MakePath(m_env.homePath + "/Documents/Lettres"));
        QVERIFY(MakePath(m_env.homePath + "/vide"));
        for (const char* n : {"Zèbre", "été", "Alpha", "beta", ".cachée"})
            QVERIFY(MakePath(m_env.desktopPath + "/" + QString::fromUtf8(n)));
        QVERIFY(MakePath(m_env.desktopPath + "/Alpha/sous"));
        QVERIFY(WriteFile(m_env.desktopPath + "/note.txt"));
        // lien is a link to a folder, so it counts as a folder in listings and in binding.
        QVERIFY(QFile::link(m_env.homePath + "/Documents", m_env.desktopPath + "/lien"));
        // By default the table holds only the root ext4 mount, so no path is on a network mount.
        QVERIFY(WriteFile(m_env.mountInfoPath, "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"));
    }
    // The tree is removed before the count is compared, and any Pidl a case forgot to free shows
    // up as a higher LiveBlocks.
    void cleanup() {
        m_case.reset();
        QCOMPARE(GetMalloc().LiveBlocks(), m_live);
    }

    void programDesktopFollowsTheUserDirs() {
        const QString expected = m_sysHome + "/Mon Bureau";
        QCOMPARE(ShellEnvironment::FromSystem().desktopPath, expected);
        QCOMPARE(ShellEnvironment::FromSystem().homePath, m_sysHome);
        // GetDesktopFolder is the program-wide folder built from the system environment, so its
        // path must match FromSystem's.
        QCOMPARE(GetDesktopFolder()->Path(), expected);
        Pidl desktop = GetSpecialFolderPidl(CSIDL_DESKTOP);
        QCOMPARE(GetPathFromPidl(desktop), expected);
        // A single FileSystem item under the program's Desktop resolves inside the desktop path.
        Pidl projets = MakeItems({{ItemKind::FileSystem, "Projets"}});
        QCOMPARE(GetPathFromPidl(projets), expected + "/Projets");
        FreePidl(projets);
        FreePidl(desktop);
    }

    // A home folder whose name is not UTF-8 is kept as its exact bytes.
    void homeFolderKeepsItsBytes() {
        const QByteArray saved = qgetenv("HOME");
        const QByteArray odd = EncodeFileName(m_case->path()) + "/maison\xff";
        QCOMPARE(::mkdir(odd.constData(), 0755), 0);
        qputenv("HOME", odd + "/");
        const ShellEnvironment env = ShellEnvironment::FromSystem();
        qputenv("HOME", saved);
        QCOMPARE(EncodeFileName(env.homePath), odd);
        // The user-dirs file names "$HOME/Mon Bureau", which does not exist under this home, so
        // the desktop falls back to the home.
        QCOMPARE(EncodeFileName(env.desktopPath), odd);  // no desktop folder there
        QCOMPARE(::rmdir(odd.constData()), 0);
    }

    // A desktop folder that does not exist is the home folder: "Bureau" then
    // opens the home folder instead of a missing one.
    void missingDesktopFolderIsTheHomeFolder_data() {
        // The expected column is a suffix to m_sysHome, and an empty suffix means the home itself.
        // An empty userDirs leaves the config file removed.
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<bool>("makeIt");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named, missing")
            << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Absent\"\n") << false << QString();
        QTest::newRow("named, present") << QByteArray("XDG_DESKTOP_DIR=\"$HOME/Absent\"\n") << true
                                        << QStringLiteral("/Absent");
        QTest::newRow("not named, no Desktop folder") << QByteArray() << false << QString();
    }
    void missingDesktopFolderIsTheHomeFolder() {
        QFETCH(QByteArray, userDirs);
        QFETCH(bool, makeIt);
        QFETCH(QString, expected);
        const QString config = m_dir.path() + "/config/user-dirs.dirs";
        QVERIFY(QFile::remove(config));
        if (!userDirs.isEmpty())
            QVERIFY(WriteFile(config, userDirs));
        if (makeIt)
            QVERIFY(MakePath(m_sysHome + "/Absent"));
        const QString desktop = ShellEnvironment::FromSystem().desktopPath;
        QDir(m_sysHome + "/Absent").removeRecursively();
        QVERIFY(WriteFile(config, "XDG_DESKTOP_DIR=\"$HOME/Mon Bureau\"\n"));
        QCOMPARE(desktop, m_sysHome + expected);
        // An empty desktop path gives the home path passed in.
        QCOMPARE(ShellEnvironment::DesktopOrHome(QString(), "/h"), QStringLiteral("/h"));
    }

    void desktopItemsInOrder() {
        // MakeDesktopFolder builds from m_env, not from the system environment.
        auto desktop = MakeDesktopFolder(m_env);
        // Home and computer first, then the desktop folder's own sub-folders
        // (hidden ones too, links to folders too; no file) in French order,
        // ignoring case.
        QCOMPARE(SortedNames(*desktop), (QStringList{"Dossier personnel", "Ordinateur", ".cachée",
                                                     "Alpha", "beta", "été", "lien", "Zèbre"}));
    }

    // With the desktop folder gone, only the two virtual items remain. Path still reports the
    // configured desktop path.
    void desktopWithoutItsFolder() {
        QVERIFY(QDir(m_env.desktopPath).removeRecursively());
        auto desktop = MakeDesktopFolder(m_env);
        QCOMPARE(SortedNames(*desktop), (QStringList{"Dossier personnel", "Ordinateur"}));
        QCOMPARE(desktop->Path(), m_env.desktopPath);
    }

    void displayNames_data() {
        QTest::addColumn<Items>("item");
        QTest::addColumn<QString>("expected");
        // The empty list stands for the Desktop itself. A Volume item is not a Desktop child, so
        // it gets no name.
        QTest::newRow("the Desktop itself") << Items{} << "Bureau";
        QTest::newRow("home") << Items{{ItemKind::Home, "/home/x"}} << "Dossier personnel";
        QTest::newRow("computer") << Items{{ItemKind::Computer, ""}} << "Ordinateur";
        // Characters such as '|' and '\' come back as given, unescaped.
        QTest::newRow("desktop folder") << Items{{ItemKind::FileSystem, "été|\\"}} << "été|\\";
        QTest::newRow("volume is no Desktop item") << Items{{ItemKind::Volume, "/"}} << "";
    }
    void displayNames() {
        QFETCH(Items, item);
        QFETCH(QString, expected);
        auto desktop = MakeDesktopFolder(m_env);
        Pidl rel = MakeItems(item);
        QCOMPARE(GetDisplayName(desktop.get(), rel, SHGDN_INFOLDER), expected);
        QCOMPARE(GetDisplayName(nullptr, rel, SHGDN_INFOLDER), QString());
        QCOMPARE(GetDisplayName(desktop.get(), nullptr, SHGDN_INFOLDER), QString());
        FreePidl(rel);
    }

    void paths_data() {
        QTest::addColumn<Items>("list");
        // Temporary paths are known only at run time, so the rows use placeholders. An empty
        // expected value means the list has no file-system path.
        QTest::addColumn<QString>("expected");  // "@D" the desktop, "@H" the home
        QTest::newRow("Desktop") << Items{} << "@D";
        QTest::newRow("desktop folder") << Items{{ItemKind::FileSystem, "Alpha"}} << "@D/Alpha";
        QTest::newRow("home") << Items{{ItemKind::Home, "@H"}} << "@H";
        QTest::newRow("in home") << Items{{ItemKind::Home, "@H"},
                                          {ItemKind::FileSystem, "a\\b|é"},
                                          {ItemKind::FileSystem, ".x"}}
                                 << "@H/a\\b|é/.x";
        QTest::newRow("computer") << Items{{ItemKind::Computer, ""}} << "";
        QTest::newRow("root volume")
            << Items{{ItemKind::Computer, ""}, {ItemKind::Volume, "/"}} << "/";
        QTest::newRow("in root volume") << Items{{ItemKind::Computer, ""},
                                                 {ItemKind::Volume, "/"},
                                                 {ItemKind::FileSystem, "etc"}}
                                        << "/etc";
        QTest::newRow("in a volume") << Items{{ItemKind::Computer, ""},
                                              {ItemKind::Volume, "/media/clé usb"},
                                              {ItemKind::FileSystem, "photos"}}
                                     << "/media/clé usb/photos";
        // Plain folders are valid only under a volume, not directly under the computer. ".." and a
        // relative volume name are refused too.
        QTest::newRow("folder under the computer")
            << Items{{ItemKind::Computer, ""}, {ItemKind::FileSystem, "x"}} << "";
        QTest::newRow("parent name") << Items{{ItemKind::FileSystem, ".."}} << "";
        QTest::newRow("relative volume") << Items{{ItemKind::Volume, "media"}} << "";
    }
    void paths() {
        QFETCH(Items, list);
        QFETCH(QString, expected);
        // Item names are bytes, so the home goes in encoded. The expected path is a QString and
        // takes the decoded form.
        for (auto& [kind, name] : list)
            name.replace("@H", EncodeFileName(m_env.homePath));
        expected.replace("@D", m_env.desktopPath).replace("@H", m_env.homePath);
        auto desktop = MakeDesktopFolder(m_env);
        Pidl abs = MakeItems(list);
        QCOMPARE(GetPathFromPidl(*desktop, abs), expected);
        FreePidl(abs);
        QCOMPARE(GetPathFromPidl(*desktop, nullptr), QString());
    }

    // bound is the expected out-flag, and path is the bound folder's Path when binding succeeds.
    void bindTheDesktopItems_data() {
        QTest::addColumn<Items>("list");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("path");
        QTest::newRow("home") << Items{{ItemKind::Home, "@H"}} << true << "@H";
        QTest::newRow("in home") << Items{{ItemKind::Home, "@H"},
                                          {ItemKind::FileSystem, "Documents"},
                                          {ItemKind::FileSystem, "Lettres"}}
                                 << true << "@H/Documents/Lettres";
        QTest::newRow("desktop folder") << Items{{ItemKind::FileSystem, "été"}} << true << "@D/été";
        QTest::newRow("desktop link to a folder")
            << Items{{ItemKind::FileSystem, "lien"}} << true << "@D/lien";
        // A file, a folder missing on disk, and a volume outside the computer all fail to bind.
        QTest::newRow("desktop file") << Items{{ItemKind::FileSystem, "note.txt"}} << false << "";
        QTest::newRow("vanished") << Items{{ItemKind::Home, "@H"}, {ItemKind::FileSystem, "parti"}}
                                  << false << "";
        // The computer binds, but it has no file-system path.
        QTest::newRow("computer") << Items{{ItemKind::Computer, ""}} << true << "";
        QTest::newRow("root volume")
            << Items{{ItemKind::Computer, ""}, {ItemKind::Volume, "/"}} << true << "/";
        QTest::newRow("volume not under the computer")
            << Items{{ItemKind::Volume, "/"}} << false << "";
    }
    void bindTheDesktopItems() {
        QFETCH(Items, list);
        QFETCH(bool, bound);
        QFETCH(QString, path);
        for (auto& [kind, name] : list)
            name.replace("@H", EncodeFileName(m_env.homePath));
        path.replace("@D", m_env.desktopPath).replace("@H", m_env.homePath);
        auto desktop = MakeDesktopFolder(m_env);
        Pidl abs = MakeItems(list);
        bool wasBound = !bound;
        std::shared_ptr<ShellFolder> folder = GetShellFolder(desktop, abs, &wasBound);
        QCOMPARE(wasBound, bound);
        QVERIFY(folder);  // always a usable folder
        if (bound) {
            QCOMPARE(folder->Path(), path);
        } else {
            // The fallback is the program's Desktop, never a folder of this one.
            QCOMPARE(folder, GetDesktopFolder());
        }
        FreePidl(abs);
    }

    void emptyListBindsTheFolderItself() {
        auto desktop = MakeDesktopFolder(m_env);
        // CSIDL_DESKTOP gives the empty list here. Binding it returns the very folder passed in,
        // the same shared_ptr.
        Pidl empty = GetSpecialFolderPidl(CSIDL_DESKTOP);
        bool bound = false;
        QCOMPARE(GetShellFolder(desktop, empty, &bound), desktop);
        QVERIFY(bound);
        FreePidl(empty);
    }

    void parentFolder() {
        auto desktop = MakeDesktopFolder(m_env);
        Pidl inHome = MakeItems({{ItemKind::Home, EncodeFileName(m_env.homePath)},
                                 {ItemKind::FileSystem, "Documents"}});
        std::shared_ptr<ShellFolder> parent = GetParentShellFolder(inHome, false, desktop);
        QVERIFY(parent);
        QCOMPARE(parent->Path(), m_env.homePath);
        Pidl empty = GetSpecialFolderPidl(CSIDL_DESKTOP);
        QCOMPARE(GetParentShellFolder(empty, false, desktop), nullptr);
        QCOMPARE(GetParentShellFolder(empty, true, desktop), desktop);
        FreePidl(empty);
        FreePidl(inHome);
    }

    void subFolderButtons_data() {
        QTest::addColumn<Items>("item");
        QTest::addColumn<bool>("hasSubFolder");
        QTest::newRow("the Desktop") << Items{} << true;
        QTest::newRow("computer") << Items{{ItemKind::Computer, ""}} << true;
        QTest::newRow("home") << Items{{ItemKind::Home, "@H"}} << true;
        QTest::newRow("desktop folder with a sub-folder")
            << Items{{ItemKind::FileSystem, "Alpha"}} << true;
        // beta is empty, Alpha has "sous", and lien reaches Documents, which holds Lettres.
        QTest::newRow("empty desktop folder") << Items{{ItemKind::FileSystem, "beta"}} << false;
        QTest::newRow("desktop link to a folder") << Items{{ItemKind::FileSystem, "lien"}} << true;
    }
    void subFolderButtons() {
        QFETCH(Items, item);
        QFETCH(bool, hasSubFolder);
        for (auto& [kind, name] : item)
            name.replace("@H", EncodeFileName(m_env.homePath));
        auto desktop = MakeDesktopFolder(m_env);
        Pidl rel = MakeItems(item);
        // SFGAO_SHARE is asked for as well, and the result must never include it for these items.
        QCOMPARE(desktop->GetAttributesOf(rel, SFGAO_HASSUBFOLDER | SFGAO_SHARE),
                 hasSubFolder ? SFGAO_HASSUBFOLDER : 0u);
        FreePidl(rel);
    }

    void homeOnANetworkMountIsNotScanned() {
        QVERIFY(WriteFile(m_env.mountInfoPath,
                          "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                          "21 20 0:50 / " +
                              EncodeFileName(m_env.homePath) + " rw - nfs4 srv:/home rw\n"));
        QVERIFY(QDir(m_env.homePath + "/Documents").removeRecursively());
        QVERIFY(QDir(m_env.homePath + "/vide").removeRecursively());
        QVERIFY(QDir(m_env.desktopPath).removeRecursively());
        auto desktop = MakeDesktopFolder(m_env);
        Pidl home = MakeItemID(ItemKind::Home, EncodeFileName(m_env.homePath));
        QCOMPARE(desktop->GetAttributesOf(home, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        FreePidl(home);
    }

    // The desktop folder may be a link (onto a share, say): its sub-folders on
    // a network mount are not read either.
    void desktopReachedThroughALink() {
        // The real desktop sits outside the home, and m_env.desktopPath becomes a link to it.
        const QString real = m_case->path() + "/partage/Bureau";
        QVERIFY(MakePath(real + "/vide"));
        QVERIFY(MakePath(real + "/plein/sous"));
        QVERIFY(MakePath(real + "/local"));
        QVERIFY(WriteFile(real + "/local/f.txt"));
        QVERIFY(QDir(m_env.desktopPath).removeRecursively());
        QVERIFY(QFile::link(real, m_env.desktopPath));
        // The mount entry uses the canonical path, and the temporary dir may itself be under a
        // link. Matching the table therefore needs the link resolved.
        const QByteArray canonical = EncodeFileName(QFileInfo(real).canonicalFilePath());
        QVERIFY(WriteFile(m_env.mountInfoPath,
                          "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                          "21 20 0:50 / " +
                              canonical + "/vide rw - cifs //nas/b rw\n"));
        auto desktop = MakeDesktopFolder(m_env);
        const auto hasSubFolder = [&](const QByteArray& name) {
            Pidl rel = MakeItemID(ItemKind::FileSystem, name);
            const quint32 a = desktop->GetAttributesOf(rel, SFGAO_HASSUBFOLDER);
            FreePidl(rel);
            return a == SFGAO_HASSUBFOLDER;
        };
        // vide is empty on disk but is a cifs mount point, so it is claimed. local holds only a
        // file, so it has no sub-folder.
        QVERIFY(hasSubFolder("vide"));  // claimed unread
        QVERIFY(hasSubFolder("plein"));
        QVERIFY(!hasSubFolder("local"));
        QCOMPARE(SortedNames(*desktop),
                 (QStringList{"Dossier personnel", "Ordinateur", "local", "plein", "vide"}));
    }

    void computerListsTheVolumes() {
        const QString vol = m_case->path() + "/disque 2";
        QVERIFY(MakePath(vol + "/dossier"));
        QVERIFY(WriteFile(m_case->path() + "/hosts"));
        const QByteArray v = EncodeFileName(vol).replace(" ", "\\040");
        const QByteArray hosts = EncodeFileName(m_case->path() + "/hosts");
        // The table mixes proc and sysfs, a bind-mounted file, a missing network mount with an
        // ext4 mount inside it, the root listed late, and the volume listed twice, as entries 30
        // and 33.
        QVERIFY(WriteFile(m_env.mountInfoPath,
                          "22 1 0:21 / /proc rw - proc proc rw\n"
                          "23 1 0:22 / /sys rw - sysfs sysfs rw\n"
                          "30 1 8:2 / " +
                              v +
                              " rw - ext4 /dev/sdb1 rw\n"
                              "31 1 8:1 /etc/hosts " +
                              hosts +
                              " rw - ext4 /dev/sda1 rw\n"
                              "32 1 0:60 / /mnt/nas-absent rw - nfs4 nas:/export rw\n"
                              "34 32 8:3 / /mnt/nas-absent/usb rw - ext4 /dev/sdc1 rw\n"
                              "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                              "33 1 8:2 / " +
                              v + " rw - ext4 /dev/sdb1 rw\n"));
        // EnumeratedNames checks enumeration order and SortedNames checks CompareIDs order. Both
        // show the volume once, leave out proc, sys and the hosts file, and keep "/" first.
        ComputerFolder computer(m_env.mountInfoPath);
        // A local volume mounted inside the network one is listed without being
        // looked at: reaching it would go through the network mount.
        QCOMPARE(EnumeratedNames(computer, SHCONTF_FOLDERS),
                 (QStringList{"/", vol, "/mnt/nas-absent", "/mnt/nas-absent/usb"}));
        QCOMPARE(SortedNames(computer),
                 (QStringList{"/", "/mnt/nas-absent", "/mnt/nas-absent/usb", vol}));
        // The computer has no file-system path of its own.
        QCOMPARE(computer.Path(), QString());

        Pidl diskItem = MakeItemID(ItemKind::Volume, EncodeFileName(vol));
        Pidl nasItem = MakeItemID(ItemKind::Volume, "/mnt/nas-absent");
        Pidl usbItem = MakeItemID(ItemKind::Volume, "/mnt/nas-absent/usb");
        // The disk volume has the folder "dossier", so HASSUBFOLDER comes from what is on disk.
        QCOMPARE(computer.GetAttributesOf(diskItem, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        // The network volume, and the volume inside it, answer without being
        // touched (neither exists).
        QCOMPARE(computer.GetAttributesOf(nasItem, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        QCOMPARE(computer.GetAttributesOf(usbItem, SFGAO_HASSUBFOLDER), SFGAO_HASSUBFOLDER);
        FreePidl(usbItem);
        // Binding a volume item gives a file-system folder rooted at the mount point.
        std::shared_ptr<ShellFolder> disk = computer.BindToObject(diskItem);
        QVERIFY(disk);
        QCOMPARE(disk->Path(), vol);
        QCOMPARE(SortedNames(*disk), QStringList{"dossier"});
        FreePidl(diskItem);
        FreePidl(nasItem);
    }

    // Without a mount table no mount is asked about (one might hang): "/" alone.
    void computerWithoutMountTable() {
        // A mount table path that does not exist leaves only the root volume listed.
        ComputerFolder computer(m_case->path() + "/absent-mountinfo");
        QCOMPARE(EnumeratedNames(computer, SHCONTF_FOLDERS), QStringList{"/"});
    }

    // The garbage line is skipped, so five lines give four entries. Optional fields before the "-"
    // separator are ignored.
    void mountTableParsing() {
        const MountTable table = MountTable::Parse(
            "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "garbage line\n"
            "21 20 8:3 / /home/anne/My\\040Disk\\134x rw master:2 unbindable - ext4 /dev/sdc "
            "rw\n"
            "22 20 0:40 / /mnt/nfs rw - nfs4 srv:/a rw\n"
            "23 20 0:41 / /mnt/nfs rw - fuse.sshfs me@host: rw\n");
        QVERIFY(table.IsValid());
        QCOMPARE(table.Entries().size(), size_t(4));
        // Octal escapes are decoded, \040 to a space and \134 to a backslash. Index 1 is the
        // second valid line because the garbage was dropped.
        QCOMPARE(table.Entries()[1].mountPoint, QByteArray("/home/anne/My Disk\\x"));
        QCOMPARE(table.Entries()[1].fsType, QByteArray("ext4"));
        // Load of a missing file gives an invalid table, unlike any table Parse returns.
        QVERIFY(!MountTable::Load("/nonexistent/mountinfo").IsValid());
    }

    // The "starts alike" row shows that /mnt/nfs2 is not under /mnt/nfs. The nested rows show that
    // the vfat mount inside nfs counts as below a network mount. The nfs mount point itself does
    // not count.
    void mountHoldingAPath_data() {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<bool>("belowRemote");  // a network mount lies on the way
        QTest::newRow("root") << QByteArray("/etc") << QByteArray("/") << false;
        QTest::newRow("mount point itself")
            << QByteArray("/mnt/nfs") << QByteArray("/mnt/nfs") << false;
        QTest::newRow("below it") << QByteArray("/mnt/nfs/a/b") << QByteArray("/mnt/nfs") << true;
        QTest::newRow("name that only starts alike")
            << QByteArray("/mnt/nfs2/a") << QByteArray("/") << false;
        QTest::newRow("nested mount point")
            << QByteArray("/mnt/nfs/usb") << QByteArray("/mnt/nfs/usb") << true;
        QTest::newRow("nested mount")
            << QByteArray("/mnt/nfs/usb/x") << QByteArray("/mnt/nfs/usb") << true;
    }
    void mountHoldingAPath() {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, mountPoint);
        QFETCH(bool, belowRemote);
        const MountTable table = MountTable::Parse(
            "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "22 20 0:40 / /mnt/nfs rw - nfs4 srv:/a rw\n"
            "24 22 8:17 / /mnt/nfs/usb rw - vfat /dev/sdb1 rw\n");
        const MountTable::Entry* e = table.Find(path);
        QVERIFY(e);
        QCOMPARE(e->mountPoint, mountPoint);
        QCOMPARE(table.IsBelowRemoteMount(path), belowRemote);
    }

    // At /mnt/x, the later sshfs entry hides the earlier ext4 one, so the path counts as remote or
    // fuse. /home falls to the root ext4 mount.
    void stackedMountsLastWins() {
        const MountTable table = MountTable::Parse(
            "20 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "22 20 8:2 / /mnt/x rw - ext4 /dev/sdb1 rw\n"
            "23 20 0:41 / /mnt/x rw - fuse.sshfs me@host: rw\n");
        QVERIFY(table.IsRemoteOrFuse("/mnt/x/dossier"));
        QVERIFY(!table.IsRemoteOrFuse("/home"));
    }

    // tmpfs is pseudo at /dev/shm and under /run/user, but not at /tmp. The /devices row checks
    // that a name sharing /dev's first letters is not taken as part of /dev.
    void pseudoFileSystems_data() {
        QTest::addColumn<QByteArray>("mountPoint");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("pseudo");
        QTest::newRow("proc") << QByteArray("/proc") << QByteArray("proc") << true;
        QTest::newRow("cgroup") << QByteArray("/sys/fs/cgroup") << QByteArray("cgroup2") << true;
        QTest::newRow("shm") << QByteArray("/dev/shm") << QByteArray("tmpfs") << true;
        QTest::newRow("runtime folder")
            << QByteArray("/run/user/1000") << QByteArray("tmpfs") << true;
        QTest::newRow("desktop fuse")
            << QByteArray("/run/user/1000/gvfs") << QByteArray("fuse.gvfsd-fuse") << true;
        QTest::newRow("automount") << QByteArray("/net") << QByteArray("autofs") << true;
        QTest::newRow("snap image") << QByteArray("/snap/core/1") << QByteArray("squashfs") << true;
        QTest::newRow("removable media")
            << QByteArray("/run/media/anne/CLE") << QByteArray("vfat") << false;
        QTest::newRow("media") << QByteArray("/media/cle") << QByteArray("exfat") << false;
        QTest::newRow("tmp") << QByteArray("/tmp") << QByteArray("tmpfs") << false;
        QTest::newRow("home") << QByteArray("/home") << QByteArray("btrfs") << false;
        QTest::newRow("network share") << QByteArray("/mnt/nas") << QByteArray("cifs") << false;
        QTest::newRow("a folder named like /devices")
            << QByteArray("/devices") << QByteArray("ext4") << false;
    }
    void pseudoFileSystems() {
        QFETCH(QByteArray, mountPoint);
        QFETCH(QByteArray, type);
        QFETCH(bool, pseudo);
        // The entry is built from just a mount point and a file-system type, the two fields the
        // rows give.
        QCOMPARE(MountTable::IsPseudo({mountPoint, type}), pseudo);
    }

private:
    // m_dir holds the fake system home and config for the whole run. m_case, with the paths in
    // m_env, is remade for each case, and m_live is the live-block count that cleanup checks
    // against.
    QTemporaryDir m_dir;
    QString m_sysHome;
    std::unique_ptr<QTemporaryDir> m_case;
    ShellEnvironment m_env;
    qint64 m_live = 0;
};

// Runs with a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestVirtualFolders)
#include "test_virtualfolders.moc"
