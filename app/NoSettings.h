#pragma once

namespace tandemo {

// The program keeps no settings: no settings file of Qt's own windows is read
// or written, for this user or the whole system, while the program runs.
void KeepNoSettings();

}  // namespace tandemo
