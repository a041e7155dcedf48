#include "tools/FileDialogColumns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace tandemo {

namespace {

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

}  // namespace

QVariant FileDialogColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files ||
        (index.column() != kSizeColumn && index.column() != kDateColumn)) {
        return QIdentityProxyModel::data(index, role);
    }
    // What the file model knows already: no new look at the file.
    const QModelIndex source = mapToSource(index);
    const QLocale french;
    if (index.column() == kSizeColumn) {
        return files->isDir(source) ? QString() : french.formattedDataSize(files->size(source));
    }
    return french.toString(files->lastModified(source), QLocale::ShortFormat);
}

}  // namespace tandemo
