// Paints every picture of the application (window and action icons, component pictures,
// preference pages) and writes them as PNG files into the folder given on the command line,
// each with its twin for HiDPI screens ("name@2x.png", twice as many pixels each way).
// The pictures are committed under resources/images and listed in resources/resources.qrc;
// after changing a drawing, regenerate them from the top of the source tree with
//
//   cmake --build build --target iconpainter
//   QT_QPA_PLATFORM=offscreen build/resources/generator/iconpainter resources/images
//
// One style for the whole set: every picture is drawn at its final pixel size with
// anti-aliasing on a transparent background, shapes are filled with a gradient lit from the
// top left and outlined with a one-pixel line of their own darkest shade, and axis-aligned
// edges lie on half pixels so that they stay sharp. A twin is the same drawing through the
// same coordinates at twice the scale, its outlines two pixels wide.

#include "actionicons.h"
#include "applicationicon.h"
#include "components.h"
#include "painting.h"
#include "toolicons.h"
#include "viewicons.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace {

// The "General" page: a gear.
QImage paintGeneralPage(qreal ratio)
{
    QImage image = canvas(48, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(24, 24);
    const int teeth = 9;
    const qreal outer = 21, root = 16.5;
    QPolygonF rim;
    for (int i = 0; i < teeth; ++i) {
        const qreal step = 2 * M_PI / teeth, a = i * step - M_PI / 2;
        for (auto [offset, radius] : {std::pair{-0.30, root}, {-0.17, outer}, {0.17, outer}, {0.30, root}})
            rim << centre + QPointF(std::cos(a + offset * step), std::sin(a + offset * step)) * radius;
    }
    QPainterPath gear;
    gear.addPolygon(rim);
    gear.closeSubpath();
    gear = gear.subtracted(circle(centre, 6.5));
    fillOutlined(p, gear, steel);
    // A raised ring round the axle.
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    p.drawEllipse(centre + QPointF(0.6, 0.6), 11, 11);
    p.setPen(QPen(steel.edge.lighter(150), 1.2));
    p.drawEllipse(centre, 11, 11);
    fillOutlined(p, circle(centre, 6.5).subtracted(circle(centre, 3.5)), blue);
    return image;
}

// The "Network" page: two grid nodes wired to a link.
QImage paintNetworkPage(qreal ratio)
{
    QImage image = canvas(48, ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage node = paintGridNode(22, ratio);
    const QImage link = paintLink(28, ratio);
    const QPointF hub(24, 36);
    p.setPen(QPen(steel.edge, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hub, QPointF(10, 12));
    p.drawLine(hub, QPointF(38, 12));
    p.drawImage(QPointF(0, 1), node);
    p.drawImage(QPointF(26, 1), node);
    p.drawImage(QPointF(10, 24), link);
    return image;
}

std::vector<std::pair<QString, QImage>> allPictures(qreal ratio)
{
    std::vector<std::pair<QString, QImage>> pictures = paintActionIcons(ratio);
    for (auto &&more : {paintViewIcons(ratio), paintToolIcons(ratio)})
        pictures.insert(pictures.end(), more.begin(), more.end());
    pictures.insert(pictures.end(), {
        {"designer-icon-32.png", paintApplicationIcon(qRound(32 * ratio))},
        {"gridnode-icon.png", paintGridNode(32, ratio)},
        {"link-icon.png", paintLink(32, ratio)},
        {"link-comp.png", paintLink(48, ratio)},
        {"config-general-icon.png", paintGeneralPage(ratio)},
        {"config-network-icon.png", paintNetworkPage(ratio)},
    });
    // The grid node's load series: the same drawing, redder at every step.
    const QImage node = paintGridNode(48, ratio);
    pictures.emplace_back("gridnode-comp.png", node);
    for (int step = 1; step <= loadSteps; ++step)
        pictures.emplace_back(QStringLiteral("gridnode-comp-%1.png").arg(step), tintedRed(node, loadTint(step)));
    return pictures;
}

bool save(const QImage &image, const QDir &folder, const QString &name, QTextStream &err)
{
    const QString path = folder.filePath(name);
    if (image.save(path, "PNG"))
        return true;
    err << "iconpainter: cannot write " << path << "\n";
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: iconpainter <output folder>\n";
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "iconpainter: cannot create " << folder.path() << "\n";
        return 1;
    }

    // Every picture twice: at its size, and as its HiDPI twin "name@2x.png", which icons
    // and the drawing's components load in its place on screens with a device pixel ratio
    // of 2.
    bool ok = true;
    for (const qreal ratio : {1.0, 2.0}) {
        const QString suffix = ratio == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        for (const auto &[name, image] : allPictures(ratio)) {
            QString file = name;
            file.replace(QStringLiteral(".png"), suffix);
            ok = save(image, folder, file, err) && ok;
        }
    }
    return ok ? 0 : 1;
}
