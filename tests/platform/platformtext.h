#pragma once

#include <QDomDocument>
#include <QGraphicsScene>
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/platformgenerator.h"
#include "support/testfiles.h"

// Pieces of the text of a platform file, as the tests expect them.

inline const QString Header = QStringLiteral("<?xml version='1.0'?>\n"
                                             "<!DOCTYPE platform_description SYSTEM \"surfxml.dtd\">\n"
                                             "<platform_description version=\"1\">\n");
inline const QString Footer = QStringLiteral("</platform_description>");
inline const QString LoopbackLink =
    QStringLiteral("<network_link name=\"loopback\" bandwidth=\"498000000\" latency=\"1.5e-05\"/>\n");

inline QString cpu(const QString &name, const QString &power)
{
    return QStringLiteral("<cpu name=\"%1\" power=\"%2\"/>\n").arg(name, power);
}

inline QString networkLink(const QString &name, const QString &bandwidth, const QString &latency)
{
    return QStringLiteral("<network_link name=\"%1\" bandwidth=\"%2\" latency=\"%3\"/>\n")
        .arg(name, bandwidth, latency);
}

inline QString route(const QString &src, const QString &dst, const QStringList &links)
{
    if (links.isEmpty())
        return QStringLiteral("<route src=\"%1\" dst=\"%2\"/>\n").arg(src, dst);
    QString text = QStringLiteral("<route src=\"%1\" dst=\"%2\">\n").arg(src, dst);
    for (const QString &link : links)
        text += QStringLiteral("    <route_element name=\"%1\"/>\n").arg(link);
    return text + QStringLiteral("</route>\n");
}

inline QString loopbackRoute(const QString &node)
{
    return route(node, node, {QStringLiteral("loopback")});
}

// Three links in a ring between A and B, and a grid node C in the middle of a chain.
inline const QString Ring =
    QStringLiteral("N A 1; N B 2; L L1 10 0.5; L L2 10 0.5; L L3 10 0.5; C A L1; C L1 L2; C L2 L3; C L3 L1; C L3 B");
inline const QString Middle =
    QStringLiteral("N A 1; N B 2; N C 3; L L 10 0.5; L M 20 0.25; C A L; C L C; C C M; C M B");

// The text of the platform file written for the scene; empty when none was written. By
// default by the rule of earlier versions, whose files are kept byte for byte.
inline QString generate(QGraphicsScene *scene, const QString &document,
                        RoutingRule::Rule rule = RoutingRule::FirstFound)
{
    PlatformGenerator generator(scene, document);
    generator.setRoutingRule(rule);
    const PlatformGenerator::Result result = generator.createPlatformFile();
    return result.path.isEmpty() ? QString() : QString::fromUtf8(readFile(result.path));
}

// The routes a platform file lists, by source and destination: link names joined by '>'.
inline QHash<QPair<QString, QString>, QString> listedRoutes(const QString &text)
{
    QHash<QPair<QString, QString>, QString> routes;
    QDomDocument document;
    document.setContent(text);
    for (QDomElement e = document.documentElement().firstChildElement(QStringLiteral("route")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("route"))) {
        QStringList links;
        for (QDomElement l = e.firstChildElement(); !l.isNull(); l = l.nextSiblingElement())
            links << l.attribute(QStringLiteral("name"));
        routes.insert({e.attribute(QStringLiteral("src")), e.attribute(QStringLiteral("dst"))},
                      links.join(QLatin1Char('>')));
    }
    return routes;
}
