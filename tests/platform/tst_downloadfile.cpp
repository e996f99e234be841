#include <QtTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/downloadfile.h"
#include "platform/folders.h"
#include "support/filefixture.h"
#include "support/nounnamedfiles.h"
#include "support/testsupport.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {
using qs::test::entriesOf;
using qs::test::fileBytes;

void put(const QString& path, const QByteArray& bytes) { QVERIFY(qs::test::writeBytes(path, bytes)); }

// Run with -named, the whole test runs as on a file system that keeps no
// unnamed files: the kernel refuses them to this process.
bool gNamed = false;

// What a folder holds while a download is under way: what was there
// before, and only where unnamed files are refused a hidden temporary file
// (the one the download names).
QStringList whileOpen(const QStringList& before, const qs::DownloadFile& f)
{
    QStringList out = before;
    if (gNamed) out << QFileInfo(f.temporaryPath()).fileName();
    out.sort();
    return out;
}

// A fresh folder for one case.
QString freshFolder()
{
    static int n = 0;
    const QString d = qs::test::tempDir() + QStringLiteral("/case%1").arg(++n);
    QDir().mkpath(d);
    return d;
}
} // namespace

class TstDownloadFile : public QObject {
    Q_OBJECT
private slots:
    // What lies at the target decides whether a download may start there.
    void canSaveAt_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("usable");
        QTest::newRow("nothing there") << "none" << true;
        QTest::newRow("earlier plain file") << "file" << true;
        QTest::newRow("read-only earlier file") << "readonly" << true;
        QTest::newRow("link to a file") << "link" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("link to a folder") << "dirlink" << false;
        QTest::newRow("fifo") << "fifo" << false;
        QTest::newRow("folder missing") << "nofolder" << false;
        QTest::newRow("folder is a file") << "folderisfile" << false;
    }
    void canSaveAt()
    {
        QFETCH(QString, setup);
        QFETCH(bool, usable);
        const QString dir = freshFolder();
        QString target = dir + "/Setup.run";
        put(dir + "/other", "elsewhere");
        if (setup == "file") put(target, "old");
        if (setup == "readonly") {
            put(target, "old");
            QFile::setPermissions(target, QFile::ReadOwner);
        }
        if (setup == "link") QVERIFY(QFile::link(dir + "/other", target));
        if (setup == "dangling") QVERIFY(QFile::link(dir + "/gone", target));
        if (setup == "folder") QVERIFY(QDir().mkdir(target));
        if (setup == "dirlink") QVERIFY(QFile::link(dir, target));
        if (setup == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
        if (setup == "nofolder") target = dir + "/missing/Setup.run";
        if (setup == "folderisfile") target = dir + "/other/Setup.run";
        QCOMPARE(qs::DownloadFile::canSaveAt(target), usable);

        // And open() agrees, leaving what was there untouched when refused.
        qs::DownloadFile f(target);
        QCOMPARE(f.open(), usable);
        if (!usable) {
            QVERIFY(f.temporaryPath().isEmpty());
            QCOMPARE(fileBytes(dir + "/other"), QByteArray("elsewhere"));
        }
    }

    // The target appears only when the whole file is there, readable by all;
    // until then an earlier copy is intact and nothing new shows in the
    // folder, unless the file system keeps no unnamed files: the bytes then
    // sit in a hidden temporary file that never bears the target's name.
    void commitReplacesOnlyAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("earlier");   // empty: nothing there
        QTest::newRow("over an earlier copy") << QByteArray("earlier copy");
        QTest::newRow("nothing there") << QByteArray();
    }
    void commitReplacesOnlyAtTheEnd()
    {
        QFETCH(QByteArray, earlier);
        const QString dir = freshFolder();
        const QString target = dir + "/Setup.run";
        QStringList before;
        if (!earlier.isEmpty()) {
            put(target, earlier);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            before << "Setup.run";
        }

        qs::DownloadFile f(target);
        QVERIFY(f.open());
        QVERIFY(f.write(QByteArray("new ")));
        QVERIFY(f.write(QByteArray("installer")));
        QCOMPARE(f.size(), qint64(13));
        QCOMPARE(fileBytes(target), earlier.isEmpty() ? QByteArray("<none>") : earlier);
        QCOMPARE(entriesOf(dir), whileOpen(before, f));
        const QString temp = f.temporaryPath();
        QCOMPARE(temp.isEmpty(), !gNamed);
        if (gNamed) {
            QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(target).absolutePath());
            QVERIFY(QFileInfo(temp).fileName().startsWith('.'));
            QVERIFY(!QFileInfo(temp).fileName().contains("Setup.run"));
            QCOMPARE(fileBytes(temp), QByteArray("new installer"));
        }

        QVERIFY(f.commit());
        QCOMPARE(fileBytes(target), QByteArray("new installer"));
        QCOMPARE(entriesOf(dir), QStringList{"Setup.run"});
        QCOMPARE(qs::test::modeOf(target), qs::test::userMode(0644));
        QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
        QVERIFY(!f.isOpen());
        QVERIFY(f.temporaryPath().isEmpty());
    }

    // The mode is 0644 less what the user's umask takes away, as for any
    // file the user makes; the earlier copy's mode plays no part.
    void modeFollowsUmask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        QTest::newRow("usual") << 0022 << 0644;
        QTest::newRow("group may write") << 0002 << 0644;
        QTest::newRow("nothing cleared") << 0 << 0644;
        QTest::newRow("others kept out") << 0027 << 0640;
        QTest::newRow("owner only") << 0077 << 0600;
        QTest::newRow("everything cleared") << 0777 << 0;
    }
    void modeFollowsUmask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const QString dir = freshFolder();
        put(dir + "/a.bin", "earlier");
        QVERIFY(QFile::setPermissions(dir + "/a.bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                                          | QFile::WriteOther | QFile::ExeOther));
        const mode_t old = ::umask(mode_t(mask));
        qs::DownloadFile f(dir + "/a.bin");
        const bool ok = f.open() && f.write(QByteArray("x")) && f.commit();
        ::umask(old);
        QVERIFY(ok);
        QCOMPARE(qs::test::modeOf(dir + "/a.bin"), mode);
    }

    // Cancelled, failed or abandoned: no file is left but the earlier copy.
    void discardLeavesEarlierCopy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("discard") << "discard";
        QTest::newRow("destroyed unfinished") << "destroy";
        QTest::newRow("opened again") << "reopen";
    }
    void discardLeavesEarlierCopy()
    {
        QFETCH(QString, how);
        const QString dir = freshFolder();
        const QString target = dir + "/Setup.run";
        put(target, "earlier copy");
        {
            qs::DownloadFile f(target);
            QVERIFY(f.open());
            QVERIFY(f.write(QByteArray("half")));
            if (how == "discard") f.discard();
            if (how == "reopen") {
                QVERIFY(f.open());
                QCOMPARE(entriesOf(dir), whileOpen({"Setup.run"}, f));   // one temporary file at most
                f.discard();
            }
        }
        QCOMPARE(entriesOf(dir), QStringList{"Setup.run"});
        QCOMPARE(fileBytes(target), QByteArray("earlier copy"));
    }

    // What another program puts at the target while the bytes arrive: a
    // link or folder is left alone, the commit failing and removing only its
    // own file; a plain file is replaced as an earlier copy would be.
    void targetChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("link") << "link" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        QTest::newRow("folder") << "folder" << false;
        QTest::newRow("plain file") << "file" << true;
    }
    void targetChangedMeanwhile()
    {
        QFETCH(QString, what);
        QFETCH(bool, replaced);
        const QString dir = freshFolder();
        const QString target = dir + "/Setup.run";
        put(dir + "/victim", "keep me");
        qs::DownloadFile f(target);
        QVERIFY(f.open());
        QVERIFY(f.write(QByteArray("payload")));
        if (what == "folder") {
            QVERIFY(QDir().mkdir(target));
            put(target + "/inside", "keep me too");
        }
        if (what == "link") QVERIFY(QFile::link(dir + "/victim", target));
        if (what == "dangling") QVERIFY(QFile::link(dir + "/gone", target));
        if (what == "file") put(target, "someone else's");
        QCOMPARE(f.commit(), replaced);
        QVERIFY(f.temporaryPath().isEmpty());
        QCOMPARE(fileBytes(dir + "/victim"), QByteArray("keep me"));
        QCOMPARE(entriesOf(dir), (QStringList{"Setup.run", "victim"}));
        if (what == "folder") QCOMPARE(fileBytes(target + "/inside"), QByteArray("keep me too"));
        if (what == "link" || what == "dangling") QVERIFY(QFileInfo(target).isSymLink());
        if (what == "file") QCOMPARE(fileBytes(target), QByteArray("payload"));
    }

    void nothingOpenNothingDone()
    {
        qs::DownloadFile f(freshFolder() + "/x");
        QVERIFY(!f.write(QByteArray("x")));
        QVERIFY(!f.commit());
        QVERIFY(!qs::DownloadFile(QString()).open());
    }

    // The desktop folder is made when missing, as on a fresh account; a
    // path that cannot be a folder gives none.
    void desktopMade()
    {
        const QString base = freshFolder();
        qs::folders::setDesktop(base + "/home/Desktop");
        QCOMPARE(qs::folders::desktopMade(), base + "/home/Desktop");
        QVERIFY(QFileInfo(base + "/home/Desktop").isDir());
        put(base + "/plain", "x");
        qs::folders::setDesktop(base + "/plain/Desktop");
        QVERIFY(qs::folders::desktopMade().isEmpty());
        qs::folders::setDesktop(base + "/plain");
        QVERIFY(qs::folders::desktopMade().isEmpty());
        qs::folders::resetAll();
    }
};

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    const auto named = std::find_if(args.begin(), args.end(), [](const char* a) { return std::strcmp(a, "-named") == 0; });
    if (named != args.end()) {
        args.erase(named);
        if (!qs::test::refuseUnnamedFiles()) {
            std::fprintf(stderr, "-named: this kernel cannot be made to refuse unnamed files\n");
            return 1;
        }
        gNamed = true;
    }
    int n = int(args.size());
    qs::GuardedApplication app(n, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstDownloadFile tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, n, args.data());
}
#include "tst_downloadfile.moc"
