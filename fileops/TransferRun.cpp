#include "fileops/TransferRun.h"

#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/Clock.h"
#include "common/DeepPath.h"
#include "common/FileAttributes.h"
#include "common/FileHandles.h"
#include "common/FileNames.h"
#include "common/FileSystem.h"
#include "common/HiddenLeftovers.h"
#include "common/Paths.h"
#include "common/Questions.h"
#include "common/SystemErrors.h"
#include "common/TextFormat.h"
#include "common/Yield.h"
#include "fileops/CreateDirs.h"
#include "fileops/FaultHooks.h"
#include "fileops/FileCopy.h"
#include "fileops/FolderWalk.h"
#include "fileops/HeldFolder.h"
#include "fileops/ItemLook.h"
#include "fileops/MovedSource.h"
#include "fileops/OverwriteQuestion.h"
#include "fileops/PasteList.h"
#include "fileops/TransferHost.h"
#include "fileops/TransferProgress.h"
#include "fileops/Trash.h"

namespace tandemo {

namespace {

const QString kSearchLabel = QStringLiteral("Recherche des fichiers dans le dossier :");

}  // namespace

TransferRun::TransferRun(const QString& destination, const TransferContext& context)
    : m_destination(destination),
      c(context),
      m_overwrite(context.myMsgBox),
      m_trash(context.clock) {}

QString TransferRun::Run() {
    PasteList& list = c.pasteList;
    if (list.Count() <= plFirstEntry) {
        return {};
    }
    const QString word = list.Item(plOperation);
    m_operation = word == PasteList::OperationWord(paCut)      ? Operation::Move
                  : word == PasteList::OperationWord(paDelete) ? Operation::Delete
                                                               : Operation::Copy;
    // A copy or a move needs a folder named by an absolute path: an empty or
    // relative one would land in whatever the working folder is.
    if (m_operation != Operation::Delete && !DestinationIsValid(m_destination)) {
        return {};
    }
    Start();
    bool stopped = false;
    for (int index = plFirstEntry; index < list.Count() && !stopped;) {
        const Outcome outcome = HandleEntry(index);
        stopped = outcome == Outcome::Stop;
        if (outcome == Outcome::Next) {
            m_itemTime = c.clock.Seconds();
            ++index;
        }
    }
    // The files of a delete still waiting in the batch go now; after a
    // stop they stay where they are.
    if (!stopped) {
        FlushTrash();
    }
    m_trash.Clear();
    m_trashIndexes.clear();
    return Finish();
}

void TransferRun::Start() {
    PasteList& list = c.pasteList;
    TransferProgress& p = c.progress;
    m_destination = AddTrailingBackslash(m_destination);
    m_startTime = c.clock.Seconds();
    m_itemTime = m_startTime;
    switch (m_operation) {
        case Operation::Copy:
            m_verb = QStringLiteral("Copier");
            p.Caption = QStringLiteral("Copie des Fichiers en cours...");
            break;
        case Operation::Move:
            m_verb = QStringLiteral("Déplacer");
            p.Caption = QStringLiteral("Déplacement des Fichiers en cours...");
            break;
        case Operation::Delete:
            m_verb = QStringLiteral("Supprimer");
            p.Caption = QStringLiteral("Suppression des Fichiers en cours...");
            break;
    }
    p.AnimSet = m_operation == Operation::Delete ? 0 : 1;
    if (m_operation == Operation::Delete) {
        ResetTrashNumbering();  // remembered within this run only
    }
    m_moveFlag = m_operation != Operation::Copy;
    m_source = AddTrailingBackslash(list.Item(plSourceFolder));
    m_baseLength = static_cast<int>(m_source.size());
    m_expanded = list.Item(plExpanded) == QLatin1String("True");
    m_walkedFrom = m_expanded ? INT_MAX : list.Count();
    p.TotalBytes = list.TotalBytes();
    p.StartSeconds = m_startTime;
    p.RootSource = m_source;
    p.RootDest = m_destination;
    p.CurrentIndex = 0;
    p.ItemCount = list.Count();
    p.DoneBytes = 0;
    p.CurrentFileSize = 0;
    p.CurrentFileDone = 0;
    c.host.ShowProgress();
    c.host.SetFileLabel(QString());
    m_fileBarVisible = m_operation != Operation::Delete;
    c.host.SetFileBar(0, m_fileBarVisible);
    // Within one file system a move renames each file.
    if (m_operation == Operation::Move && SameVolume(m_source, m_destination)) {
        m_renameFlag = true;
        m_moveFlag = false;
    }
}

TransferRun::Outcome TransferRun::HandleEntry(int index) {
    TransferProgress& p = c.progress;
    const QString entry = c.pasteList.Item(index);
    const bool lookAgain = std::exchange(m_lookAgain, false);
    const QString sourcePath = m_source + entry;
    const QString destinationPath =
        m_destination + (c.host.CopyFullPath() ? entry : SplitPath(entry).name);
    qint64 size = 0;
    struct stat sourceStat;
    // Looked at within its folder, held open for the files after it. The
    // file of a copy is opened at once: when it is a plain file, the open
    // file's fstat stands for the lstat, and the copy reads it from there.
    const QByteArray encodedSource = EncodeFileName(sourcePath);
    const int sourceFolder = m_sourceFolder.FolderOf(encodedSource);
    const char* sourceName = encodedSource.constData() + encodedSource.lastIndexOf('/') + 1;
    FdCloser opened(
        sourceFolder >= 0 && m_operation == Operation::Copy
            ? OpenPlainFileAt(sourceFolder, sourceName, sourceStat, index < m_walkedFrom)
            : -1);
    const std::optional<quint32> attributes =
        opened.Get() >= 0   ? AttributesFromStat(sourceStat, sourceName[0] == '.', nullptr)
        : sourceFolder >= 0 ? ItemAttributesAt(sourceFolder, sourceName, &size, &sourceStat)
                            : ItemAttributes(sourcePath, &size, &sourceStat);
    if (opened.Get() >= 0) {
        size = sourceStat.st_size;
    }
    if (!attributes) {
        return Outcome::Next;  // gone since it was listed
    }
    // A delete shows an entry done only once it is in the trash: while files
    // wait in the batch, the bar stays at the first of them.
    if (m_operation != Operation::Delete || m_trash.IsEmpty()) {
        p.CurrentIndex = index;
    }
    c.yield.Yield();
    p.CurrentFile = sourcePath;
    // The lstat above may serve the copy only while it is fresh: not after a
    // pause or a question, during which the file may have changed.
    bool fresh = (*attributes & (faReadOnly | faHidden | faSystem)) == 0;
    // What the user saw handled is done before a pause or a question.
    if ((p.Paused || !fresh) && FlushTrash() == Outcome::Stop) {
        return Outcome::Stop;
    }
    while (p.Paused && !p.CancelRequested) {
        fresh = false;
        QThread::msleep(10);
        c.yield.Force();
    }
    if (p.CancelRequested) {
        return Outcome::Stop;
    }
    const QString name = SplitPath(sourcePath).name;
    const bool folder = (*attributes & faDirectory) != 0;
    if (m_moveFlag || m_renameFlag) {
        const QString kind = folder ? QStringLiteral("Dossier") : QStringLiteral("Fichier");
        switch (TesterAttribut(c.myMsgBox, m_entryMemory, name, kind, m_verb, *attributes)) {
            case attrSkip:
                return Outcome::Next;
            case attrCancelAll:
                Cancel();
                return Outcome::Stop;
            case attrProceed:
                break;
        }
    }
    QByteArray encodedDestination;
    if (m_operation != Operation::Delete) {
        // A write into the destination's folder, whether it makes a folder,
        // renames a file or copies one: what a killed run left hidden there
        // goes first, once of age.
        encodedDestination = EncodeFileName(destinationPath);
        HiddenLeftovers::SweepOnce(FolderOf(encodedDestination));
    }
    if (!fresh) {
        // After a pause or a question, other folders and files may stand at
        // the paths.
        m_sourceFolder.Release();
        m_targetFolder.Release();
        opened.Close();
    }
    if (folder) {
        HandleFolder(entry, sourcePath, destinationPath);
        return Outcome::Next;
    }
    if (m_operation == Operation::Delete) {
        // Trashed with the files of its batch, all of whose info files are
        // flushed at once.
        m_trash.Add(sourcePath);
        m_trashIndexes.push_back(index);
        return m_trash.Full() ? FlushTrash() : Outcome::Next;
    }
    bool replace = false;
    bool unchecked = false;
    if (sourcePath == destinationPath) {
        m_moveFlag = false;  // the file is its own destination: never delete it
        replace = true;      // so the copy finds it there and refuses at once
    } else {
        // Nothing stands in a folder this run made but what another
        // program put there meanwhile; the copy, which then never
        // replaces, fails on it and the entry comes back here to ask.
        unchecked = DestinationFolder(destinationPath) && !lookAgain;
        if (!unchecked && FileExistsAt(destinationPath)) {
            const OverwriteQuestion::Answer answer =
                m_overwrite.Ask(name, m_verb, sourcePath, destinationPath, *attributes);
            // After the question, as after a pause, other folders may stand
            // at the paths: the files after this one look again.
            m_sourceFolder.Release();
            m_targetFolder.Release();
            switch (answer) {
                case OverwriteQuestion::Answer::Overwrite:
                    break;
                case OverwriteQuestion::Answer::Skip:
                    return p.CancelRequested ? Outcome::Stop : Outcome::Next;
                case OverwriteQuestion::Answer::Cancel:
                    Cancel();
                    return Outcome::Stop;
            }
            replace = true;
        }
    }
    if (m_renameFlag) {
        return Rename(sourcePath, destinationPath, replace, unchecked);
    }
    // A fresh look at the source serves the copy, which then opens it, and
    // makes the new file, within the folders held open.
    CopyOptions options;
    options.replace = replace;
    options.durable = m_moveFlag;  // the source goes once the copy is in place
    if (fresh && !replace) {
        options.sourceStat = &sourceStat;
        options.sourceFolder = sourceFolder;
        options.sourceFd = opened.Get();
        options.targetFolder = m_targetFolder.FolderOf(encodedDestination);
    }
    const Outcome moved = Copy(sourcePath, destinationPath, size, unchecked, options);
    if (moved != Outcome::Next) {
        return moved;
    }
    return m_moveFlag ? RemoveSource(sourcePath, destinationPath) : Outcome::Next;
}

void TransferRun::HandleFolder(const QString& entry, const QString& sourcePath,
                               const QString& destinationPath) {
    if (m_operation != Operation::Delete) {
        const bool absent = !ExistsAt(destinationPath);
        if (!absent || CreateSubDir(destinationPath, &c.questions)) {
            m_folders.insert(destinationPath, absent);
        }
    }
    if (!m_expanded) {
        c.host.SetFileLabel(kSearchLabel + QLatin1Char('\n') + entry);
        int count = 0;
        QStringList found;
        const WalkContext walk{c.questions, c.yield, c.progress, c.host};
        if (Quick_recursive_search(sourcePath, count, found, m_baseLength, walk)) {
            c.pasteList.Append(found);
            c.pasteList.SetItem(plExpanded, QStringLiteral("True"));
            c.pasteList.SetTotalBytes(c.progress.TotalBytes);
        }
        c.host.SetFileLabel(entry);
        c.progress.ItemCount = c.pasteList.Count();
        c.yield.Force();
        m_itemTime = c.clock.Seconds();
    }
    // A folder that is its own destination (reached through a linked folder)
    // is never removed: it is where the files stay.
    if ((m_moveFlag || m_renameFlag) &&
        (m_operation == Operation::Delete || !SameFile(sourcePath, destinationPath))) {
        m_dirsToRemove.append(sourcePath.mid(m_baseLength));
    }
}

bool TransferRun::DestinationFolder(const QString& destinationPath) {
    const qsizetype slash = destinationPath.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) {
        return false;
    }
    const QString folder = destinationPath.left(slash);
    const auto known = m_folders.constFind(folder);
    if (known != m_folders.cend()) {
        return *known;
    }
    const bool absent = !ExistsAt(folder);
    // Made without a message: should that fail, the copy into it fails, makes
    // it again and says why.
    if (absent && !CreateSubDir(folder, nullptr)) {
        return false;
    }
    m_folders.insert(folder, absent);
    return absent;
}

TransferRun::Outcome TransferRun::Rename(const QString& sourcePath, const QString& destinationPath,
                                         bool replace, bool unchecked) {
    CopyResult result = MoveFile(sourcePath, destinationPath, replace);
    if (unchecked && result.error == EEXIST) {
        m_lookAgain = true;
        return Outcome::Again;
    }
    if (!result.ok() && (result.error == ENOENT || result.error == ENOTDIR) &&
        ExistsAt(sourcePath)) {
        // The destination's folders are missing (a file of a sub-folder):
        // make them and rename again.
        CreateParentDir(destinationPath, false, &c.questions);
        result = MoveFile(sourcePath, destinationPath, replace);
    }
    if (result.ok()) {
        return Outcome::Next;
    }
    // Another file system, or a rename refused: copy then delete from here on,
    // starting again with this file.
    m_renameFlag = false;
    m_moveFlag = true;
    return Outcome::Again;
}

TransferRun::Outcome TransferRun::Copy(const QString& sourcePath, const QString& destinationPath,
                                       qint64 size, bool unchecked, CopyOptions options) {
    TransferProgress& p = c.progress;
    p.CurrentFileSize = static_cast<double>(size);
    p.CopyCancel = 0;
    m_lastProgressTick = c.clock.Seconds() * 1000.0;
    m_fileBarVisible = false;
    c.host.SetFileBar(0, false);
    const CopyProgressFn progress = [this](qint64 total, qint64 done) {
        CopyProgressRoutine(total, done);
    };
    CopyResult result =
        CopyFileWithProgress(sourcePath, destinationPath, progress, &p.CopyCancel, options);
    if (unchecked && result.error == EEXIST && !p.CancelRequested) {
        p.CurrentFileDone = 0;
        m_lookAgain = true;
        return Outcome::Again;
    }
    if (!result.ok() && !p.CancelRequested) {
        // Again by the paths: the folders held may be gone. The source is
        // opened again too: the failed copy has read the open file on.
        m_sourceFolder.Release();
        m_targetFolder.Release();
        options.sourceFolder = options.targetFolder = -1;
        options.sourceFd = -1;
        options.sourceStat = nullptr;
        CreateParentDir(destinationPath, false, &c.questions);
        p.CopyCancel = 0;
        result =
            CopyFileWithProgress(sourcePath, destinationPath, progress, &p.CopyCancel, options);
    }
    p.CurrentFileDone = 0;
    if (!result.ok()) {
        Cancel();
        return Outcome::Stop;
    }
    if (m_moveFlag) {
        m_copiedSource = result.source;  // the source, still open, goes next
    }
    GrowCurrentFile(result.bytes);
    p.DoneBytes += p.CurrentFileSize;
    c.host.SetFileBar(100, m_fileBarVisible);
    return Outcome::Next;
}

TransferRun::Outcome TransferRun::RemoveSource(const QString& sourcePath,
                                               const QString& destinationPath) {
    // The copied file stays open until this is done with it.
    const SourceStamp copied = std::exchange(m_copiedSource, {});
    for (;;) {
        MovedSourceResult removal;
        removal.error = InjectedFault(FaultPoint::SourceUnlink, sourcePath);
        if (removal.error == 0) {
            removal = RemoveMovedSource(sourcePath, copied);
        }
        const int error = removal.error;
        if (error == 0) {
            return Outcome::Next;
        }
        if (error == kSourceChanged) {
            // Another program wrote the file or put another in its place
            // since the copy began: deleting it would lose what the copy
            // does not hold. Both stay, the user is told where each version
            // is, and the run goes on.
            ++m_leftInPlace;
            c.questions.MsgBox(MovedSourceMessage(sourcePath, destinationPath, removal),
                               MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle);
            // While the message waited, other folders may have come to
            // stand at the paths: the files after this one look again.
            m_sourceFolder.Release();
            m_targetFolder.Release();
            return Outcome::Next;
        }
        switch (HandleError(error)) {
            case ErrorChoice::Retry:
                CreateParentDir(destinationPath, false, &c.questions);
                c.yield.Yield();
                continue;
            case ErrorChoice::End:
                m_ended = true;
                return Outcome::Stop;
            case ErrorChoice::Cancel:
                Cancel();
                return Outcome::Stop;
        }
    }
}

TransferRun::Outcome TransferRun::FlushTrash() {
    if (m_trash.IsEmpty()) {
        return Outcome::Next;
    }
    bool stopped = false;
    size_t told = 0;
    m_trash.Flush(
        [this, &stopped, &told](const QString& path, int error) {
            // The entry is done, in the trash or failed: the bar passes it.
            c.progress.CurrentIndex = m_trashIndexes[told++] + 1;
            // ENOENT of an item still in its place is the trash's, not the
            // item's: that item was not deleted, and the user is told.
            if (error == 0 || (error == ENOENT && !ExistsAt(path))) {
                m_itemTime = c.clock.Seconds();
                return true;  // trashed, or gone since it was listed
            }
            if (HandleError(error) == ErrorChoice::Cancel) {
                Cancel();
            } else {
                m_ended = true;
            }
            stopped = true;
            return false;
        },
        [this] {
            c.yield.Yield();
            return !c.progress.CancelRequested;
        });
    m_trashIndexes.clear();
    return stopped || c.progress.CancelRequested ? Outcome::Stop : Outcome::Next;
}

TransferRun::ErrorChoice TransferRun::HandleError(int error) {
    if (c.clock.Seconds() - m_itemTime > 2.0) {
        const MsgAnswer answer =
            c.questions.MsgBox(QStringLiteral("Oups...\n\nLes calculs semblent longs\n"
                                              "Voulez-vous quand même continuer ?"),
                               MsgButtons::YesNo, MsgIcon::None, kAppTitle);
        if (answer != MsgAnswer::Yes) {
            return ErrorChoice::Cancel;
        }
        m_itemTime = c.clock.Seconds();
    }
    if (error == ENOTDIR && m_operation != Operation::Delete) {
        return ErrorChoice::Retry;  // a folder of the path is missing
    }
    c.questions.MsgBox(QStringLiteral("Oups...\nErreur dans CollerLesFichiers \n\n"
                                      "Refaites une tentative, désolé...\n\n") +
                           SystemErrorText(error) + QLatin1Char(' ') + QString::number(error),
                       MsgButtons::Ok, MsgIcon::Exclamation, kAppTitle);
    return ErrorChoice::End;
}

void TransferRun::GrowCurrentFile(qint64 bytes) {
    TransferProgress& p = c.progress;
    const double size = static_cast<double>(bytes);
    if (size > p.CurrentFileSize) {
        // The file held more than its size said (a file of /proc says 0):
        // the run's total grows with it, so the bytes left stay right.
        p.TotalBytes += size - p.CurrentFileSize;
        p.CurrentFileSize = size;
    }
}

void TransferRun::CopyProgressRoutine(qint64 total, qint64 done) {
    GrowCurrentFile(total);
    const double now = c.clock.Seconds() * 1000.0;
    if (now > m_lastProgressTick + 120.0) {
        m_fileBarVisible = true;
        // An empty file is whole at once: never a division by zero.
        const int percent =
            total > 0 ? static_cast<int>(static_cast<double>(done) * 100.0 / total) : 100;
        c.host.SetFileBar(percent, true);
        m_lastProgressTick = now;
        c.progress.CurrentFileDone = static_cast<double>(done);
    }
    c.yield.Yield();
}

void TransferRun::Cancel() {
    c.progress.CancelRequested = true;
}

QString TransferRun::Finish() {
    TransferProgress& p = c.progress;
    const bool cancelled = p.CancelRequested;
    QString result;
    if (!cancelled) {
        if (m_moveFlag || m_renameFlag) {
            supprimerDir(m_dirsToRemove, m_source);
        }
        result = QStringLiteral("Fichiers ") + m_verb.left(m_verb.size() - 2) +
                 QStringLiteral("és en ") + SecondesToTime(c.clock.Seconds() - m_startTime, false);
        // The files another program changed during their move were not
        // moved: the status says so rather than claim them.
        if (m_leftInPlace == 1) {
            result += QStringLiteral(", sauf 1 fichier modifié entre-temps");
        } else if (m_leftInPlace > 1) {
            result += QStringLiteral(", sauf ") + QString::number(m_leftInPlace) +
                      QStringLiteral(" fichiers modifiés entre-temps");
        }
    } else {
        result = QStringLiteral("Action Annulée");
    }
    if (cancelled || m_operation != Operation::Copy) {
        c.pasteList.Clear();
        c.host.PasteDisabled();
    }
    m_dirsToRemove.clear();
    p.CancelRequested = false;
    p.Paused = false;
    c.host.HideProgress();
    for (int pane = 0; pane < 2; ++pane) {
        const QString folder = AddTrailingBackslash(c.host.PaneFolder(pane));
        if ((m_operation != Operation::Delete && folder == m_destination) ||
            ((m_moveFlag || m_renameFlag) && folder == m_source)) {
            c.host.RelistPane(pane);
        }
    }
    return result;
}

QString CollerLesFichiers(const QString& destination, const TransferContext& context) {
    TransferRun run(destination, context);
    return run.Run();
}

}  // namespace tandemo
