#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/routingrule.h"

class QGraphicsScene;

// Looks at a drawn network for what would keep SimGrid from loading its platform or from
// running a deployment on it, and says it in the user's terms, naming the components:
//   errors    a grid node whose power is not above 0, a link whose bandwidth is not above 0
//             or whose latency is negative, a component without a name, two components with
//             one name (hosts and links share one name space in a platform), a component
//             named like the loopback link, a connection between two grid nodes (a route runs
//             through links only), a deployment host the network does not have, two
//             deployment hosts that no route joins;
//   warnings  a connection with a missing end, and hosts that no route joins when no actor
//             of the deployment runs on both;
//   notes     (shortest routes only) a pair of hosts with more than one route of the fewest
//             links and the least latency, once per network.
// A run with errors must not start; warnings and notes let it start.
class NetworkCheck
{
    Q_DECLARE_TR_FUNCTIONS(NetworkCheck)

public:
    struct Finding {
        enum Severity { Error, Warning, Note };
        Severity severity = Error;
        // One sentence that names the components.
        QString text;
        // The items the finding is about (components, or a connection), by id; empty when
        // it is about nothing drawn, such as a host that only the deployment names.
        QList<int> itemIds;
        // Whether it is about the deployment alone: a host it names that the network does
        // not have, or that is a link.
        bool aboutDeployment = false;
    };

    explicit NetworkCheck(QGraphicsScene *scene);

    // The hosts that the actors of a deployment run on, in any order and with repeats.
    void setDeploymentHosts(const QStringList &hosts);
    // Whether host pairs that no route joins are reported when they are only warnings
    // (default: yes). A run leaves them out: the platform generator names them itself.
    void setReportUnreachableWarnings(bool report) { reportUnreachable = report; }
    // Whether a pair with tied routes is noted (default: no; Check Network notes it).
    void setReportTies(bool report) { reportTies = report; }
    void setRoutingRule(RoutingRule::Rule rule) { routingRule = rule; }

    // The findings: property values, names, connections, deployment hosts, then the host
    // pairs without a route; within each kind in ascending id.
    QList<Finding> run() const;

    static bool hasErrors(const QList<Finding> &findings);
    // Whether every error is about the deployment alone (and there is one).
    static bool onlyDeploymentErrors(const QList<Finding> &findings);
    // "Error: text", "Warning: text" or "Note: text".
    static QString lineOf(const Finding &finding);
    // "2 errors and 1 warning", "1 error", "no problem found"; notes are added to it ("no
    // problem found, 1 note").
    static QString countText(const QList<Finding> &findings);

    // The hosts named by the actors of a SimGrid deployment file (<actor host=...> or
    // <process host=...>), in file order. False with the reason when the file cannot be read
    // or is not well-formed XML; hosts is then left as it was.
    static bool readDeploymentHosts(const QString &path, QStringList *hosts, QString *error);
    // The warning for a deployment file that readDeploymentHosts could not read: a run goes
    // on, the template gets the file as it is.
    static QString unreadDeploymentText(const QString &error);

private:
    static QString problemCountText(int errors, int warnings);
    void checkValues(QList<Finding> &findings) const;
    void checkNames(QList<Finding> &findings) const;
    void checkConnections(QList<Finding> &findings) const;
    void checkDeploymentHosts(QList<Finding> &findings) const;
    void checkRoutes(QList<Finding> &findings) const;

    QGraphicsScene *scene;
    QStringList deploymentHosts;
    bool reportUnreachable = true;
    bool reportTies = false;
    RoutingRule::Rule routingRule = RoutingRule::Shortest;
};
