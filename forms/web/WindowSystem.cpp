#include "forms/web/WindowSystem.h"

#include "forms/BackendEvents.h"
#include "forms/Controls.h"
#include "forms/Dispatch.h"
#include "forms/FocusKeys.h"
#include "forms/Form.h"
#include "forms/web/Peers.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <optional>
#include <utility>

namespace {

Web::val ById(const char* Id)
{
    return Web::val::global("document").call<Web::val>("getElementById", std::string(Id));
}

// The index of Control in its window's tab order; None when it has no place there.
int TabIndexOf(const TForm& Form, const TControl* Control)
{
    const auto& Order = Form.TabOrder();
    const auto Found = std::find(Order.begin(), Order.end(), Control);
    return Found == Order.end() ? TActivationModel::None : static_cast<int>(Found - Order.begin());
}

// The menu as its keys see it: each entry's mnemonic, whether it can be chosen, and its list.
std::vector<TMenuEntry> EntriesOf(const std::vector<TMenuItem*>& Items)
{
    std::vector<TMenuEntry> Entries;
    for (const TMenuItem* Item : Items)
        Entries.push_back(
            {Web::Mnemonic(Item->Caption()), Item->Visible() && Item->Caption() != "-", EntriesOf(Item->Items())});
    return Entries;
}

// The item's place: its entry on the bar, and its place in that entry's list (None for the entry itself).
std::pair<int, int> PlaceOf(const TMenuItem& Item)
{
    const auto& Bar = Item.Bar().Items();
    for (std::size_t Entry = 0; Entry < Bar.size(); ++Entry) {
        if (Bar[Entry] == &Item)
            return {static_cast<int>(Entry), TMenuState::None};
        const auto& List = Bar[Entry]->Items();
        const auto Found = std::find(List.begin(), List.end(), &Item);
        if (Found != List.end())
            return {static_cast<int>(Entry), static_cast<int>(Found - List.begin())};
    }
    return {TMenuState::None, TMenuState::None};
}

// The key as the menu takes it; a letter in lower case.
std::pair<TMenuKey, char32_t> MenuKeyOf(const Web::TEvent& Event)
{
    const std::string& Key = Event.Key;
    if (Key == "ArrowUp")
        return {TMenuKey::Up, 0};
    if (Key == "ArrowDown")
        return {TMenuKey::Down, 0};
    if (Key == "ArrowLeft")
        return {TMenuKey::Left, 0};
    if (Key == "ArrowRight")
        return {TMenuKey::Right, 0};
    if (Key == "Enter" || Key == " ")
        return {TMenuKey::Enter, 0};
    if (Key == "Escape")
        return {TMenuKey::Escape, 0};
    // The mnemonics of the layouts are ASCII letters and digits.
    if (Key.size() == 1 && std::isalnum(static_cast<unsigned char>(Key[0]))) {
        const auto Letter = static_cast<char32_t>(std::tolower(static_cast<unsigned char>(Key[0])));
        return {Event.Alt ? TMenuKey::AltLetter : TMenuKey::Letter, Letter};
    }
    return {TMenuKey::Other, 0};
}

// The arrow key that moves the focus between the window's controls; Alt with an arrow is the browser's.
std::optional<TArrowKey> ArrowKeyOf(const Web::TEvent& Event)
{
    if (Event.Alt)
        return std::nullopt;
    if (Event.Key == "ArrowLeft")
        return TArrowKey::Left;
    if (Event.Key == "ArrowUp")
        return TArrowKey::Up;
    if (Event.Key == "ArrowRight")
        return TArrowKey::Right;
    if (Event.Key == "ArrowDown")
        return TArrowKey::Down;
    return std::nullopt;
}

} // namespace

TWindowSystem::TWindowSystem(std::string Title)
    : Title_(std::move(Title)), Model_({[this](int Id) { Activated(Id); },
                                        [this](int Id, int Control) {
                                            const TForm* Form = Forms_[static_cast<std::size_t>(Id)];
                                            return Form->TabOrder()[static_cast<std::size_t>(Control)]->Visible();
                                        }}),
      Desktop_(ById("desktop")), Taskbar_(ById("task"))
{
    KeyListener_ =
        Web::Listen(Web::val::global("document"), "keydown", [this](const Web::TEvent& Event) { return Key(Event); });
    TaskListener_ = Web::Listen(Taskbar_, "click", [this](const Web::TEvent&) {
        Restore();
        return true;
    });
}

TWindowSystem::~TWindowSystem()
{
    Web::Forget(KeyListener_);
    Web::Forget(TaskListener_);
}

void TWindowSystem::Register(TForm* Form)
{
    std::vector<int> TabOrder(Form->TabOrder().size());
    std::iota(TabOrder.begin(), TabOrder.end(), 0);
    Model_.AddWindow(std::move(TabOrder));
    Forms_.push_back(Form);
    Form->SetHost(this);
    // The page's taskbar button stands for the program, as the main window's entry does on a desktop.
    if (Forms_.size() == 1) {
        Web::val Icon = ById("task-icon");
        Icon.set("src", Web::PictureUrl(Form->FormIcon()));
        Web::Show(Icon, !Form->FormIcon().IsNull());
        Web::SetText(ById("task-caption"), Form->Caption());
    }
}

TForm* TWindowSystem::MainForm() const
{
    return Forms_.empty() ? nullptr : Forms_.front();
}

int TWindowSystem::IdOf(const TForm* Form) const
{
    const auto Found = std::find(Forms_.begin(), Forms_.end(), Form);
    return Found == Forms_.end() ? TActivationModel::None : static_cast<int>(Found - Forms_.begin());
}

TForm* TWindowSystem::Active() const
{
    const int Id = Model_.Active();
    if (Id == TActivationModel::None || Model_.Minimized() || !Model_.Visible(Id))
        return nullptr;
    return Forms_[static_cast<std::size_t>(Id)];
}

void TWindowSystem::Activated(int Id)
{
    TForm* Form = Forms_[static_cast<std::size_t>(Id)];
    FocusDue_ = true;
    if (Form->OnActivate)
        Form->OnActivate(Form);
}

void TWindowSystem::Show(TForm* Form)
{
    if (!Ending_)
        Change([&] { Model_.Show(IdOf(Form)); });
}

void TWindowSystem::Hide(TForm* Form)
{
    if (!Ending_)
        Change([&] { Model_.Hide(IdOf(Form)); });
}

void TWindowSystem::Pressed(TForm* Form)
{
    const int Id = IdOf(Form);
    if (Ending_ || Id == TActivationModel::None || Id == Model_.Active())
        return;
    Dispatch([this, Id](TObject*) { Change([&] { Model_.UserActivated(Id); }); }, Form);
}

void TWindowSystem::Focused(TForm* Form, const TControl* Control)
{
    // The page moves the focus where the layer asked, or where a press or Tab put it; either way the model keeps the
    // last control of each window that had it.
    const int Id = IdOf(Form);
    if (Ending_ || Id == TActivationModel::None)
        return;
    const int Index = Control ? TabIndexOf(*Form, Control) : TActivationModel::None;
    if (!Control || Index != TActivationModel::None)
        Model_.UserFocused(Id, Index);
}

void TWindowSystem::Minimize()
{
    if (!Ending_)
        Change([&] { Model_.Minimize(); });
}

void TWindowSystem::Restore()
{
    if (Ending_)
        return;
    // The keyboard focus comes back with the windows, to the control of the active window that had it, rather
    // than staying on the taskbar's button that the click gave it to, where a key would reach no window.
    FocusDue_ = true;
    Change([&] { Model_.Restore(); });
}

void TWindowSystem::Change(const std::function<void()>& Step)
{
    ++Depth_;
    struct TLeave {
        TWindowSystem& System;
        ~TLeave()
        {
            if (--System.Depth_ == 0)
                System.Follow();
        }
    } Leave{*this};
    Step();
}

void TWindowSystem::Follow()
{
    if (Ending_)
        return;
    // A menu in use belongs to the active window: another window in front, the program minimised or the error box
    // closes it, and the focus goes where the window system puts it.
    if (Menu_.InUse() && (MenuForm_ != Active() || BoxUp() || Model_.ModalBoxUp())) {
        Menu_ = {};
        ShowMenu();
        MenuForm_ = nullptr;
    }
    // Shown, stacked front to back, lit and usable as the model says: the page does it at once, before it draws.
    const auto& Order = Model_.FrontToBack();
    const bool Minimized = Model_.Minimized();
    for (std::size_t Id = 0; Id < Forms_.size(); ++Id) {
        TFormPeer& Peer = Forms_[Id]->Peer();
        const auto Place = std::find(Order.begin(), Order.end(), static_cast<int>(Id));
        const bool Visible = Place != Order.end();
        Peer.SetShown(Visible && !Minimized);
        if (Visible)
            Peer.SetStacking(static_cast<int>(Order.end() - Place));
        Peer.SetLit(static_cast<int>(Id) == Model_.Active() && !Model_.ModalBoxUp());
        Peer.SetEnabled(Model_.Enabled(static_cast<int>(Id)));
    }
    Taskbar_["classList"].call<void>("toggle", std::string("pressed"), !Minimized && Active() != nullptr);
    // Minimised, the program has no keyboard: the control that had the focus leaves the page with its window (a
    // press of a title-bar button leaves the focus where it was), and a key no longer reaches it. The focus comes
    // back with the windows.
    if (Minimized) {
        const Web::val Focused = Web::val::global("document")["activeElement"];
        if (!Focused.isNull() && Desktop_.call<bool>("contains", Focused))
            Focused.call<void>("blur");
    }
    if (!std::exchange(FocusDue_, false) || BoxUp())
        return;
    TForm* Form = Active();
    if (!Form)
        return;
    // The focus goes where the model says: the control that had it last, or the first in tab order, or the
    // window itself.
    const int Target = Model_.FocusTarget(Model_.Active());
    Web::val FocusOptions = Web::val::object();
    FocusOptions.set("preventScroll", true);
    if (Target == TActivationModel::None)
        Form->Peer().Frame().call<void>("focus", FocusOptions);
    else
        Form->TabOrder()[static_cast<std::size_t>(Target)]->Peer().Element().call<void>("focus", FocusOptions);
}

bool TWindowSystem::Key(const Web::TEvent& Event)
{
    if (Ending_)
        return false;
    // A key held down gives one answer: the page's repeats of it do nothing.
    if (Event.Repeat && (Event.Key == "Enter" || Event.Key == " " || Event.Alt))
        return true;
    if (BoxUp())
        return Event.Alt || Event.Key == "Tab";
    TForm* Form = Active();
    if (!Form)
        return false;
    if (Menu_.InUse() && MenuForm_ == Form && MenuKey(*Form, Event))
        return true;
    if (Event.Key == "Tab")
        return Tab(*Form, Event.Shift);
    if (const std::optional<TArrowKey> Arrow = ArrowKeyOf(Event)) {
        BackendEvents::ArrowPressed(*Form, Focused(*Form), *Arrow);
        return true;
    }
    if (Event.Alt && Event.Key.size() == 1) {
        char Letter = Event.Key[0];
        if (Letter >= 'A' && Letter <= 'Z')
            Letter = static_cast<char>(Letter - 'A' + 'a');
        Mnemonic(*Form, static_cast<char32_t>(static_cast<unsigned char>(Letter)));
        // Alt with a letter is the program's, also where no control has it: the browser's own shortcuts stay away.
        return true;
    }
    return false;
}

bool TWindowSystem::Mnemonic(TForm& Form, char32_t Letter)
{
    if (Form.Menu()) {
        TMenuState State;
        const TMenuOutcome Outcome = MenuMnemonic(EntriesOf(Form.Menu()->Items()), State, Letter);
        if (Outcome.Taken) {
            Menu_ = State;
            MenuForm_ = &Form;
            MenuDone(Form, Outcome);
            return true;
        }
    }
    for (TComponent* Component : Form.Components())
        if (auto* Button = dynamic_cast<TButton*>(Component))
            if (Button->Visible() && Web::Mnemonic(Button->Caption()) == Letter) {
                Button->Peer().Element().call<void>("focus");
                BackendEvents::Clicked(*Button);
                return true;
            }
    return false;
}

bool TWindowSystem::MenuKey(TForm& Form, const Web::TEvent& Event)
{
    const auto [Key, Letter] = MenuKeyOf(Event);
    // Alt, Shift and Control alone come before the key they go with.
    if (Key == TMenuKey::Other && (Event.Key == "Alt" || Event.Key == "Shift" || Event.Key == "Control"))
        return true;
    const TMenuOutcome Outcome = ::MenuKey(EntriesOf(Form.Menu()->Items()), Menu_, Key, Letter);
    MenuDone(Form, Outcome);
    return Outcome.Taken;
}

void TWindowSystem::MenuDone(TForm& Form, const TMenuOutcome& Outcome)
{
    const std::vector<TMenuItem*>& Bar = Form.Menu()->Items();
    TMenuItem* Opened = Outcome.Opened ? Bar[static_cast<std::size_t>(Menu_.Entry)] : nullptr;
    TMenuItem* Chosen = nullptr;
    if (Outcome.Chose()) {
        Chosen = Bar[static_cast<std::size_t>(Outcome.Entry)];
        if (Outcome.Item != TMenuState::None)
            Chosen = Chosen->Items()[static_cast<std::size_t>(Outcome.Item)];
    }
    if (!Menu_.InUse())
        MenuForm_ = nullptr;
    ShowMenu();
    // The focus goes back to the control that had it before the command runs, which may show another window.
    if (Outcome.Left)
        Change([this] { FocusDue_ = true; });
    if (Opened)
        BackendEvents::Chosen(*Opened);
    if (Chosen)
        BackendEvents::Chosen(*Chosen);
}

void TWindowSystem::ShowMenu()
{
    // Only one window's menu is in use at a time; every other bar shows nothing highlighted.
    for (TForm* Form : Forms_) {
        if (!Form->Menu())
            continue;
        const bool Here = Form == MenuForm_ && Menu_.InUse();
        Web::PageScript().call<void>("showMenu", Form->Menu()->Peer().Bar(), Here ? Menu_.Entry : TMenuState::None,
                                     Here && Menu_.Open, Here ? Menu_.Item : TMenuState::None);
    }
}

void TWindowSystem::MenuPressed(TMenuItem& Item)
{
    TForm& Form = Item.Bar().Form();
    if (Ending_ || &Form != Active() || Form.Menu() != &Item.Bar())
        return;
    const auto [Entry, Place] = PlaceOf(Item);
    if (Entry == TMenuState::None)
        return;
    if (MenuForm_ != &Form)
        Menu_ = {};
    MenuForm_ = &Form;
    const std::vector<TMenuEntry> Entries = EntriesOf(Form.Menu()->Items());
    TMenuOutcome Outcome;
    if (Place == TMenuState::None) {
        Outcome = MenuEntryPressed(Entries, Menu_, Entry);
    } else {
        // An item of the open list; a separator takes the press and does nothing.
        if (!Entries[static_cast<std::size_t>(Entry)].Items[static_cast<std::size_t>(Place)].Selectable)
            return;
        Menu_ = {};
        Outcome.Entry = Entry;
        Outcome.Item = Place;
        Outcome.Left = true;
    }
    MenuDone(Form, Outcome);
}

void TWindowSystem::MenuHovered(TMenuItem& Item)
{
    const auto [Entry, Place] = PlaceOf(Item);
    if (Ending_ || MenuForm_ != &Item.Bar().Form() || !MenuForm_->Menu() || Entry == TMenuState::None)
        return;
    if (Place == TMenuState::None) {
        MenuDone(*MenuForm_, MenuEntryHovered(EntriesOf(MenuForm_->Menu()->Items()), Menu_, Entry));
        return;
    }
    if (!Menu_.Open || Entry != Menu_.Entry || !Item.Visible() || Item.Caption() == "-")
        return;
    Menu_.Item = Place;
    ShowMenu();
}

void TWindowSystem::MenuDismissed(TMainMenu& Menu)
{
    if (Ending_ || !Menu_.InUse() || !MenuForm_ || MenuForm_->Menu() != &Menu)
        return;
    TMenuOutcome Outcome;
    Outcome.Left = true;
    Menu_ = {};
    MenuDone(*MenuForm_, Outcome);
}

TControl* TWindowSystem::Focused(const TForm& Form) const
{
    const Web::val Element = Web::val::global("document")["activeElement"];
    for (TControl* Control : Form.TabOrder())
        if (Control->Peer().Element() == Element)
            return Control;
    return nullptr;
}

bool TWindowSystem::Tab(TForm& Form, bool Backwards)
{
    const auto& Order = Form.TabOrder();
    const int Next = StepFocus(static_cast<int>(Order.size()), TabIndexOf(Form, Focused(Form)), Backwards,
                               [&Order](int Place) { return Order[static_cast<std::size_t>(Place)]->Visible(); });
    if (Next != NoFocusPlace)
        Order[static_cast<std::size_t>(Next)]->Peer().Element().call<void>("focus");
    return true;
}

void TWindowSystem::ShowErrorBox(const std::string& Text, std::function<void()> Dismissed)
{
    Model_.BeginModalBox();
    Follow();
    // The box blocks the whole page: a cover over the windows, the box in the middle of the screen.
    Web::val Cover = Web::Make("div", "cover", Desktop_);
    Web::val Box = Web::Make("div", "window box lit", Cover);
    Box.call<void>("setAttribute", std::string("role"), std::string("alertdialog"));
    Web::val Bar = Web::Make("div", "title", Box);
    Web::SetText(Web::Make("span", "caption", Bar), Title_);
    Web::val Body = Web::Make("div", "box-body", Box);
    Web::Make("div", "error-icon", Body);
    Web::val Message = Web::Make("div", "box-text", Body);
    Web::SetText(Message, Text);
    Web::val Ok = Web::Make("button", "box-ok", Box);
    Web::SetText(Ok, "OK");
    Box_ = Cover;
    auto Listener = std::make_shared<int>(0);
    *Listener = Web::Listen(Ok, "click", [this, Cover, Listener, Dismissed = std::move(Dismissed)](const Web::TEvent&) {
        Cover.call<void>("remove");
        Web::Forget(*Listener);
        Box_ = Web::val::undefined();
        Model_.EndModalBox();
        FocusDue_ = true;
        Follow();
        if (Dismissed)
            Dismissed();
        return true;
    });
    Ok.call<void>("focus");
}

void TWindowSystem::End()
{
    if (Ending_)
        return;
    Ending_ = true;
    Menu_ = {};
    ShowMenu();
    MenuForm_ = nullptr;
    for (TForm* Form : Forms_)
        Form->Peer().SetShown(false);
    if (BoxUp())
        Box_.call<void>("remove");
    Web::Forget(KeyListener_);
    Web::Forget(TaskListener_);
}
