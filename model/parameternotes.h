#pragma once

class QGraphicsScene;

// Whether the components of a scene write their values under their names (View > Show
// Parameters). The choice belongs to the scene, so that every component in it, drawn now or
// later, pasted, loaded or brought back by undo, follows it without being told one by one;
// each component keeps its own note up to date as its values change. GUI thread only.
class ParameterNotes
{
public:
    static bool shownIn(const QGraphicsScene *scene);
    // Shows or hides the notes of every component of the scene. Components do not move: the
    // notes widen only their labels, on both sides.
    static void setShown(QGraphicsScene *scene, bool shown);
};
