#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QStringList>
#include <QTemporaryDir>

// Makes sure the component pictures exist as resources. Where the application's own artwork
// is missing, plain 48 x 48 stand-ins (one colour each) are compiled with rcc and registered
// under the same names, so that geometry that depends on the pictures' size (anchors, bounding
// rectangles, markers, spatial lookups) behaves as with the real pictures. Where the artwork
// exists nothing is replaced. Returns false when stand-ins were needed but could not be made.
inline bool ensureComponentPictures()
{
    static int state = -1; // -1 not yet tried, 0 failed, 1 pictures available
    if (state >= 0)
        return state == 1;

    QStringList missing;
    QStringList names{QStringLiteral("gridnode-comp.png"), QStringLiteral("link-comp.png")};
    for (int step = 1; step <= 20; ++step)
        names << QStringLiteral("gridnode-comp-%1.png").arg(step);
    for (const QString &name : names) {
        if (!QFile::exists(QStringLiteral(":/Netsmith/images/images/") + name))
            missing << name;
    }
    if (missing.isEmpty())
        return (state = 1) == 1;

    static QTemporaryDir dir; // the registered .rcc must outlive every use of the pictures
    state = 0;
    if (!dir.isValid() || !QDir(dir.path()).mkpath(QStringLiteral("images")))
        return false;
    QString qrc = QStringLiteral("<RCC><qresource prefix=\"/Netsmith/images\">");
    for (qsizetype i = 0; i < missing.size(); ++i) {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(int(i * 300 / missing.size()), 180, 220));
        if (!image.save(dir.filePath(QStringLiteral("images/") + missing.at(i))))
            return false;
        qrc += QStringLiteral("<file>images/%1</file>").arg(missing.at(i));
    }
    qrc += QStringLiteral("</qresource></RCC>");
    QFile qrcFile(dir.filePath(QStringLiteral("standins.qrc")));
    if (!qrcFile.open(QIODevice::WriteOnly) || qrcFile.write(qrc.toUtf8()) < 0)
        return false;
    qrcFile.close();

    const QString rcc = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/rcc");
    const QString rccFile = dir.filePath(QStringLiteral("standins.rcc"));
    if (QProcess::execute(rcc, {QStringLiteral("--binary"), qrcFile.fileName(), QStringLiteral("-o"), rccFile}) != 0)
        return false;
    if (!QResource::registerResource(rccFile))
        return false;
    state = 1;
    return true;
}
