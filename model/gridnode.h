#pragma once

#include "model/designercomponent.h"

// A computing host with a CPU power. Its picture turns redder with its red level.
class GridNode : public DesignerComponent
{
    Q_OBJECT

public:
    enum { Type = UserType + 101 };

    GridNode(QGraphicsScene *scene, int id);

    int type() const override { return Type; }
    QString typeName() const override { return QStringLiteral("GridNode"); }

    void load(const NetworkContent::Component &element) override;
    // A drag preview: same id, position, z-value, visibility and name; power not copied.
    DesignerItem *clone() override;
    void setRedLevel(int level) override;

    double power() const { return cpuPower; }
    // Also updates the note of View > Show Parameters when the scene shows it.
    void setPower(double power);

    // The resource path of the picture shown at a red level: one picture per step of 5,
    // saturating at 100.
    static QString pictureForLevel(int level);

protected:
    void writeValues(ElementWriter &writer) const override;

private:
    double cpuPower = 0;
};
