/*
 * Starts the application with the main window, which reopens the last network once painted.
 */
#include <QApplication>
#include <QDir>

#include "app/netsmith.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Netsmith window(nullptr, Netsmith::StartUp::ReopenWhenShown);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    window.show();
    return app.exec();
}
