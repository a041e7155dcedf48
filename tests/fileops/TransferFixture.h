/*
 * Builds a fresh test bed for the transfer engine: Reset makes a new temporary folder holding src/
 * and dst/, points XDG_DATA_HOME inside it and puts the paste list, progress, host and every fake
 * back to their first state. Fill then loads the paste list with an action, the source folder and
 * the entries, and Run hands Context, built from the fixture's members, to CollerLesFichiers with
 * dst or another destination. Reset must come first, since src and dst are empty strings until it
 * runs.
 */
#pragma once

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

#include "FakeTransferHost.h"
#include "FileTree.h"
#include "fileops/FaultHooks.h"
#include "fileops/PasteList.h"
#include "fileops/TransferEngine.h"
#include "fileops/TransferProgress.h"
#include "support/Fakes.h"

namespace tandemo::test {

// A source and a destination folder in a temporary folder (its own home
// trash too), a paste list, the progress state and every seam faked.
struct TransferFixture {
    // Replacing the pointer in Reset destroys the previous QTemporaryDir, which by default removes
    // the previous test's whole tree.
    std::unique_ptr<QTemporaryDir> temp;
    QString src;  // ends with "/"
    QString dst;  // ends with "/"
    PasteList list;
    TransferProgress progress;
    FakeTransferHost host;
    FakeServices fakes;

    void Reset() {
        temp = std::make_unique<QTemporaryDir>();
        QVERIFY(temp->isValid());
        src = temp->path() + QStringLiteral("/src/");
        dst = temp->path() + QStringLiteral("/dst/");
        QVERIFY(MakeDir(src));
        QVERIFY(MakeDir(dst));
        // The variable is set for the whole process, so every later call that reads it uses this
        // test's folder until the next Reset moves it.
        qputenv("XDG_DATA_HOME", (temp->path() + QStringLiteral("/data")).toUtf8());
        list.Clear();
        progress = TransferProgress();
        host = FakeTransferHost();
        fakes.questions = FakeQuestions();
        fakes.myMsgBox = FakeMyMsgBox();
        fakes.yield = FakeYield();
        fakes.clock = FakeClock();
        // The fault hook is state held outside the fixture; clearing it here keeps an injection
        // set by one test from firing in the next.
        SetFaultHook({});
    }

    // Built afresh on each call from the current members, so a Context taken after Reset uses the
    // new list, progress and fakes.
    TransferContext Context() {
        return TransferContext{list,           progress,    host,       fakes.questions,
                               fakes.myMsgBox, fakes.clock, fakes.yield};
    }

    // The entries are taken relative to src, given to Start; total defaults to 0 and goes to
    // SetTotalBytes unchanged.
    void Fill(PasteAction action, const QStringList& entries, double total = 0) {
        list.Start(action, src);
        list.Append(entries);
        list.SetTotalBytes(total);
    }

    QString Run(const QString& destination) { return CollerLesFichiers(destination, Context()); }
    QString Run() { return Run(dst); }

    QString Src(const QString& relative) const { return src + relative; }
    QString Dst(const QString& relative) const { return dst + relative; }

    // lstat is used, so a link gives its own inode rather than its target's; 0 stands for a path
    // that cannot be read.
    static ino_t Inode(const QString& path) {
        struct stat st;
        return ::lstat(EncodeFileName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
};

}  // namespace tandemo::test
