// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The real clipboard under the offscreen platform. It is shared by the whole
// process, so every test starts and ends with it cleared.

#include "output/savecommands.h"
#include "palette/palettemodel.h"
#include "support/fakesaveplatform.h"
#include "ui/platform/qtclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

// Puts rich content on the clipboard: HTML, a picture, links and text.
void putRichContent()
{
    auto *data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b>"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    data->setUrls({QUrl(QStringLiteral("file:///tmp/x.txt"))});
    data->setData(QStringLiteral("application/x-custom"), QByteArray("custom"));
    data->setText(QStringLiteral("old text"));
    clipboard()->setMimeData(data);
}

const QMimeData *content()
{
    return clipboard()->mimeData(QClipboard::Clipboard);
}

// A recipe whose fragment is the text itself (no options, no line breaks).
FragmentRecipe plain(const QString &text)
{
    return FragmentRecipe{text, ConvertOptions(), PaletteModel(), OutputFormat::Font};
}

// Puts the recipe's fragment on the clipboard as Save To Clipboard does:
// made first, then handed over as UTF-8.
void put(QtClipboard &qtClipboard, const FragmentRecipe &recipe)
{
    qtClipboard.SetFragment(recipe, recipe.Build().toUtf8());
}

} // namespace

class TestQtClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void richContentIsReplacedByPlainTextOnly();
    void emptyTextGivesAnEmptyText();
    void nonAsciiAndEmojiArriveUnchanged();
    void secondTextReplacesTheFirst();
    void saveToClipboardPutsTheFragment();
    void pasteGetsTheFragmentOfTheMomentOfSaving();
};

void TestQtClipboard::init()
{
    clipboard()->clear();
}

void TestQtClipboard::cleanup()
{
    clipboard()->clear();
}

void TestQtClipboard::richContentIsReplacedByPlainTextOnly()
{
    putRichContent();
    QVERIFY(content()->hasHtml());
    QVERIFY(content()->hasImage());

    QtClipboard qtClipboard;
    put(qtClipboard, plain(QStringLiteral("<font color=\"000000\">H")));

    QCOMPARE(content()->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(content()->text(), QStringLiteral("<font color=\"000000\">H"));
    QVERIFY(!content()->hasHtml());
    QVERIFY(!content()->hasImage());
    QVERIFY(!content()->hasUrls());
    QCOMPARE(clipboard()->text(), QStringLiteral("<font color=\"000000\">H"));
}

void TestQtClipboard::emptyTextGivesAnEmptyText()
{
    putRichContent();
    QtClipboard qtClipboard;
    put(qtClipboard, plain(QString()));

    QCOMPARE(content()->formats(), QStringList{QStringLiteral("text/plain")});
    QVERIFY(content()->hasText());
    QCOMPARE(content()->text(), QString());
    QCOMPARE(clipboard()->text(), QString());
    QVERIFY(!content()->hasImage());
}

void TestQtClipboard::nonAsciiAndEmojiArriveUnchanged()
{
    const QString text =
        QStringLiteral("Gr\u00FC\u00DFe \u65E5\u672C ") + QString::fromUcs4(U"\U0001F3A8\U0001F44D\U0001F3FD");
    QtClipboard qtClipboard;
    put(qtClipboard, plain(text));
    QCOMPARE(clipboard()->text(), text);
    QCOMPARE(content()->formats(), QStringList{QStringLiteral("text/plain")});
}

void TestQtClipboard::secondTextReplacesTheFirst()
{
    QtClipboard qtClipboard;
    put(qtClipboard, plain(QStringLiteral("first")));
    put(qtClipboard, plain(QStringLiteral("second")));
    QCOMPARE(clipboard()->text(), QStringLiteral("second"));
    QCOMPARE(content()->formats(), QStringList{QStringLiteral("text/plain")});
}

void TestQtClipboard::saveToClipboardPutsTheFragment()
{
    putRichContent();
    FakeSavePlatform fake;
    QtClipboard qtClipboard;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, qtClipboard, fake.runner);
    ConvertOptions options;
    options.colorize = true;
    commands.SaveToClipboard({QStringLiteral("Hi"), options, PaletteModel()});

    QCOMPARE(clipboard()->text(), QStringLiteral("<font color=\"000000\">H<font color=\"080000\">i"));
    QCOMPARE(content()->formats(), QStringList{QStringLiteral("text/plain")});
    QCOMPARE(commands.LastResult(), clipboard()->text());
    QVERIFY(fake.messages.shown.isEmpty());
    QCOMPARE(fake.dialog.TimesShown(), 0);
}

void TestQtClipboard::pasteGetsTheFragmentOfTheMomentOfSaving()
{
    // The clipboard makes the fragment when asked, from its own copy of the
    // text, options and palette: later changes must not reach a paste.
    FakeSavePlatform fake;
    QtClipboard qtClipboard;
    SaveCommands commands(fake.dialog, fake.messages, fake.files, qtClipboard, fake.runner);
    QString text = QStringLiteral("Hi");
    ConvertOptions options;
    options.colorize = true;
    PaletteModel palette;
    commands.SaveToClipboard({text, options, palette});

    text[0] = u'X';
    text.append(QStringLiteral(" more"));
    options.capsLockOn = true;
    palette.SetColor(0, Rgb{255, 255, 255});
    palette.SetEndBox(1);

    const QString expected = QStringLiteral("<font color=\"000000\">H<font color=\"080000\">i");
    QCOMPARE(clipboard()->text(), expected);
    // Asked again (another paste), the same bytes.
    QCOMPARE(content()->data(QStringLiteral("text/plain")), expected.toUtf8());
}

QTEST_MAIN(TestQtClipboard)
#include "tst_qtclipboard.moc"
