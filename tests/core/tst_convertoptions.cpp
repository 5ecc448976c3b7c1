// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The remembered choices' table of keys: every choice saved under its key
// and loaded back, a settings file written by earlier versions loading as
// it did, and a refused value giving the default and leaving the file.

#include "common/settingsstore.h"
#include "html/conversion.h"
#include "html/convertoptions.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Q_DECLARE_METATYPE lets QVariant, and so the QTest data columns below, hold RememberedChoice and
// ConversionChoices; without it the addColumn and QFETCH calls for these types do not compile.
Q_DECLARE_METATYPE(RememberedChoice)
Q_DECLARE_METATYPE(ConversionChoices)

class TestConvertOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void oneRowForEachChoiceWithItsKeyAndDefault();
    void choiceIsSavedAndLoadedUnderItsKey_data();
    void choiceIsSavedAndLoadedUnderItsKey();
    void earlierFileLoadsAsBefore_data();
    void earlierFileLoadsAsBefore();
    void refusedValueGivesTheDefaultAndLeaves_data();
    void refusedValueGivesTheDefaultAndLeaves();

private:
    // Path of the settings file inside this test's own temporary folder; init() makes a new folder
    // for every test function and data row, so each starts with no file at all.
    QString file() const { return m_dir->filePath(QStringLiteral("Huewhirler.conf")); }
    // Held by unique_ptr so init() can replace it; the replaced QTemporaryDir is destroyed and, as
    // QTemporaryDir does by default, removes its folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestConvertOptions::init()
{
    // QTest calls init() before every test function and before every row of a data-driven one, so
    // the allKeys() checks below only ever see what the current row wrote.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The keys and the default texts are those the settings files out there
// hold: they never change.
void TestConvertOptions::oneRowForEachChoiceWithItsKeyAndDefault()
{
    // Expected keys in the order of the table: row i must carry keys[i], so the order of
    // ChoiceKeys() is part of what is checked.
    const QStringList keys = {"format",        "template",   "bold",  "italic",   "underline",
                              "strikethrough", "bbcodesize", "space", "sequence", "wholecharacters"};
    // The text each row writes for a default ConversionChoices, in the same order as keys; the
    // template's default is the empty text.
    const QStringList defaults = {"font", "", "false", "false", "false", "false", "scale", "rgb", "cycle", "true"};
    // Taken by reference, because the address check below needs the very rows of the table and not
    // a copy.
    const QList<ChoiceKey> &rows = ChoiceKeys();
    // Equal counts: a choice added without a row, or a row without a choice, fails here before the
    // loop runs.
    QCOMPARE(rows.size(), keys.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Row i holds the choice whose enum value is i, so a RememberedChoice can index the table
        // directly.
        QCOMPARE(int(rows[i].choice), int(i));
        // KeyOf must return a reference into the same table, compared by address: for choice 3 it
        // is &rows[3], not a row with equal contents elsewhere.
        QCOMPARE(&KeyOf(rows[i].choice), &rows[i]);
        QCOMPARE(QString(rows[i].key), keys[i]);
        // write() turns the row's field of a ConversionChoices into saved text; with default
        // choices row 0 ("format") gives "font" and row 8 ("sequence") gives "cycle".
        QCOMPARE(rows[i].write(ConversionChoices()), defaults[i]);
    }
    // The struct's own defaults must agree with the default texts above: Font format and default
    // ConvertOptions.
    const ConversionChoices defaultChoices;
    QCOMPARE(defaultChoices.format, OutputFormat::Font);
    QCOMPARE(defaultChoices.options, ConvertOptions());
}

void TestConvertOptions::choiceIsSavedAndLoadedUnderItsKey_data()
{
    QTest::addColumn<RememberedChoice>("choice");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ConversionChoices>("choices");

    using R = RememberedChoice;
    // Each row is named "key=text", for example "bold=true" or "template=" for the empty template,
    // and carries a ConversionChoices that differs from the default in that one field at most.
    const auto row = [](R choice, const char *key, const QString &text, const ConversionChoices &choices) {
        QTest::addRow("%s=%s", key, qPrintable(text)) << choice << QString(key) << text << choices;
    };
    // One row per output format in the format table, saved as the name that table gives it.
    for (const FormatInfo &info : OutputFormats()) {
        ConversionChoices choices;
        choices.format = info.format;
        row(R::Format, "format", QString(info.name), choices);
    }
    // Two template texts and the empty one; the empty text is also the default, so that row checks
    // that a default value still reaches the file.
    for (const QString &text : {QStringLiteral("&#{hex}"), QStringLiteral("{r},{g},{b}"), QStringLiteral("")}) {
        ConversionChoices choices;
        choices.options.colourTemplate = text;
        row(R::Template, "template", text, choices);
    }
    // One row per boolean option, each naming its field by a pointer to member, so a single loop
    // builds the rows for all five flags.
    const struct
    {
        R choice;
        const char *key;
        bool ConvertOptions::*field;
    } flags[] = {{R::Bold, "bold", &ConvertOptions::bold},
                 {R::Italic, "italic", &ConvertOptions::italic},
                 {R::Underline, "underline", &ConvertOptions::underline},
                 {R::Strikethrough, "strikethrough", &ConvertOptions::strikethrough},
                 {R::WholeCharacters, "wholecharacters", &ConvertOptions::wholeCharacters}};
    for (const auto &flag : flags) {
        // Both values, so a flag that always saved its default text would fail on one of the two
        // rows.
        for (const bool on : {true, false}) {
            ConversionChoices choices;
            // Sets the one field that flag.field points to, leaving every other option at its
            // default.
            choices.options.*flag.field = on;
            row(flag.choice, flag.key, on ? "true" : "false", choices);
        }
    }
    // One row per entry of the BBCode size table, saved under that entry's name; the same pattern
    // follows for spaces and sequences.
    for (const BBCodeSizeInfo &info : BBCodeSizes()) {
        ConversionChoices choices;
        choices.options.bbcodeLarger = info.notation;
        row(R::BBCodeSize, "bbcodesize", QString(info.name), choices);
    }
    for (const SpreadSpaceInfo &info : SpreadSpaces()) {
        ConversionChoices choices;
        choices.options.space = info.space;
        row(R::Space, "space", QString(info.name), choices);
    }
    for (const ColourSequenceInfo &info : ColourSequences()) {
        ConversionChoices choices;
        choices.options.sequence = info.sequence;
        row(R::Sequence, "sequence", QString(info.name), choices);
    }
}

// Saved, the choice stands in the file under its key as its text; read
// again in a later run, it is the same choice, and nothing else changed.
void TestConvertOptions::choiceIsSavedAndLoadedUnderItsKey()
{
    QFETCH(RememberedChoice, choice);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(ConversionChoices, choices);

    {
        // The store lives only inside this block, so it is gone before QSettings reads the file;
        // the test expects the saved key to be in the file by then.
        SettingsStore store(file(), SettingsStore::Reporter());
        // Saves only the named choice out of choices, not the whole struct.
        SaveChoice(store, choices, choice);
        // The store itself must already give back the text under the key.
        QCOMPARE(store.Value(key), text);
    }
    QSettings written(file(), QSettings::IniFormat);
    // Exactly one key in the file: saving one choice writes no other key, and the folder was empty
    // before.
    QCOMPARE(written.allKeys(), QStringList{key});
    QCOMPARE(written.value(key).toString(), text);

    // A second store on the same file stands for a later run of the program.
    SettingsStore later(file(), SettingsStore::Reporter());
    // All fields must load equal, not just the saved one: every other key is absent and must give
    // its default.
    QCOMPARE(LoadChoices(later), choices);
    // Loading a good value neither adds keys nor drops the one that is there.
    QCOMPARE(QSettings(file(), QSettings::IniFormat).allKeys(), QStringList{key});
}

void TestConvertOptions::earlierFileLoadsAsBefore_data()
{
    // Each key with the text earlier versions wrote for it, through
    // QSettings as this version does.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ConversionChoices>("choices");

    // Every field away from its default, so a key that is read but not applied fails this row:
    // bold goes from "false" to "true", wholecharacters from "true" to "false".
    ConversionChoices all;
    all.format = OutputFormat::BBCode;
    all.options.colourTemplate = QStringLiteral("{r},{g},{b}");
    all.options.bold = true;
    all.options.italic = true;
    all.options.underline = true;
    all.options.strikethrough = true;
    all.options.bbcodeLarger = BBCodeSize::Percent;
    all.options.space = SpreadSpace::OkLch;
    all.options.sequence = ColourSequence::StretchLine;
    all.options.wholeCharacters = false;
    // The texts as written in the file; "line" must load as StretchLine and "oklch" as OkLch.
    QTest::newRow("every key") << QStringList{"format=bbcode",        "template={r},{g},{b}", "bold=true",
                                              "italic=true",          "underline=true",       "strikethrough=true",
                                              "bbcodesize=percent",   "space=oklch",          "sequence=line",
                                              "wholecharacters=false"}
                               << all;

    ConversionChoices custom;
    custom.format = OutputFormat::Template;
    custom.options.colourTemplate = QStringLiteral("&#{hex}");
    // The template format together with its template, the pair that only makes sense together.
    QTest::newRow("the template format") << QStringList{"format=template", "template=&#{hex}"} << custom;

    ConversionChoices tenths;
    tenths.options.bbcodeLarger = BBCodeSize::Tenths;
    tenths.options.sequence = ColourSequence::StretchText;
    // Only two keys present: every other field must load as its default.
    QTest::newRow("some keys") << QStringList{"bbcodesize=tenths", "sequence=text"} << tenths;
    // No lines means no setValue call, so there is nothing to load and every choice is the
    // default; the key count afterwards must be 0.
    QTest::newRow("no file") << QStringList{} << ConversionChoices();
}

void TestConvertOptions::earlierFileLoadsAsBefore()
{
    QFETCH(QStringList, lines);
    QFETCH(ConversionChoices, choices);

    {
        // Written through QSettings in INI form inside a block: QSettings writes its changes to
        // the file no later than its destruction, before SettingsStore opens the file.
        QSettings earlier(file(), QSettings::IniFormat);
        // The key is the text before the first '=' and the value all after it, so
        // "template={r},{g},{b}" keeps its commas whole.
        for (const QString &line : lines)
            earlier.setValue(line.section(u'=', 0, 0), line.section(u'=', 1));
    }
    SettingsStore store(file(), SettingsStore::Reporter());
    QCOMPARE(LoadChoices(store), choices);
    // Nothing refused, nothing dropped.
    QCOMPARE(QSettings(file(), QSettings::IniFormat).allKeys().size(), lines.size());
}

void TestConvertOptions::refusedValueGivesTheDefaultAndLeaves_data()
{
    // content is the file's raw bytes, choices what must load, kept the sorted keys that must
    // still be in the file afterwards.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ConversionChoices>("choices");
    QTest::addColumn<QStringList>("kept");

    ConversionChoices oklch;
    oklch.options.space = SpreadSpace::OkLch;
    // An unknown format loads as the default Font and is removed from the file, while the good
    // space key next to it loads and stays.
    QTest::newRow("unknown format") << QByteArray("[General]\nformat=nonsense\nspace=oklch\n") << oklch
                                    << QStringList{"space"};
    // Only the lower-case texts count: "yes" and "TRUE" are both refused, give false and are
    // removed.
    QTest::newRow("a yes that is no true")
        << QByteArray("[General]\nbold=yes\nitalic=TRUE\n") << ConversionChoices() << QStringList{};
    // Names are case-sensitive ("OkLab", "Line"), and an empty bbcodesize is refused too: all
    // three keys go.
    QTest::newRow("a name in other case")
        << QByteArray("[General]\nspace=OkLab\nsequence=Line\nbbcodesize=\n") << ConversionChoices() << QStringList{};
    // A refused template takes the template format with it: both keys go and the format falls back
    // to Font.
    QTest::newRow("unreadable template, and its format")
        << QByteArray("[General]\nformat=template\ntemplate={hue}\n") << ConversionChoices() << QStringList{};
    ConversionChoices css;
    css.format = OutputFormat::Css;
    // With another format the template alone is dropped: css loads and "format" stays in the file.
    QTest::newRow("unreadable template, another format")
        << QByteArray("[General]\nformat=css\ntemplate={hue}\n") << css << QStringList{"format"};
}

void TestConvertOptions::refusedValueGivesTheDefaultAndLeaves()
{
    QFETCH(QByteArray, content);
    QFETCH(ConversionChoices, choices);
    QFETCH(QStringList, kept);

    // Written with QFile so the file holds exactly these bytes, in cases and spellings QSettings
    // would not produce from a setValue call.
    QFile raw(file());
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(content);
    raw.close();
    SettingsStore store(file(), SettingsStore::Reporter());
    QCOMPARE(LoadChoices(store), choices);
    // allKeys() order is not relied on; the list is sorted to compare with kept.
    QStringList left = QSettings(file(), QSettings::IniFormat).allKeys();
    left.sort();
    QCOMPARE(left, kept);
}

QTEST_GUILESS_MAIN(TestConvertOptions)
#include "tst_convertoptions.moc"
