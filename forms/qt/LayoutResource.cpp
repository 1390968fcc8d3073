// The windows' layouts as the Linux program carries them: Qt resources named after the window classes.
#include "forms/Backend.h"

#include "forms/Exception.h"
#include "forms/Layout.h"

#include <QFile>

std::string Backend::LayoutText(const std::string& LayoutName)
{
    const QString Resource = QStringLiteral(":/layouts/") + QString::fromStdString(LayoutName);
    QFile File(Resource);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + Resource.toStdString() + "' is missing"));
    return File.readAll().toStdString();
}
