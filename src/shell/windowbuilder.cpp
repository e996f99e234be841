#include "shell/windowbuilder.h"
#include "platform/canvas.h"
#include "platform/elidedlabel.h"
#include "platform/failures.h"
#include "platform/fitlabel.h"
#include "platform/guard.h"
#include "platform/popupmenu.h"
#include "platform/radiobutton.h"
#include "platform/text.h"
#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <algorithm>
#include <map>

namespace qs::ui {

QFont smallFont(const QFont& regular)
{
    QFont f = regular;
    if (f.pointSizeF() > 0) f.setPointSizeF(std::max(6.0, f.pointSizeF() * 11.0 / 13.0));
    else if (f.pixelSize() > 0) f.setPixelSize(std::max(8, f.pixelSize() * 11 / 13));
    return f;
}

QFont smallFont() { return smallFont(QGuiApplication::font()); }

namespace {

// Until a window manager has framed a window, Qt puts the window's content at
// the corner it was asked for, so the frame's title bar can end above or left
// of the screen. Once the frame is known, its corner is brought onto the
// available area, once: the window is the user's to move after that.
class FrameOnScreen : public QObject {
public:
    explicit FrameOnScreen(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("qsFrameOnScreen"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != window_) return false;
        // The window manager has framed the window by the time it activates
        // it; a move asked for while it is still mapping the window is lost.
        if (e->type() != QEvent::WindowActivate) return false;
        const QRect frame = window_->frameGeometry();
        if (!window_->isVisible() || frame == window_->geometry()) return false; // not framed yet
        window_->removeEventFilter(this);
        deleteLater();
        QScreen* s = window_->screen();
        if (!s) return false;
        const QRect avail = s->availableGeometry();
        const QPoint corner(std::max(frame.x(), avail.x()), std::max(frame.y(), avail.y()));
        if (corner != frame.topLeft()) {
            // Not from inside the activation that found it.
            QWidget* w = window_;
            QMetaObject::invokeMethod(w, [w, corner] { w->move(corner); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void centreOnScreen(QWidget* window)
{
    if (!window) return;
    QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect avail = s->availableGeometry();
    const QSize size = window->frameGeometry().size().expandedTo(window->sizeHint());
    // A window larger than the area is not centred off it: its top-left
    // corner, with the title bar and the menus, stays on the screen.
    const QPoint corner(avail.x() + std::max(0, (avail.width() - size.width()) / 2),
                        avail.y() + std::max(0, (avail.height() - size.height()) / 2));
    window->move(corner);
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint)
        && window->frameGeometry() == window->geometry()
        && !window->findChild<QObject*>(QStringLiteral("qsFrameOnScreen"), Qt::FindDirectChildrenOnly))
        new FrameOnScreen(window);
}

namespace {

// Runs enter and exit when the pointer moves onto and off a control.
class HoverHook : public QObject {
public:
    HoverHook(QWidget* control, std::function<void()> enter, std::function<void()> exit)
        : QObject(control), enter_(std::move(enter)), exit_(std::move(exit))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Enter && enter_) enter_();
        else if (e->type() == QEvent::Leave && exit_) exit_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> enter_, exit_;
};

QWidget* create(const detail::ErasedRow& r, QWidget* parent)
{
    const QString text = QString::fromUtf8(r.text ? r.text : "");
    switch (r.kind) {
    case Kind::Label: {
        auto* elided = (r.flags & Elide) ? new qs::ElidedLabel(parent) : nullptr;
        QLabel* l = elided ? elided : (r.flags & Fit) ? new qs::FitLabel(parent) : new QLabel(parent);
        // Texts from files and from the program's own failures are shown as
        // they are: never as rich text.
        l->setTextFormat(Qt::PlainText);
        if (elided) elided->setText(text);
        else l->setText(text);
        l->setWordWrap(!(r.flags & (SingleLine | Elide | Fit)));
        const Qt::Alignment h = (r.flags & AlignRight)    ? Qt::AlignRight
                                : (r.flags & AlignCenter) ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
        l->setAlignment(h | ((r.flags & AlignTop) ? Qt::AlignTop : Qt::AlignVCenter));
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    }
    case Kind::TextField: {
        auto* e = new QLineEdit(text, parent);
        e->setReadOnly(r.flags & ReadOnly);
        if (r.flags & LibraryText) e->setMaxLength(int(qs::kMaxTextLength));
        return e;
    }
    case Kind::TextArea: {
        auto* e = new QPlainTextEdit(text, parent);
        e->setTabChangesFocus(true);
        e->setReadOnly(r.flags & ReadOnly);
        if (r.flags & ScrollBarOn) e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return e;
    }
    case Kind::PushButton: {
        auto* b = new QPushButton(text, parent);
        // Return and Escape press no button by themselves: a window whose
        // design names a default or cancel button handles those keys itself.
        b->setAutoDefault(false);
        b->setDefault(r.flags & DefaultButton);
        return b;
    }
    case Kind::CheckBox: {
        auto* b = new QCheckBox(text, parent);
        b->setChecked(r.flags & Checked);
        return b;
    }
    case Kind::RadioButton: {
        auto* b = new qs::RadioButton(text, parent);
        b->setChecked(r.flags & Checked);
        return b;
    }
    case Kind::Slider: {
        auto* s = new QSlider((r.flags & Vertical) ? Qt::Vertical : Qt::Horizontal, parent);
        s->setRange(r.range.min, r.range.max);
        s->setValue(r.range.value);
        s->setSingleStep(1);
        s->setPageStep(r.range.page);
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        return s;
    }
    case Kind::PopupMenu:
        return new qs::PopupMenu(parent);
    case Kind::Canvas:
        return new qs::Canvas(parent);
    case Kind::ProgressBar: {
        auto* p = new QProgressBar(parent);
        p->setRange(r.range.min, r.range.max);
        p->setValue(r.range.value);
        p->setTextVisible(false);
        return p;
    }
    case Kind::Line: {
        auto* f = new QFrame(parent);
        f->setFrameShape(r.w >= r.h ? QFrame::HLine : QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }
    case Kind::Custom:
        if (!r.make) throw NilObjectException(QStringLiteral("no maker for %1").arg(QString::fromLatin1(r.name)));
        return r.make(parent);
    }
    throw TypeMismatchException(QStringLiteral("control kind"));
}

// The event name of a control's main handler, for failure reports.
const char* actionEvent(Kind k)
{
    switch (k) {
    case Kind::Slider: return "ValueChanged";
    case Kind::PopupMenu: return "Change";
    case Kind::TextField:
    case Kind::TextArea: return "TextChange";
    case Kind::Canvas: return "Paint";
    default: return "Action";
    }
}

void connectAction(QObject* owner, QWidget* c, Kind kind, const std::function<void(QPainter*)>& call)
{
    auto plain = [call] { call(nullptr); };
    switch (kind) {
    case Kind::PushButton:
        QObject::connect(static_cast<QPushButton*>(c), &QPushButton::clicked, owner, plain);
        break;
    case Kind::CheckBox:
        // A tick set in code runs the handler too; code that must not set it
        // off holds the ignore flag around it.
        QObject::connect(static_cast<QCheckBox*>(c), &QCheckBox::toggled, owner, plain);
        break;
    case Kind::RadioButton:
        // Only the button that becomes selected acts, not the one it clears.
        QObject::connect(static_cast<QRadioButton*>(c), &QRadioButton::toggled, owner,
                         [call](bool on) { if (on) call(nullptr); });
        break;
    case Kind::Slider:
        QObject::connect(static_cast<QSlider*>(c), &QSlider::valueChanged, owner, plain);
        break;
    case Kind::PopupMenu:
        static_cast<qs::PopupMenu*>(c)->onChange = plain;
        break;
    case Kind::TextField:
        QObject::connect(static_cast<QLineEdit*>(c), &QLineEdit::textChanged, owner, plain);
        break;
    case Kind::TextArea:
        QObject::connect(static_cast<QPlainTextEdit*>(c), &QPlainTextEdit::textChanged, owner, plain);
        break;
    case Kind::Canvas:
        static_cast<qs::Canvas*>(c)->onPaint = [call](QPainter& g) { call(&g); };
        break;
    default:
        throw TypeMismatchException(QStringLiteral("no action for this control kind"));
    }
}

// The handler, reporting whatever leaves it as location.control.event.
std::function<void(QPainter*)> reporting(const std::function<void(QPainter*)>& h, const QString& location,
                                         const char* name, const char* event)
{
    const QString where = location + QLatin1Char('.') + QString::fromLatin1(name) + QLatin1Char('.')
                          + QString::fromLatin1(event);
    return [h, where](QPainter* g) {
        try {
            h(g);
        } catch (...) {
            qs::reportFailure(where, 0, std::current_exception());
        }
    };
}

} // namespace

namespace detail {

void build(QObject* owner, QWidget* content, const QString& location, std::span<ErasedRow> rows)
{
    struct Placed {
        QWidget* control;
        int x, y;
    };
    QHash<QString, Placed> byName;
    std::multimap<int, QWidget*> tabbed;
    for (ErasedRow& r : rows) {
        QWidget* parent = content;
        int x = r.x, y = r.y;
        if (r.inside) {
            const auto it = byName.constFind(QString::fromLatin1(r.inside));
            if (it == byName.cend())
                throw NilObjectException(QStringLiteral("%1 is not built before %2")
                                             .arg(QString::fromLatin1(r.inside), QString::fromLatin1(r.name)));
            parent = it->control;
            x -= it->x;
            y -= it->y;
        }
        QWidget* c = create(r, parent);
        c->setObjectName(QString::fromLatin1(r.name));
        if (r.index >= 0) c->setProperty("index", r.index);
        QFont f = c->font();
        if (r.fontSize > 0) f.setPointSize(r.fontSize);
        if (r.flags & Small) f = smallFont(f);
        if (r.flags & Bold) f.setBold(true);
        c->setFont(f);
        if (r.flags & NoFocus) c->setFocusPolicy(Qt::NoFocus);
        if (r.flags & ClickFocus) c->setFocusPolicy(Qt::ClickFocus);
        if (r.flags & Disabled) c->setEnabled(false);
        if (r.flags & Hidden) c->setVisible(false);
        if (r.tip) c->setToolTip(QString::fromUtf8(r.tip));
        c->setGeometry(x, y, r.w, r.h);
        byName.insert(QString::fromLatin1(r.name), Placed{c, r.x, r.y});
        if (r.tab >= 0) tabbed.emplace(r.tab, c);
        if (r.store) r.store(c);
        if (r.action) connectAction(owner, c, r.kind, reporting(r.action, location, r.name, actionEvent(r.kind)));
        if (r.enter || r.exit) {
            auto enter = r.enter ? reporting(r.enter, location, r.name, "MouseEnter") : nullptr;
            auto exit = r.exit ? reporting(r.exit, location, r.name, "MouseExit") : nullptr;
            if (r.kind == Kind::Canvas) {
                // A canvas reports a drag that leaves it as an exit itself.
                auto* canvas = static_cast<qs::Canvas*>(c);
                if (enter) canvas->onMouseEnter = [enter] { enter(nullptr); };
                if (exit) canvas->onMouseExit = [exit] { exit(nullptr); };
            } else {
                new HoverHook(
                    c, [enter] { if (enter) enter(nullptr); }, [exit] { if (exit) exit(nullptr); });
            }
        }
    }
    QWidget* previous = nullptr;
    for (const auto& [tab, c] : tabbed) {
        (void)tab;
        if (previous) QWidget::setTabOrder(previous, c);
        previous = c;
    }
}

} // namespace detail

} // namespace qs::ui
