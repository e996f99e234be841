/*
 * Checks how the user's display name is derived from an account's login and gecos text. All tests
 * but the last put their own function behind qs::accountSource(), call QS5::InitUserName or
 * QS5::FNPasswdUserName and compare the outcome. The source is shared by the whole program, so it
 * is saved once before the first test and put back after each one.
 */
#include <QtTest>
#include "library/globals.h"
#include "messages/errorhandler.h"
#include "messages/username.h"
#include "support/testsupport.h"

class TstUserName : public QObject {
    Q_OBJECT
private:
    std::function<bool(QByteArray&, QByteArray&)> savedSource_;

private slots:
    void initTestCase() { savedSource_ = qs::accountSource(); }
    void init() { qs::test::resetModel(); }
    // Without this, realAccount would read a scripted account. The lambda of initUserName also
    // holds references to locals that are gone by now, so it must not stay installed.
    void cleanup() { qs::accountSource() = savedSource_; }

    void initUserName_data()
    {
        QTest::addColumn<bool>("hasEntry");
        QTest::addColumn<QByteArray>("login");
        QTest::addColumn<QByteArray>("gecos");
        QTest::addColumn<QString>("stored");
        // The name is the text up to the first comma; if nothing stands before it, the login takes
        // its place.
        QTest::newRow("full name") << true << QByteArray("jdoe") << QByteArray("Jane Doe,Stage 2,555,,") << "Jane Doe";
        QTest::newRow("no full name: login") << true << QByteArray("jdoe") << QByteArray("") << "jdoe";
        QTest::newRow("only other fields: login") << true << QByteArray("jdoe") << QByteArray(",Room 4") << "jdoe";
        QTest::newRow("blanks around") << true << QByteArray("jdoe") << QByteArray("  Jane Doe \t") << "Jane Doe";
        // The empty test comes before the trimming.
        QTest::newRow("only blanks") << true << QByteArray("jdoe") << QByteArray("   ") << "";
        QTest::newRow("nothing at all") << true << QByteArray("") << QByteArray("") << "Unknown";
        QTest::newRow("no entry") << false << QByteArray() << QByteArray() << "Unknown";
        // The bytes are decoded as UTF-8: the pair c3 bc gives the single letter ü.
        QTest::newRow("non-ASCII") << true << QByteArray("jd") << QByteArray("J\xc3\xbcrgen M\xc3\xbcller") << "Jürgen Müller";
    }
    void initUserName()
    {
        QFETCH(bool, hasEntry);
        QFETCH(QByteArray, login);
        QFETCH(QByteArray, gecos);
        QFETCH(QString, stored);
        qs::accountSource() = [&](QByteArray& l, QByteArray& g) {
            l = login;
            g = gecos;
            return hasEntry;
        };
        QS5::InitUserName();
        QCOMPARE(Globals::gUserNameStr, stored);
        QVERIFY(qs::reportedFailures().empty());
    }

    void shortNameIsTheLogin()
    {
        qs::accountSource() = [](QByteArray& l, QByteArray& g) {
            l = "jdoe";
            g = "Jane Doe";
            return true;
        };
        QCOMPARE(QS5::FNPasswdUserName(true), QStringLiteral("jdoe"));
        QCOMPARE(QS5::FNPasswdUserName(false), QStringLiteral("Jane Doe"));
    }

    // A failure while reading keeps the previous name and is reported.
    void failureIsReported()
    {
        qs::test::ScriptedSeams seams;
        Globals::gUserNameStr = QStringLiteral("before");
        qs::accountSource() = [](QByteArray&, QByteArray&) -> bool { throw FunctionNotFoundException(); };
        QS5::InitUserName();
        QCOMPARE(Globals::gUserNameStr, QStringLiteral("before"));
        QCOMPARE(qs::reportedFailures().size(), size_t(1));
        QCOMPARE(qs::reportedFailures()[0].location, QStringLiteral("QS5.InitUserName"));
        // The marker tells the step InitUserName had reached when the source threw.
        QCOMPARE(qs::reportedFailures()[0].marker, 1.0f);
    }

    // The real password database names the account this test runs as.
    void realAccount()
    {
        QS5::InitUserName();
        const QString full = QS5::FNPasswdUserName(false);
        // InitUserName stores the name trimmed, while FNPasswdUserName may return it with blanks
        // around it, so the expected value is trimmed here.
        QCOMPARE(Globals::gUserNameStr, full.isEmpty() ? QStringLiteral("Unknown") : full.trimmed());
        QVERIFY(!QS5::FNPasswdUserName(true).isEmpty());
    }
};

QS_TEST_MAIN(TstUserName)
#include "tst_username.moc"
