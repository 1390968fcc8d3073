// The Qt halves of the windows and controls: the widgets that paint and take the window system's events, each
// calling back into the window or control it belongs to. The rest of the backend, and the tests, reach a window's
// or a control's widget through here.
#pragma once

#include "forms/Controls.h"
#include "forms/FocusKeys.h"
#include "forms/Form.h"

#include <QFont>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QScrollArea;
class TWaylandFrame;

// A window's top-level widget. Its layout holds the menu bar and, below it, the client area on which the controls
// lie; in a resizable window the client area sits in a scroll area. Under Wayland the window draws its own frame
// around them (TWaylandFrame).
class TFormPeer final : public QWidget {
public:
    explicit TFormPeer(TForm& Form);

    TForm& Form() const noexcept { return Form_; }
    // The area below the menu in which the controls lie; their positions are relative to it.
    QWidget& Client() const noexcept { return *Client_; }

    // The frame, size and place that the window's properties describe.
    void ApplyDesign();
    // Moves the window to its designed or centred place; one the window manager places is left alone.
    void Place();

protected:
    bool event(QEvent* Event) override;
    bool nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FitFrame();
    void ApplyFrameHints();

    TForm& Form_;
    QWidget* Client_;
    QScrollArea* Scroller_ = nullptr;
    TWaylandFrame* OwnFrame_ = nullptr;
    bool FrameFitted_ = false;
    // The window manager has framed the window and told of it while Qt knew no frame yet.
    bool FrameAwaited_ = false;
};

// The arrow key of a press that moves the focus between a window's controls (BackendEvents::ArrowPressed): one
// without Ctrl, Alt or Meta; nothing for every other key.
std::optional<TArrowKey> ArrowKeyOf(const QKeyEvent& Event);

// What every control's widget shares: the control it belongs to.
class TControlPeer {
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    virtual QWidget& Widget() noexcept = 0;
    virtual TControl& Control() const noexcept = 0;
    // Brings the widget's size up to date before it is read: a label sized to its text lays out a changed text.
    virtual void SettleSize() {}
    // The control's font has changed, and the widget has taken it.
    virtual void FontChanged() {}
};

// A label's widget, which paints the lines of the label's text box.
class TLabelPeer final : public QWidget, public TControlPeer {
public:
    TLabelPeer(TLabel& Label, QWidget& Parent);

    QWidget& Widget() noexcept override { return *this; }
    TControl& Control() const noexcept override { return Label_; }
    // An auto-sized label takes the size of its text box.
    void SettleSize() override;

    // The label has told of a change.
    void Changed(TLabelChange What);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TLabel& Label_;
};

// A push button's widget.
class TButtonPeer final : public QPushButton, public TControlPeer {
public:
    TButtonPeer(TButton& Button, QWidget& Parent);

    QWidget& Widget() noexcept override { return *this; }
    TControl& Control() const noexcept override { return Button_; }

    // The caption must fit between the button's edges: a face of wider metrics than the designer's is taken
    // smaller until it does. Done when the button is on the screen, so that a hidden window loads no font.
    void CaptionChanged();
    // The button's font has changed: its caption is fitted anew, in the font's colour.
    void FontChanged() override;

    void setVisible(bool Visible) override;

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void FitCaption();
    void HoldReleasedLook();
    void DrawReleasedLook();

    TButton& Button_;
    bool FitDirty_ = true;
    bool ReleasedLookDue_ = false;
};

// A picture's widget.
class TImagePeer final : public QWidget, public TControlPeer {
public:
    TImagePeer(TImage& Image, QWidget& Parent);

    QWidget& Widget() noexcept override { return *this; }
    TControl& Control() const noexcept override { return Image_; }

    const QPixmap& Picture() const noexcept { return Picture_; }
    void SetPicture(const TPicture& Picture);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TImage& Image_;
    QPixmap Picture_;
};

// A main menu's bar, in its window's widget.
class TMenuPeer final : public QMenuBar {
public:
    TMenuPeer(TMainMenu& Menu, QWidget& Parent);

    TMainMenu& Menu() const noexcept { return Menu_; }

private:
    TMainMenu& Menu_;
};

// A menu item's action: a command's own, or the title of the drop-down list of an item with items.
class TMenuItemPeer final : public QObject {
public:
    explicit TMenuItemPeer(TMenuItem& Item);
    ~TMenuItemPeer() override;

    QAction& Action() const noexcept { return *Action_; }
    // Puts the action of another item at the end of this item's drop-down list, which it makes first.
    void Add(QAction& Action);

private:
    TMenuItem& Item_;
    QAction* Action_;
    QPointer<QMenu> Items_;
};

// The widgets of the windows and controls, and the actions of the menu items.
inline TFormPeer& WidgetOf(const TForm& Form)
{
    return Form.Peer();
}
inline QWidget& WidgetOf(const TControl& Control)
{
    return Control.Peer().Widget();
}
inline TButtonPeer& WidgetOf(const TButton& Button)
{
    return static_cast<TButtonPeer&>(Button.Peer());
}
inline TMenuPeer& WidgetOf(const TMainMenu& Menu)
{
    return Menu.Peer();
}
inline QWidget& ClientOf(const TForm& Form)
{
    return Form.Peer().Client();
}
inline QAction& ActionOf(const TMenuItem& Item)
{
    return Item.Peer().Action();
}

// The window whose top-level widget Widget is, or lies in; nullptr for a widget of no window of the layer.
TForm* FormOf(const QWidget* Widget);
// The control whose widget Object is; nullptr for any other object.
TControl* ControlOf(QObject* Object);
