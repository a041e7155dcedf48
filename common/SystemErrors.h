#pragma once

#include <QString>

namespace tandemo {

// The description of a system error (an errno value) in French, whatever the
// machine's locale: the program's messages and error lists are French even
// where the C library only speaks English (the C.UTF-8 locale of most
// machines). A value without a description of its own gives "Erreur système"
// and its number.
QString SystemErrorText(int err);

}  // namespace tandemo
