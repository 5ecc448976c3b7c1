// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// Every item of the Format and Palette menus' choices: it sets its choice,
// saves it under its key, the next run starts with it, and the same choice
// on huewhirl's command line gives the same options and format.

#include "cli/commandline.h"
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"

#include <QAction>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

class TestChoiceMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void itemSetsAndSavesItsChoice_data();
    void itemSetsAndSavesItsChoice();
};

void TestChoiceMenus::initTestCase()
{
    // Settings go to a folder of the test's own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("HuewhirlerTest"));
    QCoreApplication::setApplicationName(QStringLiteral("ChoiceMenus"));
}

void TestChoiceMenus::init()
{
    QSettings().clear();
}

void TestChoiceMenus::itemSetsAndSavesItsChoice_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // Another value, in the file before the run, for the item to change.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("arguments");

    const auto row = [](const QString &item, const char *key, const QString &text, const QString &before,
                        const QStringList &arguments) {
        QTest::addRow("%s", qPrintable(item)) << item << QString(key) << text << before << arguments;
    };
    // Each name of a table, with the table's first other name before it.
    const auto rows = [&row](const auto &table, const char *prefix, const char *key, const char *option) {
        for (const auto &info : table) {
            const QString name(info.name);
            const QString other(table.first().name == info.name ? table.last().name : table.first().name);
            row(QLatin1String(prefix) + name, key, name, other, {QLatin1String(option), name});
        }
    };
    // The Custom item asks for its template first (tst_formatmenu).
    QList<FormatInfo> formats = OutputFormats();
    formats.removeIf([](const FormatInfo &info) { return info.format == OutputFormat::Template; });
    rows(formats, "Format_", "format", "--format");
    rows(BBCodeSizes(), "BBCodesize_", "bbcodesize", "--bbcode-size");
    rows(SpreadSpaces(), "Space_", "space", "--space");
    rows(ColourSequences(), "Sequence_", "sequence", "--fit");
    const struct
    {
        const char *item;
        const char *key;
        const char *option;
    } styles[] = {{"Style_bold", "bold", "--bold"},
                  {"Style_italic", "italic", "--italic"},
                  {"Style_underline", "underline", "--underline"},
                  {"Style_strikethrough", "strikethrough", "--strike"}};
    for (const auto &style : styles) {
        row(QLatin1String(style.item), style.key, "true", "false", {QLatin1String(style.option)});
        row(QLatin1String(style.item) + QStringLiteral(" off"), style.key, "false", "true", {});
    }
    row("Keepwhole", "wholecharacters", "false", "true", {"--code-points"});
    row("Keepwhole on", "wholecharacters", "true", "false", {});
}

void TestChoiceMenus::itemSetsAndSavesItsChoice()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QStringList, arguments);

    QSettings().setValue(key, before);
    FakeSavePlatform fake;
    auto form = std::make_unique<Form1>(fake.Platform());
    const QString name = item.section(u' ', 0, 0);
    QAction *action = form->findChild<QAction *>(name);
    QVERIFY(action);
    QCOMPARE(action->isChecked(), before == QLatin1String("true"));
    action->trigger();
    QCOMPARE(action->isChecked(), text != QLatin1String("false"));

    // Saved under its key at once, nothing else written.
    QSettings settings;
    QCOMPARE(settings.allKeys(), QStringList{key});
    QCOMPARE(settings.value(key).toString(), text);

    // The command line's option for it chooses the same.
    QString error;
    const std::optional<CommandLine> line = ParseCommandLine(QStringList{"huewhirl"} + arguments, error);
    QVERIFY2(line, qPrintable(error));
    QCOMPARE(line->format, form->Format());
    QVERIFY(line->options == form->Options());

    // The next run starts with it.
    FakeSavePlatform nextFake;
    Form1 next(nextFake.Platform());
    QCOMPARE(next.findChild<QAction *>(name)->isChecked(), text != QLatin1String("false"));
    QCOMPARE(next.Format(), form->Format());
    QVERIFY(next.Options() == form->Options());
}

QTEST_MAIN(TestChoiceMenus)
#include "tst_choicemenus.moc"
