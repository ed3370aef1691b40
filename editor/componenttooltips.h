#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class DesignerComponent;
class EditingContext;

// The tool tip of every grid node and link of the drawing: its name and its values in
// SimGrid's units ("Power: 1Gf", "Bandwidth: 125MBps", "Latency: 100us"). The text is made when
// the tool tip is asked for, from the values as they are then, so it follows every edit, undo
// and redo; what a run marks on a component with a tool tip of its own (a link's load) is
// added below. Items of their own with a tool tip (a run's message above a component) keep it.
class ComponentToolTips : public QObject
{
    Q_OBJECT

public:
    // Watches the tool tip requests of the context's scene for as long as both live.
    explicit ComponentToolTips(EditingContext *context, QObject *parent = nullptr);

    // The lines of a component's tool tip, as plain text: the kind and name, then one line per
    // value, then the routes told by setRouteCrossings for a link. Empty for no component.
    QStringList lines(const DesignerComponent *component) const;

    // Tells, by link name, the pairs of hosts whose routes crossed each link in a run, one
    // entry per route, written as the tool tip shows it ("Alpha → Beta"). The tool tips of
    // those links list them from then on (the first ten, then how many more), until the next
    // call, clearRouteCrossings or another network; a link whose name is no key lists none.
    // Meant to be fed from a run's record, which names links the way the drawing does.
    void setRouteCrossings(const QHash<QString, QStringList> &hostPairsByLink);
    void clearRouteCrossings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EditingContext *context;
    QHash<QString, QStringList> crossings;
};
