#include "forms/qt/Accessibility.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/qt/Peers.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class TLabelAccessible : public QAccessibleWidget {
public:
    TLabelAccessible(TLabelPeer* Widget, const TLabel& Label)
        : QAccessibleWidget(Widget, QAccessible::StaticText), Label_(Label)
    {
    }

    QString text(QAccessible::Text Kind) const override
    {
        // The caption is the label's whole content; a name set on the widget still wins.
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return QString::fromStdString(Label_.Caption());
        return QAccessibleWidget::text(Kind);
    }

private:
    const TLabel& Label_;
};

QAccessibleInterface* AccessibleControl(const QString&, QObject* Object)
{
    if (auto* Label = dynamic_cast<TLabelPeer*>(Object))
        return new TLabelAccessible(Label, static_cast<const TLabel&>(Label->Control()));
    // A window is a plain QWidget to Qt, which would expose it as a mere filler; a screen reader announces a
    // window by its role and caption when it becomes active.
    if (auto* Form = dynamic_cast<TFormPeer*>(Object))
        return new QAccessibleWidget(Form, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    static bool Installed = false;
    if (!Installed)
        QAccessible::installFactory(AccessibleControl);
    Installed = true;
}
