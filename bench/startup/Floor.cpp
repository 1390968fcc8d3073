// The main window's widgets built directly on Qt, as the toolkit's own floor for this window: the same frame,
// title, size and place, menu, picture size, texts, fonts and colours, but no layout read, no picture decoded
// and no other window created. The start-up benchmark measures the program against it.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont TimesBold(int PixelSize)
{
    QFont Font(QStringLiteral("Times New Roman"));
    Font.setPixelSize(PixelSize);
    Font.setBold(true);
    return Font;
}

// A 640 by 480 picture painted in memory, so that the window shows as many pixels as the program's picture.
QPixmap Background()
{
    QPixmap Picture(640, 480);
    QPainter Painter(&Picture);
    QLinearGradient Gradient(0, 0, 640, 480);
    Gradient.setColorAt(0, QColor(120, 40, 20));
    Gradient.setColorAt(1, QColor(30, 60, 110));
    Painter.fillRect(Picture.rect(), Gradient);
    for (int I = 0; I < 12; ++I)
        Painter.fillRect(I * 53, (I * 97) % 400, 80, 60, QColor::fromHsv(I * 30, 160, 200));
    return Picture;
}

// The window icon, painted in memory as well: the window manager draws it in the title bar.
QIcon Icon()
{
    QPixmap Small(16, 16);
    Small.fill(QColor(200, 30, 30));
    QPixmap Large(32, 32);
    Large.fill(QColor(200, 30, 30));
    QIcon Icon(Small);
    Icon.addPixmap(Large);
    return Icon;
}

QPushButton* Button(QWidget* Parent, const QString& Caption, int PixelSize, const QRect& Bounds, bool Visible)
{
    auto* Button = new QPushButton(Caption, Parent);
    Button->setFont(TimesBold(PixelSize));
    QPalette Colors = Button->palette();
    Colors.setColor(QPalette::ButtonText, Qt::black);
    Button->setPalette(Colors);
    Button->setAutoDefault(false);
    Button->setGeometry(Bounds);
    Button->setVisible(Visible);
    return Button;
}

QLabel* Label(QWidget* Parent, const QString& Caption, int PixelSize, const QColor& Background)
{
    auto* Label = new QLabel(Caption, Parent);
    Label->setTextFormat(Qt::PlainText);
    Label->setFont(TimesBold(PixelSize));
    Label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label->setWordWrap(true);
    QPalette Colors = Label->palette();
    Colors.setColor(QPalette::WindowText, Qt::black);
    Colors.setColor(QPalette::Window, Background);
    Label->setPalette(Colors);
    Label->setAutoFillBackground(true);
    return Label;
}

} // namespace

int main(int Argc, char** Argv)
{
    QApplication App(Argc, Argv);
    QWidget Window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    auto* Frame = new QVBoxLayout(&Window);
    Frame->setContentsMargins(0, 0, 0, 0);
    Frame->setSpacing(0);
    auto* Menu = new QMenuBar(&Window);
    Frame->setMenuBar(Menu);
    Window.setWindowTitle(QStringLiteral("Kvirbel"));
    Window.setWindowIcon(Icon());

    QMenu* Help = Menu->addMenu(QStringLiteral("&Help"));
    Help->addAction(QStringLiteral("Help"));
    Help->addSeparator();
    Help->addAction(QStringLiteral("About"));
    QAction* Exit = Menu->addAction(QStringLiteral("E&xit"));
    QObject::connect(Exit, &QAction::triggered, &App, &QApplication::quit);

    auto* Client = new QWidget;
    Client->setFixedSize(640, 480);
    Frame->addWidget(Client);
    Frame->setSizeConstraint(QLayout::SetFixedSize);

    auto* Picture = new QLabel(Client);
    Picture->setPixmap(Background());
    Picture->setGeometry(-1, -1, 640, 480);

    QLabel* Question = Label(Client, QStringLiteral("Label1"), 24, QColor(128, 128, 128));
    Question->setGeometry(72, 56, 497, 105);
    Question->hide();

    QLabel* Intro = Label(Client,
                          QStringLiteral("     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában "
                                         "segítettek: Pálinkás Jenő, Sörös Zsuzsi és Füstös Tihamér. "
                                         "Helyesírás-ellenőrzés: a szomszéd macskája."),
                          29, Window.palette().color(QPalette::Button));
    Intro->setGeometry(64, 48, 510, Intro->heightForWidth(510));

    Button(Client, QStringLiteral("Készen állok!"), 23, QRect(222, 311, 211, 42), true);
    Button(Client, QStringLiteral("&Nem"), 27, QRect(64, 360, 113, 48), false);
    Button(Client, QStringLiteral("&Igen"), 27, QRect(448, 360, 113, 49), false);

    // Laid out before it is placed: the fixed size that the layout sets would make Qt forget that the place
    // is the outer frame's.
    Frame->activate();
    Window.move(212, 164);
    Window.show();
    return QApplication::exec();
}
