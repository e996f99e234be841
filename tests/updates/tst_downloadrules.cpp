#include <QtTest>
#include "updates/downloadrules.h"
#include "updates/progressthrottle.h"
#include "support/testsupport.h"

using namespace VersionChecking;

class TstDownloadRules : public QObject {
    Q_OBJECT
private slots:
    void targetName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("installer") << "Quellspan-64.1-Setup.run" << true;
        QTest::newRow("blanks and accents") << "Mise à jour 64.1.tar.gz" << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("255 bytes") << QString(255, 'a') << true;
        QTest::newRow("255 bytes of two-byte letters") << QString(127, QChar(0xE9)) + "a" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("separator") << "sub/Setup.run" << false;
        QTest::newRow("climbs out") << "../../.bashrc" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("trailing separator") << "Setup.run/" << false;
        QTest::newRow("hidden") << ".profile" << false;
        QTest::newRow("launcher") << "Quellspan.desktop" << false;
        QTest::newRow("launcher upper case") << "Quellspan.DESKTOP" << false;
        QTest::newRow("line break") << "Setup\n.run" << false;
        QTest::newRow("carriage return") << "Setup.run\r" << false;
        QTest::newRow("tab") << "Set\tup.run" << false;
        QTest::newRow("nul") << QString("Setup") + QChar(0) + ".run" << false;
        QTest::newRow("escape") << "\x1b[31mSetup.run" << false;
        QTest::newRow("delete") << "Setup\x7f.run" << false;
        QTest::newRow("C1 control") << QString("Setup") + QChar(0x85) + ".run" << false;
        QTest::newRow("lone surrogate") << QString("Setup") + QChar(0xD800) + ".run" << false;
        QTest::newRow("beyond the basic plane") << QString("Setup ") + QString::fromUcs4(U"\U0001F600") + ".run" << true;
        QTest::newRow("colon first") << ":x.run" << true;
        QTest::newRow("launcher of the older kind") << "Quellspan.kdelnk" << false;
        QTest::newRow("older launcher upper case") << "Quellspan.KdeLnk" << false;
        // Invisible or reordering characters make a name show as another.
        QTest::newRow("right-to-left override") << QString("a") + QChar(0x202E) + "gnp.run" << false;
        QTest::newRow("left-to-right embedding") << QString("a") + QChar(0x202A) + "b.run" << false;
        QTest::newRow("pop directional formatting") << QString("a") + QChar(0x202C) + "b.run" << false;
        QTest::newRow("right-to-left isolate") << QString("a") + QChar(0x2067) + "b.run" << false;
        QTest::newRow("pop directional isolate") << QString("a") + QChar(0x2069) + "b.run" << false;
        QTest::newRow("zero-width space") << QString("Set") + QChar(0x200B) + "up.run" << false;
        QTest::newRow("zero-width joiner") << QString("Set") + QChar(0x200D) + "up.run" << false;
        QTest::newRow("right-to-left mark") << QString("Setup.run") + QChar(0x200F) << false;
        QTest::newRow("byte order mark") << QChar(0xFEFF) + QString("Setup.run") << false;
        QTest::newRow("soft hyphen") << QString("Set") + QChar(0x00AD) + "up.run" << false;
        QTest::newRow("tag character") << QString("Setup") + QString::fromUcs4(U"\U000E0041") + ".run" << false;
        QTest::newRow("line separator") << QString("Setup") + QChar(0x2028) + ".run" << false;
        QTest::newRow("paragraph separator") << QString("Setup") + QChar(0x2029) + ".run" << false;
        // A dot or a blank at the end cannot be seen, and some file systems
        // drop it: the name would be taken for, or saved as, another.
        QTest::newRow("launcher and a dot") << "x.desktop." << false;
        QTest::newRow("launcher and a blank") << "x.desktop " << false;
        QTest::newRow("older launcher and a dot") << "x.kdelnk." << false;
        QTest::newRow("launcher and two dots") << "x.desktop.." << false;
        QTest::newRow("launcher and a no-break space") << QString("x.desktop") + QChar(0x00A0) << false;
        QTest::newRow("launcher and an ideographic space") << QString("x.desktop") + QChar(0x3000) << false;
        QTest::newRow("ending in a dot") << "Setup.run." << false;
        QTest::newRow("ending in a blank") << "Setup.run " << false;
        QTest::newRow("blank inside and at the start") << " Setup 1.run" << true;
        QTest::newRow("launcher ending inside") << "x.desktop.run" << true;
        QTest::newRow("256 bytes") << QString(256, 'a') << false;
        QTest::newRow("256 bytes of two-byte letters") << QString(128, QChar(0xE9)) << false;
    }
    void targetName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainTargetName(name), plain);
    }

    void url_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("url");   // empty: refused
        const QString r = "https://updates.quellspan.example";
        QTest::newRow("plain") << r << "Downloads" << "Setup.run" << r + "/Downloads/Setup.run";
        QTest::newRow("nested folder") << r << "Downloads/linux" << "Setup.run" << r + "/Downloads/linux/Setup.run";
        QTest::newRow("no folder") << r << "" << "Setup.run" << r + "/Setup.run";
        QTest::newRow("empty segment kept") << r << "Downloads//linux" << "a.run" << r + "/Downloads//linux/a.run";
        // A slash at either end of the folder separates it from the root or
        // from the file; it adds no empty segment.
        QTest::newRow("trailing slash") << r << "Downloads/" << "a.run" << r + "/Downloads/a.run";
        QTest::newRow("leading slash") << r << "/Downloads" << "a.run" << r + "/Downloads/a.run";
        QTest::newRow("slashes around folder") << r << "/Downloads/" << "a.run" << r + "/Downloads/a.run";
        QTest::newRow("slashes around nested folder") << r << "/Downloads/linux/" << "a.run"
                                                      << r + "/Downloads/linux/a.run";
        QTest::newRow("slashes around an empty segment") << r << "/Downloads//linux/" << "a.run"
                                                         << r + "/Downloads//linux/a.run";
        QTest::newRow("empty segment before the trailing slash") << r << "Downloads//" << "a.run"
                                                                 << r + "/Downloads//a.run";
        QTest::newRow("slash alone") << r << "/" << "a.run" << r + "/a.run";
        QTest::newRow("dot-led segment") << r << "p/.ab/r" << "z.run" << r + "/p/.ab/r/z.run";
        QTest::newRow("dot-led first segment") << r << ".a/r" << "z.run" << r + "/.a/r/z.run";
        // What the HTTP layer would send changed is not sent at all.
        QTest::newRow("two-character dot segment") << r << "p/q/.a/r" << "z.run" << "";
        QTest::newRow("dot and a blank") << r << "p/. /r" << "z.run" << "";
        QTest::newRow("two leading slashes") << r << "//Downloads" << "a.run" << "";
        QTest::newRow("slashes around a dot segment") << r << "/./" << "a.run" << "";
        QTest::newRow("blank and accent") << r << "Mise à jour" << "a b.run"
                                          << r + "/Mise%20%C3%A0%20jour/a%20b.run";
        QTest::newRow("query and fragment stay in the path") << r << "d?x=1" << "a#b"
                                                            << r + "/d%3Fx%3D1/a%23b";
        QTest::newRow("percent stays literal") << r << "%2e%2e" << "%2F.run" << r + "/%252e%252e/%252F.run";
        QTest::newRow("backslash encoded") << r << "..\\x" << "a" << r + "/..%5Cx/a";
        QTest::newRow("port kept") << "http://127.0.0.1:8443" << "d" << "f" << "http://127.0.0.1:8443/d/f";
        QTest::newRow("file name is one segment") << r << "d" << "x/y" << r + "/d/x%2Fy";
        QTest::newRow("other host by authority") << r << "//evil.example" << "f" << "";
        QTest::newRow("other host after a folder") << r << "d//evil.example" << "f" << r + "/d//evil.example/f";
        QTest::newRow("at sign") << r << "user@evil.example" << "f" << r + "/user%40evil.example/f";
        QTest::newRow("dot segment") << r << "Downloads/./x" << "f" << "";
        QTest::newRow("dot-dot segment") << r << "../../etc" << "passwd" << "";
        QTest::newRow("dot-dot last") << r << "Downloads/.." << "f" << "";
        QTest::newRow("file name dot-dot") << r << "d" << ".." << "";
        QTest::newRow("file name dot") << r << "d" << "." << "";
        QTest::newRow("empty file name") << r << "d" << "" << "";
        QTest::newRow("no root") << "" << "d" << "f" << "";
        QTest::newRow("root without host") << "https://" << "d" << "f" << "";
    }
    void url()
    {
        QFETCH(QString, root);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, url);
        const QUrl u = downloadUrl(root, folder, file);
        if (url.isEmpty()) {
            QVERIFY2(!u.isValid() || u.isEmpty(), qPrintable(u.toString()));
            return;
        }
        QCOMPARE(u.toString(QUrl::FullyEncoded), url);
        const QUrl base(root);
        QCOMPARE(u.scheme(), base.scheme());
        QCOMPARE(u.host(), base.host());
        QCOMPARE(u.port(), base.port());
    }

    // Which progress events reach the window, one step at a time.
    void throttleSteps_data()
    {
        QTest::addColumn<QList<qint64>>("times");     // ms of each event
        QTest::addColumn<QList<qint64>>("received");  // of a total of 1000
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("first always") << QList<qint64>{500} << QList<qint64>{1} << QList<bool>{true};
        // The interval is 33 ms from the last event shown: 32 is still held, 33 goes through.
        QTest::newRow("held within the interval") << QList<qint64>{0, 10, 32, 33}
                                                  << QList<qint64>{1, 2, 3, 4}
                                                  << QList<bool>{true, false, false, true};
        QTest::newRow("the last at once") << QList<qint64>{0, 1} << QList<qint64>{1, 1000} << QList<bool>{true, true};
        // Received is above the total here, so the end has to be recognised by "at least the
        // total", not by equality.
        QTest::newRow("more than announced at once") << QList<qint64>{0, 1} << QList<qint64>{1, 2000}
                                                     << QList<bool>{true, true};
        // The elapsed time is 10 - 1000 = -990 ms. Taken simply as less than 33, it would hold
        // events until the clock passed 1033 again.
        QTest::newRow("clock set back") << QList<qint64>{1000, 10} << QList<qint64>{1, 2} << QList<bool>{true, true};
    }
    void throttleSteps()
    {
        QFETCH(QList<qint64>, times);
        QFETCH(QList<qint64>, received);
        QFETCH(QList<bool>, shown);
        ProgressThrottle t;
        // The three lists of a row must have the same length, as one index runs through all of
        // them.
        for (int i = 0; i < times.size(); ++i) {
            const bool now = t.showNow(times[i], received[i], 1000);
            QCOMPARE(now, shown[i]);
            // The expected wait counts from times[0], which holds only while the first event is
            // the last one shown: at 10 ms it is 23, at 32 ms it is 1. A row with a held event
            // after a second shown one would need another formula.
            if (now) t.shown(times[i]);
            else QCOMPARE(t.waitMs(times[i]), std::max<qint64>(1, 33 - (times[i] - times[0])));
        }
    }

    // Ten thousand pieces in one second reach the window about 30 times;
    // without a total (a busy bar) the same holds.
    void throttleRate_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::newRow("announced") << qint64(10000);
        // With a total of 0, every received count is at least the total; unless 0 is treated
        // apart, all ten thousand events would count as the last and be shown.
        QTest::newRow("not announced") << qint64(0);
    }
    void throttleRate()
    {
        QFETCH(qint64, total);
        ProgressThrottle t;
        int shown = 0;
        for (qint64 i = 1; i <= 10000; ++i) {
            // Ten events share a millisecond, and the last one falls on 1000.
            const qint64 ms = i / 10;
            if (t.showNow(ms, i, total)) {
                t.shown(ms);
                ++shown;
            }
        }
        // Shown at 0, 33, 66 up to 990, which makes 31; an announced total adds the final event at
        // 1000, making 32, the upper bound.
        QVERIFY2(shown >= 29 && shown <= 32, qPrintable(QString::number(shown)));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output is included below, after the
// full class definition it depends on.
QS_TEST_MAIN(TstDownloadRules)
#include "tst_downloadrules.moc"
