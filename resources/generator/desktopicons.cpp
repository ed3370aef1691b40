// Paints the application's icon at the sizes of the desktop's icon theme and writes them as
// tarvello-<size>.png into the folder given on the command line. The icons are committed
// under resources/desktop/icons; after changing the drawing, regenerate them from the top of
// the source tree with
//
//   cmake --build build --target desktopicons
//   QT_QPA_PLATFORM=offscreen build/resources/generator/desktopicons resources/desktop/icons

#include "applicationicon.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: desktopicons <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "desktopicons: cannot create " << folder.path() << "\n";
        return 1;
    }
    bool ok = true;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString path = folder.filePath(QStringLiteral("tarvello-%1.png").arg(size));
        if (!paintApplicationIcon(size).save(path, "PNG")) {
            err << "desktopicons: cannot write " << path << "\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
