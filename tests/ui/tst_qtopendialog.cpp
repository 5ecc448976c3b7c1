// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The real open dialog for palettes: its two file types, what each lists,
// and the path it hands back (or the cancel).

#include "output/palettefilecommands.h"
#include "support/filedialogprobe.h"
#include "support/filehelpers.h"
#include "support/modaldriver.h"
#include "ui/platform/qtopendialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Types the path into the file name box, as a user does, and presses Open.
void choose(QWidget *widget, const QString &path)
{
    // Any other modal is left to the other actions.
    auto *dialog = qobject_cast<QFileDialog *>(widget);
    if (!dialog)
        return;
    // "fileNameEdit" is the object name of the name box in Qt's own file dialog, which is used
    // because Configure sets DontUseNativeDialog.
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
    // The dialog checks the typed name itself before it closes; with ExistingFile it refuses a
    // name that is not there, which missingFileCannotBeChosen relies on.
    static_cast<QDialog *>(dialog)->accept(); // the Open button's slot
}

// The combo entries expected, in order, from PaletteFileCommands::FileTypes(); index 0, GIMP
// Palette, is the preselected one.
const QStringList Descriptions = {
    QStringLiteral("GIMP Palette (*.gpl)"),
    QStringLiteral("All Files (*)"),
};

std::optional<QString> askForPalette()
{
    // With no parent the dialog comes up as a window of its own.
    QtOpenDialog dialog(nullptr);
    return dialog.AskOpenPath(PaletteFileCommands::FileTypes(), PaletteFileCommands::PreselectedFileType);
}

} // namespace

class TestQtOpenDialog : public QObject
{
    Q_OBJECT

private slots:
    void typesReadAsGivenWithGimpPalettesPreselected();
    void eachTypeListsItsFiles();
    void chosenFileIsReturned();
    void missingFileCannotBeChosen();
    void cancelReturnsNothing();
};

void TestQtOpenDialog::typesReadAsGivenWithGimpPalettesPreselected()
{
    QFileDialog dialog;
    QtOpenDialog::Configure(dialog, PaletteFileCommands::FileTypes(), PaletteFileCommands::PreselectedFileType);

    QCOMPARE(comboItems(dialog), Descriptions);
    QCOMPARE(comboIndex(dialog), 0);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // ExistingFile lets only a file that exists be chosen.
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
}

void TestQtOpenDialog::eachTypeListsItsFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names are chosen to test the filters: "sunset.gpl.txt" does not end in .gpl, and the
    // hidden ".hidden.gpl" is expected under neither type.
    for (const char *name : {"sunset.gpl", "sea.gpl", "README", "notes.txt", "sunset.gpl.txt", ".hidden.gpl"})
        QVERIFY(put(dir.filePath(QString::fromLatin1(name)), "x"));

    QFileDialog dialog;
    QtOpenDialog::Configure(dialog, PaletteFileCommands::FileTypes(), PaletteFileCommands::PreselectedFileType);
    dialog.setDirectory(dir.path());
    dialog.show();

    // QTRY_COMPARE retries because the dialog fills its list some time after it is shown.
    QTRY_COMPARE(listedFiles(dialog), (QStringList{QStringLiteral("sea.gpl"), QStringLiteral("sunset.gpl")}));

    // The second filter, All Files (*), lists every file that is not hidden.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    QTRY_COMPARE(listedFiles(dialog),
                 (QStringList{QStringLiteral("README"), QStringLiteral("notes.txt"), QStringLiteral("sea.gpl"),
                              QStringLiteral("sunset.gpl"), QStringLiteral("sunset.gpl.txt")}));
    QCOMPARE(comboIndex(dialog), 1);
    dialog.close();
}

void TestQtOpenDialog::chosenFileIsReturned()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sunset.gpl"));
    QVERIFY(put(path, "GIMP Palette\n0 0 0\n"));

    QStringList items;
    int index = -1;
    // What the dialog offers is read before the path is chosen, so the offer is the one the user
    // sees.
    ModalDriver driver({[&](QWidget *widget) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget)) {
            items = comboItems(*dialog);
            index = comboIndex(*dialog);
        }
        choose(widget, path);
    }});
    driver.start();
    const std::optional<QString> chosen = askForPalette();

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 1);
    // value_or turns a cancel into a readable mismatch instead of an empty optional.
    QCOMPARE(chosen.value_or(QStringLiteral("<cancel>")), path);
    QCOMPARE(items, Descriptions);
    QCOMPARE(index, 0);
}

void TestQtOpenDialog::missingFileCannotBeChosen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("nothing.gpl"));

    bool stillOpen = false;
    ModalDriver driver({
        [&](QWidget *widget) {
            // The dialog refuses with a message box of its own (answered by
            // the second action) and stays open; then the user cancels.
            choose(widget, missing);
            stillOpen = widget->isVisible();
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
        },
        [](QWidget *widget) {
            if (auto *box = qobject_cast<QMessageBox *>(widget))
                box->done(QMessageBox::Ok);
        },
    });
    driver.start();
    const std::optional<QString> chosen = askForPalette();

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    // Two modals: the open dialog and the message box it put up to refuse the name.
    QCOMPARE(driver.handled, 2);
    QVERIFY(stillOpen);
    QVERIFY(!chosen.has_value());
    // Refusing the name creates no file.
    QVERIFY(!QFile::exists(missing));
}

void TestQtOpenDialog::cancelReturnsNothing()
{
    // Rejecting ends the dialog as cancelled, so AskOpenPath returns nothing.
    ModalDriver driver({[](QWidget *widget) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget))
            dialog->reject();
    }});
    driver.start();
    const std::optional<QString> chosen = askForPalette();

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 1);
    QVERIFY(!chosen.has_value());
}

QTEST_MAIN(TestQtOpenDialog)
#include "tst_qtopendialog.moc"
