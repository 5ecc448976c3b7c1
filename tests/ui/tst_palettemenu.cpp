// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The Palette menu: its items, the choices of space, sequence and whole
// characters (kept between runs, carried by the options into both saves),
// the presets loaded as one undo step each, and SPREAD in the chosen space.
#include "colour/colourspace.h"
#include "colour/presets.h"
#include "common/settingsstore.h"
#include "support/codepoints.h"
#include "support/fakesaveplatform.h"
#include "ui/mainwindow/form1.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// Registering these enums as metatypes lets the data functions use them as QTest column types and
// lets QFETCH read them back out by value.
Q_DECLARE_METATYPE(SpreadSpace)
Q_DECLARE_METATYPE(ColourSequence)
Q_DECLARE_METATYPE(OutputFormat)

namespace {

// A menu item's words as the menu shows them: "&&" is one "&", a lone "&"
// marks a shortcut.
QString shownText(const QAction *action)
{
    // "&&" is swapped for a placeholder character first so that remove() drops only the lone
    // mnemonic markers; for example "Save && &Quit" becomes "Save & Quit". The placeholder is then
    // turned back into one "&".
    return action->text().replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The palette a preset gives, put together here box by box: its colours
// from box 0 on, the default ramp's after them, the end box on its last.
PaletteModel presetPalette(const PalettePreset &preset)
{
    PaletteModel palette;
    for (qsizetype i = 0; i < preset.colours.size(); ++i)
        palette.SetColor(int(i), preset.colours[i]);
    // The end box is the index of the preset's last colour, so a five-colour preset ends on box 4.
    palette.SetEndBox(int(preset.colours.size()) - 1);
    return palette;
}

} // namespace

// QtTest runs initTestCase once, then init before every test function and every data row. Each
// *_data slot supplies the rows that its same-named test slot fetches.
class TestPaletteMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void menuBarHasPaletteBeforeEdit();
    void itemsInOrder_data();
    void itemsInOrder();
    void radioItemsAreExclusive_data();
    void radioItemsAreExclusive();
    void firstRunDefaults();
    void choiceReachesOptions_data();
    void choiceReachesOptions();
    void choiceIsKeptBetweenRuns_data();
    void choiceIsKeptBetweenRuns();
    void unknownStoredValuesGiveTheDefaults();
    void presetLoadsAsOneUndoStep_data();
    void presetLoadsAsOneUndoStep();
    void spreadInTheChosenSpace_data();
    void spreadInTheChosenSpace();
    void savesFollowTheChoices_data();
    void savesFollowTheChoices();

private:
    // Each form is built on the fake's platform, so its clipboard, file dialog and file writes
    // land in the fake. Destroying the returned pointer ends that form's run.
    std::unique_ptr<Form1> makeForm(FakeSavePlatform &fake) { return std::make_unique<Form1>(fake.Platform()); }
    // Searches the form's descendants by object name and returns null when none matches.
    static QAction *action(Form1 &form, const QString &name) { return form.findChild<QAction *>(name); }
    // The palette of the moment, as Save To Clipboard takes it.
    static PaletteModel windowPalette(Form1 &form, FakeSavePlatform &fake)
    {
        // The Save To Clipboard item is triggered so that the palette can be read out of the
        // recipe. Each call therefore overwrites whatever the fake clipboard held before.
        action(form, QStringLiteral("Saveclipboard"))->trigger();
        // If no recipe reached the clipboard, a default PaletteModel is returned.
        return fake.clipboard.recipe ? fake.clipboard.recipe->palette : PaletteModel();
    }
    // Both choiceReachesOptions_data and choiceIsKeptBetweenRuns_data call this, so the two tests
    // run over the same rows.
    static void addChoiceRows();
};

void TestPaletteMenu::initTestCase()
{
    // Settings go to a folder of the test's own, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    // With test mode on, the organisation and application names pick where the default QSettings
    // keeps its values.
    QCoreApplication::setOrganizationName(QStringLiteral("HuewhirlerTest"));
    QCoreApplication::setApplicationName(QStringLiteral("PaletteMenu"));
}

void TestPaletteMenu::init()
{
    // Clearing the settings before every test and every row means each one starts as a first run.
    // firstRunDefaults and the kept-between-runs rows depend on this.
    QSettings().clear();
}

void TestPaletteMenu::menuBarHasPaletteBeforeEdit()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    QStringList bar;
    for (QAction *item : form->menuBar()->actions())
        bar.append(item->text().remove(u'&'));
    QCOMPARE(bar, QStringList({"File", "About", "Help", "Preview", "Format", "Palette", "Edit"}));

    auto *menu = form->findChild<QMenu *>(QStringLiteral("Palettemenu"));
    QVERIFY(menu);
    QStringList items;
    for (QAction *item : menu->actions())
        items.append(shownText(item));
    QCOMPARE(items, QStringList({"Presets", "Spread In", "Sequence", "Keep Characters Whole"}));
    // The first three Palette items must open submenus: Presets, Spread In and Sequence.
    for (int i = 0; i < 3; ++i)
        QVERIFY(menu->actions()[i]->menu());
    QCOMPARE(menu->actions()[3]->objectName(), QStringLiteral("Keepwhole"));
    QVERIFY(menu->actions()[3]->isCheckable());
    // Keep Characters Whole belongs to no action group, so toggling it never unchecks a radio item
    // and no radio item unchecks it.
    QVERIFY(!menu->actions()[3]->actionGroup());
}

// Each row names a submenu, its item texts and object names in order, and whether the items are
// radio items.
void TestPaletteMenu::itemsInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("radio");

    QStringList presetTexts;
    QStringList presetNames;
    // The presets row is built from PalettePresets(), so the menu must list every preset in table
    // order under the name "Preset_" plus the preset's name.
    for (const PalettePreset &preset : PalettePresets()) {
        presetTexts.append(preset.menuText);
        presetNames.append(QStringLiteral("Preset_") + preset.name);
    }
    QTest::newRow("presets") << "Presetsmenu" << presetTexts << presetNames << false;
    QTest::newRow("spread in") << "Spacemenu" << QStringList({"RGB", "OkLab", "OkLCh"})
                               << QStringList({"Space_rgb", "Space_oklab", "Space_oklch"}) << true;
    QTest::newRow("sequence") << "Sequencemenu"
                              << QStringList({"Cycle Through The Boxes", "Stretch Over Each Line",
                                              "Stretch Over The Whole Text"})
                              << QStringList({"Sequence_cycle", "Sequence_line", "Sequence_text"}) << true;
}

void TestPaletteMenu::itemsInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, names);
    QFETCH(bool, radio);
    // This guards against a vacuous pass: an empty preset table with an empty menu would otherwise
    // compare equal.
    QVERIFY(!texts.isEmpty());
    FakeSavePlatform fake;
    auto form = makeForm(fake);

    auto *submenu = form->findChild<QMenu *>(menu);
    QVERIFY(submenu);
    QStringList shownTexts;
    QStringList shownNames;
    for (QAction *item : submenu->actions()) {
        shownTexts.append(shownText(item));
        shownNames.append(item->objectName());
        QCOMPARE(item->isCheckable(), radio);
        // Radio items need an exclusive group. Preset items must be in no group or in a
        // non-exclusive one.
        QCOMPARE(item->actionGroup() && item->actionGroup()->isExclusive(), radio);
    }
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shownNames, names);
}

void TestPaletteMenu::radioItemsAreExclusive_data()
{
    QTest::addColumn<QStringList>("names");
    // The choices come out of menu order, and the last one repeats. Triggering the item that is
    // already checked must leave it checked rather than turn it off.
    QTest::newRow("spread in") << QStringList({"Space_oklch", "Space_rgb", "Space_oklab", "Space_oklab"});
    QTest::newRow("sequence") << QStringList({"Sequence_text", "Sequence_line", "Sequence_cycle", "Sequence_line"});
}

void TestPaletteMenu::radioItemsAreExclusive()
{
    QFETCH(QStringList, names);
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    for (const QString &chosen : names) {
        action(*form, chosen)->trigger();
        // After each trigger, exactly the chosen item is checked among the listed names.
        for (const QString &other : names)
            QCOMPARE(action(*form, other)->isChecked(), other == chosen);
    }
}

// Because init cleared the settings, this test sees the values a new user gets.
void TestPaletteMenu::firstRunDefaults()
{
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    const ConvertOptions options = form->Options();
    QCOMPARE(options.space, SpreadSpace::Rgb);
    QCOMPARE(options.sequence, ColourSequence::Cycle);
    QVERIFY(options.wholeCharacters);
    QVERIFY(action(*form, QStringLiteral("Space_rgb"))->isChecked());
    QVERIFY(action(*form, QStringLiteral("Sequence_cycle"))->isChecked());
    QVERIFY(action(*form, QStringLiteral("Keepwhole"))->isChecked());
}

// Each choice as the user makes it, the options it gives, and the setting
// it is kept as.
void TestPaletteMenu::addChoiceRows()
{
    QTest::addColumn<QStringList>("triggered");
    QTest::addColumn<SpreadSpace>("space");
    QTest::addColumn<ColourSequence>("sequence");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("key");
    // The key and stored columns are fetched only by choiceIsKeptBetweenRuns; choiceReachesOptions
    // leaves them unread.
    QTest::addColumn<QString>("stored");

    const auto row = [](const char *name, QStringList triggered, SpreadSpace space, ColourSequence sequence, bool whole,
                        const char *key, const char *stored) {
        QTest::newRow(name) << triggered << space << sequence << whole << QString::fromLatin1(key)
                            << QString::fromLatin1(stored);
    };
    row("oklab", {"Space_oklab"}, SpreadSpace::OkLab, ColourSequence::Cycle, true, "space", "oklab");
    row("oklch", {"Space_oklch"}, SpreadSpace::OkLch, ColourSequence::Cycle, true, "space", "oklch");
    // Two triggers make "rgb" a value written over "oklch", not a default that was never stored.
    // The same holds for "back to the cycle" below.
    row("back to rgb", {"Space_oklch", "Space_rgb"}, SpreadSpace::Rgb, ColourSequence::Cycle, true, "space", "rgb");
    row("stretch over each line", {"Sequence_line"}, SpreadSpace::Rgb, ColourSequence::StretchLine, true, "sequence",
        "line");
    row("stretch over the text", {"Sequence_text"}, SpreadSpace::Rgb, ColourSequence::StretchText, true, "sequence",
        "text");
    row("back to the cycle", {"Sequence_text", "Sequence_cycle"}, SpreadSpace::Rgb, ColourSequence::Cycle, true,
        "sequence", "cycle");
    // Whole characters are on by default, so one trigger turns them off and stores "false", and a
    // second trigger stores "true" again.
    row("code points", {"Keepwhole"}, SpreadSpace::Rgb, ColourSequence::Cycle, false, "wholecharacters", "false");
    row("whole again", {"Keepwhole", "Keepwhole"}, SpreadSpace::Rgb, ColourSequence::Cycle, true, "wholecharacters",
        "true");
}

void TestPaletteMenu::choiceReachesOptions_data()
{
    addChoiceRows();
}

void TestPaletteMenu::choiceReachesOptions()
{
    QFETCH(QStringList, triggered);
    QFETCH(SpreadSpace, space);
    QFETCH(ColourSequence, sequence);
    QFETCH(bool, whole);
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    // Ticking Check3 makes the third option true. The expected value then shows that menu choices
    // leave the check-box options as they stand.
    form->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
    for (const QString &name : triggered)
        action(*form, name)->trigger();

    const ConvertOptions expected{false, false, true, space, sequence, whole};
    QCOMPARE(form->Options(), expected);
    // No choice of these is a palette edit.
    QVERIFY(!action(*form, QStringLiteral("Undopalette"))->isEnabled());
}

void TestPaletteMenu::choiceIsKeptBetweenRuns_data()
{
    addChoiceRows();
}

void TestPaletteMenu::choiceIsKeptBetweenRuns()
{
    QFETCH(QStringList, triggered);
    QFETCH(SpreadSpace, space);
    QFETCH(ColourSequence, sequence);
    QFETCH(bool, whole);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    FakeSavePlatform fake;
    {
        auto form = makeForm(fake);
        for (const QString &name : triggered)
            action(*form, name)->trigger();
    }
    // Kept by its name, for another version to read.
    QCOMPARE(SettingsStore().Value(key), stored);

    auto again = makeForm(fake);
    // No check box is ticked in either run, so the first three options are false. Only the menu
    // choices carry over.
    QCOMPARE(again->Options(), (ConvertOptions{false, false, false, space, sequence, whole}));
    // InfoOf(space).name is the suffix of the item's object name, so SpreadSpace::OkLch finds
    // "Space_oklch".
    QVERIFY(action(*again, QStringLiteral("Space_") + InfoOf(space).name)->isChecked());
    QVERIFY(action(*again, QStringLiteral("Sequence_") + InfoOf(sequence).name)->isChecked());
    QCOMPARE(action(*again, QStringLiteral("Keepwhole"))->isChecked(), whole);
}

void TestPaletteMenu::unknownStoredValuesGiveTheDefaults()
{
    {
        // The store is released at the end of this block, before the form reads its settings.
        SettingsStore settings;
        // "OKLAB" differs from the stored "oklab" only in case, so it shows that the match is
        // case-sensitive. "zigzag" and "perhaps" are simply unknown.
        settings.SetValue(QStringLiteral("space"), QStringLiteral("OKLAB"));
        settings.SetValue(QStringLiteral("sequence"), QStringLiteral("zigzag"));
        settings.SetValue(QStringLiteral("wholecharacters"), QStringLiteral("perhaps"));
    }
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    // Each unreadable value counts as never set, which gives the same options as a default
    // ConvertOptions.
    QCOMPARE(form->Options(), ConvertOptions());
    QVERIFY(action(*form, QStringLiteral("Space_rgb"))->isChecked());
    QVERIFY(action(*form, QStringLiteral("Sequence_cycle"))->isChecked());
    QVERIFY(action(*form, QStringLiteral("Keepwhole"))->isChecked());
}

void TestPaletteMenu::presetLoadsAsOneUndoStep_data()
{
    QTest::addColumn<QString>("name");
    // There is one row per preset, named after the preset.
    for (const PalettePreset &preset : PalettePresets())
        QTest::newRow(qPrintable(QString(preset.name))) << QString(preset.name);
}

void TestPaletteMenu::presetLoadsAsOneUndoStep()
{
    QFETCH(QString, name);
    const PalettePreset *preset = PresetNamed(name);
    QVERIFY(preset);
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    const PaletteModel before = windowPalette(*form, fake);
    // A new form starts from the default palette, which is the state the undo must return to.
    QCOMPARE(before, PaletteModel());

    action(*form, QStringLiteral("Preset_") + name)->trigger();
    QCOMPARE(windowPalette(*form, fake), presetPalette(*preset));
    QAction *undo = action(*form, QStringLiteral("Undopalette"));
    // The Undo item names the step by the preset's menu text.
    QCOMPARE(undo->text(), QStringLiteral("Undo ") + preset->menuText);

    undo->trigger();
    QCOMPARE(windowPalette(*form, fake), before);
    // The preset was the one step.
    QVERIFY(!undo->isEnabled());
    QCOMPARE(action(*form, QStringLiteral("Redopalette"))->text(), QStringLiteral("Redo ") + preset->menuText);
}

void TestPaletteMenu::spreadInTheChosenSpace_data()
{
    QTest::addColumn<SpreadSpace>("space");
    // There is one row for each entry in SpreadSpaces(), named after the space.
    for (const SpreadSpaceInfo &info : SpreadSpaces())
        QTest::newRow(qPrintable(QString(info.name))) << info.space;
}

// Red on box 2 and blue on box 30, then SPREAD between them: the boxes
// between are the space's, and the step is a spread whatever the space.
void TestPaletteMenu::spreadInTheChosenSpace()
{
    QFETCH(SpreadSpace, space);
    FakeSavePlatform fake;
    auto form = makeForm(fake);
    // The space is chosen before any palette edit, so that the spread uses it.
    action(*form, QStringLiteral("Space_") + InfoOf(space).name)->trigger();
    const auto box = [&](int i) { return form->findChild<QWidget *>(QStringLiteral("Palette(%1)").arg(i)); };
    const auto setColour = [&](int i, const Rgb &colour) {
        // Clicking a box selects it, and the three scroll bars then set that box's red, green and
        // blue.
        QTest::mouseClick(box(i), Qt::LeftButton);
        form->findChild<QScrollBar *>(QStringLiteral("Redscroll"))->setValue(colour.red);
        form->findChild<QScrollBar *>(QStringLiteral("Greenscroll"))->setValue(colour.green);
        form->findChild<QScrollBar *>(QStringLiteral("Bluescroll"))->setValue(colour.blue);
    };
    const Rgb red{255, 0, 0};
    const Rgb blue{0, 0, 255};
    // Blue is set first and red second, so box 2 is the one selected when SPREAD is pressed.
    setColour(30, blue);
    setColour(2, red);
    // Command2 is pressed with box 2 selected, and clicking box 30 then gives the other end of the
    // spread.
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    QTest::mouseClick(box(30), Qt::LeftButton);

    // 28 is the step count from box 2 to box 30, so the call yields 29 colours, one for each box
    // from 2 to 30 inclusive.
    const QList<Rgb> expected = SpreadColours(red, blue, 28, space);
    QCOMPARE(expected.size(), 29);
    const PaletteModel palette = windowPalette(*form, fake);
    for (int i = 2; i <= 30; ++i)
        QVERIFY2(palette.ColorOf(i) == expected[i - 2], qPrintable(QStringLiteral("box %1").arg(i)));
    // Red to blue goes another way in each space.
    if (space != SpreadSpace::Rgb)
        QVERIFY(expected != SpreadColours(red, blue, 28, SpreadSpace::Rgb));
    // The Undo item names the step "Spread" whatever space was chosen.
    QCOMPARE(action(*form, QStringLiteral("Undopalette"))->text(), QStringLiteral("Undo Spread"));
}

void TestPaletteMenu::savesFollowTheChoices_data()
{
    QTest::addColumn<QStringList>("triggered");
    QTest::addColumn<SpreadSpace>("space");
    QTest::addColumn<ColourSequence>("sequence");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<OutputFormat>("format");

    const auto row = [](const char *name, QStringList triggered, SpreadSpace space, ColourSequence sequence, bool whole,
                        OutputFormat format) {
        QTest::newRow(name) << triggered << space << sequence << whole << format;
    };
    // With no triggers, only the first preset and the two ticked check boxes shape the save.
    row("cycle, whole characters", {}, SpreadSpace::Rgb, ColourSequence::Cycle, true, OutputFormat::Font);
    row("cycle, code points", {"Keepwhole"}, SpreadSpace::Rgb, ColourSequence::Cycle, false, OutputFormat::Font);
    row("each line in oklab", {"Space_oklab", "Sequence_line"}, SpreadSpace::OkLab, ColourSequence::StretchLine, true,
        OutputFormat::Font);
    // Format_css and Format_bbcode come from the Format menu and set the recipe's output format.
    row("whole text in oklch, css", {"Space_oklch", "Sequence_text", "Format_css"}, SpreadSpace::OkLch,
        ColourSequence::StretchText, true, OutputFormat::Css);
    row("whole text in rgb, code points", {"Sequence_text", "Keepwhole"}, SpreadSpace::Rgb, ColourSequence::StretchText,
        false, OutputFormat::Font);
    row("each line in oklab, code points, bbcode", {"Space_oklab", "Sequence_line", "Keepwhole", "Format_bbcode"},
        SpreadSpace::OkLab, ColourSequence::StretchLine, false, OutputFormat::BBCode);
}

// Both saves write what a recipe of the choices builds: the file as UTF-8
// with the CR LF Save To File adds.
void TestPaletteMenu::savesFollowTheChoices()
{
    QFETCH(QStringList, triggered);
    QFETCH(SpreadSpace, space);
    QFETCH(ColourSequence, sequence);
    QFETCH(bool, whole);
    QFETCH(OutputFormat, format);
    // This guards the constFirst call below, which needs at least one preset.
    QVERIFY(!PalettePresets().isEmpty());
    const PalettePreset &preset = PalettePresets().constFirst();

    FakeSavePlatform fake;
    // The fake file dialog answers every Save To File with this path.
    fake.dialog.AnswerPath(QStringLiteral("/out.txt"));
    auto form = makeForm(fake);
    // Accents as combining marks, a flag and a family joined by ZWJs.
    const QString text = QStringLiteral("Cafe\u0301 ") + CodePoint(0x1F1EB) + CodePoint(0x1F1F7) + u'\n'
        + CodePoint(0x1F468) + u'\u200D' + CodePoint(0x1F469) + u'\u200D' + CodePoint(0x1F467)
        + QStringLiteral(" whirls\n\nna\u0308ive");
    form->findChild<QPlainTextEdit *>(QStringLiteral("Text1"))->setPlainText(text);
    // Check1 and Check3 make the first and third options true, matching the expected
    // ConvertOptions.
    form->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
    form->findChild<QCheckBox *>(QStringLiteral("Check3"))->setChecked(true);
    // The preset is loaded before the menu choices, so the expected palette is exactly the
    // preset's own.
    action(*form, QStringLiteral("Preset_") + preset.name)->trigger();
    for (const QString &name : triggered)
        action(*form, name)->trigger();

    form->findChild<QAction *>(QStringLiteral("Saveclipboard"))->trigger();
    form->findChild<QAction *>(QStringLiteral("Savefile"))->trigger();

    // Every line feed becomes CR LF, because the recipe built by the form holds its text with CR
    // LF line ends.
    QString crlfText = text;
    crlfText.replace(u'\n', QStringLiteral("\r\n"));
    const FragmentRecipe expected{crlfText, ConvertOptions{true, false, true, space, sequence, whole},
                                  presetPalette(preset), format};
    // One Build() result is checked against both the clipboard text and the file's bytes.
    const QString fragment = expected.Build();
    QVERIFY(!fragment.isEmpty());
    QVERIFY(fake.clipboard.recipe);
    QVERIFY(*fake.clipboard.recipe == expected);
    QCOMPARE(fake.clipboard.text.value_or(QString()), fragment);
    // The file map is keyed by path. Its bytes are the fragment in UTF-8 followed by one more CR
    // LF.
    QCOMPARE(fake.files.files.value(QStringLiteral("/out.txt")), fragment.toUtf8() + "\r\n");
}

// QTEST_MAIN makes the application object and runs every private slot. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestPaletteMenu)
#include "tst_palettemenu.moc"
