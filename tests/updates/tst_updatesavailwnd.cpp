#include <QtTest>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include "library/globals.h"
#include "platform/windowref.h"
#include "shell/windowbuilder.h"
#include "support/testsupport.h"
#include "updates/commandqueue.h"
#include "updates/updatecheck.h"
#include "updates/updatesavailwnd.h"
#include "updates/updatesettings.h"

using namespace VersionChecking;
using Globals::kSpecialCloseUpdates;
using Globals::kSpecialDownloadUpdate;

namespace {
UpdateObj entry(const QString& title, const QString& description = QStringLiteral("Fixes things."))
{
    UpdateObj e;
    e.App = QStringLiteral("Quellspan");
    e.Platform = QStringLiteral("Linux");
    e.Title = title;
    e.Description = description;
    e.MajorVer = 64;
    e.MinorVer = 1;
    e.BuildNum = 110;
    e.WebFolder = QStringLiteral("downloads");
    e.WebFilename = title + QStringLiteral(".tar.gz");
    e.InstalledName = QStringLiteral("Quellspan");
    e.InstallFolder = QStringLiteral("opt");
    e.ReplaceExistingFile = true;
    e.RequiresTVtoReLaunch = true;
    return e;
}

void setEntries(const QStringList& titles)
{
    gUpdatesAvail.redim(-1);
    for (const QString& t : titles) gUpdatesAvail.append(entry(t));
}

QList<Integer> queued()
{
    QList<Integer> out;
    for (Integer i = 1; i <= Globals::gSpecialCmd(0); ++i) out << Globals::gSpecialCmd(i);
    return out;
}

QStringList titles()
{
    QStringList out;
    for (const UpdateObj& e : gUpdatesAvail.raw()) out << e.Title;
    return out;
}

QString cell(const UpdatesAvailWnd& w, int r, int c)
{
    const QTableWidgetItem* i = w.UpdatesListBox->item(r, c);
    return i ? i->text() : QStringLiteral("<none>");
}
} // namespace

class TstUpdatesAvailWnd : public QObject {
    Q_OBJECT
    std::unique_ptr<qs::test::ScriptedSeams> seams;

private slots:
    void init()
    {
        qs::test::resetModel();
        resetToInitialValues();
        seams = std::make_unique<qs::test::ScriptedSeams>();
        installUpdateActions();
        installUpdatesWindow();
    }
    void cleanup()
    {
        seams.reset();
        gMakeUpdatesAvailWnd = {};
        gUpdatesAvailWnd = nullptr;
    }

    void layout()
    {
        setEntries({"Quellspan 64.1", "Libraries 2027"});
        UpdatesAvailWnd w;
        w.Init();
        QCOMPARE(w.windowTitle(), QStringLiteral("Software Updates"));
        QCOMPARE(w.size(), QSize(780, 307));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        struct Place {
            QWidget* control;
            QRect rect;
            QString text;
        };
        // The push buttons keep the layout's size.
        const QList<Place> places = {
            {w.StaticText1, {20, 18, 480, 24}, "The following updates are available:"},
            {w.UpdatesListBox, {20, 54, 740, 140}, ""},
            {w.InstallBtn, {617, 221, 143, 24}, "Download Now"},
            {w.CancelBtn, {617, 263, 143, 24}, "Cancel"},
            {w.StaticText2, {20, 206, 436, 24}, "Check the ones you want to download, then click Download Now"},
            {w.SorryTxt, {20, 242, 585, 48}, ""},
        };
        for (const Place& p : places) {
            QCOMPARE(p.control->geometry(), p.rect);
            if (auto* l = qobject_cast<QLabel*>(p.control)) QCOMPARE(l->text(), p.text);
            if (auto* b = qobject_cast<QPushButton*>(p.control)) QCOMPARE(b->text(), p.text);
        }
        QVERIFY(w.InstallBtn->isDefault());
        QCOMPARE(w.StaticText2->font().pointSizeF(), qs::ui::smallFont(w.StaticText1->font()).pointSizeF());
        QCOMPARE(w.SorryTxt->palette().color(QPalette::WindowText), QColor(0x98080B));
        QVERIFY(w.SorryTxt->wordWrap());

        QTableWidget* t = w.UpdatesListBox;
        QCOMPARE(t->columnCount(), 4);
        QVERIFY(!t->isSortingEnabled());
        QCOMPARE(t->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(t->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(t->showGrid());
        QVERIFY(!t->verticalHeader()->isVisible());
        QVERIFY(!t->horizontalHeader()->sectionsMovable());
        QCOMPARE(t->horizontalHeader()->sectionSize(0), 10);
        QCOMPARE(t->horizontalHeader()->sectionSize(1), 50);
        QCOMPARE(t->horizontalHeader()->sectionSize(2), 200);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
        if (qEnvironmentVariableIsSet("QS_SAVE_PICTURES")) {
            w.show();
            w.grab().save(QStringLiteral("updatesavailwnd.png"));
        }
    }

    // One row per entry in array order, unticked, with its title and
    // description; the headings come with Init.
    void initFillsTheRows_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("three") << QStringList{"A", "B", "C"};
        QTest::newRow("same title twice") << QStringList{"Same", "Same"};
        QTest::newRow("none") << QStringList{};
    }
    void initFillsTheRows()
    {
        QFETCH(QStringList, titles);
        setEntries(titles);
        if (!titles.isEmpty()) gUpdatesAvail(0).Description.clear();
        UpdatesAvailWnd w;
        QVERIFY(!w.UpdatesListBox->horizontalHeader()->isVisible() || !w.isVisible());
        w.Init();
        QTableWidget* t = w.UpdatesListBox;
        QVERIFY(!t->horizontalHeader()->isHidden());
        QStringList headings;
        for (int c = 0; c < 4; ++c) headings << t->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{" ", " ", "Title", "Description"}));
        QCOMPARE(t->rowCount(), int(titles.size()));
        for (int r = 0; r < titles.size(); ++r) {
            QCOMPARE(cell(w, r, 0), QString());
            QCOMPARE(cell(w, r, 1), QString());
            QCOMPARE(cell(w, r, 2), titles[r]);
            QCOMPARE(cell(w, r, 3), r == 0 ? QString() : gUpdatesAvail(r).Description);
            QVERIFY(!w.isTicked(r));
            QVERIFY(t->item(r, 1)->flags() & Qt::ItemIsUserCheckable);
        }
        QVERIFY(!w.isTicked(titles.size()));   // past the last row: never ticked
    }

    // Download Now: refusals while the library is unsaved, one box per
    // ticked row in row order; then the ticked entries, in list order,
    // replace the list; 723 with a choice, 721 without.
    void downloadNow_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QList<int>>("chosen");   // entries kept, by their index before
        QTest::addColumn<Integer>("posted");
        const QString refused = QStringLiteral(" will not be installed because your instrument library has not been saved");
        QTest::newRow("saved, nothing ticked") << QStringList{"A", "B"} << QList<int>{} << false << QStringList{}
                                               << QList<int>{} << kSpecialCloseUpdates;
        QTest::newRow("saved, rows 0 and 2 of three") << QStringList{"A", "B", "C"} << QList<int>{2, 0} << false
                                                      << QStringList{} << QList<int>{0, 2} << kSpecialDownloadUpdate;
        QTest::newRow("saved, second of two equal titles") << QStringList{"Same", "Same"} << QList<int>{1} << false
                                                           << QStringList{} << QList<int>{1} << kSpecialDownloadUpdate;
        QTest::newRow("unsaved, rows 0 and 1") << QStringList{"A", "B", "C"} << QList<int>{1, 0} << true
                                               << QStringList{"\"A\"" + refused, "\"B\"" + refused} << QList<int>{}
                                               << kSpecialCloseUpdates;
        QTest::newRow("unsaved, nothing ticked") << QStringList{"A"} << QList<int>{} << true << QStringList{}
                                                 << QList<int>{} << kSpecialCloseUpdates;
        QTest::newRow("unsaved, empty title") << QStringList{""} << QList<int>{0} << true
                                              << QStringList{"\"\"" + refused} << QList<int>{} << kSpecialCloseUpdates;
        QTest::newRow("no entries") << QStringList{} << QList<int>{} << false << QStringList{} << QList<int>{}
                                    << kSpecialCloseUpdates;
    }
    void downloadNow()
    {
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, dirty);
        QFETCH(QStringList, boxes);
        QFETCH(QList<int>, chosen);
        QFETCH(Integer, posted);
        setEntries(titles);
        UpdatesAvailWnd w;
        w.Init();
        w.show();
        for (int r : ticked) w.setTicked(r, true);
        Globals::gDirty = dirty;
        const QList<UpdateObj> before(gUpdatesAvail.raw().begin(), gUpdatesAvail.raw().end());
        // Marks the list would never carry, to see that they are not kept.
        for (UpdateObj& e : gUpdatesAvail.raw()) e.Installed = true;

        QTest::keyClick(&w, Qt::Key_Return);   // the default button

        QCOMPARE(seams->messageTexts(), boxes);
        for (const auto& m : seams->messages) {
            QCOMPARE(m.icon, int(qs::MessageSpec::Stop));
            QVERIFY(m.plainText);
        }
        // Every field is copied as it stands, except that none is marked done.
        QCOMPARE(gUpdatesAvail.ubound() + 1, Integer(chosen.size()));
        for (int i = 0; i < chosen.size(); ++i) QCOMPARE(gUpdatesAvail(i), before[chosen[i]]);
        QCOMPARE(queued(), QList<Integer>{posted});
        if (dirty)
            for (int r : ticked) QVERIFY(!w.isTicked(r));   // refused rows end unticked
        QVERIFY(w.isVisible());   // the command closes it, not the button
    }

    // A box of Download Now runs a nested loop in which the window can end
    // (a newer list closes it, or a command that ends it) and a newer list
    // replace the entries. Once the window is gone the press touches
    // neither it nor the newer list, and asks for nothing more.
    void windowEndsDuringTheRefusalBox_data()
    {
        QTest::addColumn<bool>("newerList");
        QTest::addColumn<bool>("byReturn");   // pressed with the Return key
        QTest::newRow("a newer list closes it") << true << false;
        QTest::newRow("a command closes it") << false << false;
        QTest::newRow("a newer list closes it, Return pressed") << true << true;
    }
    void windowEndsDuringTheRefusalBox()
    {
        QFETCH(bool, newerList);
        QFETCH(bool, byReturn);
        setEntries({"A", "B", "C"});
        Globals::gDirty = true;
        QPointer<QWidget> shown;
        seams->onMessage = [&](const qs::MessageSpec&) {
            if (newerList) setEntries({"Newer"});
            // As the commands would, at a tick inside the box.
            QS2::PushSpecial(newerList ? Globals::kSpecialShowMessages : kSpecialCloseUpdates);
            QS2::CheckNulls();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!shown);
        };
        seams->onModal = [&](QWidget* w) {
            shown = w;
            w->show();
            auto* u = qobject_cast<UpdatesAvailWnd*>(w);
            u->setTicked(0, true);
            u->setTicked(2, true);
            if (byReturn) QTest::keyClick(u, Qt::Key_Return);
            else u->InstallBtn->click();
        };
        ShowUpdates();
        const QString refused = QStringLiteral(" will not be installed because your instrument library has not been saved");
        QCOMPARE(seams->messageTexts(), QStringList{"\"A\"" + refused});
        QCOMPARE(titles(), newerList ? QStringList{"Newer"} : (QStringList{"A", "B", "C"}));
        QCOMPARE(queued(), newerList ? QList<Integer>{Globals::kSpecialShowUpdates} : QList<Integer>{});
        Globals::gDirty = false;
    }

    // A list that arrives while the window is up, before the command that
    // closes it: Download Now chooses from the entries the window shows and
    // leaves the newer list whole.
    void downloadNowAfterANewerListArrived()
    {
        setEntries({"A", "B"});
        UpdatesAvailWnd w;
        w.Init();
        w.show();
        w.setTicked(1, true);
        setEntries({"C", "D", "E"});
        w.InstallBtn->click();
        QCOMPARE(titles(), (QStringList{"C", "D", "E"}));
        QCOMPARE(queued(), QList<Integer>{kSpecialDownloadUpdate});
    }

    // Cancel and Escape only ask for the end; the next tick closes the
    // window, and the list keeps every entry. A second Cancel before the
    // tick finds nothing to close.
    void cancelAsksForTheEnd_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelAsksForTheEnd()
    {
        QFETCH(bool, escape);
        setEntries({"A", "B"});
        // The way 720 shows it: made, remembered, filled, shown modally.
        QPointer<QWidget> shown;
        seams->onModal = [&](QWidget* w) {
            shown = w;
            w->show();
            auto* u = qobject_cast<UpdatesAvailWnd*>(w);
            QVERIFY(u);
            u->setTicked(0, true);
            if (escape) QTest::keyClick(u, Qt::Key_Escape);
            else u->CancelBtn->click();
            u->CancelBtn->click();
        };
        ShowUpdates();
        QVERIFY(shown);
        QVERIFY(shown->isVisible());
        QCOMPARE(queued(), (QList<Integer>{kSpecialCloseUpdates, kSpecialCloseUpdates}));
        QS2::CheckNulls();
        QVERIFY(qs::isWindowClosed(shown.data()));
        QVERIFY(!gUpdatesAvailWnd);
        QS2::CheckNulls();   // nothing referenced: nothing happens
        QCOMPARE(titles(), (QStringList{"A", "B"}));
    }

    // The close box closes at once and posts nothing.
    void closeBox()
    {
        setEntries({"A"});
        auto* w = new UpdatesAvailWnd;
        w->Init();
        w->show();
        QVERIFY(w->close());
        QVERIFY(qs::isWindowClosed(w));
        QCOMPARE(queued(), QList<Integer>{});
        QCOMPARE(titles(), QStringList{"A"});
    }
};

QS_TEST_MAIN(TstUpdatesAvailWnd)
#include "tst_updatesavailwnd.moc"
