/*
 * Checks how raw stack frame texts become readable routine lines, and that real failures end up
 * described that way. Table-driven tests feed CleanMangledFunction, ParseParams and
 * frameTextFromSignature one text at a time; the first two read the parameter codes that the third
 * writes, so a changed code has to change on both sides. The last two tests run routines of
 * namespace QS9 that throw inside qs::guarded, then read the results from qs::reportedFailures()
 * and Globals::gStackList. Those are shared by the tests, and init() resets the model before each.
 */
#include <QtTest>
#include <stdexcept>
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/stackcleaner.h"
#include "platform/guard.h"
#include "platform/stackframes.h"
#include "support/testsupport.h"

// Routines of "our own code" that fail inside the guard, as a library or
// window routine would. Kept out of line so each has its own frame.
namespace QS9 {
// Throws for n above 0 and otherwise writes to out, so a caller that passes 1 can tell from the
// still empty string that the body stopped at the throw. The signature is part of the test:
// QString& and long long have to come back as byref string and int64.
__attribute__((noinline)) void FailingRoutine(QString& out, long long n)
{
    float marker = 0;
    qs::guarded("QS9.FailingRoutine", marker, [&] {
        marker = 7;
        if (n > 0) throw NilObjectException();
        out = QStringLiteral("reached");
    });
}

// Returns the initial 0 when the guard swallows the failure, because result is assigned after at()
// has returned. With {1, 2, 3} the index is 3 + 3 = 6, past the last valid index 2.
__attribute__((noinline)) int IndexPastEnd(const QVector<int>& v)
{
    int result = 0;
    float marker = 0;
    qs::guarded("QS9.IndexPastEnd", marker, [&] {
        marker = 2;
        // The copy into std::vector matters: its at() throws std::out_of_range, while Qt's own
        // at() merely asserts in debug builds and would give the guard nothing to catch.
        result = int(std::vector<int>(v.begin(), v.end()).at(size_t(v.size()) + 3));
    });
    return result;
}
} // namespace QS9

class TstStackCleaner : public QObject {
    Q_OBJECT
private slots:
    void init() { qs::test::resetModel(); }

    // A frame reads name%result%parameters. An empty or unknown result makes a Sub, a known one a
    // Function with an as clause, and # before the routine name makes an Event. The other marks
    // say how a parameter is passed: $ puts extends on the first, = puts assigns on the last and *
    // puts paramarray on the last.
    void cleanMangledFunction_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("line");
        QTest::newRow("sub with object parameter") << "QS5.OopsMsg%%so<RuntimeException>f4b"
                                                   << "Sub QS5.OopsMsg( string, RuntimeException, single, boolean )";
        QTest::newRow("function") << "QS1.CalcTolmMeasure%i8%i8f4" << "Function QS1.CalcTolmMeasure( int64, single ) as int64";
        // The leading o<App> equals the part before the routine name, so it is taken as the object
        // itself and left out of the list.
        QTest::newRow("own object dropped") << "App.Event_Open%%o<App>" << "Sub App.Event_Open()";
        // Here the first object also equals the prefix, yet it stays in the list; a rule that
        // drops each matching first object would break this row.
        QTest::newRow("window handler keeps object")
            << "MainWnd.MainWnd.FindBtn_Action%%o<MainWnd.MainWnd>o<PushButton>"
            << "Sub MainWnd.MainWnd.FindBtn_Action( MainWnd.MainWnd, PushButton )";
        QTest::newRow("extends") << "QS5.$MakeUTF8%s%s" << "Function QS5.MakeUTF8( extends string ) as string";
        QTest::newRow("byref array") << "QS5.JoinNew%s%&A1ss" << "Function QS5.JoinNew( byref string(), string ) as string";
        QTest::newRow("extends, array result") << "StackCleaner.$CleanStack%A1s%o<RuntimeException>"
                                               << "Function StackCleaner.CleanStack( extends RuntimeException ) as string()";
        QTest::newRow("assigns") << "Clipboard.=RawData%s%o<Clipboard>ss" << "Function Clipboard.RawData( string, assigns string ) as string";
        QTest::newRow("paramarray") << "Bitwise.*BitOr%u8%u8u8A1u8" << "Function Bitwise.BitOr( uint64, uint64, paramarray uint64() ) as uint64";
        QTest::newRow("event") << "App.#Open%%o<App>" << "Event App.Open()";
        QTest::newRow("start-up _Main") << "_Main" << "";
        QTest::newRow("start-up _NewAppInstance") << "_NewAppInstance" << "";
        QTest::newRow("start-up main") << "% main" << "";
        // With fewer than two percent signs there is no parameter part, and the result is the same
        // empty line as for a start-up frame.
        QTest::newRow("one percent sign") << "QS1.Foo%s" << "";
        QTest::newRow("no percent sign") << "QS1.Foo" << "";
        QTest::newRow("empty parts") << "Name%%" << "Sub Name()";
        QTest::newRow("further parts ignored") << "QS1.Foo%%b%extra%more" << "Sub QS1.Foo( boolean )";
        QTest::newRow("unknown result codes") << "QS1.Foo%p%b" << "Sub QS1.Foo( boolean )";
        QTest::newRow("marker without parameter") << "QS1.*Foo%%" << "Sub QS1.Foo()";
        QTest::newRow("extends without parameter") << "QS1.$Foo%%" << "Sub QS1.Foo()";
    }
    void cleanMangledFunction()
    {
        QFETCH(QString, frame);
        QFETCH(QString, line);
        QCOMPARE(StackCleaner::CleanMangledFunction(frame), line);
    }

    // The digit after i and u counts bytes, so i8 is 8 * 8 = 64 bits. After A it counts
    // dimensions, and n dimensions print n - 1 commas, so A3 gives (,,).
    void parseParams_data()
    {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("integers") << "i8i4i2i1" << QStringList{"int64", "int32", "int16", "int8"};
        QTest::newRow("unsigned") << "u8u1" << QStringList{"uint64", "uint8"};
        QTest::newRow("integer with non-digit") << "ix" << QStringList{"int0"};
        QTest::newRow("floats") << "f4f8f2" << QStringList{"single", "double"};
        QTest::newRow("basics") << "bsc" << QStringList{"boolean", "string", "color"};
        QTest::newRow("two dimensions") << "A2s" << QStringList{"string(,)"};
        QTest::newRow("three dimensions") << "A3i4" << QStringList{"int32(,,)"};
        QTest::newRow("zero dimensions") << "A0s" << QStringList{"string()"};
        QTest::newRow("object array") << "A1o<Picture>" << QStringList{"Picture()"};
        QTest::newRow("byref array") << "&A1s" << QStringList{"byref string()"};
        QTest::newRow("unknown code skipped") << "spb" << QStringList{"string", "boolean"};
        // In this row and the next two the codes end too early: & and A1 lack their type, o< its
        // closing bracket. The types read before that point are kept and nothing is added for the
        // rest.
        QTest::newRow("dangling byref") << "s&" << QStringList{"string"};
        QTest::newRow("dangling array") << "sA1" << QStringList{"string"};
        QTest::newRow("unclosed object") << "so<Foo" << QStringList{"string"};
    }
    void parseParams()
    {
        QFETCH(QString, codes);
        QFETCH(QStringList, types);
        QCOMPARE(StackCleaner::ParseParams(codes), types);
    }

    void cleanStackDropsStartupFrames()
    {
        QCOMPARE(StackCleaner::CleanStack(std::vector<QString>{}), QStringList{});
        QCOMPARE(StackCleaner::CleanStack(std::vector<QString>{"_Main", "% main", "_NewAppInstance"}), QStringList{});
        QCOMPARE(StackCleaner::CleanStack(std::vector<QString>{"QS1.SaveFile%%", "_Main", "App.Event_Open%%o<App>"}),
                 (QStringList{"Sub QS1.SaveFile()", "Sub App.Event_Open()"}));
        RuntimeException none;
        none.setFrames({});
        QCOMPARE(StackCleaner::CleanStack(none), QStringList{});
    }

    // Demangled C++ signatures become frame texts of the program's own code.
    void frameTextFromSignature_data()
    {
        // The demangled signature of a plain function carries no result type, so the part between
        // the percent signs stays empty whatever the routine returns.
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("frame");
        QTest::newRow("routine of a module") << "QS1::CalcTolmMeasure(long long, float)" << "QS1.CalcTolmMeasure%%i8f4";
        QTest::newRow("no parameters") << "QS1::SaveFile()" << "QS1.SaveFile%%";
        // A const reference cannot bring a value back, so QString const& is a plain s, while the
        // non-const list gets & in front of A1s.
        QTest::newRow("out parameters") << "QS5::JoinNew(QList<QString>&, QString const&)" << "QS5.JoinNew%%&A1ss";
        QTest::newRow("checked array") << "QS1::Sort(QSArray<long long>&, bool)" << "QS1.Sort%%&A1i8b";
        QTest::newRow("method") << "MainWnd::FindBtn_Action()" << "MainWnd.FindBtn_Action%%";
        QTest::newRow("const method") << "MainWnd::Title() const" << "MainWnd.Title%%";
        QTest::newRow("class parameter") << "QS3::DoDrawingPlan(QPainter&, qs::Canvas*)" << "QS3.DoDrawingPlan%%o<QPainter>o<qs.Canvas>";
        QTest::newRow("failure pointer") << "QS5::OopsMsg(QString const&, RuntimeException const*, float, bool)"
                                         << "QS5.OopsMsg%%so<RuntimeException>f4b";
        QTest::newRow("doubles, unsigned") << "QS3::F(double, unsigned int, unsigned char)" << "QS3.F%%f8u4u1";
        QTest::newRow("pointer out-parameter") << "QS3::G(int*, short)" << "QS3.G%%&i4i2";
        // Signatures of template functions do include the result type; QString in front of the
        // name becomes %s%, so this frame would read as a Function.
        QTest::newRow("template result") << "QString QS9::Pick<int>(int)" << "QS9.Pick<int>%s%i4";
        // Guarded bodies are lambdas, so the part from ::{lambda on is cut and the enclosing
        // routine is named with its own parameters.
        QTest::newRow("lambda stands for its routine")
            << "QS1::SaveFile(QString const&)::{lambda()#1}::operator()() const" << "QS1.SaveFile%%s";
        QTest::newRow("clone suffix") << "QS1::SaveFile() [clone .cold]" << "QS1.SaveFile%%";
        QTest::newRow("anonymous namespace") << "(anonymous namespace)::helper(bool)" << "anonymous.helper%%b";
        // Square brackets replace the inner angle brackets, so the first > still closes the o<...>
        // code.
        QTest::newRow("template class argument") << "QS9::Take(std::function<void ()>)" << "QS9.Take%%o<std.function[void ()]>";
        QTest::newRow("operator") << "QS9::Thing::operator()(int)" << "QS9.Thing.operator()%%i4";
        // An empty text here and in the following rows stands for a frame that is not the
        // program's own. This one mentions QS1::SaveFile just as a template argument, which must
        // not make it pass for that routine.
        QTest::newRow("guard") << "void qs::guarded<QS1::SaveFile()::{lambda()#1}>(char const*, float&, QS1::SaveFile()::{lambda()#1}&&)" << "";
        QTest::newRow("report") << "qs::reportFailure(QString const&, float, std::__exception_ptr::exception_ptr)" << "";
        QTest::newRow("failure constructor") << "NilObjectException::NilObjectException(QString)" << "";
        QTest::newRow("base constructor") << "RuntimeException::RuntimeException(QString)" << "";
        QTest::newRow("capture") << "captureStack(int, int)" << "";
        QTest::newRow("runtime") << "std::_Function_handler<void (), QS1::F()::{lambda()#1}>::_M_invoke(std::_Any_data const&)" << "";
        QTest::newRow("Qt template") << "QtPrivate::QFunctorSlotObject<Foo, 0, QtPrivate::List<>, void>::impl(int, QtPrivate::QSlotObjectBase*, QObject*, void**, bool*)" << "";
        QTest::newRow("Qt class") << "QList<QString>::append(QString const&)" << "";
        QTest::newRow("moc") << "TstFoo::qt_static_metacall(QObject*, QMetaObject::Call, int, void**)" << "";
        QTest::newRow("main") << "main" << "";
        QTest::newRow("dispatch") << "qs::GuardedApplication::notify(QObject*, QEvent*)" << "";
        QTest::newRow("namespace-level lambda") << "{lambda()#1}::operator()() const" << "";
        QTest::newRow("lambda in an unnamed namespace") << "(anonymous namespace)::{lambda()#1}::operator()() const" << "";
        QTest::newRow("lambda of a const method") << "MainWnd::Title() const::{lambda()#1}::operator()() const" << "MainWnd.Title%%";
    }
    void frameTextFromSignature()
    {
        QFETCH(QString, signature);
        QFETCH(QString, frame);
        QCOMPARE(qs::frameTextFromSignature(signature), frame);
    }

    // A failure raised in a guarded routine: its captured stack names the
    // routine readably, and nothing of Qt or the runtime.
    void realStackShowsTheGuardedRoutine()
    {
        qs::test::ScriptedSeams seams;
        QString out;
        QS9::FailingRoutine(out, 1);
        QVERIFY(out.isEmpty());
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures().front().location, QStringLiteral("QS9.FailingRoutine"));
        const QStringList lines = Globals::gStackList.split(QStringLiteral("\r\n"));
        QVERIFY2(!lines.isEmpty(), qPrintable(Globals::gStackList));
        // Traced through the tables above: the parameters QString& and long long are written as
        // &si8 and read back as byref string and int64.
        QCOMPARE(lines.first(), QStringLiteral("Sub QS9.FailingRoutine( byref string, int64 )"));
        QVERIFY2(Globals::gStackList.contains(QStringLiteral("TstStackCleaner.realStackShowsTheGuardedRoutine")),
                 qPrintable(Globals::gStackList));
        for (const QString& l : lines) {
            QVERIFY2(!l.contains(QStringLiteral("guarded")) && !l.contains(QStringLiteral("Exception(")),
                     qPrintable(l));
            QVERIFY2(!l.contains(QStringLiteral("std.")) && !l.contains(QStringLiteral("QTest")), qPrintable(l));
        }
        QVERIFY(Globals::gErrorInfoStr.contains(QStringLiteral("Sub QS9.FailingRoutine( byref string, int64 )\r\n")));
    }

    // A runtime failure (an out-of-range .at()) is named by its nearest kind
    // and its stack is taken where the guard caught it.
    void runtimeFailureStackFromTheCatch()
    {
        qs::test::ScriptedSeams seams;
        QCOMPARE(QS9::IndexPastEnd({1, 2, 3}), 0);
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures().front().kind, QStringLiteral("OutOfBoundsException"));
        // IndexPastEnd returns int, yet it is listed as a Sub since its signature has no result
        // type. At the catch the frames of at() and the lambda are already unwound, so the routine
        // itself comes first.
        QVERIFY2(Globals::gStackList.startsWith(QStringLiteral("Sub QS9.IndexPastEnd( int32() )\r\n")),
                 qPrintable(Globals::gStackList));
    }
};

QS_TEST_MAIN(TstStackCleaner)
#include "tst_stackcleaner.moc"
