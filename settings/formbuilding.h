#pragma once

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QWidget>

// Small helpers shared by the forms of the settings dialogs, which are built in code.
namespace FormBuilding {

template <typename Widget>
Widget *namedWidget(QWidget *parent, const char *objectName)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(objectName));
    return widget;
}

inline QGridLayout *gridLayout(QWidget *owner, const char *objectName, int spacing, int margin)
{
    auto *layout = new QGridLayout(owner);
    layout->setObjectName(QLatin1String(objectName));
    layout->setSpacing(spacing);
    layout->setContentsMargins(margin, margin, margin, margin);
    return layout;
}

// The row of buttons at the foot of a dialog: a stretching spacer, then the buttons added by
// the caller.
inline QHBoxLayout *buttonRow()
{
    auto *layout = new QHBoxLayout();
    layout->setObjectName(QStringLiteral("hboxLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return layout;
}

inline void setNormalFontStyle(QWidget *widget)
{
    QFont font = widget->font();
    font.setStyle(QFont::StyleNormal);
    widget->setFont(font);
}

} // namespace FormBuilding
