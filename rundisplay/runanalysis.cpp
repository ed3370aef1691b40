/*
 * Links a run record to the drawing. Its hosts come from the scene's grid nodes, and the links on
 * the drawing show the load.
 */
#include "rundisplay/runanalysis.h"

#include <QGraphicsScene>

#include "model/gridnode.h"
#include "model/itemqueries.h"

RunAnalysis::RunAnalysis(QGraphicsScene *scene)
    : scene(scene)
    , loadDisplay(scene)
{
}

// The display is cleared before the links are found, and the bandwidths are set only after the
// recorder has begun.
void RunAnalysis::begin()
{
    loadDisplay.clear();
    QStringList hosts;
    for (DesignerItem *item : ItemQueries::itemsOfType(scene, GridNode::Type))
        hosts << static_cast<GridNode *>(item)->name();
    RunRecorder::begin(hosts);
    load.setBandwidths(loadDisplay.findLinks());
}

bool RunAnalysis::frame()
{
    // Both flags are reset here, so each frame shows only what changed since the one before.
    if (loadChanged) {
        loadChanged = false;
        loadDisplay.show(load.uses());
    }
    const bool changed = grown;
    grown = false;
    return changed;
}

void RunAnalysis::finish(double time)
{
    RunRecorder::finish(time);
    loadDisplay.clear();
}

void RunAnalysis::clear()
{
    RunRecorder::clear();
    loadDisplay.clear();
}
