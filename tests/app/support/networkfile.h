#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>

class Netsmith;
class QTemporaryDir;

// A component of a network document: "GridNode" or "Link", its name and its position.
struct PlacedComponent
{
    QString kind;
    QString name;
    QPointF pos;
};

// A network document named "Placed" with the components and the connections (by the names of
// their ends), each connection with the intermediate points given for it, if any.
QByteArray networkDocument(const QList<PlacedComponent> &components,
                           const QList<QPair<QString, QString>> &connections = {},
                           const QList<QList<QPointF>> &points = {});

// Writes the document into the folder and opens it in the window as File > Open would; false
// when the window did not take it.
bool openNetwork(Netsmith &window, const QTemporaryDir &folder, const QByteArray &document,
                 const QString &fileName = QStringLiteral("placed.net"));
