#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

#include "shelltree/ItemData.h"
#include "shelltree/ItemIdList.h"
#include "shelltree/ShellConstants.h"
#include "shelltree/ShellFolder.h"

namespace tandemo::test {

// The bytes of a list, terminator included (empty for null).
inline QByteArray ListBytes(ConstPidl p) {
    if (!p)
        return {};
    return QByteArray(reinterpret_cast<const char*>(p), GetPidlSize(p));
}

// A list of `items`, each given by its data bytes, built from the allocator.
inline Pidl MakeList(const std::vector<QByteArray>& items) {
    Pidl out = AllocShellMemory(2);
    for (const QByteArray& data : items) {
        const int cb = static_cast<int>(data.size()) + 2;
        QByteArray item(2, '\0');
        item[0] = static_cast<char>(cb & 0xFF);
        item[1] = static_cast<char>(cb >> 8);
        item += data;
        item += QByteArray(2, '\0');
        Pidl one = AllocShellMemory(item.size());
        memcpy(one, item.constData(), static_cast<size_t>(item.size()));
        out = CombinePidls(out, one, true, true);
    }
    return out;
}

// A list of our items: kind and name of each.
inline Pidl MakeItems(const std::vector<std::pair<ItemKind, QByteArray>>& items) {
    Pidl out = AllocShellMemory(2);
    for (const auto& [kind, name] : items)
        out = CombinePidls(out, MakeItemID(kind, name), true, true);
    return out;
}

// The display names that an enumeration of `folder` gives, in its order.
inline QStringList EnumeratedNames(ShellFolder& folder, quint32 flags) {
    QStringList names;
    std::unique_ptr<EnumIDList> e = folder.EnumObjects(flags);
    if (!e)
        return {QStringLiteral("<cannot read>")};
    Pidl rel = nullptr;
    while (e->Next(rel)) {
        names << folder.GetDisplayNameOf(rel, SHGDN_INFOLDER);
        FreePidl(rel);
    }
    return names;
}

inline bool MakePath(const QString& path) {
    return QDir().mkpath(path);
}

inline bool WriteFile(const QString& path, const QByteArray& data = "x") {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// What a scripted folder layer records and changes.
struct FolderScript {
    QHash<QString, int> enumerations;  // per folder path ("<virtual>" for none)
    QSet<QString> sharedNames;         // items reported shared (SFGAO_SHARE)
};

// Wraps a folder (and every folder bound from it) to count enumerations per
// folder and to report chosen items as shared.
class ScriptedFolder final : public ShellFolder {
public:
    ScriptedFolder(std::shared_ptr<ShellFolder> inner, std::shared_ptr<FolderScript> script)
        : m_inner(std::move(inner)), m_script(std::move(script)) {}

    std::shared_ptr<ShellFolder> BindChild(ConstPidl item) override {
        std::shared_ptr<ShellFolder> child = m_inner->BindChild(item);
        return child ? std::make_shared<ScriptedFolder>(child, m_script) : nullptr;
    }
    std::unique_ptr<EnumIDList> EnumObjects(quint32 flags) override {
        const QString key = m_inner->Path().isEmpty() ? QStringLiteral("<virtual>") : Path();
        ++m_script->enumerations[key];
        return m_inner->EnumObjects(flags);
    }
    quint32 GetAttributesOf(ConstPidl rel, quint32 mask) override {
        quint32 a = m_inner->GetAttributesOf(rel, mask);
        if ((mask & SFGAO_SHARE) &&
            m_script->sharedNames.contains(m_inner->GetDisplayNameOf(rel, SHGDN_INFOLDER)))
            a |= SFGAO_SHARE;
        return a;
    }
    QString GetDisplayNameOf(ConstPidl rel, quint32 flags) override {
        return m_inner->GetDisplayNameOf(rel, flags);
    }
    int CompareIDs(int column, ConstPidl a, ConstPidl b) override {
        return m_inner->CompareIDs(column, a, b);
    }
    QString Path() const override { return m_inner->Path(); }

private:
    std::shared_ptr<ShellFolder> m_inner;
    std::shared_ptr<FolderScript> m_script;
};

}  // namespace tandemo::test
