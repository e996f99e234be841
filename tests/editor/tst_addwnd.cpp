// The instrument type editor in its main window: the menu commands that open
// it, its controls, its OK with the list rebuilt, and an edit that stays with
// its type while the main window goes on working.
#include <QtTest>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <limits>
#include "support/libraryroundtrip.h"
#include "support/mainwindowfixture.h"
#include "messages/errorhandler.h"
#include "platform/canvas.h"
#include "photometrics/calc.h"

using namespace Globals;

namespace {

void typeEntries(AddWnd* e, const QString& name, const QString& cp, const QString& field, const QString& beam)
{
    e->InstrumentNameEF->setText(name);
    e->CandleEF->setText(cp);
    e->AddFieldDegsEF->setText(field);
    e->AddBeamDegsEF->setText(beam);
}

QList<QLineEdit*> eightFields(AddWnd* e)
{
    return {e->InstrumentNameEF, e->OtherInfoEF,     e->CandleEF,        e->CandleWideEF,
            e->AddFieldDegsEF,   e->AddBeamDegsEF,   e->AddWFieldDegsEF, e->AddWBeamDegsEF};
}

// Every control of the editor that is not in the wide-focus block.
QList<QWidget*> outsideWideBlock(AddWnd* e)
{
    QList<QWidget*> out;
    const auto wide = e->wideBlock();
    for (QWidget* c : e->findChildren<QWidget*>())
        if (std::find(wide.begin(), wide.end(), c) == wide.end() && c->parentWidget() == e) out << c;
    return out;
}

// The caption of the focused control, or its name when it has none.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return w ? w->objectName() : QStringLiteral("nothing");
}

// The caption of the ticked class button; several or none say so.
QString tickedName(AddWnd* e)
{
    QStringList on;
    for (int k = 0; k < 5; ++k)
        if (e->TypeBtn(k)->isChecked()) on << e->TypeBtn(k)->text();
    return on.isEmpty() ? QStringLiteral("none") : on.join(QStringLiteral(", "));
}

const QString kDuplicate = QStringLiteral("Sorry!\r\n\r\nThat unit is already on the list");

// One type's eleven lines of a library file.
QByteArray record(const QByteArray& name, const QByteArray& other, int beam, int field, int cp, int groups = 0)
{
    return name + "\r\n" + other + "\r\n0\r\n" + QByteArray::number(beam) + "\r\n" + QByteArray::number(field) +
           "\r\n" + QByteArray::number(cp) + "\r\n0\r\n0\r\n0\r\n0\r\n" + QByteArray::number(groups) + "\r\n";
}

const QByteArray kAlpha = record("Alpha", "", 10, 20, 100000, 2);

QByteArray libraryFile(const QList<QByteArray>& records)
{
    QByteArray out = "Quellspan Data File V5 8/28/09\r\nGroup Names:\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\n"
                     "Total Instruments:\r\n" +
                     QByteArray::number(records.size()) + "\r\nInstrument Info:\r\n";
    for (const QByteArray& r : records) out += r;
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

} // namespace

class TstAddWnd : public QObject {
    Q_OBJECT

private slots:
    // A new editor before any opener touches it.
    void designState()
    {
        MainWindowFixture f;
        AddWnd e;
        QCOMPARE(e.windowTitle(), QString("Quellspan Instrument Specs"));
        QCOMPARE(e.size(), QSize(660, 366));
        // QS_GRAB_DIR=folder saves a picture of the window for a look.
        const QByteArray dir = qgetenv("QS_GRAB_DIR");
        if (!dir.isEmpty()) e.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/addwnd.png"));
        QVERIFY(e.TypeBtn(0)->isChecked());
        for (int k = 1; k < 5; ++k) QVERIFY(!e.TypeBtn(k)->isChecked());
        QVERIFY(!e.ZoomBtn->isChecked());
        for (QLineEdit* x : eightFields(&e)) QVERIFY(x->text().isEmpty());
        for (QWidget* c : e.findChildren<QWidget*>()) QCOMPARE(c->isEnabled(), c != e.Canvas1);
        // The push buttons after the Open event: 20 high, 2 lower.
        QCOMPARE(e.NarrowAsstBtn->geometry(), QRect(266, 139, 128, 20));
        QCOMPARE(e.WideAsstBtn->geometry(), QRect(266, 259, 128, 20));
        QCOMPARE(e.CancelBtn->geometry(), QRect(226, 324, 93, 20));
        QCOMPARE(e.OKBtn->geometry(), QRect(335, 324, 93, 20));
        e.show();
        e.hide();
        e.show();
        QCOMPARE(e.OKBtn->geometry(), QRect(335, 324, 93, 20));
        // Keyboard order.
        QList<QWidget*> order;
        QWidget* c = e.InstrumentNameEF;
        for (int i = 0; i < 18; ++i, c = c->nextInFocusChain()) {
            while (c->focusPolicy() == Qt::NoFocus || c == &e) c = c->nextInFocusChain();
            order << c;
        }
        const QList<QWidget*> expected{e.InstrumentNameEF, e.OtherInfoEF, e.CandleEF, e.AddFieldDegsEF,
                                       e.AddBeamDegsEF, e.NarrowAsstBtn, e.CandleWideEF, e.AddWFieldDegsEF,
                                       e.AddWBeamDegsEF, e.WideAsstBtn, e.TypeBtn(0), e.TypeBtn(1),
                                       e.TypeBtn(2), e.TypeBtn(3), e.TypeBtn(4), e.ZoomBtn, e.CancelBtn, e.OKBtn};
        QCOMPARE(order, expected);
    }

    // The zoom box switches exactly the ten wide-focus controls; what was
    // typed there stays.
    void zoomBox()
    {
        MainWindowFixture f;
        AddWnd e;
        const QList<QWidget*> others = outsideWideBlock(&e);
        QMap<QWidget*, bool> before;
        for (QWidget* c : others) before[c] = c->isEnabled();
        e.ZoomBtn->click();
        for (QWidget* c : e.wideBlock()) QVERIFY(c->isEnabled());
        e.AddWBeamDegsEF->setText("44");
        e.ZoomBtn->click();
        for (QWidget* c : e.wideBlock()) QVERIFY(!c->isEnabled());
        for (QWidget* c : others) QCOMPARE(c->isEnabled(), before[c]);
        for (QWidget* c : e.findChildren<QWidget*>()) QVERIFY(!c->isHidden());
        QCOMPARE(e.AddWBeamDegsEF->text(), QString("44"));
        e.ZoomBtn->click();
        QVERIFY(e.AddWBeamDegsEF->isEnabled());
        QCOMPARE(e.AddWBeamDegsEF->text(), QString("44"));
    }

    void classButtons()
    {
        MainWindowFixture f;
        AddWnd e;
        gAddClass = 0;
        e.TypeBtn(3)->click();
        QCOMPARE(gAddClass, Integer(3));
        for (int k = 0; k < 5; ++k) QCOMPARE(e.TypeBtn(k)->isChecked(), k == 3);
        gAddClass = 4; // not what the buttons show: a second click must not touch it
        e.TypeBtn(3)->click();
        QCOMPARE(gAddClass, Integer(4));
    }

    // The class buttons at the keyboard, as radio buttons go on the desktop:
    // Tab and Shift+Tab come to the ticked one, an arrow takes the tick along
    // (as far as the last or the first, no further), Space ticks the focused
    // button, and OK stores the class ticked, whichever type the editor holds.
    void classButtonsAtTheKeyboard_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("from"); // the control focused first
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("focused"); // the class button with the focus
        QTest::addColumn<int>("ticked");
        auto row = [](const char* name, const char* type, const char* from, QStringList steps, int focused,
                      int ticked) { QTest::newRow(name) << type << from << steps << focused << ticked; };
        row("Tab from the control before", "Delta", "NarrowAsstBtn", {"Tab"}, 2, 2);
        row("Shift+Tab from the control after", "Delta", "ZoomBtn", {"Backtab"}, 2, 2);
        row("Tab, a zoom type", "Gamma", "WideAsstBtn", {"Tab"}, 1, 1);
        row("Shift+Tab, a zoom type", "Gamma", "ZoomBtn", {"Backtab"}, 1, 1);
        row("Down takes the tick along", "Delta", "NarrowAsstBtn", {"Tab", "Down"}, 3, 3);
        row("Up takes the tick along", "Delta", "ZoomBtn", {"Backtab", "Up"}, 1, 1);
        row("Down as far as the last", "Delta", "NarrowAsstBtn", {"Tab", "Down", "Down", "Down"}, 4, 4);
        row("Up as far as the first", "Gamma", "WideAsstBtn", {"Tab", "Up", "Up"}, 0, 0);
        // The buttons stand in one column: nothing lies left or right of them.
        row("Right moves nothing", "Delta", "NarrowAsstBtn", {"Tab", "Right"}, 2, 2);
        row("Left moves nothing", "Delta", "NarrowAsstBtn", {"Tab", "Left"}, 2, 2);
        row("Space on the ticked button", "Delta", "NarrowAsstBtn", {"Tab", "Space"}, 2, 2);
        row("Tab away and back after a move", "Delta", "NarrowAsstBtn", {"Tab", "Down", "Tab", "Backtab"}, 3, 3);
        row("Shift+Tab away and back after a move", "Delta", "ZoomBtn", {"Backtab", "Up", "Backtab", "Tab"}, 1, 1);
        row("Tab back to a clicked button", "Delta", "NarrowAsstBtn", {"click 4", "Backtab", "Tab"}, 4, 4);
        row("Shift+Tab back to a clicked button", "Delta", "NarrowAsstBtn", {"click 0", "Tab", "Backtab"}, 0, 0);
        // Instrument Info on another type while the focus is on a class button.
        row("another type loaded meanwhile", "Delta", "NarrowAsstBtn", {"Tab", "info Gamma"}, 1, 1);
        row("another type loaded, then Down", "Delta", "NarrowAsstBtn", {"Tab", "info Gamma", "Down"}, 2, 2);
        row("another type loaded, Tab back", "Delta", "NarrowAsstBtn", {"Tab", "Tab", "info Gamma", "Backtab"}, 1, 1);
        // A class outside the five ticks no button; Tab still stops where
        // the tick was last.
        row("nothing ticked: Space ticks", "Delta", "NarrowAsstBtn", {"class 9", "Tab", "Space"}, 2, 2);
        row("nothing ticked: Down ticks", "Delta", "NarrowAsstBtn", {"class 9", "Tab", "Down"}, 3, 3);
        row("nothing ticked: Up ticks", "Delta", "ZoomBtn", {"class 9", "Backtab", "Up"}, 1, 1);
    }
    void classButtonsAtTheKeyboard()
    {
        QFETCH(QString, type);
        QFETCH(QString, from);
        QFETCH(QStringList, steps);
        QFETCH(int, focused);
        QFETCH(int, ticked);
        MainWindowFixture f;
        f->TypeBtn(2)->click(); // PAR listed too
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.w));
        QPointer<AddWnd> e;
        auto info = [&](const QString& name) {
            QVERIFY(f.select(name));
            QCOMPARE(f.bar()->dispatch("InstrumentInfoItem"), true);
            e = f.editor();
            QVERIFY(e && e->InstrumentNameEF->text() == name);
            QVERIFY(QTest::qWaitForWindowActive(e));
        };
        info(type);
        QVERIFY(!QTest::currentTestFailed());
        QWidget* start = e->findChild<QWidget*>(from);
        QVERIFY(start);
        start->setFocus(Qt::TabFocusReason);
        for (const QString& step : steps) {
            QWidget* w = QApplication::focusWidget();
            QVERIFY2(w && w->window() == e, qPrintable(step));
            if (step == "Tab") QTest::keyClick(w, Qt::Key_Tab);
            else if (step == "Backtab") QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (step == "Down") QTest::keyClick(w, Qt::Key_Down);
            else if (step == "Up") QTest::keyClick(w, Qt::Key_Up);
            else if (step == "Left") QTest::keyClick(w, Qt::Key_Left);
            else if (step == "Right") QTest::keyClick(w, Qt::Key_Right);
            else if (step == "Space") QTest::keyClick(w, Qt::Key_Space);
            else if (step.startsWith("click ")) QTest::mouseClick(e->TypeBtn(step.mid(6).toInt()), Qt::LeftButton);
            else if (step.startsWith("info ")) info(step.mid(5));
            else if (step.startsWith("class ")) {
                gTypeClass(MainWindowFixture::indexOf(e->InstrumentNameEF->text())) = step.mid(6).toInt();
                e->Init();
            }
            else QFAIL(qPrintable("no such step: " + step));
            if (QTest::currentTestFailed()) return;
        }
        const QString focus = focusName();
        const QString tick = tickedName(e);
        const QStringList captions{"Ellipsoidal", "Fresnel", "PAR", "Follow Spot", "Other"};
        const QString name = e->InstrumentNameEF->text();
        qs::test::ScriptedSeams s;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(s.messages.empty());
        QVERIFY(!gAddWnd);
        const QString stored = captions.value(gTypeClass(MainWindowFixture::indexOf(name)));
        QCOMPARE(stored, captions[ticked]);
        QCOMPARE(tick, captions[ticked]);
        QCOMPARE(focus, captions[focused]);
    }

    // Init loads a type; a fixed type after a zoom one leaves the wide texts
    // greyed; a class outside 0..4 selects no button; -1 changes nothing.
    void init()
    {
        MainWindowFixture f;
        AddWnd e;
        gCurrentInst = MainWindowFixture::indexOf("Gamma");
        e.Init();
        QCOMPARE(e.InstrumentNameEF->text(), QString("Gamma"));
        QCOMPARE(e.CandleEF->text(), QString("75000"));
        QCOMPARE(e.AddFieldDegsEF->text(), QString("16"));
        QCOMPARE(e.AddBeamDegsEF->text(), QString("11"));
        QVERIFY(e.ZoomBtn->isChecked());
        QCOMPARE(e.AddWBeamDegsEF->text(), QString("38"));
        QCOMPARE(e.AddWFieldDegsEF->text(), QString("52"));
        QCOMPARE(e.CandleWideEF->text(), QString("12000"));
        QVERIFY(e.TypeBtn(1)->isChecked());
        QCOMPARE(gAddClass, Integer(1));

        gCurrentInst = MainWindowFixture::indexOf("Beta");
        e.Init();
        QVERIFY(!e.ZoomBtn->isChecked());
        for (QWidget* c : e.wideBlock()) QVERIFY(!c->isEnabled());
        QCOMPARE(e.AddWBeamDegsEF->text(), QString("38"));
        QVERIFY(e.TypeBtn(0)->isChecked());

        gTypeClass(MainWindowFixture::indexOf("Beta")) = 9;
        e.Init();
        for (int k = 0; k < 5; ++k) QVERIFY(!e.TypeBtn(k)->isChecked());

        gCurrentInst = -1;
        e.InstrumentNameEF->setText("typed");
        e.Init();
        QCOMPARE(e.InstrumentNameEF->text(), QString("typed"));
    }

    // New Instrument Type, first and while the editor holds a type.
    void newInstrumentType()
    {
        MainWindowFixture f;
        QVERIFY(f.select("Gamma")); // a Fresnel is current
        QCOMPARE(f.bar()->dispatch("NewInstrumentItem"), false);
        AddWnd* e = f.editor();
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->windowModality(), Qt::NonModal);
        QVERIFY(!gEditingInfo);
        for (QLineEdit* x : eightFields(e)) QVERIFY(x->text().isEmpty());
        QVERIFY(!e->ZoomBtn->isChecked());
        for (QWidget* c : e->wideBlock()) QVERIFY(!c->isEnabled());
        QVERIFY(e->TypeBtn(1)->isChecked());

        // Opened again over a loaded zoom type: same window, emptied, class kept.
        QCOMPARE(f.bar()->dispatch("InstrumentInfoItem"), true);
        QVERIFY(gEditingInfo);
        QCOMPARE(e->InstrumentNameEF->text(), QString("Gamma"));
        e->TypeBtn(4)->click();
        QCOMPARE(f.bar()->dispatch("NewInstrumentItem"), false);
        QCOMPARE(f.editor(), e);
        QVERIFY(!gEditingInfo);
        for (QLineEdit* x : eightFields(e)) QVERIFY(x->text().isEmpty());
        QVERIFY(!e->ZoomBtn->isChecked());
        QVERIFY(e->TypeBtn(4)->isChecked());
        QCOMPARE(gAddClass, Integer(4));
    }

    void instrumentInfo()
    {
        MainWindowFixture f;
        QVERIFY(f.select("Beta"));
        QCOMPARE(f.bar()->dispatch("InstrumentInfoItem"), true);
        AddWnd* e = f.editor();
        QVERIFY(e && e->isVisible());
        QCOMPARE(e->InstrumentNameEF->text(), QString("Beta"));
        QCOMPARE(gCurrentInst, MainWindowFixture::indexOf("Beta"));

        // An empty popup: nothing shown, nothing said.
        e->close();
        f->InstrumentNameBtn->removeAllRows();
        qs::test::ScriptedSeams s;
        QCOMPARE(f.bar()->dispatch("InstrumentInfoItem"), false);
        QVERIFY(s.messages.empty());
        QCOMPARE(gCurrentInst, Integer(-1));
        QVERIFY(gEditingInfo);
        QVERIFY(f.editor() && !f.editor()->isVisible());
    }

    // An editor open for a new type stays one when Instrument Info finds no
    // type to load: its OK adds, and the type it showed before is untouched.
    void failedInstrumentInfoKeepsANewType()
    {
        MainWindowFixture f;
        QVERIFY(f.select("Beta"));
        const TypeRecord beta = readType(MainWindowFixture::indexOf("Beta"));
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        f->InstrumentNameBtn->removeAllRows();
        QCOMPARE(f.bar()->dispatch("InstrumentInfoItem"), false);
        typeEntries(e, "Spare Unit", "5000", "30", "20");
        qs::test::ScriptedSeams s;
        e->OKBtn->click();
        QVERIFY(s.messages.empty());
        QVERIFY(MainWindowFixture::indexOf("Spare Unit") > 0);
        QVERIFY(MainWindowFixture::indexOf("Beta") > 0);
        QCOMPARE(readType(MainWindowFixture::indexOf("Beta")), beta);
    }

    // A new editor with nothing to load stores the class its buttons show,
    // whatever class an earlier editor left behind.
    void freshEditorStoresTheClassItShows()
    {
        MainWindowFixture f;
        f->InstrumentNameBtn->removeAllRows();
        gCurrentInst = -1;
        gAddClass = 2;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        QVERIFY(e->TypeBtn(0)->isChecked());
        typeEntries(e, "Spare Unit", "5000", "30", "20");
        e->OKBtn->click();
        QCOMPARE(gTypeClass(MainWindowFixture::indexOf("Spare Unit")), Integer(0));
    }

    // A name pasted with a line break is stored with a blank, and the main
    // window finds and shows it under that name.
    void pastedLineBreakInTheName()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->TypeBtn(0)->click();
        typeEntries(e, "Spare\r\nUnit", "5000", "30", "20");
        e->OKBtn->click();
        const Integer i = MainWindowFixture::indexOf("Spare Unit");
        QVERIFY(i > 0);
        QCOMPARE(gCurrentInst, i);
        QCOMPARE(f->InstrumentNameBtn->text(), QString("Spare Unit"));
    }

    // The name and other information take no more than a library keeps,
    // whether typed, pasted or set by code, so the saved library reads back
    // as stored; a character the limit cuts in two is not stored by halves.
    void longestTextsComeBackAsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        for (const char* field : {"name", "other"}) {
            for (bool paste : {false, true}) {
                const QByteArray tag = QByteArray(field) + (paste ? " pasted" : " set");
                QTest::newRow(tag + ", ASCII") << field << paste << QString(5000, 'n') << 4096;
                QTest::newRow(tag + ", one to four bytes a letter")
                    << field << paste << qs::test::mixedText(5000) << 4096;
                QTest::newRow(tag + ", a letter cut in two") << field << paste << qs::test::mixedText(5000, 2) << 4095;
                QTest::newRow(tag + ", as long as a library keeps")
                    << field << paste << qs::test::mixedText(4096) << 4096;
            }
        }
    }
    void longestTextsComeBackAsStored()
    {
        QFETCH(QString, field);
        QFETCH(bool, paste);
        QFETCH(QString, text);
        QFETCH(int, stored);
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        typeEntries(e, "Long", "5000", "30", "20");
        e->OtherInfoEF->setText("note");
        QLineEdit* target = field == "name" ? e->InstrumentNameEF : e->OtherInfoEF;
        target->clear();
        if (paste) {
            QGuiApplication::clipboard()->setText(text);
            target->paste();
        } else {
            target->setText(text);
        }
        qs::test::ScriptedSeams s;
        e->OKBtn->click();
        QVERIFY(s.messages.empty());
        const QString expected = text.left(stored);
        const Integer i = MainWindowFixture::indexOf(field == "name" ? expected : QString("Long"));
        QVERIFY(i > 0);
        QCOMPARE((field == "name" ? gTypeNameStr(i) : gTypeOtherStr(i)), expected);
        QCOMPARE(qs::test::savedAndReadBack(), qs::test::storedTable());
    }

    // OK of a new type: stored, listed under its class, selected, shown and
    // calculated; the editor closes.
    void addAType()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->TypeBtn(1)->click();
        typeEntries(e, "Fresnel 6in", "75000", "16", "");
        e->OtherInfoEF->setText("500 W");
        e->ZoomBtn->click();
        e->CandleWideEF->setText("12000");
        e->AddWFieldDegsEF->setText("52");
        qs::test::ScriptedSeams s;
        e->OKBtn->click();
        QVERIFY(s.messages.empty());
        QVERIFY(!gAddWnd);
        QVERIFY(gDirty);
        QVERIFY(f->isWindowModified());
        QVERIFY(f->CalcBtn->isEnabled());
        const Integer i = MainWindowFixture::indexOf("Fresnel 6in");
        QVERIFY(i > 0);
        const TypeRecord t = readType(i);
        QCOMPARE(t.cls, Integer(1));
        QCOMPARE(t.beam, Integer(16));
        QCOMPARE(t.field, Integer(16));
        QCOMPARE(t.zoom, kTrue);
        QCOMPARE(t.beamWide, Integer(52));
        QCOMPARE(t.fcWide, Integer(12000));
        QCOMPARE(f.rows(), QStringList({"Alpha", "Beta", "Fresnel 6in", "Gamma"}));
        QCOMPARE(f->InstrumentNameBtn->text(), QString("Fresnel 6in"));
        QCOMPARE(gCurrentInst, i);
        QCOMPARE(f->TypeOtherTxt->text(), QString("500 W"));
        QVERIFY(!f->ThrowEF->text().isEmpty());
        QVERIFY(!f->FootcandlesEF->text().isEmpty());
    }

    // Stored in a class the main window does not list: no row selected, the
    // editor still closes.
    void addAnUnlistedType()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->TypeBtn(3)->click();
        typeEntries(e, "Long Throw", "2250000", "14", "5");
        e->OKBtn->click();
        QVERIFY(!gAddWnd);
        QVERIFY(MainWindowFixture::indexOf("Long Throw") > 0);
        QCOMPARE(f->InstrumentNameBtn->listIndex(), -1);
        QCOMPARE(f.rows(), QStringList({"Alpha", "Beta", "Gamma"}));
    }

    // A refused store keeps the editor open with the user's text; the list
    // is rebuilt all the same.
    void refusedStoreKeepsTheEditor()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        typeEntries(e, "bEtA", "1", "2", "3");
        e->OtherInfoEF->setText("mine");
        const auto before = MainWindowFixture::library();
        qs::test::ScriptedSeams s;
        e->OKBtn->click();
        QCOMPARE(s.messageTexts(), QStringList{kDuplicate});
        QCOMPARE(f.editor(), e);
        QVERIFY(e->isVisible());
        QCOMPARE(e->OtherInfoEF->text(), QString("mine"));
        QCOMPARE(MainWindowFixture::library(), before);
        QCOMPARE(gTypesTotal, Integer(4));
        QVERIFY(!gDirty);
        QCOMPARE(f->InstrumentNameBtn->text(), QString("Beta"));
    }

    // The editor's edit lands in the type it was opened for, whatever the
    // main window did meanwhile; every other type stays as it was.
    void editStaysWithItsType_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("class box clicked") << "class box";
        QTest::newRow("another type selected") << "select";
        QTest::newRow("Find Best Match") << "search";
        QTest::newRow("another type deleted") << "delete";
        QTest::newRow("a rename refused first") << "refused rename";
    }
    void editStaysWithItsType()
    {
        QFETCH(QString, meanwhile);
        MainWindowFixture f;
        QVERIFY(f.select("Beta"));
        f.bar()->dispatch("InstrumentInfoItem");
        AddWnd* e = f.editor();
        qs::test::ScriptedSeams s;
        if (meanwhile == "class box") {
            f->TypeBtn(1)->click();
            QVERIFY(gCurrentInst != MainWindowFixture::indexOf("Beta"));
        } else if (meanwhile == "select") {
            QVERIFY(f.select("Alpha"));
        } else if (meanwhile == "search") {
            f->DesiredWidthEF->setText("12'");
            f->FindBtn->click();
        } else if (meanwhile == "delete") {
            QVERIFY(f.select("Alpha"));
            s.messageAnswers = {qs::MessageButton::Action};
            f.bar()->dispatch("DeleteInstrumentItem");
            QCOMPARE(MainWindowFixture::indexOf("Alpha"), Integer(-1));
        } else {
            e->InstrumentNameEF->setText("ALPHA");
            e->OKBtn->click();
            QCOMPARE(s.messageTexts(), QStringList{kDuplicate});
            QCOMPARE(gCurrentInst, MainWindowFixture::indexOf("Alpha"));
        }
        auto expected = MainWindowFixture::library();
        expected.remove("Beta");
        TypeRecord beta = readType(MainWindowFixture::indexOf("Beta"));
        beta.name = "Beta Mk II";
        beta.field = 28;
        beta.suitable = beta.howBright = beta.zoomBeam = beta.zoomField = 0;
        beta.howClose = 0;
        expected.insert(beta.name, beta);

        e->InstrumentNameEF->setText("Beta Mk II");
        e->AddFieldDegsEF->setText("28");
        s.messages.clear();
        e->OKBtn->click();
        QVERIFY(s.messages.empty());
        QVERIFY(!gAddWnd);
        QCOMPARE(MainWindowFixture::library(), expected);
        QCOMPARE(gTypeNameStr(0), QString());
    }

    // The edited type itself was deleted: the user is told, nothing is
    // stored, the editor stays open with the text.
    void editedTypeDeleted()
    {
        MainWindowFixture f;
        QVERIFY(f.select("Beta"));
        f.bar()->dispatch("InstrumentInfoItem");
        AddWnd* e = f.editor();
        qs::test::ScriptedSeams s;
        s.messageAnswers = {qs::MessageButton::Action};
        f.bar()->dispatch("DeleteInstrumentItem");
        const auto before = MainWindowFixture::library();
        e->AddFieldDegsEF->setText("99");
        s.messages.clear();
        e->OKBtn->click();
        QCOMPARE(s.messages.size(), size_t(1));
        QVERIFY(s.messages[0].text.contains("\"Beta\""));
        QCOMPARE(MainWindowFixture::library(), before);
        QCOMPARE(gTypeNameStr(0), QString());
        QCOMPARE(f.editor(), e);
        QCOMPARE(e->AddFieldDegsEF->text(), QString("99"));
    }

    // An edit left open while File > Open replaces the library belongs to
    // the library it was opened in: OK stores nothing into another file's
    // type of the same name, not even one with the same entries, and says
    // the type is gone. A re-read of the library's own file, however its
    // path is written, keeps the library: the edit goes into the type of its
    // name, unless the file no longer holds it. A type whose entries a Merge
    // or a re-read changed under the editor is replaced only when the user
    // says so; the question's own loop may replace the library or delete
    // the type meanwhile. A new type goes into the library open at OK.
    void editWhileAnotherLibraryIsOpened_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosen"); // the file the dialog gives
        QTest::addColumn<QByteArray>("file"); // written there first; none: the file as it is
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("answer"); // to the question about a changed type; none: no question
        QTest::addColumn<QString>("during"); // a command while the question is up
        QTest::addColumn<bool>("stored");
        const QByteArray other = libraryFile({record("Same Name", "the other library's", 30, 40, 5000, 8),
                                              record("Zeta", "", 9, 18, 900)});
        const QByteArray changed = libraryFile({record("Same Name", "own info", 11, 22, 77777, 4), kAlpha});
        const QByteArray without = libraryFile({kAlpha});
        QTest::newRow("Open of another file") << "OpenItem" << "other" << other << true << "" << "" << false;
        QTest::newRow("Open of a copy of its own file") << "OpenItem" << "copy" << QByteArray() << true << "" << ""
                                                        << false;
        QTest::newRow("Open of its own file") << "OpenItem" << "own" << QByteArray() << true << "" << "" << true;
        QTest::newRow("Open of its own file by a link") << "OpenItem" << "own by a link" << QByteArray() << true << ""
                                                        << "" << true;
        QTest::newRow("Open of its own file through ..") << "OpenItem" << "own through .." << QByteArray() << true
                                                         << "" << "" << true;
        QTest::newRow("Open of its own file after a Save") << "OpenItem" << "own after a save" << QByteArray()
                                                           << true << "" << "" << true;
        QTest::newRow("Open of its own file by a relative path") << "OpenItem" << "own relative" << QByteArray()
                                                                 << true << "" << "" << true;
        QTest::newRow("Open of its own file without the type") << "OpenItem" << "own" << without << true << ""
                                                               << "" << false;
        QTest::newRow("Open of its own file changed on disk, Yes") << "OpenItem" << "own by a link" << changed
                                                                   << true << "Yes" << "" << true;
        QTest::newRow("Open of its own file changed on disk, No") << "OpenItem" << "own" << changed << true << "No"
                                                                  << "" << false;
        QTest::newRow("Open of a damaged file") << "OpenItem" << "damaged" << other.left(40) << true << "" << ""
                                                << true;
        QTest::newRow("Merge that changed the type, Yes") << "MergeItem" << "other" << other << true << "Yes" << ""
                                                          << true;
        QTest::newRow("Merge that changed the type, No") << "MergeItem" << "other" << other << true << "No" << ""
                                                         << false;
        QTest::newRow("Merge that left the type as it was") << "MergeItem" << "own" << QByteArray() << true << ""
                                                            << "" << true;
        QTest::newRow("Merge, another file opened during the question")
            << "MergeItem" << "other" << other << true << "Yes" << "OpenItem" << false;
        QTest::newRow("Re-read, another file opened during the question")
            << "OpenItem" << "own" << changed << true << "Yes" << "OpenItem" << false;
        QTest::newRow("Merge, the type deleted during the question")
            << "MergeItem" << "other" << other << true << "Yes" << "DeleteInstrumentItem" << false;
        QTest::newRow("Merge, its own file re-read during the question")
            << "MergeItem" << "other" << other << true << "Yes" << "own" << true;
        QTest::newRow("Open, then a new type") << "OpenItem" << "other" << other << false << "" << "" << true;
    }
    void editWhileAnotherLibraryIsOpened()
    {
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(QByteArray, file);
        QFETCH(bool, editing);
        QFETCH(QString, answer);
        QFETCH(QString, during);
        QFETCH(bool, stored);
        MainWindowFixture f;
        static int row = 0;
        const QString dir = qs::test::tempDir() + "/" + QString::number(++row);
        QVERIFY(QDir().mkpath(dir + "/sub"));
        qs::folders::setDocuments(dir);
        const QString own = dir + "/Own.qs5";
        const QByteArray ownBytes = libraryFile({record("Same Name", "own info", 19, 26, 159000, 4), kAlpha});
        QVERIFY(writeFile(own, ownBytes));
        QVERIFY(QFile::link(own, dir + "/Link.qs5"));
        const QString other = dir + "/Other.qs5";
        QVERIFY(writeFile(other, ownBytes));

        qs::test::ScriptedSeams s;
        s.openAnswers = {own};
        f.bar()->dispatch("OpenItem");
        QCOMPARE(gDataFile.path(), own);
        QVERIFY(f.select("Same Name"));
        f.bar()->dispatch(editing ? "InstrumentInfoItem" : "NewInstrumentItem");
        AddWnd* e = f.editor();
        QVERIFY(e);
        typeEntries(e, editing ? "Same Name" : "Brand New", "777777", "21", "17");
        e->OtherInfoEF->setText("the edit");

        // The file the dialog gives, and how its path is written.
        const QMap<QString, QString> paths{{"other", other},
                                           {"copy", other},
                                           {"damaged", other},
                                           {"own", own},
                                           {"own after a save", own},
                                           {"own by a link", dir + "/Link.qs5"},
                                           {"own through ..", dir + "/sub/../Own.qs5"},
                                           {"own relative", "Own.qs5"}};
        QVERIFY(paths.contains(chosen));
        if (!file.isEmpty()) QVERIFY(writeFile(chosen.startsWith("own") ? own : other, file));
        // A save puts a new file in the old one's place.
        if (chosen == "own after a save") f.bar()->dispatch("SaveItem");
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir);
        s.openAnswers = {paths[chosen]};
        f.bar()->dispatch(command);
        QDir::setCurrent(cwd);
        const bool read = command == "OpenItem" && chosen != "damaged";
        const QString name = QFileInfo(paths[chosen]).fileName();
        QCOMPARE(gDataFile, qs::FolderItem(read ? dir + "/" + name : own));
        const bool dirtyBefore = gDirty;
        const bool markBefore = f->isWindowModified();
        const auto before = MainWindowFixture::library();

        s.messages.clear();
        const QString question = "The instrument type \"Same Name\" has been changed since its editor was opened. "
                                 "Replace it with the entries in the editor?";
        s.messageAnswers = {answer == "No" ? qs::MessageButton::Alternate : qs::MessageButton::Action};
        s.onMessage = [&](const qs::MessageSpec& m) {
            if (m.text != question || during.isEmpty()) return;
            if (during == "DeleteInstrumentItem") {
                QVERIFY(f.select("Same Name"));
                s.messageAnswers.push_front(qs::MessageButton::Action);
                f.bar()->dispatch(during);
            } else {
                // Unsaved changes (the merge) are not saved first.
                if (gDirty) s.messageAnswers.push_front(qs::MessageButton::Alternate);
                s.openAnswers = {during == "OpenItem" ? other : own};
                f.bar()->dispatch("OpenItem");
            }
        };
        QVERIFY(f.editor() == e);
        e->OKBtn->click();
        s.onMessage = nullptr;

        QStringList messages;
        if (!answer.isEmpty()) messages << question;
        if (during == "DeleteInstrumentItem") messages << "Okay to DELETE Same Name ?";
        else if (!during.isEmpty() && command == "MergeItem")
            messages << "You made some changes!\r\nDo you want to save them?";
        if (!stored && answer != "No")
            messages << "Sorry!\r\n\r\nThe instrument type \"Same Name\" is no longer in the library, so the changes "
                        "cannot be stored.";
        QCOMPARE(s.messageTexts(), messages);
        if (!answer.isEmpty()) {
            const qs::MessageSpec& q = s.messages.front();
            QCOMPARE(q.icon, int(qs::MessageSpec::Question));
            QCOMPARE(q.actionCaption, QString("Yes"));
            QCOMPARE(q.alternateCaption, QString("No"));
            QVERIFY(q.alternateVisible && !q.cancelVisible);
            QCOMPARE(q.defaultButton, qs::MessageSpec::AlternateDefault);
        }

        const Integer same = MainWindowFixture::indexOf(editing ? "Same Name" : "Brand New");
        if (!stored) {
            for (Integer i = 1; i <= gTypesTotal; ++i) {
                QVERIFY(gTypeOtherStr(i) != "the edit");
                QVERIFY(gTypeFC(i) != 777777);
            }
            if (during.isEmpty()) {
                QCOMPARE(MainWindowFixture::library(), before);
                QCOMPARE(gDirty, dirtyBefore);
                QCOMPARE(f->isWindowModified(), markBefore);
            }
            if (during == "DeleteInstrumentItem") QCOMPARE(same, Integer(-1));
            if (during == "OpenItem") QCOMPARE(gDataFile.path(), other);
            QCOMPARE(f.editor(), e);
            QCOMPARE(e->CandleEF->text(), QString("777777"));
            QCOMPARE(e->OtherInfoEF->text(), QString("the edit"));
            return;
        }
        QVERIFY(same > 0);
        QCOMPARE(gTypeOtherStr(same), QString("the edit"));
        QCOMPARE(gTypeFC(same), Integer(777777));
        QCOMPARE(gTypeField(same), Integer(21));
        QVERIFY(gDirty);
        QVERIFY(f->isWindowModified());
        QVERIFY(!gAddWnd);
        if (read && chosen == "other") QVERIFY(MainWindowFixture::indexOf("Zeta") > 0);
    }

    // Own name, or its letter case changed: accepted.
    void renameOwnName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unchanged") << "Beta";
        QTest::newRow("letter case") << "BETA";
    }
    void renameOwnName()
    {
        QFETCH(QString, name);
        MainWindowFixture f;
        QVERIFY(f.select("Beta"));
        f.bar()->dispatch("InstrumentInfoItem");
        f.editor()->InstrumentNameEF->setText(name);
        qs::test::ScriptedSeams s;
        f.editor()->OKBtn->click();
        QVERIFY(s.messages.empty());
        QVERIFY(!gAddWnd);
        QCOMPARE(gTypesTotal, Integer(4));
        QVERIFY(MainWindowFixture::indexOf(name) > 0);
    }

    // Any text in the number fields gives a stored, sensible number; digits
    // beyond 64 bits are held at the largest value, and the main window
    // calculates with them without overflowing.
    void anyTextInTheNumbers()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->TypeBtn(0)->click();
        typeEntries(e, "Odd", "lots", "wide", "-");
        e->OKBtn->click();
        const TypeRecord odd = readType(MainWindowFixture::indexOf("Odd"));
        QCOMPARE(odd.fc, Integer(0));
        QCOMPARE(odd.beam, Integer(1));
        QCOMPARE(odd.field, Integer(1));

        f.bar()->dispatch("NewInstrumentItem");
        e = f.editor();
        const QString huge = "99999999999999999999";
        typeEntries(e, "Huge", huge, huge, huge);
        e->ZoomBtn->click();
        e->CandleWideEF->setText(huge);
        e->AddWFieldDegsEF->setText(huge);
        e->AddWBeamDegsEF->setText(huge);
        e->OKBtn->click();
        constexpr Integer kMax = std::numeric_limits<Integer>::max();
        const TypeRecord t = readType(MainWindowFixture::indexOf("Huge"));
        QCOMPARE(t.fc, kMax);
        QCOMPARE(t.beam, kMax);
        QCOMPARE(t.fieldWide, kMax);
        QCOMPARE(t.fcWide, kMax);
        QCOMPARE(f->InstrumentNameBtn->text(), QString("Huge"));
        f->ZoomScroll->setValue(200);
        QS3::DoCalcs();
        QVERIFY(!f->FootcandlesEF->text().startsWith('-'));
        QVERIFY(!f->BeamAngleEF->text().startsWith('-'));
        QVERIFY(qs::reportedFailures().empty());
    }

    // A candlepower typed with thousands separators is stored whole, and the
    // main window shows the illuminance it gives; other commas end the number.
    void candlepowerWithThousandsSeparators_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Integer>("stored");
        QTest::addColumn<QString>("shown"); // Center footcandles
        // At a throw of 24.41 feet.
        QTest::newRow("182,301") << "Alpha" << false << "182,301" << Integer(182301) << "305";
        QTest::newRow("1,350,000") << "Alpha" << false << "1,350,000" << Integer(1350000) << "2,265";
        QTest::newRow("1,35") << "Alpha" << false << "1,35" << Integer(1) << "";
        QTest::newRow("1.350,000") << "Alpha" << false << "1.350,000" << Integer(1) << "";
        QTest::newRow("beyond 64 bits") << "Alpha" << false << "99,999,999,999,999,999,999"
                                        << std::numeric_limits<Integer>::max() << "15,475,456,437,675,798";
        // Shown at the wide end of the zoom.
        QTest::newRow("wide 12,500") << "Gamma" << true << "12,500" << Integer(12500) << "20";
    }
    void candlepowerWithThousandsSeparators()
    {
        QFETCH(QString, type);
        QFETCH(bool, wide);
        QFETCH(QString, typed);
        QFETCH(Integer, stored);
        QFETCH(QString, shown);
        MainWindowFixture f;
        QVERIFY(f.select(type));
        f.bar()->dispatch("InstrumentInfoItem");
        AddWnd* e = f.editor();
        QLineEdit* field = wide ? e->CandleWideEF : e->CandleEF;
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), typed);
        qs::test::ScriptedSeams s;
        e->OKBtn->click();
        QVERIFY(s.messages.empty());
        QVERIFY(!gAddWnd);
        const Integer i = MainWindowFixture::indexOf(type);
        QCOMPARE(wide ? gTypeFCWide(i) : gTypeFC(i), stored);
        QCOMPARE(f->InstrumentNameBtn->text(), type);
        if (wide) f->ZoomScroll->setValue(200); // the wide end
        QCOMPARE(f->ThrowEF->text(), QString("24.41'"));
        QCOMPARE(f->FootcandlesEF->text(), shown);
        QVERIFY(qs::reportedFailures().empty());
    }

    void keys()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        typeEntries(e, "By Return", "100", "20", "10");
        QTest::keyClick(e->AddBeamDegsEF, Qt::Key_Return);
        QVERIFY(!gAddWnd);
        QVERIFY(MainWindowFixture::indexOf("By Return") > 0);

        f.bar()->dispatch("NewInstrumentItem");
        e = f.editor();
        typeEntries(e, "By Escape", "100", "20", "10");
        const auto before = MainWindowFixture::library();
        QTest::keyClick(e->InstrumentNameEF, Qt::Key_Escape);
        QVERIFY(!gAddWnd);
        QCOMPARE(MainWindowFixture::library(), before);
    }

    // Cancel closes and stores nothing; the next Instrument Info shows the
    // stored values.
    void cancel()
    {
        MainWindowFixture f;
        QVERIFY(f.select("Alpha"));
        f.bar()->dispatch("InstrumentInfoItem");
        AddWnd* e = f.editor();
        typeEntries(e, "Changed", "1", "2", "3");
        const auto before = MainWindowFixture::library();
        e->CancelBtn->click();
        QVERIFY(!gAddWnd);
        QCOMPARE(MainWindowFixture::library(), before);
        QVERIFY(!gDirty);
        f.bar()->dispatch("InstrumentInfoItem");
        QCOMPARE(f.editor()->InstrumentNameEF->text(), QString("Alpha"));
        QCOMPARE(f.editor()->CandleEF->text(), QString("100000"));
    }

    // The sketch fills the whole canvas.
    void diagram()
    {
        MainWindowFixture f;
        AddWnd e;
        const QImage img = e.Canvas1->grab().toImage();
        QCOMPARE(img.size(), QSize(80, 66));
        // The ground line runs along the bottom, almost edge to edge.
        const QRgb background = e.grab().toImage().pixel(5, 5);
        int inked = 0;
        for (int x = 0; x < 80; ++x)
            for (int y = 56; y < 66; ++y)
                if (img.pixel(x, y) != background && qGray(img.pixel(x, y)) < 80) { ++inked; break; }
        QVERIFY(inked > 60);
    }
};

QS_TEST_MAIN(TstAddWnd)
#include "tst_addwnd.moc"
