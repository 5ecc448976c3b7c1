// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/infotexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The context the texts are translated in.
struct InfoTexts
{
    // Gives the free functions below a tr() whose translation context is InfoTexts, since none of
    // them belongs to a class that could supply one.
    Q_DECLARE_TR_FUNCTIONS(InfoTexts)
};

// Puts one newline between lines and none after the last. An empty entry becomes a blank line:
// {"a", "", "b"} gives "a\n\nb".
QString joinLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// Leading spaces are how the credits are centred in the label's
// proportional font, so each line carries its own indent.
QString indented(int spaces, const QString &text)
{
    // For example, indented(3, "x") gives three spaces followed by x.
    return QString(spaces, QLatin1Char(' ')) + text;
}

} // namespace

// A single empty entry gives one blank line between sections; the two in a row before the closing
// line give two.
QString WhatsThisText()
{
    return joinLines({
        InfoTexts::tr("Huewhirler is a tool to create a more fanciful web page. "),
        QString(),
        InfoTexts::tr("This program is to be used with a text editor such as Wordpad to create HTML code. "),
        InfoTexts::tr("Knowledge of HTML 3.0 programming is helpful and makes this program more useful."),
        InfoTexts::tr("Huewhirler does 3 things for you:"),
        QString(),
        InfoTexts::tr("1) Adds color to your text to spice up your web page"),
        QString(),
        InfoTexts::tr("2) Can change the text to uppercase."),
        QString(),
        InfoTexts::tr("3) Changes the first letter or character to be larger than the rest of the word."),
        QString(),
        QString(),
        InfoTexts::tr("Huewhirler will make your web page more colorful and exciting!"),
        QString(),
        InfoTexts::tr("Be sure to use an HTML 3.0 compatible web broswer such as Netscape Navigator or "
                      "Microsoft's Internet Explorer."),
    });
}

// Each paragraph is one translatable string, joined from adjacent literals by the compiler, so a
// translator sees it whole. Empty entries set the paragraphs apart.
QString HowToText()
{
    return joinLines({
        InfoTexts::tr("Using the palette box you draw colors starting from top left to bottom right. "
                      "Click on a color box and change it's red, green, and blue value. "
                      "Next select a different color box and change it's color value. "
                      "Click on the SPREAD button and then click on the first color box you changed. "
                      "The colors will spread evenly from the first box to the last box. "
                      "You can create beautiful fades and shades. "),
        QString(),
        InfoTexts::tr("The COPY button allows you to copy a color from one box to another box. "
                      "First click on a box you want to copy. Then press COPY and select the destination."),
        QString(),
        InfoTexts::tr("The END button is used to pick the last color in your palette. "
                      "This is useful if you only want a few colors, such as black and white. "
                      "You edit the colors and then press END. "
                      "You then select the last color you want in your color scheme. "
                      "When you choose SAVE from the FILE menu it will loop through the palette "
                      "from the start point to your end point and paint all the text in those colors."),
        QString(),
        InfoTexts::tr("You may save the text to a file or to the clipboard for easy pasting."),
    });
}

// The tags show as typed only because the help label is plain text. The basefont line is a
// QStringLiteral outside tr, so it reads the same in every language.
QString HtmlCodeText()
{
    return joinLines({
        InfoTexts::tr("If you select the 'First Letter Larger' option then you must use the HTML tag "
                      "<basefont size= (your size here)>"),
        InfoTexts::tr("This option uses the HTML tags <font size=+1> and <font size=-1>. "
                      "This requires you to use the above tag."),
        InfoTexts::tr("It's not hard to use, to give an example:"),
        QString(),
        QStringLiteral("<basefont size=4>"),
        InfoTexts::tr("<font size=+1>H<font size=-1>i! <fontsize=+1>T<fontsize=-1>here!"),
        QString(),
        InfoTexts::tr("See that wasn't so hard! <basefont size=#> just sets a font size "
                      "and the other tags tip the scales so to speak."),
        InfoTexts::tr("For more examples check out the supplied HTML code supplied with this archive."),
    });
}

// Five numbered tips, each one translatable string, with a blank line between tips.
QString TipsText()
{
    return joinLines({
        InfoTexts::tr("1) Select CAPS LOCK ON and First Letter Larger. "
                      "This gives an effect which appears neatly."),
        QString(),
        InfoTexts::tr("2) Selecting First Letter Larger without CAPS LOCK ON and using lower case letters "
                      "creates a wacky appearing text."),
        QString(),
        InfoTexts::tr("3) You can erase your palette by using the COPY and SPREAD functions. "
                      "First click on the color you want to erase with. Click on COPY then click on SPREAD. "
                      "Now click on the color box you want to erase to. "
                      "The SPREAD function will make each color within the range to the color you specified."),
        QString(),
        InfoTexts::tr("4) Use the <B> bold tag to make your text stand out more. "
                      "It looks better than a stencil thin font."),
        QString(),
        InfoTexts::tr("5) Save To Clipboard and use your text editor. "
                      "You can quickly and easily paste the huewhirled text into your HTML code for testing!"),
    });
}

// Maps a topic number from the Help window's buttons to its text.
QString HelpTopicText(int topic)
{
    switch (topic) {
    case WhatsThisTopic: return WhatsThisText();
    case HowToTopic: return HowToText();
    case HtmlCodeTopic: return HtmlCodeText();
    case TipsTopic: return TipsText();
    }
    // Any number the switch does not match, such as 0 or 5, ends here with an empty string.
    return QString();
}

// Each line's indent is picked by hand to centre it in the label's proportional font, so a
// translation of a different length comes out off-centre. Lines built with QStringLiteral stay
// untranslated. The entry holding a single space, unlike the empty ones, is a line with one space
// on it.
QString CreditsText()
{
    return joinLines({
        indented(50, InfoTexts::tr("Huewhirler")),
        QString(),
        indented(45, InfoTexts::tr("Created in May/June 1996")),
        indented(44, InfoTexts::tr("By the Huewhirler team")),
        QString(),
        QStringLiteral(" "),
        indented(28, InfoTexts::tr("Please visit our web site for more tools:")),
        QString(),
        indented(38, QStringLiteral("https://huewhirler.example.org")),
        QString(),
        indented(30, InfoTexts::tr("Huewhirler is free: use it at no charge.")),
        indented(33, InfoTexts::tr("Thank you for trying Huewhirler!")),
        QString(),
        indented(32, InfoTexts::tr("E-mail us at huewhirler@example.org")),
    });
}
