#pragma once

#include <QCoreApplication>
#include <QString>

// How the routes between grid nodes are chosen. Shortest is what every network uses unless
// its document asks for the rule of earlier versions, the first path a depth-first search
// finds in the order the connections were drawn.
class RoutingRule
{
    Q_DECLARE_TR_FUNCTIONS(RoutingRule)

public:
    enum Rule { Shortest, FirstFound };

    // The value of the network element's "routing" attribute; empty for Shortest, which is
    // not written, so that documents of the default rule stay as earlier versions wrote them.
    static QString documentValue(Rule rule);
    // The rule a document's attribute names: Shortest for an empty or unknown value. ok, when
    // given, says whether the value was known (empty counts as known).
    static Rule fromDocumentValue(const QString &value, bool *ok = nullptr);

    // What the Network Properties dialog shows.
    static QString displayName(Rule rule);
    // The value tarvello-run takes: "shortest" or "first-found"; false for anything else.
    static bool fromCommandLine(const QString &text, Rule *rule);
};
