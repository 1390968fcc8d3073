// The suite's driver on the web: the program in the test program's page in headless Chromium, on the page's own
// elements. Clicks and keys are the browser's own input, given by the host that drives the browser
// (tests/program/web/run.js) at the places where the page shows the controls, so that the page's handlers run as
// they do for a player; what the windows show is read back from the page's elements and from a screenshot.
//
// How the suite waits. The site's program has no loop of its own: its entry leaves for the page once the main
// window is shown (forms/web/Application.cpp), and the browser's own turn of events calls its handlers, which
// return. The desktop drivers run the suite in the message loop's place and let the loop dispatch the program's
// events at each action; here each action asks the host for the input and waits for its answer under Asyncify,
// which unwinds the suite's stack into the page and winds it back when the answer comes. Meanwhile the browser
// delivers the input to the page, and its handlers call into the program exactly as in the site. A callback loop
// (emscripten_set_main_loop) would instead cut every test and every script into steps that return to the browser,
// which the suite, written once for every backend, is not; so only the test program is built with Asyncify, and the
// site's program, whose handlers return, is built without it.
#include "tests/program/Driver.h"
#include "tests/program/Program.h"

#include "forms/ActivationModel.h"
#include "forms/Backend.h"
#include "forms/Exception.h"
#include "forms/web/Page.h"
#include "forms/web/Peers.h"
#include "forms/web/WindowSystem.h"
#include "ui/Windows.h"

#include <gtest/gtest.h>

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <functional>
#include <regex>
#include <vector>

namespace ProgramTest {

namespace {

using Web::val;

// Asks the host for something that only the browser can do and waits for its answer, with the program's handlers
// running meanwhile.
EM_ASYNC_JS(void, AskHost, (const char* Request),
            { await Module['kvirbelTest'].ask(JSON.parse(UTF8ToString(Request))); });

val Answer()
{
    return val::module_property("kvirbelTest")["answer"];
}

val Ask(const val& Request)
{
    const std::string Json = val::global("JSON").call<std::string>("stringify", Request);
    AskHost(Json.c_str());
    return Answer();
}

val Object(std::initializer_list<std::pair<const char*, val>> Fields)
{
    val Made = val::object();
    for (const auto& [Name, Value] : Fields)
        Made.set(Name, Value);
    return Made;
}

const TActivationModel& Model()
{
    return Application->Windows().Model();
}

std::string NameOfId(int Id)
{
    return ProgramTest::NameOfId(Application->Windows(), Id);
}

val Document()
{
    return val::global("document");
}

val FrameOf(const TForm& Form)
{
    return const_cast<TForm&>(Form).Peer().Frame();
}

val ElementOf(TControl& Control)
{
    return Control.Peer().Element();
}

bool Hidden(const val& Element)
{
    return Element["hidden"].as<bool>();
}

// On the screen, where the pointer can reach it: its frame shown.
bool WindowOnScreen(const TForm& Form)
{
    return !Hidden(FrameOf(Form));
}

struct TBox {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double CentreX() const { return Left + Width / 2; }
    double CentreY() const { return Top + Height / 2; }
};

TBox BoxOf(const val& Element)
{
    const val Rect = Element.call<val>("getBoundingClientRect");
    return {Rect["left"].as<double>(), Rect["top"].as<double>(), Rect["width"].as<double>(),
            Rect["height"].as<double>()};
}

int Whole(double Pixels)
{
    return static_cast<int>(std::lround(Pixels));
}

// The window or control whose element holds Element; "none".
std::string Describe(const val& Element)
{
    if (Element.isNull() || Element.isUndefined())
        return "none";
    for (TForm* Form : Application->Forms()) {
        if (FrameOf(*Form) == Element)
            return Form->Name();
        for (TComponent* Component : Form->Components())
            if (auto* Found = dynamic_cast<TControl*>(Component); Found && ElementOf(*Found) == Element)
                return Form->Name() + "." + Found->Name();
    }
    if (Element == Document()["body"])
        return "none";
    return "a <" + Element["localName"].as<std::string>() + "> of the page";
}

TForm* FormHolding(const val& Element)
{
    if (Element.isNull() || Element.isUndefined())
        return nullptr;
    for (TForm* Form : Application->Forms())
        if (FrameOf(*Form).call<bool>("contains", Element))
            return Form;
    return nullptr;
}

std::string KeyName(const std::string& Name)
{
    static const std::map<std::string, std::string> Plain{
        {"Enter", "Enter"},         {"Space", "Space"},      {"Tab", "Tab"},
        {"Shift+Tab", "Shift+Tab"}, {"Esc", "Escape"},       {"Left", "ArrowLeft"},
        {"Up", "ArrowUp"},          {"Right", "ArrowRight"}, {"Down", "ArrowDown"}};
    if (const auto Found = Plain.find(Name); Found != Plain.end())
        return Found->second;
    if (Name.size() == 5 && Name.starts_with("Alt+") && Name[4] >= 'A' && Name[4] <= 'Z')
        return "Alt+Key" + Name.substr(4);
    Abort("unknown key " + Quoted(Name));
}

std::uint32_t HexColour(const std::string& Css)
{
    return static_cast<std::uint32_t>(std::stoul(Css.substr(1), nullptr, 16));
}

class TWebDriver final : public TDriver {
public:
    void CreateWindows() override
    {
        if (Application->MainForm())
            return;
        CreateProgramWindows();
        val Frames = val::array();
        for (const TForm* Form : Application->Forms())
            Frames.call<void>("push", FrameOf(*Form));
        val::module_property("kvirbelTest").call<void>("watchShowings", Frames);
    }

    // The page has no other program: the main window is shown as the program's first step does.
    void Start() override
    {
        Dispatched([] { Application->MainForm()->Show(); });
    }

    // A click lands where the page shows the control, on whatever is on top there. A control of a window that
    // another window covers is reached as a player reaches it: its window is pressed first where it shows. On the
    // page a press activates its window at once, before or without a report of a window manager, so a click before
    // the focus is the same click; and there is no stale click (Without).
    void Click(const std::string& Name, TClickManner) override
    {
        TControl& Target = ControlNamed(Name);
        if (!WindowOnScreen(Target.Form()) || Model().Minimized())
            return;
        const auto [X, Y] = Reachable(Target);
        Pointer("click", X, Y);
    }

    void PressOrRelease(const std::string& Name, bool Press) override
    {
        TControl& Target = ControlNamed(Name);
        const TBox Box = PlaceOf(Target);
        Pointer(Press ? "down" : "up", Box.CentreX(), Box.CentreY());
    }

    // Two clicks of one place as the browser takes a double click: the first one's handler may hide the window
    // before the second arrives.
    void DoubleClick(const std::string& Name) override
    {
        TControl& Target = ControlNamed(Name);
        if (!WindowOnScreen(Target.Form()))
            return;
        const auto [X, Y] = Reachable(Target);
        Pointer("double", X, Y);
    }

    // The title on its window's menu bar, and for an item of a list, the item in the list once it is open. A list
    // that is open already takes the click on its item.
    void Choose(const std::string& Name, bool) override
    {
        TMenuItem& Item = MenuItemNamed(Name);
        TForm* Form = FormHolding(Item.Peer().Entry());
        if (!Form || !WindowOnScreen(*Form) || Model().Minimized())
            return;
        val Title = Item.Peer().Entry();
        while (!Title["parentElement"]["classList"].call<bool>("contains", std::string("bar")))
            Title = Title["parentElement"]["parentElement"];
        const bool InList = !(Title == Item.Peer().Entry());
        const val List = Title.call<val>("querySelector", std::string(":scope > .list"));
        if (!InList || List.isNull() || Hidden(List)) {
            const auto [X, Y] = ReachableElement(*Form, Title["firstElementChild"]);
            Pointer("click", X, Y);
        }
        if (InList && !List.isNull() && !Hidden(List)) {
            const TBox Box = BoxOf(Item.Peer().Entry()["firstElementChild"]);
            Pointer("click", Box.CentreX(), Box.CentreY());
        }
    }

    // Keys go to the page, which hands them to the element that has the focus.
    void Type(const std::vector<std::string>& Keys) override
    {
        for (const std::string& Key : Keys)
            Ask(Object({{"do", val("key")}, {"key", val(KeyName(Key))}}));
    }

    // Every action is aimed at its place before the page has handled the first of them; the page then takes each
    // in a task of its own, in the order given, as it takes a player's quick input.
    void GiveAtOnce(const std::vector<std::string>& Actions) override
    {
        val Given = val::array();
        for (const std::string& Action : Actions) {
            const std::string Argument = Action.substr(Action.find(' ') + 1);
            if (Action.starts_with("key ")) {
                Given.call<void>("push", Object({{"do", val("key")}, {"key", val(KeyName(Argument))}}));
            } else {
                const auto [X, Y] = Reachable(ControlNamed(Argument));
                Given.call<void>("push", Object({{"do", val("click")}, {"x", val(X)}, {"y", val(Y)}}));
            }
        }
        Ask(Object({{"do", val("together")}, {"actions", Given}}));
    }

    // The page has no window manager: a window is activated by a press on it where no control lies, on its title
    // bar. There is no other program's window on the page to give the focus to (Without).
    void Activate(const std::string& Name) override
    {
        if (Name == "other")
            return;
        TForm& Form = WindowNamed(Name);
        if (!WindowOnScreen(Form) || Model().Minimized())
            return;
        const auto [X, Y] = ReachableSpotOf(Form);
        Pointer("click", X, Y);
    }

    // The close button of the window's title bar. The main window's ends the program, inside the click: the host
    // takes its status, and this never returns. Its title bar is on the screen only while the program is not
    // minimised, so a player brings the program back first.
    void CloseRequest(const std::string& Name) override
    {
        TForm& Form = WindowNamed(Name);
        if (&Form == Application->MainForm() && Model().Minimized())
            Restore();
        if (!WindowOnScreen(Form))
            return;
        // A window without a close button takes no close request on the page (Without).
        const val Close = FrameOf(Form).call<val>("querySelector", std::string(".title .close"));
        if (Close.isNull())
            return;
        const auto [X, Y] = ReachableElement(Form, Close);
        Pointer("click", X, Y);
        if (&Form == Application->MainForm())
            Abort("the program went on after the main window's close button");
    }

    void Minimize(const std::string& Name) override
    {
        TForm& Form = WindowNamed(Name);
        const val Button = FrameOf(Form).call<val>("querySelector", std::string(".title .minimize"));
        if (!WindowOnScreen(Form) || Button.isNull() || Button["disabled"].as<bool>())
            return;
        const auto [X, Y] = ReachableElement(Form, Button);
        Pointer("click", X, Y);
    }

    // The page's taskbar button brings the program back.
    void Restore() override
    {
        if (!Model().Minimized())
            return;
        const TBox Box = BoxOf(Document().call<val>("getElementById", std::string("task")));
        Pointer("click", Box.CentreX(), Box.CentreY());
    }

    void Wait(int Milliseconds) override { Ask(Object({{"do", val("wait")}, {"ms", val(Milliseconds)}})); }

    std::vector<std::string> ShownWindows() override
    {
        std::vector<std::string> Shown;
        for (const TForm* Form : Application->Forms())
            if (WindowOnScreen(*Form))
                Shown.push_back(Form->Name());
        return Shown;
    }

    // The window that the page lights as the active one, against the layer's.
    std::string ActiveWindow() override
    {
        std::vector<std::string> Lit;
        for (const TForm* Form : Application->Forms())
            if (WindowOnScreen(*Form) && FrameOf(*Form)["classList"].call<bool>("contains", std::string("lit")))
                Lit.push_back(Form->Name());
        const std::string Page = Lit.empty() ? "none" : Join(Lit);
        const std::string Layer = NameOfId(Model().Minimized() ? TActivationModel::None : Model().Active());
        if (Page == Layer)
            return Page;
        return Page + " for the page and " + Layer + " for the window layer";
    }

    // The page's stacking of the windows on the screen.
    std::vector<std::string> FrontToBack() override
    {
        std::vector<std::pair<int, std::string>> Stacked;
        for (const TForm* Form : Application->Forms())
            if (WindowOnScreen(*Form))
                Stacked.emplace_back(std::stoi(FrameOf(*Form)["style"]["zIndex"].as<std::string>()), Form->Name());
        std::stable_sort(Stacked.begin(), Stacked.end(),
                         [](const auto& A, const auto& B) { return A.first > B.first; });
        std::vector<std::string> Order;
        for (const auto& [Level, Name] : Stacked)
            Order.push_back(Name);
        return Order;
    }

    // With no element of the page focused, as when the focused button has been hidden, the page itself takes the
    // keys, and the program hands them to the active window: the window itself has the focus.
    std::string Focus() override
    {
        const val Focused = Document()["activeElement"];
        if (Focused.isNull() || Focused == Document()["body"])
            return LitWindow();
        return Describe(Focused);
    }

    std::string FocusWindow() override
    {
        const val Focused = Document()["activeElement"];
        if (Focused.isNull() || Focused == Document()["body"])
            return LitWindow();
        const TForm* Form = FormHolding(Focused);
        return Form ? Form->Name() : "none";
    }

    int Showings(const std::string& Name) override
    {
        return val::module_property("kvirbelTest").call<int>("showings", FrameOf(WindowNamed(Name)));
    }

    bool OnScreen(const std::string& Name) override
    {
        return ElementOf(ControlNamed(Name)).call<bool>("checkVisibility");
    }

    // A player cannot use a disabled button, nor anything of a window that a box blocks.
    bool Enabled(const std::string& Name) override
    {
        const val Element = ElementOf(ControlNamed(Name));
        return !Element["disabled"].as<bool>() && Element.call<val>("closest", std::string("[inert]")).isNull();
    }

    std::string Text(const std::string& Name) override
    {
        return ElementOf(ControlNamed(Name))["textContent"].as<std::string>();
    }

    // Where the page shows it in its window's client area; one that is not on the screen has no box on the page,
    // which keeps its place in its style.
    TRect Bounds(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        const val Element = ElementOf(Found);
        if (!Element.call<bool>("checkVisibility")) {
            const val Style = Element["style"];
            const auto Length = [&Style](const char* Side) {
                return Whole(val::global("parseFloat")(Style[Side]).as<double>());
            };
            return ::Bounds(Length("left"), Length("top"), Length("width"), Length("height"));
        }
        const TBox Box = BoxOf(Element);
        const TBox Client = BoxOf(Found.Form().Peer().Client());
        return ::Bounds(Whole(Box.Left - Client.Left), Whole(Box.Top - Client.Top), Whole(Box.Width),
                        Whole(Box.Height));
    }

    TRect TextBounds(const std::string& Name) override { return LabelNamed(Name).TextBounds(); }

    // The caption's text as the page lays it out, against the button's content box.
    std::pair<int, int> CaptionWidthAndRoom(const std::string& Name) override
    {
        TButton& Button = ButtonNamed(Name);
        const val Element = ElementOf(Button);
        val Range = Document().call<val>("createRange");
        Range.call<void>("selectNodeContents", Element);
        const double Width = Range.call<val>("getBoundingClientRect")["width"].as<double>();
        const val Style = val::global("window").call<val>("getComputedStyle", Element);
        const double Padding = val::global("parseFloat")(Style["paddingLeft"]).as<double>() +
                               val::global("parseFloat")(Style["paddingRight"]).as<double>();
        return {Whole(Width), Whole(Element["clientWidth"].as<double>() - Padding)};
    }

    // The face that the browser draws the text in, as it reports it, with the size and style the page gives. The
    // text of a control that is not on the screen is drawn nowhere: its face is that of the same text in the same
    // style drawn aside for the question.
    TDrawnFont DrawnFont(const std::string& Name) override
    {
        TControl& Found = ControlNamed(Name);
        val Element = ElementOf(Found);
        // A label's text is in its lines' elements.
        if (const val Line = Element.call<val>("querySelector", std::string(".line")); !Line.isNull())
            Element = Line;
        const val Style = val::global("window").call<val>("getComputedStyle", Element);
        val Probe = Element;
        if (!Element.call<bool>("checkVisibility")) {
            Probe = Web::Make("span", "", Document()["body"]);
            for (const char* Property : {"fontFamily", "fontSize", "fontWeight", "fontStyle"})
                Probe["style"].set(Property, Style[Property]);
            Probe["style"].set("position", std::string("absolute"));
            Probe.set("textContent", Element["textContent"]);
            // Laid out now: the browser reports the faces of its last layout.
            Probe["offsetWidth"].as<double>();
        }
        Probe.call<void>("setAttribute", std::string("data-probe"), std::string());
        const val Faces = Ask(Object({{"do", val("fonts")}, {"selector", val("[data-probe]")}}));
        Probe.call<void>("removeAttribute", std::string("data-probe"));
        if (!(Probe == Element))
            Probe.call<void>("remove");
        const auto* Label = dynamic_cast<const TLabel*>(&Found);
        const int Size = Whole(val::global("parseFloat")(Style["fontSize"]).as<double>());
        const double LineHeight = Label ? Label->TextBox().LineHeight : BoxOf(Element).Height;
        return {Faces[0].isUndefined() ? std::string("none") : Faces[0].as<std::string>(), Size, Whole(LineHeight),
                Style["fontWeight"].as<std::string>() == "700", Style["fontStyle"].as<std::string>() == "italic"};
    }

    std::string Caption(const std::string& Name) override
    {
        return FrameOf(WindowNamed(Name))
            .call<val>("querySelector", std::string(".title .caption"))["textContent"]
            .as<std::string>();
    }

    // The page stands for the screen: the windows' places on it.
    TRect Outer(const std::string& Name) override
    {
        const TBox Box = BoxOf(FrameOf(WindowNamed(Name)));
        const TBox Desktop = BoxOf(Document().call<val>("getElementById", std::string("desktop")));
        return ::Bounds(Whole(Box.Left - Desktop.Left), Whole(Box.Top - Desktop.Top), Whole(Box.Width),
                        Whole(Box.Height));
    }

    TSize ClientSize(const std::string& Name) override
    {
        const TBox Box = BoxOf(WindowNamed(Name).Peer().Client());
        return {Whole(Box.Width), Whole(Box.Height)};
    }

    // The buttons that the title bar offers: close with the system menu, and minimise and maximise where usable.
    unsigned TitleButtons(const std::string& Name) override
    {
        const val Frame = FrameOf(WindowNamed(Name));
        const auto Usable = [&Frame](const char* Selector) {
            const val Button = Frame.call<val>("querySelector", std::string(Selector));
            return !Button.isNull() && !Button["disabled"].as<bool>();
        };
        return (Usable(".title .close") ? biSystemMenu : 0U) | (Usable(".title .minimize") ? biMinimize : 0U) |
               (Usable(".title .maximize") ? biMaximize : 0U);
    }

    bool Sizeable(const std::string& Name) override
    {
        return FrameOf(WindowNamed(Name))["classList"].call<bool>("contains", std::string("frame-sizeable"));
    }

    // The page's windows show the icon in the title bar where the frame has one, and the program's in the taskbar
    // button: every window carries it.
    bool HasIcon(const std::string& Name) override
    {
        const val Icon = FrameOf(WindowNamed(Name)).call<val>("querySelector", std::string(".title .icon"));
        return !Icon.isNull() && !Icon["src"].as<std::string>().empty();
    }

    // The entries' texts with '&' before the underlined letter, as the layouts write them.
    std::vector<std::string> MenuCaptions(const std::string& Name) override
    {
        val Entries = val::array();
        if (Name.find('.') == std::string::npos) {
            const TForm& Form = WindowNamed(Name);
            if (!Form.Menu())
                return {};
            Entries = const_cast<TMainMenu*>(Form.Menu())->Peer().Bar()["children"];
        } else {
            Entries = MenuItemNamed(Name).Peer().List()["children"];
        }
        std::vector<std::string> Captions;
        for (int Index = 0; Index < Entries["length"].as<int>(); ++Index) {
            const val Entry = Entries[Index];
            if (Entry["classList"].call<bool>("contains", std::string("separator"))) {
                Captions.push_back("-");
                continue;
            }
            std::string Caption;
            const val Nodes = Entry["firstElementChild"]["childNodes"];
            for (int Node = 0; Node < Nodes["length"].as<int>(); ++Node) {
                const val Part = Nodes[Node];
                const std::string Text = Part["textContent"].as<std::string>();
                Caption +=
                    (Part["localName"].isString() && Part["localName"].as<std::string>() == "u" ? "&" : "") + Text;
            }
            Captions.push_back(Caption);
        }
        return Captions;
    }

    // A screenshot of the client area, at the page's pixels.
    TScreenPicture Picture(const std::string& Name) override
    {
        const TBox Box = BoxOf(WindowNamed(Name).Peer().Client());
        const val Shot = Ask(Object({{"do", val("screenshot")},
                                     {"x", val(Box.Left)},
                                     {"y", val(Box.Top)},
                                     {"width", val(Box.Width)},
                                     {"height", val(Box.Height)}}));
        TScreenPicture Picture{Shot["width"].as<int>(), Shot["height"].as<int>(), {}};
        const std::size_t Count = static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height);
        std::vector<std::uint8_t> Rgb(Count * 3);
        val(emscripten::typed_memory_view(Rgb.size(), Rgb.data()))
            .call<void>("set", val::module_property("kvirbelTest").call<val>("bytes", Shot["rgb"]));
        Picture.Pixels.resize(Count);
        for (std::size_t Index = 0; Index < Count; ++Index)
            Picture.Pixels[Index] = static_cast<std::uint32_t>(Rgb[Index * 3]) << 16 |
                                    static_cast<std::uint32_t>(Rgb[Index * 3 + 1]) << 8 | Rgb[Index * 3 + 2];
        return Picture;
    }

    std::uint32_t ScreenColor(const TColor& Color) override { return HexColour(Web::Css(Color)); }

    // The client area's elements in the page's order, which paints a later one over an earlier one.
    std::vector<std::string> PaintingOrder(const std::string& Name) override
    {
        const val Children = WindowNamed(Name).Peer().Client()["children"];
        std::vector<std::string> Painted;
        for (int Index = 0; Index < Children["length"].as<int>(); ++Index)
            Painted.push_back(Describe(Children[Index]));
        return Painted;
    }

    std::string LayoutText(const std::string& Name) override
    {
        std::string Layout = "T" + Name;
        std::transform(Layout.begin(), Layout.end(), Layout.begin(), [](unsigned char C) { return std::toupper(C); });
        try {
            return Backend::LayoutText(Layout);
        } catch (const Exception&) {
            return {};
        }
    }

    std::string ErrorBox() override
    {
        const val Text = Document().call<val>("querySelector", std::string(".cover .box-text"));
        return Text.isNull() ? std::string() : Text["textContent"].as<std::string>();
    }

    bool MenuOpen() override { return !Document().call<val>("querySelector", std::string(".item.open")).isNull(); }
    bool Minimized() override { return Model().Minimized(); }

    std::string Without(TFacility What) override
    {
        switch (What) {
        case TFacility::OtherPrograms:
            return "a page has no other program's window to give the focus to";
        case TFacility::CloseWithoutButton:
            return "a page's window takes a close request only from the close button of its title bar";
        case TFacility::StaleClicks:
            return "a page aims each click when it arrives, at what it shows there then: no click is on its way to a "
                   "window that has gone";
        }
        return {};
    }

    // The layer's account of activation, and the page's windows against it.
    std::string OwnAccount() override
    {
        if (std::string Layer = ModelAccount(Application->Windows()); !Layer.empty())
            return Layer;
        const TActivationModel& M = Model();
        int Lit = 0;
        for (const TForm* Form : Application->Forms()) {
            const int Id = Application->Windows().IdOf(Form);
            const bool Shown = M.Visible(Id) && !M.Minimized();
            if (WindowOnScreen(*Form) != Shown)
                return Form->Name() + (Shown ? " is not on the page" : " is on the page") +
                       " against the layer's account";
            Lit += WindowOnScreen(*Form) && FrameOf(*Form)["classList"].call<bool>("contains", std::string("lit"));
        }
        if (Lit > 1)
            return std::to_string(Lit) + " windows are lit at once";
        std::vector<std::string> Layer;
        if (!M.Minimized())
            for (int Id : M.FrontToBack())
                Layer.push_back(NameOfId(Id));
        if (const std::vector<std::string> Page = FrontToBack(); Page != Layer)
            return "the page stacks the windows " + Join(Page) + " and the layer " + Join(Layer);
        return {};
    }

    std::string Platform() override { return "the web"; }

private:
    std::string LitWindow()
    {
        for (const TForm* Form : Application->Forms())
            if (WindowOnScreen(*Form) && FrameOf(*Form)["classList"].call<bool>("contains", std::string("lit")))
                return Form->Name();
        return "none";
    }

    // Where the control is on the page, or would be.
    TBox PlaceOf(TControl& Control)
    {
        const TBox Client = BoxOf(Control.Form().Peer().Client());
        const TRect Placed = Bounds(Control.Form().Name() + "." + Control.Name());
        return {Client.Left + Placed.Left, Client.Top + Placed.Top, static_cast<double>(Placed.Width()),
                static_cast<double>(Placed.Height())};
    }

    // The centre of the control, its window pressed first where another window covers that place.
    std::pair<double, double> Reachable(TControl& Control)
    {
        const TBox Box = PlaceOf(Control);
        BringUpIfCovered(Control.Form(), Box.CentreX(), Box.CentreY());
        return {Box.CentreX(), Box.CentreY()};
    }

    std::pair<double, double> ReachableElement(TForm& Form, const val& Element)
    {
        const TBox Box = BoxOf(Element);
        BringUpIfCovered(Form, Box.CentreX(), Box.CentreY());
        return {Box.CentreX(), Box.CentreY()};
    }

    void BringUpIfCovered(TForm& Form, double X, double Y)
    {
        const val Top = Document().call<val>("elementFromPoint", X, Y);
        if (FormHolding(Top) == &Form)
            return;
        const auto [FreeX, FreeY] = ReachableSpotOf(Form);
        Pointer("click", FreeX, FreeY);
    }

    // A place of the window that no other window covers: its title bar, its frame or its client area where no
    // control lies, or else a control that takes no click, a label or a picture. Where the window in front covers
    // all of it, as the main window covers the bonus window left open behind it, the page has no window manager to
    // bring it up: a player drags the window in front aside by its title bar, by the least that shows a strip of
    // the covered one, in whichever direction keeps it whole on the desktop.
    std::pair<double, double> ReachableSpotOf(TForm& Form)
    {
        if (const auto Spot = FreeSpotOf(Form); Spot.first >= 0)
            return Spot;
        const TBox Target = BoxOf(FrameOf(Form));
        const TForm* Front = FormHolding(Document().call<val>("elementFromPoint", Target.CentreX(), Target.CentreY()));
        if (!Front || Front == &Form)
            Abort(Form.Name() + " is on the page, but no place of it can be reached");
        const TBox Cover = BoxOf(FrameOf(*Front));
        const TBox Desktop = BoxOf(Document().call<val>("getElementById", std::string("desktop")));
        constexpr double Strip = 20;
        struct TMove {
            double X, Y;
        };
        std::vector<TMove> Moves;
        const auto Consider = [&Moves](double X, double Y, double Room) {
            if (std::abs(X + Y) <= Room)
                Moves.push_back({X, Y});
        };
        Consider(Target.Left - Cover.Left + Strip, 0, Desktop.Left + Desktop.Width - Cover.Left - Cover.Width);
        Consider(Target.Left + Target.Width - Cover.Left - Cover.Width - Strip, 0, Cover.Left - Desktop.Left);
        Consider(0, Target.Top - Cover.Top + Strip, Desktop.Top + Desktop.Height - Cover.Top - Cover.Height);
        Consider(0, Target.Top + Target.Height - Cover.Top - Cover.Height - Strip, Cover.Top - Desktop.Top);
        if (Moves.empty())
            Abort(Form.Name() + " is covered by " + Front->Name() + ", which has no room on the desktop to be moved");
        const TMove Least = *std::min_element(Moves.begin(), Moves.end(), [](const TMove& A, const TMove& B) {
            return std::abs(A.X + A.Y) < std::abs(B.X + B.Y);
        });
        const TBox Bar = BoxOf(FrameOf(*Front).call<val>("querySelector", std::string(".title .caption")));
        Ask(Object({{"do", val("drag")},
                    {"x", val(Bar.CentreX())},
                    {"y", val(Bar.CentreY())},
                    {"dx", val(Least.X)},
                    {"dy", val(Least.Y)}}));
        if (const auto Spot = FreeSpotOf(Form); Spot.first >= 0)
            return Spot;
        Abort(Form.Name() + " is on the page, but other windows cover every place of it");
    }

    std::pair<double, double> FreeSpotOf(TForm& Form)
    {
        const val Frame = FrameOf(Form);
        const TBox Whole = BoxOf(Frame);
        const auto Bare = [&Frame](const val& Top) {
            return Top == Frame || Top["parentElement"] == Frame ||
                   Top == Frame.call<val>("querySelector", std::string(".title .caption"));
        };
        const auto Idle = [](const val& Top) {
            return Top.call<val>("closest", std::string("button, .item")).isNull();
        };
        for (const auto& Fits : {std::function<bool(const val&)>(Bare), std::function<bool(const val&)>(Idle)})
            for (int Row = 0; Row < 48; ++Row)
                for (int Column = 1; Column < 32; ++Column) {
                    // Row by row from the top, where the title bar is.
                    const double X = Whole.Left + Whole.Width * Column / 32;
                    const double Y = Whole.Top + 2 + (Whole.Height - 4) * Row / 48;
                    const val Top = Document().call<val>("elementFromPoint", X, Y);
                    if (!Top.isNull() && FormHolding(Top) == &Form && Fits(Top))
                        return {X, Y};
                }
        return {-1, -1};
    }

    static void Pointer(const char* What, double X, double Y)
    {
        Ask(Object({{"do", val(What)}, {"x", val(X)}, {"y", val(Y)}}));
    }
};

} // namespace

TDriver& Driver()
{
    static TWebDriver* const Instance = new TWebDriver;
    return *Instance;
}

// The page is the process: a run in a process of its own is the test program in a page of its own, which the host
// opens with this test alone and the word that it is the run's own page. GoogleTest's death tests need fork() or a
// second process of the same program, neither of which the web has.
namespace {
bool ChildPage = false;
}

void ExpectEndsWithStatusZero(const std::function<void()>& Run, const std::string& Said)
{
    const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string Name = std::string(Test->test_suite_name()) + "." + Test->name();
    if (ChildPage) {
        Run();
        Say("FAILED on the web: the run returned without ending the program");
        std::_Exit(1);
    }
    const val Ended = Ask(Object({{"do", val("child")}, {"test", val(Name)}}));
    const int Status = Ended["status"].as<int>();
    const std::string Output = Ended["stderr"].as<std::string>();
    EXPECT_EQ(Status, 0) << "the run's page ended with status " << Status << ", and said:\n" << Output;
    EXPECT_TRUE(std::regex_search(Output, std::regex(Said)))
        << "the run's page did not say " << Quoted(Said) << "; it said:\n"
        << Output;
}

} // namespace ProgramTest

// GoogleTest's own start, with the word that this page is a run's own; the end of the tests ends the program
// with their status, which the host takes.
int main(int Count, char** Arguments)
{
    testing::InitGoogleTest(&Count, Arguments);
    for (int Index = 1; Index < Count; ++Index)
        if (std::string(Arguments[Index]) == "--kvirbel_run_page")
            ProgramTest::ChildPage = true;
    std::exit(RUN_ALL_TESTS());
}
