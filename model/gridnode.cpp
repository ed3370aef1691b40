/*
 * A grid node shows the picture for its red level and writes its CPU power as a value element;
 * changing the power refreshes the note, and changing the level swaps the picture.
 */
#include "model/gridnode.h"

GridNode::GridNode(QGraphicsScene *scene, int id)
    : DesignerComponent(sharedPicture(pictureForLevel(0)), scene, id)
{
    refreshNote();
}

void GridNode::setPower(double power)
{
    cpuPower = power;
    refreshNote();
}

QString GridNode::pictureForLevel(int level)
{
    // Level 37 gives step 7, so gridnode-comp-7.png; levels below 5, negative ones included, give
    // the plain picture, and 100 or more give the -20 one.
    const int step = level / 5;
    if (step <= 0)
        return picturePath(QStringLiteral("gridnode-comp.png"));
    if (level >= 100)
        return picturePath(QStringLiteral("gridnode-comp-20.png"));
    return picturePath(QStringLiteral("gridnode-comp-%1.png").arg(step));
}

void GridNode::setRedLevel(int level)
{
    DesignerComponent::setRedLevel(level);
    setPicture(sharedPicture(pictureForLevel(level)));
}

DesignerItem *GridNode::clone()
{
    auto *copy = new GridNode(scene(), id());
    copyLookTo(copy);
    return copy;
}

void GridNode::load(const NetworkContent::Component &element)
{
    DesignerComponent::load(element);
    setPower(element.power);
}

void GridNode::writeValues(ElementWriter &writer) const
{
    writer.valueElement(QStringLiteral("power"), numberText(cpuPower));
}
