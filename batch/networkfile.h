#pragma once

#include <QCoreApplication>
#include <QString>

class EditingContext;

// Reads a network document into an editing context without a window: no question, no
// message box, and the settings that remember the last document are left alone.
class NetworkFile
{
    Q_DECLARE_TR_FUNCTIONS(NetworkFile)

public:
    // Replaces the context's network with the document's. False with a message for the user
    // (the file and the reason) when the file cannot be read or parsed; the context is then
    // left as it was.
    static bool read(const QString &path, EditingContext *context, QString *error);
};
