// The calculation assistant and its hand-over with the editor: which block
// receives the figures, how the editor comes back, and the unit captions.
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include "support/mainwindowfixture.h"

using namespace Globals;

namespace {

// Opens the editor on a type and presses one of its assist buttons; script
// runs while the assistant is shown.
void assist(MainWindowFixture& f, bool wide, std::function<void(AssistWnd*)> script)
{
    qs::test::ScriptedSeams s;
    // A failed check in this lambda leaves the lambda, not the test, so the script is skipped and
    // the caller carries on with a failure recorded.
    s.onModal = [&](QWidget* w) {
        auto* a = qobject_cast<AssistWnd*>(w);
        QVERIFY(a);
        QCOMPARE(gAssistWnd.get(), a);
        QVERIFY(!f.editor()->isVisible());
        script(a);
    };
    (wide ? f.editor()->WideAsstBtn : f.editor()->NarrowAsstBtn)->click();
    // The click returns after the assistant has been dealt with. Without this count, a button that
    // opened nothing would pass unnoticed, because the checks inside the script would never run.
    QCOMPARE(s.modalCount, 1);
}

// The field order is the input order of computeAssisting: reading and throw, field pair, beam
// pair. value() returns an empty string past the end of the list, so {"50", "20"} also clears the
// last four fields.
void fill(AssistWnd* a, const QStringList& in)
{
    QList<QLineEdit*> fields{a->AsstFootsEF,      a->AsstFCThrowEF,  a->AsstFieldWideEF,
                             a->AsstFieldThrowEF, a->AsstBeamWideEF, a->AsstBeamThrowEF};
    for (int i = 0; i < fields.size(); ++i) fields[i]->setText(in.value(i));
}

// Returns the narrow block, then the wide one, each as candlepower, field, beam. The expected
// lists in okWritesOneBlock use the same order.
QStringList editorFigures(AddWnd* e)
{
    return {e->CandleEF->text(),     e->AddFieldDegsEF->text(),  e->AddBeamDegsEF->text(),
            e->CandleWideEF->text(), e->AddWFieldDegsEF->text(), e->AddWBeamDegsEF->text()};
}

} // namespace

class TstAssistWnd : public QObject {
    Q_OBJECT

private slots:
    void design()
    {
        MainWindowFixture f;
        AssistWnd a;
        QCOMPARE(a.windowTitle(), QString("Calculation Assistant"));
        QCOMPARE(a.size(), QSize(449, 406));
        // QS_GRAB_DIR=folder saves a picture of the window for a look.
        const QByteArray dir = qgetenv("QS_GRAB_DIR");
        if (!dir.isEmpty()) a.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/assistwnd.png"));
        QVERIFY(a.Label1->text().startsWith("If you don't know the candlepower or"));
        QCOMPARE(a.AsstCancelBtn->geometry(), QRect(113, 364, 91, 20));
        QCOMPARE(a.AsstOKBtn->geometry(), QRect(240, 364, 91, 20));
        QList<QWidget*> order;
        QWidget* c = a.AsstFootsEF;
        // The focus chain is a ring that also holds labels and the window itself, so the inner
        // loop steps over whatever the Tab key would not stop at. Eight stops cover the six
        // fields, then Cancel, then OK.
        for (int i = 0; i < 8; ++i, c = c->nextInFocusChain()) {
            while (c->focusPolicy() == Qt::NoFocus || c == &a) c = c->nextInFocusChain();
            order << c;
        }
        QCOMPARE(order, QList<QWidget*>({a.AsstFootsEF, a.AsstFCThrowEF, a.AsstFieldWideEF, a.AsstFieldThrowEF,
                                         a.AsstBeamWideEF, a.AsstBeamThrowEF, a.AsstCancelBtn, a.AsstOKBtn}));
    }

    void captions_data()
    {
        QTest::addColumn<Integer>("metric");
        QTest::addColumn<QStringList>("captions"); // beam wide, beam throw, field wide, field throw, fc throw, fc
        const QStringList feet{"feet wide", "foot throw", "feet wide", "foot throw", "foot throw", "footcandles"};
        QTest::newRow("feet") << Integer(0) << feet;
        QTest::newRow("metres") << Integer(-1)
                                << QStringList{"meters wide", "meter throw", "meters wide", "meter throw",
                                               "meter throw", "lux"};
        // 1 counts as true in C++ yet must give feet here: the captions turn metric on -1, not on
        // any nonzero value.
        QTest::newRow("any other value") << Integer(1) << feet;
    }
    void captions()
    {
        QFETCH(Integer, metric);
        QFETCH(QStringList, captions);
        MainWindowFixture f;
        // Set before the assistant opens, since the script reads the captions as soon as the
        // window is up.
        gUseMetric = metric;
        f.bar()->dispatch("NewInstrumentItem");
        assist(f, false, [&](AssistWnd* a) {
            QCOMPARE(QStringList({a->BeamWideTxt->text(), a->BeamThrowTxt->text(), a->FieldWideTxt->text(),
                                  a->FieldThrowTxt->text(), a->FootcandlesThrowTxt->text(), a->fcTxt->text()}),
                     captions);
            a->AsstCancelBtn->click();
        });
    }

    // OK writes into the block that opened the assistant and only there;
    // the editor comes back modeless.
    void okWritesOneBlock_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("after"); // cp, field, beam; wide cp, field, beam
        QTest::newRow("narrow, all three") << false << QStringList{"50", "20", "20", "20", "10", "20"}
                                           << QStringList{"20000", "53", "28", "1", "2", "3"};
        QTest::newRow("wide, all three") << true << QStringList{"50", "20", "20", "20", "10", "20"}
                                         << QStringList{"7", "8", "9", "20000", "53", "28"};
        QTest::newRow("beam only") << false << QStringList{"", "", "", "", "11", "20"}
                                   << QStringList{"7", "8", "31", "1", "2", "3"};
        QTest::newRow("nothing") << false << QStringList{"", "", "", "", "", ""}
                                 << QStringList{"7", "8", "9", "1", "2", "3"};
        QTest::newRow("narrow, a reading with a thousands separator")
            << false << QStringList{"1,250", "20", "", "", "", ""} << QStringList{"500000", "8", "9", "1", "2", "3"};
        QTest::newRow("wide, a reading with a thousands separator")
            << true << QStringList{"1,250", "20", "", "", "", ""} << QStringList{"7", "8", "9", "500000", "2", "3"};
        QTest::newRow("beam without throw") << true << QStringList{"", "", "", "", "10", ""}
                                            << QStringList{"7", "8", "9", "1", "2", "3"};
    }
    void okWritesOneBlock()
    {
        QFETCH(bool, wide);
        QFETCH(QStringList, in);
        QFETCH(QStringList, after);
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->ZoomBtn->click();
        const QStringList before{"7", "8", "9", "1", "2", "3"};
        QList<QLineEdit*> fields{e->CandleEF, e->AddFieldDegsEF, e->AddBeamDegsEF, e->CandleWideEF,
                                 e->AddWFieldDegsEF, e->AddWBeamDegsEF};
        for (int i = 0; i < 6; ++i) fields[i]->setText(before[i]);
        assist(f, wide, [&](AssistWnd* a) {
            fill(a, in);
            a->AsstOKBtn->click();
        });
        QCOMPARE(gWhichAssist, Integer(wide ? 1 : 0));
        QVERIFY(!gAssistWnd);
        QCOMPARE(f.editor(), e);
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowModality(), Qt::NonModal);
        QCOMPARE(editorFigures(e), after);
        QVERIFY(!gDirty); // nothing stored until the editor's OK
    }

    // Cancel brings the editor back modal with what it held; the next press
    // makes a new assistant with empty fields.
    void cancelBringsTheEditorBackModal()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        e->ZoomBtn->click();
        e->CandleEF->setText("42");
        // A QPointer turns null if its window is deleted, so a second assistant that happens to
        // get the same address is not mistaken for the first.
        QPointer<AssistWnd> first;
        assist(f, true, [&](AssistWnd* a) {
            first = a;
            fill(a, {"50", "20"});
            a->AsstCancelBtn->click();
        });
        QCOMPARE(gWhichAssist, Integer(1));
        QVERIFY(!gAssistWnd);
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowModality(), Qt::ApplicationModal);
        QCOMPARE(e->CandleEF->text(), QString("42"));
        // The reading of 50 at 20 would have given 20000, so an empty field shows that Cancel
        // wrote nothing to the block that asked.
        QCOMPARE(e->CandleWideEF->text(), QString());
        assist(f, false, [&](AssistWnd* a) {
            QVERIFY(a != first.data());
            QVERIFY(a->AsstFootsEF->text().isEmpty());
            // The narrow button must reset the 1 left by the wide press; otherwise OK would write
            // to the wrong block.
            QCOMPARE(gWhichAssist, Integer(0));
            a->AsstOKBtn->click();
        });
        // OK shows it modeless again.
        QCOMPARE(e->windowModality(), Qt::NonModal);
        QVERIFY(e->isVisible());
    }

    // The close box closes the assistant only: the editor stays hidden and
    // unchanged until a menu command shows it.
    void closeBoxLeavesTheEditorHidden()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        AddWnd* e = f.editor();
        assist(f, false, [&](AssistWnd* a) {
            fill(a, {"50", "20"});
            // Leaves by neither OK nor Cancel, the two ways out that show the editor again.
            a->close();
        });
        QVERIFY(!gAssistWnd);
        QCOMPARE(f.editor(), e);
        QVERIFY(!e->isVisible());
        QVERIFY(e->CandleEF->text().isEmpty());
        f.bar()->dispatch("NewInstrumentItem");
        QVERIFY(e->isVisible());
    }

    // With the editor gone, OK makes one and loads the main window's type
    // before writing; Cancel shows nothing.
    void editorGone()
    {
        MainWindowFixture f;
        // The selection matters because OK fills the new editor from the type chosen in the main
        // window.
        QVERIFY(f.select("Beta"));
        {
            // With no editor there is no assist button to press, so the test does that button's
            // work: it makes the window, registers it in gAssistWnd and picks the narrow block
            // with 0.
            auto* a = new AssistWnd;
            gAssistWnd.set(a);
            gWhichAssist = 0;
            fill(a, {"", "", "", "", "10", "20"});
            a->AsstOKBtn->click();
            AddWnd* e = f.editor();
            QVERIFY(e && e->isVisible());
            QCOMPARE(e->InstrumentNameEF->text(), QString("Beta"));
            // 28 is the calculated beam and 26 the field angle loaded with Beta, as no field was
            // entered. Loading has to come before writing, or the type's own beam would replace
            // the 28.
            QCOMPARE(e->AddBeamDegsEF->text(), QString("28"));
            QCOMPARE(e->AddFieldDegsEF->text(), QString("26"));
            // The second half needs the editor gone again, so that the final check on gAddWnd can
            // show that Cancel made none.
            e->close();
        }
        auto* a = new AssistWnd;
        gAssistWnd.set(a);
        a->AsstCancelBtn->click();
        QVERIFY(!gAssistWnd);
        QVERIFY(!gAddWnd);
    }

    // Without an open assistant the calculation does nothing at all.
    void noAssistant()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        // The editor exists but is hidden, as it would be during a hand-over. If the calculation
        // went ahead it would show the editor, so staying hidden proves the early exit.
        f.editor()->hide();
        QS3::DoAssisting();
        QVERIFY(!f.editor()->isVisible());
    }

    // Escape must leave the assistant open and Return must act as OK, even with the focus in a
    // field. 40 at a throw of 20 is 2 × atan(1), or 90 degrees.
    void keys()
    {
        MainWindowFixture f;
        f.bar()->dispatch("NewInstrumentItem");
        assist(f, false, [&](AssistWnd* a) {
            a->AsstBeamWideEF->setText("40");
            a->AsstBeamThrowEF->setText("20");
            QTest::keyClick(a->AsstBeamThrowEF, Qt::Key_Escape);
            // Checked between the two keys because Return needs a window that is still open.
            QVERIFY(gAssistWnd);
            QTest::keyClick(a->AsstBeamThrowEF, Qt::Key_Return);
        });
        QVERIFY(!gAssistWnd);
        QCOMPARE(f.editor()->AddBeamDegsEF->text(), QString("90"));
    }
};

QS_TEST_MAIN(TstAssistWnd)
#include "tst_assistwnd.moc"
