// Runs "Remplacer !" over the regular files directly in the folder given
// ("abc" becomes "xyz"), as the top pane would with every row checked and
// found, and prints each message shown ("message", tab, text) and each entry
// of the error list ("error", tab, entry), line ends written as \n and \r.
// Used by the tests that kill a run half-way or give it a read-only or full
// file system in a mount namespace of its own. With TANDEMO_PROBE_SAVE_THEN_DIE
// in its environment, another program saves the first file (a new version
// renamed over it) just before its exchange, and the probe dies (SIGKILL)
// between that exchange and the exchange back.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/FileNames.h"
#include "common/GridModel.h"
#include "support/Fakes.h"
#include "tools/ReplaceInFiles.h"
#include "tools/ToolFiles.h"
#include "tools/ToolsRun.h"

using namespace tandemo;

namespace {

QByteArray OneLine(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace("\r", "\\r");
    bytes.replace("\n", "\\n");
    return bytes;
}

class SaveThenDie final : public ToolFiles {
public:
    int Exchange(const QByteArray& a, const QByteArray& b) override {
        if (++m_exchanges == 2) {
            ::raise(SIGKILL);
        }
        const QByteArray beside = b + ".nouveau";
        const int fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const char version[] = "version de l'autre programme";
        if (fd < 0 || ::write(fd, version, sizeof version - 1) != sizeof version - 1 ||
            ::close(fd) != 0 || ::rename(beside.constData(), b.constData()) != 0) {
            std::_Exit(3);
        }
        return ToolFiles::Exchange(a, b);
    }

private:
    int m_exchanges = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        return 2;
    }
    const QByteArray folder(argv[1]);
    std::vector<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const struct dirent* entry = ::readdir(dir)) {
            if (entry->d_type == DT_REG && entry->d_name[0] != '.') {
                names.emplace_back(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    std::vector<GridRow> rows;
    for (const QByteArray& name : names) {
        GridRow row;
        row.text[colName] = DecodeFileName(name);
        row.text[colFolder] = DecodeFileName(folder + '/');
        row.rowData = rdChecked | rdFound;
        rows.push_back(std::move(row));
    }
    GridModel grid;
    grid.LoadEntries(std::move(rows));
    grid.SetRowData(0, int(names.size()));
    test::FakeServices fakes;
    ToolsRunHooks hooks(fakes.clock);
    hooks.yield = &fakes.yield;
    ToolFiles plain;
    SaveThenDie saveThenDie;
    ToolFiles& files = std::getenv("TANDEMO_PROBE_SAVE_THEN_DIE") ? saveThenDie : plain;
    QStringList errors;
    std::printf("ready\n");
    std::fflush(stdout);
    ReplaceInFiles(grid, {QStringLiteral("abc")}, {QStringLiteral("xyz")}, DecodeFileName(folder),
                   hooks, fakes.myMsgBox, &fakes.questions, errors, files);
    for (const auto& asked : fakes.questions.asked) {
        std::printf("message\t%s\n", OneLine(asked.text).constData());
    }
    for (const QString& error : errors) {
        std::printf("error\t%s\n", OneLine(error).constData());
    }
    return 0;
}
