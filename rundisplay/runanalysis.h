#pragma once

#include "rundisplay/linkloaddisplay.h"
#include "simulation/runrecorder.h"

class QGraphicsScene;

// What a run in the window leaves to be looked at: its record (RunRecorder), with the network's
// grid nodes as its hosts, and the load of the links shown on the drawing while it goes. GUI
// thread only.
class RunAnalysis : public RunRecorder
{
public:
    explicit RunAnalysis(QGraphicsScene *scene);

    // A run starts with the network's grid nodes as the record's hosts, in their order.
    void begin();
    // Shows what the events changed since the last frame; true when the record has grown.
    bool frame();
    // The run has ended at that simulated time: the links look as they always do.
    void finish(double time) override;
    void clear() override;

private:
    QGraphicsScene *scene;
    LinkLoadDisplay loadDisplay;
};
