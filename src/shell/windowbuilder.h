#pragma once
// One way to make the controls of a fixed-layout window: a table of plain
// rows, one per control, in the order the window's layout table lists them,
// so a reader can compare the two line by line. The builder creates each
// control at its designed place, gives it its name, caption, font and focus,
// hands it to the window's member and connects the row's handlers.
//
// A row, in field order (trailing fields may be left out):
//   name, index        control name; element of a control array, else -1
//   kind, text         what the control is; its caption or initial text
//   x, y, w, h         geometry in window coordinates (as designed)
//   tab                place in the keyboard order, -1 for none or "as created"
//   flags              Flag bits below
//   store              qs::ui::to<&Window::Member> (an array member takes index)
//   action             qs::ui::on<&Window::Handler>: the control's main event
//                      (push button Action, check box and radio button Action,
//                      slider ValueChanged, popup Change, text TextChange,
//                      canvas Paint)
//   range              sliders and progress bars: minimum, maximum, value, page
//   enter, exit        qs::ui::on<...>: pointer moved onto / off the control
//   tip                help tag (tool tip), or nullptr
//   fontSize           points; 0 keeps the system size (Small still applies)
//   inside             name of an earlier row whose control holds this one
//   make               Kind::Custom only: qs::ui::make<SomeControl>
//
// Handlers take no argument, the control array's index (Integer), or, for a
// canvas's Paint, the painter (QPainter&). A failure that leaves a handler is
// reported as "Window.Control.Event" and never reaches Qt.
#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <span>
#include <type_traits>
#include "platform/types.h"

class QPainter;
class QWidget;

namespace qs::ui {

enum class Kind {
    Label,       // QLabel, plain text (qs::ElidedLabel with Elide, qs::FitLabel with Fit)
    TextField,   // QLineEdit
    TextArea,    // QPlainTextEdit; Tab moves the focus on
    PushButton,  // QPushButton; Return and Escape press none unless the window says so
    CheckBox,    // QCheckBox
    RadioButton, // qs::RadioButton; the radio buttons of one parent form one group, with the
                 // ticked one its Tab stop and the tick following the arrow keys
    Slider,      // QSlider, horizontal unless Vertical
    PopupMenu,   // qs::PopupMenu
    Canvas,      // qs::Canvas
    ProgressBar, // QProgressBar
    Line,        // a QFrame line: horizontal when wider than high
    Custom,      // made by the row's make
};

enum Flag : unsigned {
    AlignRight = 1u << 0,
    AlignCenter = 1u << 1,
    AlignTop = 1u << 2,     // labels: text starts at the top (else centred vertically)
    SingleLine = 1u << 3,   // labels: no word wrap
    Small = 1u << 4,        // the small system font
    Bold = 1u << 5,
    NoFocus = 1u << 6,
    ClickFocus = 1u << 7,
    Vertical = 1u << 8,     // sliders
    Disabled = 1u << 9,
    Hidden = 1u << 10,
    Checked = 1u << 11,     // check boxes and radio buttons start selected
    DefaultButton = 1u << 12, // drawn as the window's default button
    ScrollBarOn = 1u << 13, // text areas: the vertical scroll bar always shows
    ReadOnly = 1u << 14,    // text fields and areas
    LibraryText = 1u << 15, // text fields whose text a library keeps: no longer than it keeps
    Elide = 1u << 16,       // labels: one line, cut with "…" when too long, the whole text as tool tip
    Fit = 1u << 17,         // labels: one line, drawn smaller when too long, so it shows whole
};

struct Range {
    int min = 0;
    int max = 0;
    int value = 0;
    int page = 0;
};

template <class W> using Store = void (*)(W&, QWidget* control, int index);
template <class W> using Handler = void (*)(W&, int index, QPainter* painter);
using Make = QWidget* (*)(QWidget* parent);

template <class W> struct Row {
    const char* name;
    int index;
    Kind kind;
    const char* text;
    int x, y, w, h;
    int tab = -1;
    unsigned flags = 0;
    Store<W> store = nullptr;
    Handler<W> action = nullptr;
    Range range{};
    Handler<W> enter = nullptr;
    Handler<W> exit = nullptr;
    const char* tip = nullptr;
    int fontSize = 0;
    const char* inside = nullptr;
    Make make = nullptr;
};

// ---- the small font and centring, for every window ----

// The small system font. The Linux themes have no size of their own for it,
// so it is the regular font scaled as the desktop designs scale it, 11 to 13,
// and never below 6 points (8 pixels for a pixel-sized font).
QFont smallFont(const QFont& regular);
QFont smallFont();
// Puts the window in the middle of its screen's available area, frame
// included where it is known; a window larger than the area keeps its
// top-left corner on it. A frame that a window manager adds later is brought
// onto the area when it first shows, so the title bar is on the screen too.
void centreOnScreen(QWidget* window);

// ---- building ----

namespace detail {
struct ErasedRow {
    const char* name;
    int index;
    Kind kind;
    const char* text;
    int x, y, w, h;
    int tab;
    unsigned flags;
    Range range;
    const char* tip;
    int fontSize;
    const char* inside;
    Make make;
    std::function<void(QWidget*)> store;
    std::function<void(QPainter*)> action, enter, exit;
};
// Creates the controls under content in row order, sets the tab order of the
// rows that give one, and connects the handlers with owner (the window) as
// their receiver. location is the window's name in failure reports.
void build(QObject* owner, QWidget* content, const QString& location, std::span<ErasedRow> rows);

template <class T> struct MemberTraits;
template <class C, class T> struct MemberTraits<T C::*> {
    using Class = C;
    using Type = T;
};
template <class F> struct MethodTraits;
template <class C, class R, class... A> struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    static constexpr std::size_t arity = sizeof...(A);
};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
} // namespace detail

// The store of a row: puts the control into the window's member, or into
// element index of an array member.
template <auto Member>
void to(typename detail::MemberTraits<decltype(Member)>::Class& w, QWidget* control, int index)
{
    using T = typename detail::MemberTraits<decltype(Member)>::Type;
    if constexpr (detail::IsStdArray<T>::value) {
        (w.*Member).at(std::size_t(index)) = static_cast<typename T::value_type>(control);
    } else {
        w.*Member = static_cast<T>(control);
    }
}

// A handler of a row: calls the window's method with what it takes.
template <auto Method>
void on(typename detail::MethodTraits<decltype(Method)>::Class& w, int index, QPainter* painter)
{
    using C = typename detail::MethodTraits<decltype(Method)>::Class;
    if constexpr (std::is_invocable_v<decltype(Method), C&, QPainter&>) {
        if (painter) (w.*Method)(*painter);
    } else if constexpr (detail::MethodTraits<decltype(Method)>::arity == 1) {
        (w.*Method)(Integer(index));
    } else {
        (void)index;
        (void)painter;
        (w.*Method)();
    }
}

// The maker of a custom row's control.
template <class Control> QWidget* make(QWidget* parent) { return new Control(parent); }

// Builds the rows' controls as children of content (the window itself or its
// central widget) for the window w. Failures in handlers are reported under
// location, "Window.Control.Event".
template <class W>
void build(W& w, QWidget* content, std::span<const Row<W>> rows, const QString& location)
{
    std::vector<detail::ErasedRow> erased;
    erased.reserve(rows.size());
    for (const Row<W>& r : rows) {
        detail::ErasedRow e{r.name, r.index, r.kind, r.text, r.x, r.y, r.w, r.h, r.tab, r.flags,
                            r.range, r.tip, r.fontSize, r.inside, r.make, {}, {}, {}, {}};
        if (r.store) e.store = [&w, s = r.store, i = r.index](QWidget* c) { s(w, c, i); };
        auto bind = [&w, i = r.index](Handler<W> h) -> std::function<void(QPainter*)> {
            if (!h) return {};
            return [&w, h, i](QPainter* g) { h(w, i, g); };
        };
        e.action = bind(r.action);
        e.enter = bind(r.enter);
        e.exit = bind(r.exit);
        erased.push_back(std::move(e));
    }
    detail::build(&w, content, location, erased);
}

template <class W, std::size_t N>
void build(W& w, QWidget* content, const Row<W> (&rows)[N], const QString& location)
{
    build(w, content, std::span<const Row<W>>(rows, N), location);
}

} // namespace qs::ui
