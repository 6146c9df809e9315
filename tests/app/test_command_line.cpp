// The command line of the real program: help and the version answer in Russian without a
// display, mistakes are refused with a Russian message before any window, and a password is
// never accepted on the command line nor repeated in the message.
#include <QProcess>
#include <QTest>

#include "command_line.h"
#include "connection_settings.h"

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void theDirectoryIsTheOptionsOrTheBuiltInOne() {
        const QString file = QStringLiteral("Data Source=/srv/справочник/tel.dll");
        const QString server =
            QStringLiteral("Provider=PostgreSQL;Data Source=postgresql://operator@db:5432/tel");
        for (const QString& s : {file, server}) {
            const CommandLine line = readCommandLine({"telspr", "--connection", s});
            QVERIFY(line.starts());
            QCOMPARE(line.connectionString, s);
        }
        QCOMPARE(readCommandLine({"telspr"}).connectionString,
                 QString::fromLatin1(kConnectionString));
    }

    void answers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("never");
        const QString server = QStringLiteral("Provider=PostgreSQL;Data Source=");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Использование: telspr"
                              << "Usage";
        QTest::newRow("short help") << QStringList{"-h"} << 0 << "--connection <строка>"
                                    << "Options";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << "Телефонный справочник г.Ольмарск 1.0"
                                 << "";
        QTest::newRow("unknown option")
            << QStringList{"--conection", "x"} << 2 << "Неизвестный параметр: «conection»"
            << "";
        QTest::newRow("option without its value")
            << QStringList{"--connection"} << 2 << "нужна строка подключения"
            << "";
        QTest::newRow("a file name without the option")
            << QStringList{"справочник.dll"} << 2 << "Лишний аргумент: «справочник.dll»"
            << "";
        QTest::newRow("no data source") << QStringList{"--connection", "Provider=PostgreSQL"} << 2
                                        << "не указан справочник (Data Source)"
                                        << "";
        QTest::newRow("password in the URI")
            << QStringList{"--connection", server + "postgresql://operator:s3cret@host/tel"} << 2
            << "пароль"
            << "s3cret";
        QTest::newRow("password as a URI parameter")
            << QStringList{"--connection", server + "postgresql://host/tel?password=s3cret"} << 2
            << "~/.pgpass"
            << "s3cret";
        QTest::newRow("URI libpq cannot read")
            << QStringList{"--connection", server + "postgresql://host/tel?colour=red"} << 2
            << "не разобран"
            << "";
    }
    void answers() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        QFETCH(QString, never);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Answers come before any window: with no display to reach, creating the application
        // would abort the program. Mistakes are found once Qt has read its own options.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           exitCode == 0 ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TELSPR_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString said = exitCode == 0 ? out : err;
        QVERIFY2(said.contains(expected), qPrintable(out + err));
        if (!never.isEmpty())
            QVERIFY2(!(out + err).contains(never), qPrintable(out + err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
