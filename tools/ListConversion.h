#pragma once

#include <QString>

namespace tandemo {

// How each path of a saved list is written ("Options d'enregistrement").
enum class ListPathForm {
    AsIs,       // "Tel quel (chemin\nomFichier)"
    NameOnly,   // "Supprimer le chemin et ne garder que les noms des fichiers"
    FromStart,  // "Prendre le chemin à partir du  caractère n°"
};

struct ListConversion {
    ListPathForm form = ListPathForm::AsIs;
    QString start = QStringLiteral("1");  // the starting character's position, as typed
    bool addPrefix = false;
    QString prefix = QStringLiteral("http://");
    bool slashes = false;  // "\" becomes "/"
    bool special = false;  // spaces and some accented letters percent-encoded
};

// `path` converted with `options`:
// 1. the path form: the name alone (the text after the later of the last "/"
//    and the last "\", the whole path without either), or the text from the
//    starting position on (1-based; empty past the end);
// 2. the prefix before it;
// 3. every "\" turned into "/";
// 4. each space as "%20" and each of the letters â ê î ô û é è à ç ù ä ë ï ü
//    as the percent-encoding of its UTF-8 bytes ("é" becomes "%C3%A9"). Other
//    characters, upper-case accented letters and "%" included, stay.
// A starting position that is no whole number (read as the locale writes
// numbers, a fraction rounded half to even), or is less than 1, counts as 1;
// `startCorrected` then tells that the box should show "1" (never for an
// empty box, which stays empty).
QString ConvertListPath(const QString& path, const ListConversion& options,
                        bool* startCorrected = nullptr);

}  // namespace tandemo
