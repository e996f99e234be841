// The main window's menu update (Delete Instrument, the Groups menu, the
// help documents) and File > Print.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QSlider>
#include "editor/addwnd.h"
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "messages/errorhandler.h"
#include "platform/folders.h"
#include "shell/helpmenu.h"
#include "shell/menubar.h"
#include "shell/prefswnd.h"
#include "support/filefixture.h"
#include "support/testsupport.h"

using namespace Globals;

namespace {

// QVERIFY leaves only this function when it fails. The running test is marked as failed, but the
// caller carries on with its next line.
void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<!DOCTYPE html><html></html>");
}

// Counts hide and show events of a control.
struct VisibilityLog : QObject {
    // The counts start at zero for each log, and a log watches just the control it is installed
    // on, so printToPdf makes one per control.
    int hides = 0, shows = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) ++hides;
        if (e->type() == QEvent::Show) ++shows;
        // False lets the event go on to the control, so watching it does not change how it hides
        // or shows.
        return false;
    }
};

// The order is fixed and null controls are skipped. Two calls on the same window therefore line up
// entry by entry, which printToPdf relies on when it compares the hidden states before and after
// printing.
QList<QWidget*> printHidden(MainWnd* w)
{
    QList<QWidget*> out;
    for (QWidget* c : {static_cast<QWidget*>(w->HScroll), static_cast<QWidget*>(w->InLabelTxt),
                       static_cast<QWidget*>(w->ZoomScroll), static_cast<QWidget*>(w->OutLabelTxt)})
        if (c) out << c;
    return out;
}

// The first row, from the top, in which column x is not white.
int firstInk(const QImage& img, int x, int from = 0)
{
    for (int y = from; y < img.height(); ++y)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) return y;
    // -1 means the column is white from row `from` down to the bottom edge. Callers check for a
    // positive row before using it.
    return -1;
}
// The first row holding anything that is not white, left of column xEnd.
int firstInkRow(const QImage& img, int xEnd, int from = 0)
{
    for (int y = from; y < img.height(); ++y)
        for (int x = 0; x < xEnd; ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) return y;
    return -1;
}

// The size in points of the one page of a PDF, from its media box.
QSize mediaBox(const QByteArray& pdf)
{
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    if (!m.hasMatch()) return {};
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()).toSize();
}

// What a PDF's pages are made of, in the order of the file: the page boxes,
// the size of each image and the fonts.
QStringList pdfOutline(const QByteArray& pdf)
{
    static const QRegularExpression part(
        QStringLiteral("/MediaBox \\[[^\\]]*\\]|/Width \\d+\\s*/Height \\d+|/BaseFont /\\S+"));
    QStringList out;
    for (const QRegularExpressionMatch& m : part.globalMatch(QString::fromLatin1(pdf)))
        out << m.captured().simplified();
    return out;
}

// The names come in list order, so a comparison with an expected list checks the sorting as well
// as the filtering.
QStringList rows(const MainWnd* w)
{
    QStringList out;
    for (int i = 0; i < w->InstrumentNameBtn->listCount(); ++i) out << w->InstrumentNameBtn->rowText(i);
    return out;
}

// A small library over two classes and the groups; class 0 is listed.
// The angles and results the window shows: beam and field angle, throw,
// light, beam and field diameter, angle of incidence.
QStringList shownType(MainWnd* w)
{
    // The order matters to groupFilter: the two angles come first and the five results after them,
    // so that mid(2) picks out just the results.
    return {w->BeamAngleEF->text(),    w->FieldAngleEF->text(),    w->ThrowEF->text(),
            w->FootcandlesEF->text(),  w->BeamDiameterEF->text(), w->FieldDiameterEF->text(),
            w->AngleIncidenceEF->text()};
}

// The last argument of addType holds the groups as bits, 2 for the first group, 4 for the second
// and so on. Alpha (2) is in Favorites, Beta (4) in Stock, Zoom (4 | 16) in both Stock and
// Domestic, and Gamma (0) in none. The expected lists in groupFilter_data depend on these values.
void groupFixture(MainWnd* w)
{
    using qs::test::addType;
    addType("Alpha", 0, 10, 20, 20000, false, 0, 0, 0, 2);
    addType("Beta", 0, 30, 40, 8000, false, 0, 0, 0, 4);
    addType("Gamma", 0, 20, 30, 9000, false, 0, 0, 0, 0);
    // Delta shares the Stock bit with Beta but belongs to class 1, which is switched off below. It
    // must never turn up in a list, even when the Stock filter is on.
    addType("Delta", 1, 40, 50, 5000, false, 0, 0, 0, 4);
    addType("Zoom", 0, 15, 25, 12000, true, 30, 40, 6000, 4 | 16);
    // -1 stands for a class that is switched on and 0 for one that is off, so only class 0 is on.
    gCurrentClass = QSArray<Integer>{-1, 0, 0, 0, 0};
    // setChecked emits a signal when the state changes. The flag is up just while the five buttons
    // are brought into line with gCurrentClass, and it has to come down again before a test uses
    // the window.
    gIgnoreAction = true;
    for (int k = 0; k < 5; ++k) w->TypeBtn(k)->setChecked(gCurrentClass(k) == -1);
    gIgnoreAction = false;
    const char* const names[] = {"Favorites", "Stock", "Video & Film", "Domestic", "Overseas", "Other"};
    // The stored names count from 1 while the array here and the menu's GroupItem count from 0.
    // "Stock" is gGroupNameStr(2), names[1] and GroupItem(1).
    for (int g = 1; g <= 6; ++g) gGroupNameStr(g) = QString::fromLatin1(names[g - 1]);
    w->TrimHeightEF->setText("20");
    w->FloorDistanceEF->setText("20");
}

} // namespace

class TstMenus : public QObject {
    Q_OBJECT

    QPointer<MainWnd> w;
    // The cast gives null if the window carries some other menu widget, so the tests that call
    // through it depend on what windowCarriesTheSharedBar checks.
    mnuWorkspace* bar() { return qobject_cast<mnuWorkspace*>(w->menuWidget()); }

private slots:
    void init()
    {
        // The model is reset before the window is built, so the constructor does not see values
        // left by the previous test. The window is then registered in gMainWnd, where code that
        // works through the global finds it.
        qs::test::resetModel();
        w = new MainWnd;
        gMainWnd.set(w);
    }
    void cleanup()
    {
        // If the window is already gone the QPointer yields null, and deleting null does nothing.
        delete w.data();
        // Several tests point the resources folder at a temporary directory. Without this reset
        // that setting would carry over into the next test.
        qs::folders::resetAll();
    }

    void windowCarriesTheSharedBar()
    {
        QCOMPARE(w->menuWidget(), static_cast<QWidget*>(QS5::mnuWorkspace()));
        QVERIFY(!bar()->isNativeMenuBar());
        // Accessors reach the entries by name; a bad group index is refused.
        QCOMPARE(w->CloseWnditem(), bar()->item("CloseWnditem"));
        // Group indexes run from 0 to 5, so 5 is the last entry and 6 is the first one that must
        // throw.
        QCOMPARE(w->GroupItem(5)->text(), QString("Other"));
        QVERIFY_THROWS_EXCEPTION(OutOfBoundsException, w->GroupItem(6));
        QVERIFY(mnuWorkspace::hasHandler("PrintItem"));
    }

    // Delete acts on a real, named type only.
    void deleteEnabling_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("nameAtZero");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << -1 << "" << false;
        QTest::newRow("zero, no name") << 0 << "" << false;
        // A name alone is not enough: index 0 stays disabled even when its slot holds one.
        QTest::newRow("zero with a stale name") << 0 << "Ghost" << false;
        QTest::newRow("first") << 1 << "" << true;
        QTest::newRow("last") << 3 << "" << true;
        QTest::newRow("unnamed") << 2 << "" << false;
        QTest::newRow("past the end") << 4 << "" << false;
        // 900 lies far outside the table. The update has to check the range before it reads the
        // name, because the test also demands that no failure is reported.
        QTest::newRow("past the table") << 900 << "" << false;
    }
    void deleteEnabling()
    {
        QFETCH(int, current);
        QFETCH(QString, nameAtZero);
        QFETCH(bool, enabled);
        // The three types land at indexes 1 to 3. The second has an empty name, which makes index
        // 2 the unnamed case, and 4 is the first index past the end.
        qs::test::addType("Alpha", 0, 20, 30, 1000);
        qs::test::addType("", 0, 20, 30, 1000);
        qs::test::addType("Gamma", 1, 20, 30, 1000);
        gTypeNameStr(0) = nameAtZero;
        gCurrentInst = current;
        bar()->refresh();
        QCOMPARE(w->DeleteInstrumentItem()->isEnabled(), enabled);
        // New Instrument does not depend on the current type, so it is enabled in every row.
        QVERIFY(w->NewInstrumentItem()->isEnabled());
        QVERIFY(qs::reportedFailures().empty());
    }

    void groupsMenu_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<bool>>("groupChecks");
        QTest::addColumn<bool>("none");
        QTest::addColumn<bool>("all");
        const QList<bool> off(6, false);
        // The view value is a bit mask. Group item g is checked when bit 2 << g is set, None has
        // the bit 128, and All is checked only when the whole value is 0.
        QTest::newRow("no filter") << 0 << off << false << true;
        QTest::newRow("Stock") << 4 << QList<bool>{false, true, false, false, false, false} << false << false;
        QTest::newRow("None") << 128 << off << true << false;
        QTest::newRow("union") << (4 | 16 | 128) << QList<bool>{false, true, false, true, false, false} << true
                               << false;
        // 126 is 2 + 4 + 8 + 16 + 32 + 64, all six groups without None. All stays unchecked,
        // because types in no group are still filtered out.
        QTest::newRow("every group") << 126 << QList<bool>(6, true) << false << false;
    }
    void groupsMenu()
    {
        QFETCH(int, view);
        QFETCH(QList<bool>, groupChecks);
        QFETCH(bool, none);
        QFETCH(bool, all);
        gViewGroups = view;
        bar()->refresh();
        QVERIFY(w->GroupsAllItem()->isEnabled());
        QVERIFY(w->GroupsNoneItem()->isEnabled());
        QCOMPARE(w->GroupsAllItem()->isChecked(), all);
        QCOMPARE(w->GroupsNoneItem()->isChecked(), none);
        for (int g = 0; g < 6; ++g) {
            QVERIFY(w->GroupItem(g)->isEnabled());
            QCOMPARE(w->GroupItem(g)->isChecked(), groupChecks[g]);
        }
    }

    void groupCaptions()
    {
        // A single ampersand in a menu text marks a shortcut letter, so the menu has to double
        // each one. A name that already holds two gets four, and an empty name leaves an empty but
        // enabled entry.
        gGroupNameStr(1) = "Rock & Roll";
        gGroupNameStr(2) = "";
        gGroupNameStr(3) = "A&&B";
        gGroupNameStr(4) = "Domestic";
        bar()->refresh();
        QCOMPARE(w->GroupItem(0)->text(), QString("Rock && Roll"));
        QCOMPARE(w->GroupItem(1)->text(), QString());
        QVERIFY(w->GroupItem(1)->isEnabled());
        QCOMPARE(w->GroupItem(2)->text(), QString("A&&&&B"));
        QCOMPARE(w->GroupItem(3)->text(), QString("Domestic"));
        QCOMPARE(gGroupNameStr(1), QString("Rock & Roll")); // the stored name stays
    }

    // A failure in the Groups menu update is reported; the help documents are
    // still listed.
    void groupsMenuFailure()
    {
        const QString res = qs::test::tempDir();
        QDir(res).mkpath("Help");
        touch(res + "/Help/Guide.html");
        qs::folders::setResources(res);
        // With the names cut off after index 3, items 0 to 2 can still be filled from names 1 to
        // 3. Item 3 needs name 4, which throws, so item 2 ends up enabled and item 3 does not.
        gGroupNameStr.redim(3);
        bar()->refresh();
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("MainWnd.SetGroupsMenu"));
        QCOMPARE(qs::reportedFailures()[0].kind, QString("OutOfBoundsException"));
        QCOMPARE(qs::reportedFailures()[0].marker, 12.0f);
        QCOMPARE(w->GroupItem(2)->isEnabled(), true);
        QCOMPARE(w->GroupItem(3)->isEnabled(), false);
        // The one document is listed although the groups part failed before it, so an error in one
        // part of the update must not end the whole update.
        QCOMPARE(w->QSHelpItem()->menu()->actions().size(), 1);
    }

    void helpSubmenu()
    {
        qs::test::ScriptedSeams s;
        const QString res = qs::test::tempDir();
        QDir(res).mkpath("Help");
        // Units is created before Basics & More but expected after it, so the order must come from
        // the names. The dot file must not be listed at all, which leaves two entries.
        touch(res + "/Help/Units.html");
        touch(res + "/Help/.hidden");
        touch(res + "/Help/Basics & More.html");
        qs::folders::setResources(res);
        QMenu* help = w->QSHelpItem()->menu();
        QVERIFY(help);
        for (int pass = 0; pass < 2; ++pass) { // rebuilt, not added to
            // Emitting the signal runs the update as opening the Help menu would, without putting
            // a menu on the screen.
            emit bar()->menuOf("HelpMenu")->aboutToShow();
            QCOMPARE(help->actions().size(), 2);
        }
        auto* first = qobject_cast<HelpDocMenuItem*>(help->actions()[0]);
        auto* second = qobject_cast<HelpDocMenuItem*>(help->actions()[1]);
        QVERIFY(first && second);
        QCOMPARE(first->text(), QString("Basics && More"));
        QCOMPARE(first->iconText(), QString("Basics & More"));
        QCOMPARE(second->text(), QString("Units"));
        // The scripted seams record the address in openedUrls, so the test can check which
        // document was asked for.
        second->trigger();
        QCOMPARE(s.openedUrls.size(), size_t(1));
        QCOMPARE(s.openedUrls[0], QUrl::fromLocalFile(res + "/Help/Units.html"));
        // Taken out of the folder: gone at the next update.
        QFile::remove(res + "/Help/Units.html");
        // The rebuild replaces the entries, so first and second must not be used after this point.
        // The submenu pointer itself stays in use through every rebuild.
        bar()->refresh();
        QCOMPARE(help->actions().size(), 1);
        // A missing Help folder is not an error: the submenu becomes empty and its parent entry
        // stays enabled.
        QDir(res + "/Help").removeRecursively();
        bar()->refresh();
        QVERIFY(help->actions().isEmpty());
        QVERIFY(w->QSHelpItem()->isEnabled());
    }


    // ---- the group view filter ----

    void groupFilter_data()
    {
        QTest::addColumn<QStringList>("commands"); // "all", "none" or a group index
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("listed");
        const QStringList everyone{"Alpha", "Beta", "Gamma", "Zoom"};
        QTest::newRow("Stock") << QStringList{"1"} << 4 << QStringList{"Beta", "Zoom"};
        // Choosing a group switches its bit, so the second choice takes Stock out again, the view
        // returns to 0 and the full list comes back.
        QTest::newRow("Stock twice") << QStringList{"1", "1"} << 0 << everyone;
        QTest::newRow("None") << QStringList{"none"} << 128 << QStringList{"Gamma"};
        // None and the groups add up: 128 + 2 gives 130, which lists Gamma for having no group and
        // Alpha for being in Favorites.
        QTest::newRow("None with Favorites") << QStringList{"none", "0"} << 130 << QStringList{"Alpha", "Gamma"};
        QTest::newRow("union") << QStringList{"0", "3"} << 18 << QStringList{"Alpha", "Zoom"};
        // All clears every bit at once, whatever was chosen before: 2 + 16 + 128 becomes 0.
        QTest::newRow("All after a union") << QStringList{"0", "3", "none", "all"} << 0 << everyone;
        QTest::newRow("None twice") << QStringList{"none", "none"} << 0 << everyone;
        QTest::newRow("a group nobody is in") << QStringList{"5"} << 64 << QStringList{};
    }
    void groupFilter()
    {
        QFETCH(QStringList, commands);
        QFETCH(int, view);
        QFETCH(QStringList, listed);
        groupFixture(w);
        w->Init(); // Alpha shown, with its results
        for (const QString& c : commands) {
            if (c == "all") QVERIFY(bar()->choose("GroupsAllItem"));
            else if (c == "none") QVERIFY(bar()->choose("GroupsNoneItem"));
            else QVERIFY(bar()->choose("GroupItem", c.toInt()));
        }
        QCOMPARE(gViewGroups, Integer(view));
        QCOMPARE(rows(w), listed);
        QCOMPARE(w->FoundTxt->text(), QString("%1 found").arg(listed.size()));
        // The window shows the first listed type, exactly as selecting it by
        // hand does; with nothing listed, no type and no results.
        const QStringList shown = shownType(w);
        if (listed.isEmpty()) {
            QCOMPARE(w->MessagesEF->text(), QString("No matches found"));
            QCOMPARE(gCurrentInst, Integer(-1));
            // Only the five results after the two angles are required to be empty here.
            QCOMPARE(shown.mid(2), QStringList(5, QString()));
        } else {
            QCOMPARE(w->InstrumentNameBtn->listIndex(), 0);
            QCOMPARE(gTypeNameStr(gCurrentInst), listed.front());
            // Row 0 is already selected, so the selection is dropped first to make choosing it a
            // real change. The values kept in `shown` must then match what the selection handler
            // produces.
            w->InstrumentNameBtn->setListIndex(-1);
            w->InstrumentNameBtn->setListIndex(0);
            QCOMPARE(shown, shownType(w));
        }
        // The marks follow at the next update.
        bar()->refresh();
        QCOMPARE(w->GroupsAllItem()->isChecked(), view == 0);
        QCOMPARE(w->GroupsNoneItem()->isChecked(), bool(view & 128));
        // For view 18, which is 2 + 16, only g = 0 and g = 3 give a set bit.
        for (int g = 0; g < 6; ++g) QCOMPARE(w->GroupItem(g)->isChecked(), bool(view & (2 << g)));
        QVERIFY(qs::reportedFailures().empty());
    }

    // A group item shows the first listed type through the selection
    // handler, so the results are that type's own.
    void groupItemShowsFirstType()
    {
        groupFixture(w);
        w->Init();
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha"));
        // What selecting Beta by hand shows.
        for (int i = 0; i < w->InstrumentNameBtn->listCount(); ++i)
            if (w->InstrumentNameBtn->rowText(i) == "Beta") w->InstrumentNameBtn->setListIndex(i);
        const QString beam = w->BeamAngleEF->text(), beamDiameter = w->BeamDiameterEF->text(),
                      light = w->FootcandlesEF->text();
        w->InstrumentNameBtn->setListIndex(0); // back to Alpha
        // Alpha and Beta must differ here. Otherwise the comparisons below would pass even if the
        // results had stayed Alpha's.
        QVERIFY(w->BeamDiameterEF->text() != beamDiameter);

        QCOMPARE(w->_GroupItem_Action(1), false); // Stock: Beta, Zoom
        QCOMPARE(w->InstrumentNameBtn->listIndex(), 0);
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Beta"));
        QCOMPARE(gTypeNameStr(gCurrentInst), QString("Beta"));
        QCOMPARE(w->BeamAngleEF->text(), beam);
        QCOMPARE(w->BeamDiameterEF->text(), beamDiameter);
        QCOMPARE(w->FootcandlesEF->text(), light);

        // Nothing listed: nothing selected, no results, no failure.
        QCOMPARE(w->_GroupItem_Action(1), false); // no filter: Alpha first again
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha"));
        // No type carries the bit 64 of group item 5, so the list comes out empty.
        QCOMPARE(w->_GroupItem_Action(5), false);
        QCOMPARE(w->InstrumentNameBtn->listCount(), 0);
        QCOMPARE(gCurrentInst, Integer(-1));
        QCOMPARE(w->BeamDiameterEF->text(), QString());
        QVERIFY(qs::reportedFailures().empty());
    }

    void allAndNone()
    {
        groupFixture(w);
        w->Init();
        // The update checks the marks of Favorites and None, so there is something for All to
        // clear.
        gViewGroups = 2 | 128;
        bar()->refresh();
        QCOMPARE(w->_GroupsAllItem_Action(), false);
        // The group marks go at once, None's at the next update.
        for (int g = 0; g < 6; ++g) QVERIFY(!w->GroupItem(g)->isChecked());
        QVERIFY(w->GroupsNoneItem()->isChecked());
        bar()->refresh();
        QVERIFY(!w->GroupsNoneItem()->isChecked());
        QVERIFY(w->GroupsAllItem()->isChecked());
        QCOMPARE(w->_GroupsNoneItem_Action(), false);
        // None is added to the view that All has just set to 0, which gives 128 alone and lists
        // only the type without a group.
        QCOMPARE(gViewGroups, Integer(128));
        QCOMPARE(rows(w), QStringList{"Gamma"});
    }

    // ---- printing ----

    void printToPdf_data()
    {
        QTest::addColumn<bool>("zoomType");
        QTest::addColumn<bool>("landscapeA5");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("fixed type") << false << false << false;
        QTest::newRow("zoom type") << true << false << false;
        QTest::newRow("A5 landscape over an earlier print") << false << true << true;
    }
    void printToPdf()
    {
        QFETCH(bool, zoomType);
        QFETCH(bool, landscapeA5);
        QFETCH(bool, earlier);
        qs::test::ScriptedSeams s;
        const QString dir = qs::test::tempDir();
        const QString pdf = dir + "/window.pdf";
        if (earlier) QVERIFY(qs::test::writeBytes(pdf, "%PDF-1.4 an earlier print\n"));
        s.pageSetupAnswers = {true};
        s.printAnswers = {true};
        QSizeF pagePoints;
        s.configurePrinter = [&](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            if (landscapeA5) {
                p->setPageSize(QPageSize(QPageSize::A5));
                p->setPageOrientation(QPageLayout::Landscape);
            }
            p->setFullPage(landscapeA5);
            pagePoints = p->pageLayout().fullRectPoints().size();
        };
        w->InstrumentNameBtn->addRow("Leko 36");
        w->InstrumentNameBtn->setListIndex(0);
        w->TypeOtherTxt->setText("750 W, estimated");
        // The display of a fixed type hides the zoom slider and its labels.
        for (QWidget* c : printHidden(w))
            if (c != w->HScroll) c->setHidden(!zoomType);
        QList<bool> before;
        std::vector<std::unique_ptr<VisibilityLog>> logs;
        for (QWidget* c : printHidden(w)) {
            before << c->isHidden();
            logs.push_back(std::make_unique<VisibilityLog>());
            c->installEventFilter(logs.back().get());
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        QVERIFY(bar()->choose("PrintItem"));
        QVERIFY(qs::reportedFailures().empty());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(1));
        QVERIFY(bytes.size() > 4000);
        // The page the printer was set up for, as Qt's printer draws it into
        // a file of its own.
        QCOMPARE(mediaBox(bytes), pagePoints.toSize());
        QCOMPARE(qs::test::entriesOf(dir), QStringList{"window.pdf"});
        {
            QPrinter printer(QPrinter::HighResolution);
            s.configurePrinter(&printer);
            printer.setOutputFileName(dir + "/printer.pdf");
            for (QWidget* c : printHidden(w)) c->hide();
            QPainter g(&printer);
            w->DrawPrintout(g);
            QVERIFY(g.end());
            for (int i = 0; i < before.size(); ++i) printHidden(w)[i]->setHidden(before[i]);
        }
        QCOMPARE(pdfOutline(bytes), pdfOutline(qs::test::fileBytes(dir + "/printer.pdf")));
        QList<bool> after;
        for (QWidget* c : printHidden(w)) after << c->isHidden();
        QCOMPARE(after, before);
        // The visible ones were hidden for the printout.
        for (size_t i = 0; i < logs.size(); ++i)
            if (!before[int(i)]) QVERIFY(logs[i]->hides > 0);
    }

    void printCancelled_data()
    {
        QTest::addColumn<bool>("pageSetup");
        QTest::newRow("page setup cancelled") << false;
        QTest::newRow("printer dialog cancelled") << true;
    }
    void printCancelled()
    {
        QFETCH(bool, pageSetup);
        qs::test::ScriptedSeams s;
        const QString pdf = qs::test::tempDir() + "/none.pdf";
        s.pageSetupAnswers = {pageSetup};
        s.printAnswers = {false};
        bool configured = false;
        s.configurePrinter = [&](QPrinter*) { configured = true; };
        VisibilityLog log;
        w->HScroll->installEventFilter(&log);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // True reports a cancelled command. A successful or failed run gives false, as
        // printFailureRestores shows for a failure.
        QCOMPARE(w->_PrintItem_Action(), true);
        // Without page setup the printer dialog is not shown at all.
        QCOMPARE(s.printAnswers.size(), size_t(pageSetup ? 0 : 1));
        QVERIFY(!configured);
        QVERIFY(!QFile::exists(pdf));
        // The controls may be hidden only once both dialogs are accepted, so a cancelled print
        // causes no flicker.
        QCOMPARE(log.hides, 0);
        QVERIFY(s.messages.empty());
        QVERIFY(qs::reportedFailures().empty());
    }

    // A print to a file that the disk cannot take whole: the earlier print
    // stays as it was, and the failure is reported, not passed off as a
    // printed page.
    void printToFileThatFallsShort_data()
    {
        // The bytes the disk takes; below 0, the whole print less that (a
        // print's length varies by some hundred bytes from one to the next).
        QTest::addColumn<int>("room");
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for a few bytes") << 10;
        QTest::newRow("room for all but its end") << -4096;
    }
    void printToFileThatFallsShort()
    {
        QFETCH(int, room);
        qs::test::ScriptedSeams s;
        const QString dir = qs::test::tempDir();
        const QString pdf = dir + "/print.pdf";
        QString output;
        s.configurePrinter = [&](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(output);
        };
        w->InstrumentNameBtn->addRow("Leko 36");
        w->InstrumentNameBtn->addRow("Fresnel 8");
        w->InstrumentNameBtn->setListIndex(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The earlier print, and how long the new one is when it is whole.
        s.pageSetupAnswers = {true, true};
        s.printAnswers = {true, true};
        output = pdf;
        QVERIFY(bar()->choose("PrintItem"));
        w->InstrumentNameBtn->setListIndex(1);
        output = dir + "/whole.pdf";
        QVERIFY(bar()->choose("PrintItem"));
        QVERIFY(qs::reportedFailures().empty());
        const QByteArray before = qs::test::fileBytes(pdf);
        QVERIFY(before.startsWith("%PDF"));
        const qsizetype whole = qs::test::fileBytes(output).size();
        QVERIFY(QFile::remove(output));
        if (room < 0) room = int(whole) + room;
        QVERIFY(room < whole);

        s.pageSetupAnswers = {true};
        s.printAnswers = {true};
        output = pdf;
        bool handled = true;
        {
            qs::test::FileSizeLimit full{rlim_t(room)};
            handled = w->_PrintItem_Action();
        }
        QCOMPARE(qs::test::fileBytes(pdf), before);
        QCOMPARE(qs::test::entriesOf(dir), QStringList{"print.pdf"});
        QCOMPARE(handled, false);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("MainWnd.PrintItem"));
        QCOMPARE(qs::reportedFailures()[0].kind, QString("IOException"));
        QCOMPARE(qs::reportedFailures()[0].marker, 0.0f);
        QCOMPARE(s.modalCount, 1); // the error window
        QVERIFY(s.messages.empty());
        QVERIFY(!w->HScroll->isHidden());
    }

    // A printer that cannot start is reported, and the controls come back.
    void printFailureRestores()
    {
        qs::test::ScriptedSeams s;
        // The blocker is a plain file, so no file can be created beneath it and the PDF output
        // cannot start.
        const QString blocker = qs::test::tempDir() + "/file";
        touch(blocker);
        s.pageSetupAnswers = {true};
        s.printAnswers = {true};
        s.configurePrinter = [&](QPrinter* p) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(blocker + "/out.pdf");
        };
        // This slider is hidden before printing and must stay hidden afterwards. Restoring means
        // going back to the earlier state, not showing every control.
        w->ZoomScroll->hide();
        QCOMPARE(w->_PrintItem_Action(), false);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QString("MainWnd.PrintItem"));
        QCOMPARE(qs::reportedFailures()[0].marker, 0.0f);
        QVERIFY(!w->HScroll->isHidden());
        QVERIFY(w->ZoomScroll->isHidden());
    }

    // With the instrument editor in front, typing in one of its fields, the
    // menu shortcuts act as from the main window; the editor shown modally
    // (after the assistant's Cancel) blocks them.
    void shortcutsFromTheEditor_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("modal");
        QTest::newRow("Quit asks to save first") << int(Qt::Key_Q) << false;
        QTest::newRow("Save") << int(Qt::Key_S) << false;
        QTest::newRow("New Instrument Type") << int(Qt::Key_N) << false;
        QTest::newRow("Instrument Info") << int(Qt::Key_I) << false;
        QTest::newRow("Preferences") << int(Qt::Key_Comma) << false;
        QTest::newRow("modal editor: no Save") << int(Qt::Key_S) << true;
        QTest::newRow("modal editor: no Quit") << int(Qt::Key_Q) << true;
    }
    void shortcutsFromTheEditor()
    {
        QFETCH(int, key);
        QFETCH(bool, modal);
        qs::test::ScriptedSeams seams;
        // One Cancel is ready for the question that Quit asks, so the program stays open and the
        // test can go on.
        seams.messageAnswers = {qs::MessageButton::Cancel};
        qs::folders::setResources(QStringLiteral(QS_SOURCE_RESOURCES));
        groupFixture(w);
        gInited = false;
        w->Init();
        QCOMPARE(w->InstrumentNameBtn->text(), QString("Alpha"));
        // Unsaved changes are what make Quit ask.
        gDirty = true;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // The editor open on a new type, the user typing its name.
        QVERIFY(bar()->choose("NewInstrumentItem"));
        QPointer<AddWnd> e = gAddWnd.get();
        QVERIFY(e);
        if (modal) e->showModal();
        QVERIFY(QTest::qWaitForWindowActive(e));
        e->InstrumentNameEF->setFocus();
        // The typed name gives the later checks their meaning: New Instrument must clear "Leko"
        // and Instrument Info must replace it with "Alpha".
        QTest::keyClicks(e->InstrumentNameEF, "Leko");
        QTest::keyClick(e->InstrumentNameEF, Qt::Key(key), Qt::ControlModifier);

        const bool acts = !modal;
        if (key == Qt::Key_Q) {
            QCOMPARE(seams.messages.size(), size_t(acts ? 1 : 0));
            if (acts) QVERIFY(seams.messages[0].text.contains("save", Qt::CaseInsensitive));
            // The pointer is tested first because a Quit that went through could have destroyed
            // the window.
            QVERIFY(w && w->isVisible()); // Cancel keeps the program open
        } else if (key == Qt::Key_S) {
            QCOMPARE(seams.saveDialogs.size(), size_t(acts ? 1 : 0));
        } else if (key == Qt::Key_N) {
            QCOMPARE(e->InstrumentNameEF->text(), QString());
        } else if (key == Qt::Key_I) {
            QCOMPARE(e->InstrumentNameEF->text(), QString("Alpha"));
        } else if (key == Qt::Key_Comma) {
            QVERIFY(gPrefsWnd.get() && gPrefsWnd.get()->isVisible());
        }
        QVERIFY(qs::reportedFailures().empty());
        // Both windows are removed here so that they do not stay open into the next row. In the
        // rows that never open Preferences the pointer is null and the delete does nothing.
        delete gPrefsWnd.get();
        delete e.data();
    }

    // The page: the name line, the other information, then the window's
    // image 15 points below the last heading baseline, fitted to the width.
    void printoutLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("other");
        QTest::newRow("name and other information") << "Leko 36" << "750 W";
        QTest::newRow("no other information") << "Leko 36" << "";
        QTest::newRow("nothing selected") << "" << "750 W";
    }
    void printoutLayout()
    {
        QFETCH(QString, name);
        QFETCH(QString, other);
        if (!name.isEmpty()) {
            w->InstrumentNameBtn->addRow(name);
            w->InstrumentNameBtn->setListIndex(0);
        }
        w->TypeOtherTxt->setText(other);
        QImage page(612, 792, QImage::Format_RGB32);
        page.setDotsPerMeterX(2835); // 72 dpi: one pixel to the point
        page.setDotsPerMeterY(2835);
        page.fill(Qt::white);
        {
            // The inner block ends the painter before the page is read, so all drawing is finished
            // by then.
            QPainter g(&page);
            w->DrawPrintout(g);
        }
        QFont f;
        f.setPointSizeF(14);
        f.setBold(true);
        // The metrics are taken for the page itself, so the heights match its 72 dpi and not the
        // screen's resolution.
        const double bold = QFontMetricsF(f, &page).height();
        f.setBold(false);
        const double plain = QFontMetricsF(f, &page).height();
        // If both line heights were 22, the first baseline would be at 32 and the second at 32 +
        // 22 + 5 = 59, putting the image at 74. Without a name the image starts at 32 + 15 = 47.
        // The second line takes up its space even when the other information is empty.
        double baseline = bold + 10;
        if (!name.isEmpty()) baseline += plain + 5;
        const int imageTop = firstInk(page, 605); // right of any heading text
        QVERIFY(imageTop > 0);
        // One pixel of difference is allowed for rounding.
        QVERIFY2(qAbs(imageTop - int(baseline + 15)) <= 1, qPrintable(QString::number(imageTop)));
        const int text = firstInkRow(page, 300);
        if (name.isEmpty()) {
            QCOMPARE(text, imageTop); // no heading line at all
        } else {
            QVERIFY(text > 0 && text < bold + 10);
            // Some ink on the second line only when there is other information.
            const int second = firstInkRow(page, 300, int(bold + 10 + 4));
            QCOMPARE(second < imageTop, !other.isEmpty());
        }
        // The 940-pixel window is made to fit the 612-point page.
        QVERIFY(page.pixel(611, imageTop + 3) != qRgb(255, 255, 255));
        // The window is taken as 940 by 545 pixels. Scaled to the width of 612 the height is 545 *
        // 612 / 940, about 354.8 and cut to 354, so the row 3 pixels further down must be white
        // again.
        const int imageBottom = imageTop + int(545.0 * 612.0 / 940.0);
        QCOMPARE(page.pixel(300, imageBottom + 3), qRgb(255, 255, 255));
    }
};

// The macro supplies main, which creates the application object that widgets need and runs the
// tests. The moc file has to be included below it because the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
