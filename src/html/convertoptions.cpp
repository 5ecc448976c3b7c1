// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "html/convertoptions.h"

#include "common/settingsstore.h"
#include "html/colourtemplate.h"
#include "html/conversion.h"

// ConversionChoices value-initialises its format to OutputFormat{}, the enumerator valued 0, so
// LoadChoices' reset to the default format lands on the classic fragment only while Font stays
// first.
static_assert(OutputFormat{} == OutputFormat::Font, "a choice of format starts with the classic fragment");

namespace {

// A yes or no as "true" or "false"; any other text is refused.
template <bool ConvertOptions::*Field>
bool readFlag(QStringView text, ConversionChoices &choices)
{
    // The match is exact: "True", "1" or "yes" are refused, and the field keeps its value.
    if (text != FlagText(true) && text != FlagText(false))
        return false;
    choices.options.*Field = text == FlagText(true);
    return true;
}

// Writes "true" or "false" through FlagText, so a read of what is written always succeeds.
template <bool ConvertOptions::*Field>
QString writeFlag(const ConversionChoices &choices)
{
    return FlagText(choices.options.*Field);
}

// A choice by the name its table gives it, exactly as written; a name this
// version does not know is refused.
template <class Value, Value ConvertOptions::*Field, std::optional<Value> (*Named)(QStringView)>
bool readNamed(QStringView text, ConversionChoices &choices)
{
    const std::optional<Value> choice = Named(text);
    // On an unknown name the field is left as it was and false is returned, which LoadChoices
    // counts as a refusal.
    if (choice)
        choices.options.*Field = *choice;
    return choice.has_value();
}

template <class Value, Value ConvertOptions::*Field>
QString writeNamed(const ConversionChoices &choices)
{
    // Picks the InfoOf overload of Value's own type, so each enum used with writeNamed needs one
    // whose row has a name.
    return QString(InfoOf(choices.options.*Field).name);
}

bool readFormat(QStringView text, ConversionChoices &choices)
{
    const std::optional<OutputFormat> format = FormatNamed(text);
    // An unknown format name leaves choices.format untouched, at Font when loading.
    if (format)
        choices.format = *format;
    return format.has_value();
}

QString writeFormat(const ConversionChoices &choices)
{
    return QString(InfoOf(choices.format).name);
}

// A template that this version cannot read (too long, or with a placeholder
// it does not know) is refused.
bool readTemplate(QStringView text, ConversionChoices &choices)
{
    QString error;
    // Only success matters here: the parser's error text is dropped.
    if (!ColourTemplate::Parse(text, error))
        return false;
    // The text is kept as typed, not in a parsed form, so it is written back unchanged.
    choices.options.colourTemplate = text.toString();
    return true;
}

QString writeTemplate(const ConversionChoices &choices)
{
    return choices.options.colourTemplate;
}

} // namespace

QLatin1StringView FlagText(bool on)
{
    return on ? QLatin1StringView("true") : QLatin1StringView("false");
}

const QList<ChoiceKey> &ChoiceKeys()
{
    using R = RememberedChoice;
    // Built once on first call; row i must be RememberedChoice i, since KeyOf indexes the list by
    // the enumerator's value.
    static const QList<ChoiceKey> keys = {
        {R::Format, QLatin1StringView("format"), readFormat, writeFormat},
        {R::Template, QLatin1StringView("template"), readTemplate, writeTemplate},
        {R::Bold, QLatin1StringView("bold"), readFlag<&ConvertOptions::bold>, writeFlag<&ConvertOptions::bold>},
        {R::Italic, QLatin1StringView("italic"), readFlag<&ConvertOptions::italic>, writeFlag<&ConvertOptions::italic>},
        {R::Underline, QLatin1StringView("underline"), readFlag<&ConvertOptions::underline>,
         writeFlag<&ConvertOptions::underline>},
        {R::Strikethrough, QLatin1StringView("strikethrough"), readFlag<&ConvertOptions::strikethrough>,
         writeFlag<&ConvertOptions::strikethrough>},
        {R::BBCodeSize, QLatin1StringView("bbcodesize"),
         readNamed<BBCodeSize, &ConvertOptions::bbcodeLarger, BBCodeSizeNamed>,
         writeNamed<BBCodeSize, &ConvertOptions::bbcodeLarger>},
        {R::Space, QLatin1StringView("space"), readNamed<SpreadSpace, &ConvertOptions::space, SpreadSpaceNamed>,
         writeNamed<SpreadSpace, &ConvertOptions::space>},
        {R::Sequence, QLatin1StringView("sequence"),
         readNamed<ColourSequence, &ConvertOptions::sequence, ColourSequenceNamed>,
         writeNamed<ColourSequence, &ConvertOptions::sequence>},
        {R::WholeCharacters, QLatin1StringView("wholecharacters"), readFlag<&ConvertOptions::wholeCharacters>,
         writeFlag<&ConvertOptions::wholeCharacters>},
    };
    return keys;
}

const ChoiceKey &KeyOf(RememberedChoice choice)
{
    // In the order of RememberedChoice (tst_convertoptions).
    return ChoiceKeys()[qsizetype(choice)];
}

ConversionChoices LoadChoices(SettingsStore &settings)
{
    ConversionChoices choices;
    QStringList refused;
    // Every key is read in table order, so Format is settled before Template.
    for (const ChoiceKey &row : ChoiceKeys()) {
        if (!row.read(settings.Value(QString(row.key)), choices))
            refused.append(QString(row.key));
    }
    // The template format cannot be kept without its template.
    const QString templateKey(KeyOf(RememberedChoice::Template).key);
    // Example: format "template" read, template refused: the format falls back to Font and both
    // keys are forgotten, so the next load does not find the template format without a template.
    if (refused.contains(templateKey) && choices.format == OutputFormat::Template) {
        choices.format = ConversionChoices().format;
        refused.append(QString(KeyOf(RememberedChoice::Format).key));
    }
    // Refused keys go from the store at once; the rest are left untouched.
    settings.Forget(refused);
    return choices;
}

void SaveChoice(SettingsStore &settings, const ConversionChoices &choices, RememberedChoice choice)
{
    // Writes this one key only; the other remembered choices stay as they are in the store.
    const ChoiceKey &row = KeyOf(choice);
    settings.SetValue(QString(row.key), row.write(choices));
}
