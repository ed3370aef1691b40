#pragma once

#include <QEvent>

// Posted to the main window to have the Templates menu rebuilt once the slot that changed
// the templates has returned.
class UpdateTemplatesEvent : public QEvent
{
public:
    enum { Type = QEvent::User + 6 };

    UpdateTemplatesEvent() : QEvent(QEvent::Type(Type)) {}
};
