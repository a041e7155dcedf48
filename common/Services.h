#pragma once

namespace tandemo {

class IQuestions;
class IClock;
class IYield;
class IShellOpener;
class IProcessLauncher;
class IMyMsgBox;

// The seams through which the program reaches the user and the desktop. The
// program fills it with the real services, the tests with fakes; every one is
// always there. Every date and duration is read from the clock.
struct Services {
    IQuestions& questions;
    IClock& clock;
    IYield& yield;
    IShellOpener& opener;
    IProcessLauncher& launcher;
    IMyMsgBox& myMsgBox;  // the five-button question
};

}  // namespace tandemo
