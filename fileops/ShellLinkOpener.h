#pragma once

#include "common/Launcher.h"

namespace tandemo {

class IQuestions;

// The desktop's opener as the program's users expect it: a shortcut file
// (".lnk") opens its target, never its arguments; one that does not parse or
// points nowhere opens nothing and, given `questions`, says so. Any other path
// goes to `opener` as it is.
class ShellLinkOpener : public IShellOpener {
public:
    ShellLinkOpener(IShellOpener* opener, IQuestions* questions)
        : m_opener(opener), m_questions(questions) {}

    void Open(const QString& path) override;

private:
    IShellOpener* m_opener;
    IQuestions* m_questions;
};

}  // namespace tandemo
