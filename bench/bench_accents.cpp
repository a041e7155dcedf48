// Benchmark of "Supprimer accents (noms de fichiers)" as the user runs it: a
// folder of 1,000, 2,000 and 5,000 files listed in the main window's top pane
// (shown offscreen), every row checked through "Tout" > "Cocher", then the
// entry "Items Cochés" > "Supprimer accents (noms de fichiers)" chosen and
// its question answered "Oui"; timed from the choice until the grid is
// painted again. The reference renames the same files in a loop of rename
// calls in this program, to names known from the generation. Both sides work
// on a fresh copy of the folder; after each run the folder must hold exactly
// the expected names (and the grid too), else the benchmark ends with an
// error. Prints "ratio accents-<n> <project/reference>".
//   bench_accents SCRATCH
#include <QApplication>
#include <QLocale>
#include <QString>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BenchChecks.h"
#include "BenchProcess.h"
#include "BenchWindow.h"
#include "common/GridModel.h"
#include "panes/GridMenu.h"

using namespace tandemo;
using namespace tandemo::bench;

namespace {

// Accented words and their forms without accents, as the accent removal's
// table gives them.
struct Word {
    const char* accented;
    const char* plain;
};
const Word kWords[] = {
    {"été", "ete"},       {"élève", "eleve"},   {"Noël", "Noel"},   {"château", "chateau"},
    {"garçon", "garcon"}, {"œuvre", "oeuvre"},  {"Ça", "Ca"},       {"forêt", "foret"},
    {"déjà", "deja"},     {"très", "tres"},     {"où", "ou"},       {"reçu", "recu"},
    {"Éric", "Eric"},     {"Ève", "Eve"},       {"naïf", "naif"},   {"mañana", "manana"},
    {"Æsir", "AEsir"},    {"cœur", "coeur"},    {"crème", "creme"}, {"août", "aout"},
    {"photo", "photo"},   {"budget", "budget"}, {"CV", "CV"},       {"notes", "notes"}};
const char* const kExtensions[] = {".txt", ".jpg", ".pdf", "", ".tar.gz"};

quint64 g_seed = 0x2545F4914F6CDD1DULL;
quint64 NextRandom() {
    g_seed ^= g_seed << 13;
    g_seed ^= g_seed >> 7;
    g_seed ^= g_seed << 17;
    return g_seed;
}

// `count` names and the names they get: two words, a serial number that makes
// each name unique whatever its letter case, an extension. One name in ten
// has no accent and stays as it is.
std::vector<std::pair<std::string, std::string>> MakeNames(int count) {
    std::vector<std::pair<std::string, std::string>> names;
    const size_t plainWords = 4;  // the last words of kWords have no accent
    const size_t accented = std::size(kWords) - plainWords;
    for (int i = 0; i < count; ++i) {
        const bool keep = i % 10 == 9;
        const Word& a =
            keep ? kWords[accented + NextRandom() % plainWords] : kWords[NextRandom() % accented];
        const Word& b = kWords[NextRandom() % std::size(kWords)];
        char serial[16];
        std::snprintf(serial, sizeof serial, "_%05d ", i);
        const char* extension = kExtensions[NextRandom() % std::size(kExtensions)];
        names.emplace_back(std::string(a.accented) + serial + b.accented + extension,
                           std::string(a.plain) + serial + b.plain + extension);
    }
    return names;
}

void MakeFolder(const std::string& folder,
                const std::vector<std::pair<std::string, std::string>>& names) {
    RunCommand({"rm", "-rf", folder});
    if (::mkdir(folder.c_str(), 0755) != 0) {
        Fail("cannot make %s", folder.c_str());
    }
    for (const auto& name : names) {
        const int fd = ::open((folder + '/' + name.first).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::close(fd) != 0) {
            Fail("cannot make %s/%s", folder.c_str(), name.first.c_str());
        }
    }
    ::sync();
}

// The check of a run: the folder holds exactly the expected names.
std::string Renamed(const std::string& folder, const std::vector<std::string>& expected) {
    std::vector<std::string> names;
    if (!FolderNames(folder, names)) {
        return "cannot read " + folder;
    }
    if (names != expected) {
        const auto wrong =
            std::mismatch(names.begin(), names.end(), expected.begin(), expected.end());
        return "the folder holds " + std::to_string(names.size()) + " names, first unexpected: \"" +
               (wrong.first != names.end() ? *wrong.first : std::string()) + "\"";
    }
    return {};
}

// The names of the grid's entry rows, sorted as FolderNames sorts.
std::vector<std::string> GridNames(GridModel& grid) {
    std::vector<std::string> names;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        names.push_back(grid.TextMatrix(r, colName).toStdString());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int CheckedRows(GridModel& grid) {
    int checked = 0;
    for (int r = 1; r <= grid.RowData(0); ++r) {
        checked += (grid.RowData(r) & rdChecked) ? 1 : 0;
    }
    return checked;
}

void TimeAccents(BenchWindow& window, const std::string& scratch, int count) {
    const auto names = MakeNames(count);
    std::vector<std::string> expected;
    for (const auto& name : names) {
        expected.push_back(name.second);
    }
    std::sort(expected.begin(), expected.end());
    const std::string label = std::to_string(count / 1000) + "k";
    const std::string folder = scratch + "/accents-" + label;
    const QString qfolder = QString::fromStdString(folder);
    GridMenu& menu = window.Top().Menu();
    GridModel& grid = window.Top().Grid();

    int failures = 0;
    Trial loop{"rename loop " + label,
               [&] { MakeFolder(folder, names); },
               [&] {
                   failures = 0;
                   for (const auto& name : names) {
                       if (name.first != name.second &&
                           ::rename((folder + '/' + name.first).c_str(),
                                    (folder + '/' + name.second).c_str()) != 0) {
                           ++failures;
                       }
                   }
               },
               [&]() -> std::string {
                   return failures != 0 ? std::to_string(failures) + " renames failed"
                                        : Renamed(folder, expected);
               },
               {}};
    Trial program{
        "accents-" + label,
        [&] {
            MakeFolder(folder, names);
            if (window.List(qfolder, QStringLiteral("*.*"), false) != count) {
                Fail("accents-%s: the listing does not show %d rows", label.c_str(), count);
            }
            menu.menuChkAll->trigger();
            QApplication::processEvents();
            if (CheckedRows(grid) != count) {
                Fail("accents-%s: %d rows checked of %d", label.c_str(), CheckedRows(grid), count);
            }
            window.questions.asked = 0;
        },
        [&] {
            menu.menuSupprAccentsFileName->trigger();
            QApplication::processEvents();  // the last paint, as the user sees it
        },
        [&]() -> std::string {
            if (window.questions.asked != 1) {
                return std::to_string(window.questions.asked) +
                       " messages shown (the question alone expected)";
            }
            if (GridNames(grid) != expected) {
                return "the grid does not show the new names";
            }
            return Renamed(folder, expected);
        },
        {}};
    Rounds({&loop, &program}, 3, 30.0);
    RunCommand({"rm", "-rf", folder});
    Ratio("accents-" + label, program.best, loop.best, "rename loop");
}

}  // namespace

int main(int argc, char** argv) {
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_accents SCRATCH\n");
        return 2;
    }
    ::mkdir(argv[1], 0755);
    char* absolute = ::realpath(argv[1], nullptr);
    if (absolute == nullptr) {
        return 1;
    }
    const std::string scratch = absolute;
    ::free(absolute);
    BenchWindow window;
    window.questions.answer = MsgAnswer::Yes;  // "Oui" to the accent question
    for (const int count : {1000, 2000, 5000}) {
        TimeAccents(window, scratch, count);
    }
    return 0;
}
