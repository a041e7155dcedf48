// Pastes every item of one folder into another through the transfer engine,
// every overwrite answered "Oui pour Tout", and prints the result text: run
// by the tests under strace (a kill injected at a chosen system call) or
// killed at a random moment, to see what a killed run leaves behind.
//   paste_probe copy|cut|delete SOURCE DESTINATION
#include <cstdio>
#include <cstring>

#include "FakeTransferHost.h"
#include "FileTree.h"
#include "common/FileNames.h"
#include "fileops/PasteList.h"
#include "fileops/TransferEngine.h"
#include "fileops/TransferProgress.h"
#include "support/Fakes.h"

using namespace tandemo;
using namespace tandemo::test;

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const PasteAction action = std::strcmp(argv[1], "cut") == 0      ? paCut
                               : std::strcmp(argv[1], "delete") == 0 ? paDelete
                                                                     : paCopy;
    const QString source = DecodeFileName(QByteArray(argv[2]));
    PasteList list;
    list.Start(action, source);
    list.Append(ListNames(source));
    TransferProgress progress;
    FakeTransferHost host;
    FakeServices fakes;
    fakes.myMsgBox.defaultAnswer = answerYesToAll;
    const QString result =
        CollerLesFichiers(DecodeFileName(QByteArray(argv[3])),
                          TransferContext{list, progress, host, fakes.questions, fakes.myMsgBox,
                                          fakes.clock, fakes.yield});
    std::printf("%s\n", result.toUtf8().constData());
    return 0;
}
