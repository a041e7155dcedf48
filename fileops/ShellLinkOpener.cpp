/*
 * Opens a path through the wrapped opener, swapping a shortcut file for its resolved target and
 * warning the user instead when that target cannot be resolved.
 */
#include "fileops/ShellLinkOpener.h"

#include "common/Questions.h"
#include "fileops/ShellLinkFile.h"

namespace tandemo {

void ShellLinkOpener::Open(const QString& path) {
    if (!IsShellLinkName(path)) {
        // Both collaborators may be null; the matching step is skipped then.
        if (m_opener) {
            m_opener->Open(path);
        }
        return;
    }
    const OpenTarget target = ResolveOpenTarget(path);
    // A shortcut that fails to parse or points nowhere opens nothing.
    if (!target.ok) {
        if (m_questions) {
            m_questions->MsgBox(LinkOpenFailureText(path), MsgButtons::Ok, MsgIcon::Exclamation,
                                kAppTitle);
        }
        return;
    }
    if (m_opener) {
        m_opener->Open(target.path);
    }
}

}  // namespace tandemo
