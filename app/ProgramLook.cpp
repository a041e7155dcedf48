/*
 * Sets the program's look at start-up. ApplyProgramLook chooses the Fusion style and a fixed-pixel
 * font, makes French the default locale, then calls InstallQtFrench. That function loads Qt's
 * French translations into a translator owned by the application.
 */
#include "app/ProgramLook.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace tandemo {

bool InstallQtFrench(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that failed to load is deleted at once, and the caller gets false.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ApplyProgramLook(QApplication& app) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont font(QString::fromLatin1(kProgramFontFamily));
    font.setPixelSize(kProgramFontPixelSize);
    QApplication::setFont(font);
    // The program speaks French whatever the machine's settings say.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    InstallQtFrench(app);
}

}  // namespace tandemo
