#include "platform/realseams.h"
#include "platform/text.h"
#include "platform/seams.h"
#include "platform/windowref.h"
#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

namespace qs {

namespace {
// Ends a box when the window it belongs to closes (is hidden by the
// program; a window manager's minimising is spontaneous and ends nothing).
// The window's deletion deletes the box with it, its child.
struct OwnerWatcher : QObject {
    QPointer<QDialog> box;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide && !e->spontaneous() && box) box->done(QDialog::Rejected);
        return false;
    }
};
} // namespace

static MessageButton realMessageBox(const MessageSpec& m)
{
    // A box that belongs to a window which has closed is not shown.
    const QPointer<QWidget> owner(m.owner);
    if (m.owner && (isWindowClosed(m.owner) || !m.owner->isVisible())) return MessageButton::None;
    // On the heap: a box the window owns may go with it, deleted while it is
    // up (exec returns then).
    const QPointer<QMessageBox> guard(new QMessageBox(m.owner ? m.owner : m.parent));
    QMessageBox& box = *guard;
    const auto end = qScopeGuard([&guard] { delete guard.data(); });
    OwnerWatcher watcher;
    if (owner) {
        watcher.box = guard.data();
        owner->installEventFilter(&watcher);
    }
    const auto unwatch = qScopeGuard([&] {
        if (owner) owner->removeEventFilter(&watcher);
    });
    if (m.plainText) box.setTextFormat(Qt::PlainText);
    // The program separates lines with CR LF or a lone CR, which Qt's
    // labels would show as a blank.
    box.setText(withLineFeeds(m.text));
    box.setWindowTitle(QStringLiteral("Quellspan"));
    switch (m.icon) {
    case MessageSpec::Note: box.setIcon(QMessageBox::Information); break;
    case MessageSpec::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageSpec::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageSpec::Question: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    QPushButton* action = box.addButton(m.actionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = nullptr;
    QPushButton* cancel = nullptr;
    if (m.alternateVisible) alternate = box.addButton(m.alternateCaption, QMessageBox::DestructiveRole);
    if (m.cancelVisible) cancel = box.addButton(QMessageBox::Cancel);
    if (m.defaultButton == MessageSpec::AlternateDefault && alternate) box.setDefaultButton(alternate);
    else box.setDefaultButton(action);
    if (cancel) box.setEscapeButton(cancel);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (!guard) return MessageButton::None;
    QAbstractButton* b = box.clickedButton();
    if (b == action) return MessageButton::Action;
    if (alternate && b == alternate) return MessageButton::Alternate;
    if (cancel && b == cancel) return MessageButton::Cancel;
    return MessageButton::None;
}

static void realRunModal(QWidget* w)
{
    if (!w) return;
    // The window may be deleted while the loop runs, so after show() it is reached only through
    // this guard.
    QPointer<QWidget> guard(w);
    QEventLoop loop;
    // The window ends the wait when it is hidden, closed or destroyed.
    struct Watcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override {
            // A spontaneous hide is the window manager minimising the window:
            // the wait goes on.
            if ((e->type() == QEvent::Hide && !e->spontaneous()) || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    w->installEventFilter(&watcher);
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Modality has to be set before show(), as a change has no effect on a window already visible.
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    // A window hidden or closed again during show() has already called quit(), which does nothing
    // to a loop that is not running yet. Entering exec() then would wait for an event that has
    // passed.
    if (guard && guard->isVisible()) loop.exec();
    if (guard) guard->removeEventFilter(&watcher);
}

void installRealSeams()
{
    Seams& s = seams();
    s.messageBox = realMessageBox;
    s.openFile = [](const FileDialogSpec& f) {
        QFileDialog d(f.parent, f.caption, f.directory, f.filter);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        if (!f.prompt.isEmpty()) d.setLabelText(QFileDialog::FileName, f.prompt);
        // Cancelling gives the empty text that callers read as no choice.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().first();
    };
    s.saveFile = [](const FileDialogSpec& f) {
        QFileDialog d(f.parent, f.caption, f.directory, f.filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        if (!f.prompt.isEmpty()) d.setLabelText(QFileDialog::FileName, f.prompt);
        // AnyFile lets the user type the name of a file that does not exist yet.
        d.setFileMode(QFileDialog::AnyFile);
        if (!f.defaultSuffix.isEmpty()) d.setDefaultSuffix(f.defaultSuffix);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
        return d.selectedFiles().first();
    };
    s.pageSetup = [](QPrinter* p, QWidget* parent) {
        QPageSetupDialog d(p, parent);
        return d.exec() == QDialog::Accepted;
    };
    s.printDialog = [](QPrinter* p, QWidget* parent) {
        QPrintDialog d(p, parent);
        return d.exec() == QDialog::Accepted;
    };
    s.runModal = realRunModal;
    s.openUrl = [](const QUrl& u) { return QDesktopServices::openUrl(u); };
}

} // namespace qs
