#include "DemoFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Brindle::Test {
namespace {

class DiagnoseTest : public DemoFixture {
protected:
    // Value of the first line of a key.
    static QByteArray ValueOf(const Outcome& outcome, const QByteArray& key) {
        const QByteArray beginning = key + ": ";
        for (const QByteArray& line : outcome.Out.split('\n'))
            if (line.startsWith(beginning))
                return line.mid(beginning.size());
        return "no such line";
    }
};

TEST_F(DiagnoseTest, SaysWhatIsThereAndMakesNothing) {
    const QString settings = Write(u"settings.dat"_s, {});
    const QString store = Path(u"leads.db"_s);
    const Outcome outcome = RunCli({u"diagnose"_s, u"--settings"_s, settings, u"--store"_s, store});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
    EXPECT_EQ(ValueOf(outcome, "Qt"), qVersion());
    EXPECT_TRUE(ValueOf(outcome, "TLS").startsWith("OpenSSL")) << outcome.Out.toStdString();
    const QByteArray directories = QByteArray::number(KnownSiteCodes().size());
    EXPECT_EQ(ValueOf(outcome, "directories"), directories + " of " + directories);
    EXPECT_EQ(ValueOf(outcome, "proxy"), "none");
    EXPECT_TRUE(ValueOf(outcome, "store").endsWith("(not there yet)"));
    EXPECT_FALSE(outcome.Out.contains("problem: ")) << outcome.Out.toStdString();
    EXPECT_FALSE(QFile::exists(store));
}

// There is a sandbox, or a reason why not, where there is what would run in it.
TEST_F(DiagnoseTest, SaysNothingOfASandboxWithoutAnEngine) {
    const QString alone = Path(QFileInfo(CliProgram()).fileName());
    ASSERT_TRUE(QFile::copy(CliProgram(), alone));
    QProcess process;
    process.setProcessEnvironment(CliEnvironment());
    process.start(alone, {u"diagnose"_s}, QIODevice::ReadOnly);
    ASSERT_TRUE(process.waitForFinished());
    const Outcome outcome{.Status = process.exitCode(), .Out = process.readAllStandardOutput(), .Err = {}};
    EXPECT_TRUE(ValueOf(outcome, "engine").startsWith("none")) << outcome.Out.toStdString();
    EXPECT_TRUE(ValueOf(outcome, "sandbox").startsWith("none")) << outcome.Out.toStdString();
}

// The secrets of a user do not go into a report.
TEST_F(DiagnoseTest, HasNoSecrets) {
    const QString settings = Write(
        u"settings.dat"_s, "<%%rUseProxy%%>-1<%%/rUseProxy%%>"
                           "<%%rAuthentification%%>-1<%%/rAuthentification%%><%%eHost%%>proxy.secret<%%/eHost%%>"
                           "<%%eUserName%%>secret-name<%%/eUserName%%><%%ePassword%%>secret-word<%%/ePassword%%>");
    const Outcome outcome = RunCli(
        {u"diagnose"_s, u"--settings"_s, settings, u"--store"_s, u"postgresql://me:secret-key@127.0.0.1:1/leads"_s});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
    EXPECT_EQ(ValueOf(outcome, "proxy"), "one, with a login");
    EXPECT_EQ(ValueOf(outcome, "store"), "postgresql://me@127.0.0.1:1/leads");
    EXPECT_EQ(ValueOf(outcome, "store opens"), "no");
    EXPECT_FALSE(outcome.Out.contains("secret")) << outcome.Out.toStdString();
}

// Each of these is a line of the report, and none of them keeps a harvest from its leads.
TEST_F(DiagnoseTest, DamagedFilesStopNothing) {
    const QString settings = Write(u"settings.dat"_s, "<%%Language%%>en<%%/Language%%><%%eHost%%>cut off");
    Write(u"options.toml"_s, "[store\nkeep = ");
    const QString store = Write(u"leads.db"_s, QByteArray(5000, 'x'));
    ASSERT_TRUE(QDir().mkpath(Path(u"recipes"_s)));
    Write(u"recipes/broken.toml"_s, "name = \"Broken\"\n");
    const QDir own(CliEnvironment().value(u"XDG_CONFIG_HOME"_s) + u"/Norvane Software/Brindle");
    ASSERT_TRUE(own.mkpath(u"."_s));
    QFile window(own.filePath(u"window.ini"_s));
    ASSERT_TRUE(window.open(QIODevice::WriteOnly) && window.write(QByteArray(300, '\0')) == 300);
    window.close();
    const Outcome outcome = RunCli({u"diagnose"_s, u"--settings"_s, settings, u"--store"_s, store});
    EXPECT_EQ(outcome.Status, 0) << outcome.Err.toStdString();
    // Not every system lets a test say where the settings folder is.
    const bool isThere = ValueOf(outcome, "settings folder").startsWith(own.path().toUtf8());
    EXPECT_EQ(outcome.Out.contains("window.ini: "), isThere);
    for (const char* const name : {"settings.dat", "options.toml", "leads.db", "broken.toml"}) {
        bool named = false;
        for (const QByteArray& line : outcome.Out.split('\n'))
            named = named || (line.startsWith("problem: ") && line.contains(name));
        EXPECT_TRUE(named) << name << "\n" << outcome.Out.toStdString();
    }
    const DemoSite site{u"KVPE001004"_s, 1};
    const Outcome harvest = RunCli(Harvest(site, {u"--settings"_s, settings, u"--store"_s, store}));
    ExpectSameLeads(LeadsOfJsonl(harvest.Out), Planted(site));
    EXPECT_TRUE(harvest.ErrText().contains(u"leads.db"_s)) << harvest.Err.toStdString();
}

} // namespace
} // namespace Brindle::Test
