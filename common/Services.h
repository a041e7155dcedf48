#pragma once

namespace tandemo {

class IQuestions;
class IClock;
class IYield;
class IShellOpener;
class IProcessLauncher;
class IMyMsgBox;

// The seams through which the program reaches the user and the desktop. The
// program fills it with the real services, the tests with fakes. Every date
// and duration is read from the clock, which is always there.
struct Services {
    IQuestions* questions = nullptr;
    IClock& clock;
    IYield* yield = nullptr;
    IShellOpener* opener = nullptr;
    IProcessLauncher* launcher = nullptr;
    IMyMsgBox* myMsgBox = nullptr;  // the five-button question
};

}  // namespace tandemo
