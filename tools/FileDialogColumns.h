#pragma once

#include <QIdentityProxyModel>

namespace tandemo {

// The save dialog's view of its files: Qt's file model writes sizes and dates
// in the machine's locale ("916 bytes", "17 Dec 2026 22:02:09" under C.UTF-8);
// these columns are written in the program's French instead ("916 octets",
// "3,45 Mio", "17/12/2026 22:02"). The dialog gives it its file model.
class FileDialogColumns final : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace tandemo
