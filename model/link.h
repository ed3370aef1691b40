#pragma once

#include "model/designercomponent.h"

// A network link with a latency and a bandwidth. It stores a red level without showing it.
class Link : public DesignerComponent
{
    Q_OBJECT

public:
    enum { Type = UserType + 102 };

    Link(QGraphicsScene *scene, int id);

    int type() const override { return Type; }
    QString typeName() const override { return QStringLiteral("Link"); }

    void load(const NetworkContent::Component &element) override;
    // A drag preview: same id, position, z-value, visibility and name; values not copied.
    DesignerItem *clone() override;

    // The setters also update the note of View > Show Parameters when the scene shows it.
    double latency() const { return linkLatency; }
    void setLatency(double latency);
    double bandwidth() const { return linkBandwidth; }
    void setBandwidth(double bandwidth);

    static QString pictureFile() { return picturePath(QStringLiteral("link-comp.png")); }

protected:
    void writeValues(ElementWriter &writer) const override;

private:
    double linkLatency = 0;
    double linkBandwidth = 0;
};
