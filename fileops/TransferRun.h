#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <climits>
#include <vector>

struct stat;

#include "fileops/AttributeQuestion.h"
#include "fileops/FileCopy.h"
#include "fileops/HeldFolder.h"
#include "fileops/OverwriteQuestion.h"
#include "fileops/TransferEngine.h"
#include "fileops/TrashBatch.h"

namespace tandemo {

// One run of the transfer engine over the paste list (see CollerLesFichiers).
class TransferRun {
public:
    TransferRun(const QString& destination, const TransferContext& context);
    // Runs the whole list and returns the result text.
    QString Run();

private:
    enum class Outcome {
        Next,   // the entry is done (or skipped): go on with the next one
        Again,  // handle the same entry again (a rename that failed)
        Stop,   // stop the run (a cancel, or the end after an error message)
    };
    enum class ErrorChoice { Retry, End, Cancel };

    void Start();
    Outcome HandleEntry(int index);
    void HandleFolder(const QString& entry, const QString& sourcePath,
                      const QString& destinationPath);
    // Makes the folder of the file `destinationPath` before the first file
    // that goes into it; true when this run made it (it was absent before).
    bool DestinationFolder(const QString& destinationPath);
    // `unchecked`: the destination was not looked at (a folder this run made);
    // an item found there then fails the step with EEXIST, and the entry is
    // handled again, looking first.
    Outcome Rename(const QString& sourcePath, const QString& destinationPath, bool replace,
                   bool unchecked);
    Outcome Copy(const QString& sourcePath, const QString& destinationPath, qint64 size,
                 bool unchecked, CopyOptions options);
    // Removes the source of a file moved by copy, once its copy is in place.
    Outcome RemoveSource(const QString& sourcePath, const QString& destinationPath);
    // Trashes the files of a delete added so far, the run's error handling
    // told of a failure; Stop when the run ends there (an error, a cancel).
    Outcome FlushTrash();
    // A failure the run does not handle itself: the 2-second question, then
    // the "Oups..." message that ends the run.
    ErrorChoice HandleError(int error);
    void CopyProgressRoutine(qint64 total, qint64 done);
    // The current file turned out to hold `bytes`: more than its size said
    // grows the file's size and the run's total.
    void GrowCurrentFile(qint64 bytes);
    QString Finish();
    void Cancel();

    QString m_destination;
    const TransferContext& c;

    enum class Operation { Copy, Move, Delete } m_operation = Operation::Copy;
    QString m_verb;
    bool m_moveFlag = false;
    bool m_renameFlag = false;
    bool m_expanded = false;
    // The entries from this index on were found by this run's folder walk,
    // which has just looked at each and kept plain files and links only.
    int m_walkedFrom = INT_MAX;
    QString m_source;
    int m_baseLength = 0;
    AttributeMemory m_entryMemory;
    OverwriteQuestion m_overwrite;
    double m_startTime = 0;
    double m_itemTime = 0;
    double m_lastProgressTick = 0;  // `gLastProgressTick`, in milliseconds
    bool m_fileBarVisible = false;
    bool m_ended = false;        // stopped by an error message, not a cancel
    QStringList m_dirsToRemove;  // `lstDirToRemove`
    // The destination folders this run has made (true) or found present
    // (false), so that the files after the first neither check them again nor
    // fail their copy for want of them.
    QHash<QString, bool> m_folders;
    // The entry is handled again because an item appeared at its destination:
    // look there this time, whatever the folder.
    bool m_lookAgain = false;
    // The source of the last copy as the copy found it: a move deletes it
    // only while it is still that file, unchanged.
    SourceStamp m_copiedSource;
    // The files of a move left in their place because another program
    // changed them meanwhile (their copies kept).
    int m_leftInPlace = 0;
    // The folders of the last entry's source and destination, held open for
    // the files after it in the same folders.
    HeldFolder m_sourceFolder;
    HeldFolder m_targetFolder;
    // The files of a delete waiting to be trashed together, and their
    // paste-list indexes, for the bar as each one goes.
    TrashBatch m_trash;
    std::vector<int> m_trashIndexes;
};

}  // namespace tandemo
