// The program's small-icon list: stable indexes per key, icons of files from
// their names only, folders, pictures and the shared overlay.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "common/FileNames.h"

#include <QProcess>
#include <QtTest>

#include "shelltree/IconIndex.h"
#include "shelltree/ShellConstants.h"
#include "shelltree/SmallIconList.h"

using namespace tandemo;

namespace {

const QString kMime = IconKeys::kMimePrefix;

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The first bytes of a PNG picture.
const QByteArray kPngMagic("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

}  // namespace

class TestSmallIconList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void indexZeroIsTheGenericIcon() {
        SmallIconList icons;
        QCOMPARE(icons.Count(), 1);
        QCOMPARE(icons.IndexOfKey(kMime + "application/octet-stream"), 0);
    }

    void oneIndexPerKey() {
        SmallIconList icons;
        const QStringList keys = {IconKeys::kFolder,   IconKeys::kFolderOpen, IconKeys::kHome,
                                  IconKeys::kComputer, IconKeys::kDrive,      IconKeys::kDesktop,
                                  kMime + "text/plain"};
        QList<int> indexes;
        for (const QString& k : keys)
            indexes << icons.IndexOfKey(k);
        // Asked again, in another order, each key keeps its index.
        for (int i = keys.size() - 1; i >= 0; --i)
            QCOMPARE(icons.IndexOfKey(keys[i]), indexes[i]);
        QCOMPARE(QSet<int>(indexes.begin(), indexes.end()).size(), keys.size());
        QVERIFY(!indexes.contains(0));
        QCOMPARE(icons.Count(), keys.size() + 1);
    }

    void everyIndexHasASmallPicture_data() {
        QTest::addColumn<QString>("key");
        for (const QString& k :
             {IconKeys::kFolder, IconKeys::kFolderOpen, IconKeys::kHome, IconKeys::kComputer,
              IconKeys::kDrive, IconKeys::kDesktop, kMime + "text/plain", kMime + "image/png",
              kMime + "no/such-type", QString("no-such-icon-name")})
            QTest::newRow(qPrintable(k)) << k;
    }
    void everyIndexHasASmallPicture() {
        QFETCH(QString, key);
        SmallIconList icons;
        const QPixmap pm = icons.Pixmap(icons.IndexOfKey(key));
        QVERIFY(!pm.isNull());
        QCOMPARE(pm.size(), QSize(SmallIconList::kIconSize, SmallIconList::kIconSize));
    }

    void indexOutOfRangeHasNoPicture() {
        SmallIconList icons;
        QVERIFY(icons.Pixmap(-1).isNull());
        QVERIFY(icons.Pixmap(icons.Count()).isNull());
        QVERIFY(icons.SharedPixmap(icons.Count()).isNull());
    }

    void filesByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::newRow("text") << "notes.txt"
                              << "text/plain";
        QTest::newRow("upper case suffix") << "NOTES.TXT"
                                           << "text/plain";
        QTest::newRow("picture") << "photo.png"
                                 << "image/png";
        QTest::newRow("many dots") << "rapport.v2.final.pdf"
                                   << "application/pdf";
        QTest::newRow("no suffix") << "sans_extension"
                                   << "application/octet-stream";
        QTest::newRow("hidden, no suffix") << ".bashrc_local"
                                           << "application/octet-stream";
    }
    void filesByName() {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        SmallIconList icons;
        const int index = icons.IndexForFileName(name);
        QCOMPARE(index, icons.IndexOfKey(kMime + mime));
        QCOMPARE(icons.IndexForFileName(name), index);  // again, from the cache
    }

    // The cache goes by the whole suffix: "gz" alone would give a compressed
    // tar archive the icon of a plain gzip file, or the other way round.
    void wholeSuffixDecides() {
        SmallIconList icons;
        const int gz = icons.IndexForFileName("journal.gz");
        const int tarGz = icons.IndexForFileName("sauvegarde.tar.gz");
        QCOMPARE(gz, icons.IndexOfKey(kMime + "application/gzip"));
        QCOMPARE(tarGz, icons.IndexOfKey(kMime + "application/x-compressed-tar"));
        QVERIFY(gz != tarGz);
        QCOMPARE(icons.IndexForFileName("autre.gz"), gz);
    }

    // A file's icon comes from its name, never from its content: a fifo is
    // never opened, and PNG bytes in a ".txt" file do not make it a picture.
    void itemsOnDisk() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString d = dir.path();
        QVERIFY(WriteFile(d + "/image.txt", kPngMagic));
        QVERIFY(WriteFile(d + "/brut", kPngMagic));
        QCOMPARE(::mkfifo(EncodeFileName(d + "/tube.txt").constData(), 0600), 0);
        QVERIFY(QDir().mkpath(d + "/dossier.png"));
        QVERIFY(QFile::link(d + "/dossier.png", d + "/lien"));
        QVERIFY(QFile::link(d + "/absent", d + "/casse.txt"));
        SmallIconList icons;
        const int text = icons.IndexOfKey(kMime + "text/plain");
        QCOMPARE(icons.GetIconIndex(d + "/image.txt", SHGFI_SMALLICON), text);
        QCOMPARE(icons.GetIconIndex(d + "/brut", SHGFI_SMALLICON), 0);
        QCOMPARE(icons.GetIconIndex(d + "/tube.txt", SHGFI_SMALLICON), text);
        QCOMPARE(icons.GetIconIndex(d + "/casse.txt", SHGFI_SMALLICON), text);
        const int folder = icons.IndexOfKey(IconKeys::kFolder);
        const int open = icons.IndexOfKey(IconKeys::kFolderOpen);
        QCOMPARE(icons.GetIconIndex(d + "/dossier.png", SHGFI_SMALLICON), folder);
        QCOMPARE(icons.GetIconIndex(d + "/dossier.png", SHGFI_SMALLICON | SHGFI_OPENICON), open);
        QCOMPARE(icons.GetIconIndex(d + "/lien", SHGFI_SMALLICON), folder);
        QCOMPARE(icons.IndexForFolder(false), folder);
        QCOMPARE(icons.IndexForFolder(true), open);
        QCOMPARE(icons.GetIconIndex(d + "/absent.txt", SHGFI_SMALLICON), text);
    }

    // A folder whose path is longer than PATH_MAX still shows as a folder.
    void deepFolderIsAFolder() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray component(200, 'p');
        QByteArray path = EncodeFileName(dir.path());
        int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        for (int level = 0; level < 25; ++level) {
            QCOMPARE(::mkdirat(fd, component.constData(), 0755), 0);
            const int next =
                ::openat(fd, component.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            QVERIFY(next >= 0);
            fd = next;
            path += '/' + component;
        }
        ::close(fd);
        SmallIconList icons;
        QCOMPARE(icons.GetIconIndex(DecodeFileName(path), SHGFI_SMALLICON),
                 icons.IndexForFolder(false));
        // QTemporaryDir removes by paths, which stop at PATH_MAX: rm walks by descriptors.
        QCOMPARE(QProcess::execute("rm", {"-rf", dir.path()}), 0);
    }

    void sharedOverlay() {
        SmallIconList icons;
        const int folder = icons.IndexForFolder(false);
        const QPixmap plain = icons.Pixmap(folder);
        const QPixmap shared = icons.SharedPixmap(folder);
        QCOMPARE(shared.size(), plain.size());
        QVERIFY(shared.toImage() != plain.toImage());
        QCOMPARE(icons.SharedPixmap(folder).cacheKey(), shared.cacheKey());
        // The plain picture is left as it was.
        QCOMPARE(icons.Pixmap(folder).toImage(), plain.toImage());
    }

    void oneListForTheProgram() {
        SmallIconList* list = GetSystemImageList();
        QVERIFY(list);
        QCOMPARE(GetSystemImageList(), list);
    }

    // Adwaita's pictures are used when the theme is installed on the system,
    // even where no desktop tells Qt where the icon themes are.
    void adwaitaWhenInstalled() {
        const QStringList dirs = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory);
        QString adwaita;
        for (const QString& dir : dirs) {
            if (QFile::exists(dir + "/Adwaita/16x16/places/folder.png"))
                adwaita = dir + "/Adwaita/16x16/places/folder.png";
        }
        if (adwaita.isEmpty())
            QSKIP("The Adwaita icon theme is not installed here");
        SmallIconList icons;
        QVERIFY(QIcon::themeName() == "Adwaita" || QIcon::fallbackThemeName() == "Adwaita");
        // Compared as pixmaps hold them (premultiplied alpha).
        const QImage expected =
            QImage(adwaita).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(icons.Pixmap(icons.IndexForFolder(false))
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected);
    }
};

QTEST_MAIN(TestSmallIconList)
#include "test_smalliconlist.moc"
