#pragma once
// Small helpers shared by the library-file tests: library texts built line by
// line, files written into a fresh folder, and a main window to show titles.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <unistd.h>
#include "library/globals.h"
#include "mainwindow/mainwnd.h"
#include "support/testsupport.h"

namespace libtest {

inline const char* kV5 = "Quellspan Data File V5 8/28/09";
inline const char* kV1 = "Quellspan Data File V1 8/9/95";

// Lines joined with CR LF, each one ended by it.
inline QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) out += l.toUtf8() + "\r\n";
    return out;
}

// The lines of one record.
inline QStringList record(const QString& name, long long cls, long long beam, long long field, long long fc,
                          long long zoom = 0, long long bw = 0, long long fw = 0, long long fcw = 0,
                          long long group = 0, const QString& other = QString())
{
    return {name, other, QString::number(cls), QString::number(beam), QString::number(field), QString::number(fc),
            QString::number(zoom), QString::number(bw), QString::number(fw), QString::number(fcw),
            QString::number(group)};
}

// The lines of a library up to and including "Instrument Info:".
inline QStringList head(const QString& header, const QString& count,
                        const QStringList& groups = {"G1", "G2", "G3", "G4", "G5", "G6"})
{
    return QStringList{header, "Group Names:"} + groups + QStringList{"Total Instruments:", count, "Instrument Info:"};
}

// A whole library of n generated types named prefix1..prefixN.
inline QStringList library(const QString& header, int n, const QString& prefix = "Type ")
{
    QStringList l = head(header, QString::number(n));
    for (int i = 1; i <= n; ++i) l += record(prefix + QString::number(i), i % 5, 10 + i % 40, 20 + i % 50, 1000 * i);
    return l;
}

inline QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A main window for the title and the modified mark, stored in gMainWnd.
struct MainWindow {
    std::unique_ptr<MainWnd> w = std::make_unique<MainWnd>();
    MainWindow() { Globals::gMainWnd.set(w.get()); }
    ~MainWindow() { Globals::gMainWnd.clear(); }
    // Back to a window without a library: stored again (resetting the model
    // may have cleared the reference), plain title, no mark.
    void freshen()
    {
        Globals::gMainWnd.set(w.get());
        w->setTitle(QStringLiteral("Quellspan"));
        w->setWindowModified(false);
    }
};

// Runs the scope as an unprivileged user when the tests run as root (as CI
// does), so that permission bits count. Files the scope must reach need
// permissions for others.
// (Real and effective user both change, as access() asks the real one; the
// saved one stays root, which lets the scope's end return.)
struct AsOrdinaryUser {
    bool dropped = geteuid() == 0 && setresuid(65534, 65534, 0) == 0;
    ~AsOrdinaryUser() { if (dropped && setresuid(0, 0, 0) != 0) qFatal("cannot return to root"); }
};

} // namespace libtest
