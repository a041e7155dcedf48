#include <QApplication>
#include <QLocale>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QWidget w;
    w.show();
    return app.exec();
}
