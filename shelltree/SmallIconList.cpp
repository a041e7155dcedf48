#include "shelltree/SmallIconList.h"

#include "common/DeepPath.h"
#include "common/FileNames.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>
#include <QStyle>

#include "shelltree/ShellConstants.h"

namespace tandemo {

namespace {

constexpr qsizetype kMaxSuffixCache = 4096;

// The folder of the icon theme `theme` among `dirs`, or empty.
QString ThemeDir(const QStringList& dirs, const QString& theme) {
    for (const QString& dir : dirs) {
        if (QFile::exists(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
            return dir;
    }
    return {};
}

// Adwaita serves when the desktop names no theme of its own, and fills in for
// icons that the desktop's theme lacks. Without a desktop platform theme Qt
// does not search the system's icon folders, so the one holding Adwaita is
// added to the search path.
void UseAdwaitaWhenPresent() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString adwaita = QStringLiteral("Adwaita");
    QStringList paths = QIcon::themeSearchPaths();
    if (ThemeDir(paths, adwaita).isEmpty()) {
        const QString dir = ThemeDir(
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                      QStandardPaths::LocateDirectory),
            adwaita);
        if (dir.isEmpty())
            return;
        paths << dir;
        QIcon::setThemeSearchPaths(paths);
    }
    const QString current = QIcon::themeName();
    if (current.isEmpty() || current == QLatin1String("hicolor"))
        QIcon::setThemeName(adwaita);
    else if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(adwaita);
}

// Qt's own icon for a key, when the theme has none.
QIcon BuiltInIcon(const QString& key) {
    QFileIconProvider provider;
    QStyle* style = QApplication::style();
    if (key == IconKeys::kFolder)
        return provider.icon(QFileIconProvider::Folder);
    if (key == IconKeys::kFolderOpen && style)
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    if (key == IconKeys::kHome && style)
        return style->standardIcon(QStyle::SP_DirHomeIcon);
    if (key == IconKeys::kComputer)
        return provider.icon(QFileIconProvider::Computer);
    if (key == IconKeys::kDrive)
        return provider.icon(QFileIconProvider::Drive);
    if (key == IconKeys::kDesktop)
        return provider.icon(QFileIconProvider::Desktop);
    return provider.icon(QFileIconProvider::File);
}

// A plain page, drawn when neither the theme nor Qt gives a picture.
QPixmap DrawnPage() {
    QPixmap pm(SmallIconList::kIconSize, SmallIconList::kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(110, 110, 110));
    p.setBrush(Qt::white);
    p.drawRect(3, 1, 10, 13);
    return pm;
}

}  // namespace

SmallIconList::SmallIconList() {
    UseAdwaitaWhenPresent();
    IndexOfKey(IconKeys::kMimePrefix + QStringLiteral("application/octet-stream"));  // index 0
}

QPixmap SmallIconList::MakePixmap(const QString& key) const {
    QIcon icon;
    if (key.startsWith(IconKeys::kMimePrefix)) {
        const QMimeType type = m_mime.mimeTypeForName(key.mid(IconKeys::kMimePrefix.size()));
        if (type.isValid()) {
            icon = QIcon::fromTheme(type.iconName());
            if (icon.isNull())
                icon = QIcon::fromTheme(type.genericIconName());
        }
    } else {
        icon = QIcon::fromTheme(key);
    }
    if (icon.isNull())
        icon = BuiltInIcon(key);
    QPixmap pm = icon.pixmap(QSize(kIconSize, kIconSize));
    if (pm.isNull())
        return DrawnPage();
    if (pm.width() != kIconSize || pm.height() != kIconSize)
        pm = pm.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pm;
}

int SmallIconList::IndexOfKey(const QString& key) {
    const auto it = m_byKey.constFind(key);
    if (it != m_byKey.constEnd())
        return it.value();
    const int index = Count();
    m_pixmaps.push_back(MakePixmap(key));
    m_byKey.insert(key, index);
    return index;
}

int SmallIconList::IndexForFolder(bool open) {
    return IndexOfKey(open ? IconKeys::kFolderOpen : IconKeys::kFolder);
}

int SmallIconList::IndexForFileName(const QString& fileName) {
    // Names with a suffix are cached by their whole suffix ("tar.gz", not "gz",
    // which would name another type); names without one are looked up each time.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), 1);
    const QString suffix = dot > 0 ? fileName.mid(dot + 1) : QString();
    if (!suffix.isEmpty()) {
        const auto it = m_bySuffix.constFind(suffix);
        if (it != m_bySuffix.constEnd())
            return it.value();
    }
    const QMimeType type = m_mime.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const int index = IndexOfKey(IconKeys::kMimePrefix + type.name());
    if (!suffix.isEmpty()) {
        if (m_bySuffix.size() >= kMaxSuffixCache)
            m_bySuffix.clear();
        m_bySuffix.insert(suffix, index);
    }
    return index;
}

int SmallIconList::GetIconIndex(const QString& path, quint32 flags) {
    struct stat st;
    if (StatDeep(EncodeFileName(path), st, true) && S_ISDIR(st.st_mode))
        return IndexForFolder((flags & SHGFI_OPENICON) != 0);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return IndexForFileName(slash >= 0 ? path.mid(slash + 1) : path);
}

QPixmap SmallIconList::Pixmap(int index) const {
    if (index < 0 || index >= Count())
        return QPixmap();
    return m_pixmaps[static_cast<size_t>(index)];
}

QPixmap SmallIconList::SharedPixmap(int index) {
    if (index < 0 || index >= Count())
        return QPixmap();
    const auto it = m_shared.constFind(index);
    if (it != m_shared.constEnd())
        return it.value();
    QPixmap pm = Pixmap(index).copy();
    QPainter p(&pm);
    const QPixmap emblem = QIcon::fromTheme(QStringLiteral("emblem-shared")).pixmap(QSize(8, 8));
    if (!emblem.isNull()) {
        p.drawPixmap(0, kIconSize - 8, emblem);
    } else {
        // A small blue badge with an arrow in the bottom-left corner.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 140), 1));
        p.setBrush(QColor(120, 160, 255));
        p.drawEllipse(QRectF(0.5, kIconSize - 8.5, 8, 8));
        p.setPen(QPen(Qt::white, 1.2));
        p.drawLine(QPointF(2.5, kIconSize - 4.0), QPointF(6.5, kIconSize - 4.0));
        p.drawLine(QPointF(4.5, kIconSize - 6.0), QPointF(6.5, kIconSize - 4.0));
    }
    p.end();
    m_shared.insert(index, pm);
    return pm;
}

SmallIconList* GetSystemImageList() {
    // Kept for the whole run, like the lists of pictures that use its indexes.
    static SmallIconList* list = new SmallIconList;
    return list;
}

}  // namespace tandemo
