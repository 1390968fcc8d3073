/*
 * Finds the layout text for a form's class among the Qt resources and hands it to the layout
 * reader.
 */
#include "forms/LayoutResource.h"

#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/LayoutReader.h"
#include "forms/Published.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <string>

void LoadLayout(TForm& Form, const TPublished& Published)
{
    std::string LayoutName = Published.ClassName();
    // Resource paths are case-sensitive: a class TMain is looked up as ":/layouts/TMAIN". The
    // unsigned char parameter matters, as toupper is undefined for negative values.
    std::transform(LayoutName.begin(), LayoutName.end(), LayoutName.begin(),
                   [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
    const QString Resource = QStringLiteral(":/layouts/") + QString::fromStdString(LayoutName);
    QFile File(Resource);
    // Thrown before Form is touched.
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + Resource.toStdString() + "' is missing"));
    const QByteArray Text = File.readAll();
    ReadLayout(Form, Published, LayoutName, Text.toStdString());
}
