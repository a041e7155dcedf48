#pragma once

#include <QString>

namespace tandemo {

// `text` with its accented letters replaced by plain ones, character by
// character, through a fixed table of exact (precomposed, case-sensitive)
// characters: à â ä å á → a, é è ê ë → e, î ï ì í → i, ô → o, ù û ú → u,
// ç → c, ñ → n, æ → ae, œ → oe, Ç → C, Å → A, É È → E, Æ → AE, Ñ → N, Œ → OE.
// Every other character is kept (ò, ö, ü, ÿ, À, Ê and the like among them).
QString RemoveAccents(const QString& text);

}  // namespace tandemo
