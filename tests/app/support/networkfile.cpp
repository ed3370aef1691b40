/*
 * Writes network documents for tests as XML text and opens them through the window's file loading.
 */
#include "support/networkfile.h"

#include <QFile>
#include <QTemporaryDir>

#include "app/netsmith.h"
#include "model/numbertext.h"

QByteArray networkDocument(const QList<PlacedComponent> &components,
                           const QList<QPair<QString, QString>> &connections,
                           const QList<QList<QPointF>> &points)
{
    QString xml = QStringLiteral("<network name=\"Placed\">\n");
    for (const PlacedComponent &c : components) {
        // Only "GridNode" gets a power value; any other kind gets a link's latency and bandwidth.
        const QString values = c.kind == QLatin1String("GridNode")
            ? QStringLiteral("<power value=\"2e+09\"/>")
            : QStringLiteral("<latency value=\"0.0005\"/><bandwidth value=\"1.25e+08\"/>");
        xml += QStringLiteral("<%1><x value=\"%2\"/><y value=\"%3\"/><name value=\"%4\"/>%5</%1>\n")
                   .arg(c.kind, numberText(c.pos.x()), numberText(c.pos.y()), c.name, values);
    }
    for (int i = 0; i < connections.size(); ++i) {
        xml += QStringLiteral("<Connection><source name=\"%1\"/><destination name=\"%2\"/>")
                   .arg(connections.at(i).first, connections.at(i).second);
        // points is matched to connections by index: when it is shorter, or an entry is empty,
        // those connections get no points element.
        if (i < points.size() && !points.at(i).isEmpty()) {
            xml += QStringLiteral("<points>");
            for (const QPointF &p : points.at(i))
                xml += QStringLiteral("<point x=\"%1\" y=\"%2\"/>").arg(numberText(p.x()), numberText(p.y()));
            xml += QStringLiteral("</points>");
        }
        xml += QStringLiteral("</Connection>\n");
    }
    xml += QStringLiteral("</network>\n");
    return xml.toUtf8();
}

bool openNetwork(Netsmith &window, const QTemporaryDir &folder, const QByteArray &document, const QString &fileName)
{
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return false;
    file.close();
    window.fileOpen(path);
    // The window's file path names this file only when it took the document, and that is how
    // success is told.
    return window.filePath() == path;
}
