#include "editor/properties.h"

#include <QGridLayout>
#include <QSpacerItem>

Properties::Properties(QWidget *parent)
    : FieldsDialog(parent, "Properties", 9)
{
    nameEdit = addField("label", "nameEdit", QT_TR_NOOP("Network Name:"));
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    finishForm(QT_TR_NOOP("Network Properties"), QSize(300, 100));
}
