// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

// The real save dialog: its list of file types, what each type lists, and
// the path it hands back (or the cancel).

#include "output/palettefilecommands.h"
#include "output/savecommands.h"
#include "support/filedialogprobe.h"
#include "support/filehelpers.h"
#include "support/modaldriver.h"
#include "ui/platform/qtsavedialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Types the path into the file name box, as a user does.
void typeFileName(QFileDialog &dialog, const QString &path)
{
    // When the edit is not found, nothing is typed, and the dialog is accepted with whatever name
    // it already had.
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
}

QLineEdit *nameEdit(QFileDialog &dialog)
{
    // Returns null when the dialog is not Qt's own, which offerOf turns into a visible mismatch.
    return dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// What a showing of the dialog offered before it was answered.
struct Offer
{
    // The absolute path of the folder the dialog shows.
    QString folder;
    // The whole text of the name box when the dialog came up.
    QString name;
    // The part of that text already selected, which a typed name would replace.
    QString selectedName;
    // Stays -2 when offerOf never ran for that showing.
    int typeIndex = -2;
};

Offer offerOf(QFileDialog &dialog)
{
    QLineEdit *edit = nameEdit(dialog);
    // "<no edit>" in place of an empty name makes a missing name box fail the name comparisons
    // instead of matching an empty expected name.
    return Offer{dialog.directory().absolutePath(), edit ? edit->text() : QStringLiteral("<no edit>"),
                 edit ? edit->selectedText() : QString(), comboIndex(dialog)};
}

// The combo entries expected, in order, from SaveCommands::FileTypes(); index 1, Text Files, is
// the preselected one.
const QStringList Descriptions = {
    QStringLiteral("All Files (*.*)"),
    QStringLiteral("Text Files (*.txt)"),
    QStringLiteral("Batch Files (*.bat)"),
};

} // namespace

class TestQtSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void typesReadAsGivenWithTextFilesPreselected();
    void eachTypeListsItsFiles();
    void chosenExistingFileIsReturnedWithoutAQuestion();
    void newPathIsReturned();
    void cancelReturnsNothing();
    void nextShowingReturnsToTheLastPath_data();
    void nextShowingReturnsToTheLastPath();
    void cancelKeepsTheLastPath();
};

void TestQtSaveDialog::typesReadAsGivenWithTextFilesPreselected()
{
    QFileDialog dialog;
    QtSaveDialog::Configure(dialog, SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QCOMPARE(comboItems(dialog), Descriptions);
    QCOMPARE(comboIndex(dialog), 1);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    // The dialog asks no overwrite question of its own;
    // chosenExistingFileIsReturnedWithoutAQuestion checks that no second modal appears.
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // With no default suffix the dialog adds no extension to a typed name, as newPathIsReturned
    // checks with "fresh".
    QVERIFY(dialog.defaultSuffix().isEmpty());
    // NameFilter turns the description "All Files (*.*)" and pattern "*.*" into "All Files (*.*)
    // (*)": the filter part used is "*", so names without a dot, such as README and Makefile, are
    // listed under All Files.
    QCOMPARE(QtSaveDialog::NameFilter({Descriptions[0], QStringLiteral("*.*")}), QStringLiteral("All Files (*.*) (*)"));
}

void TestQtSaveDialog::eachTypeListsItsFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // ".hidden" is expected under none of the three types.
    for (const char *name : {"README", "Makefile", "notes.txt", "run.bat", "page.html", ".hidden"})
        QVERIFY(put(dir.filePath(QString::fromLatin1(name)), "x"));

    QFileDialog dialog;
    QtSaveDialog::Configure(dialog, SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);
    dialog.setDirectory(dir.path());
    dialog.show();

    // With Text Files preselected, only notes.txt is listed.
    QTRY_COMPARE(listedFiles(dialog), QStringList{QStringLiteral("notes.txt")});

    // All Files lists the names without a dot as well.
    dialog.selectNameFilter(dialog.nameFilters().at(0));
    QTRY_COMPARE(listedFiles(dialog),
                 (QStringList{QStringLiteral("Makefile"), QStringLiteral("README"), QStringLiteral("notes.txt"),
                              QStringLiteral("page.html"), QStringLiteral("run.bat")}));

    // Batch Files lists only run.bat, and the combo follows the chosen filter.
    dialog.selectNameFilter(dialog.nameFilters().at(2));
    QTRY_COMPARE(listedFiles(dialog), QStringList{QStringLiteral("run.bat")});
    QCOMPARE(comboIndex(dialog), 2);
    dialog.close();
}

void TestQtSaveDialog::chosenExistingFileIsReturnedWithoutAQuestion()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    QVERIFY(put(path, "old"));

    QStringList items;
    int index = -1;
    ModalDriver driver({[&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog)
            return;
        items = comboItems(*dialog);
        index = comboIndex(*dialog);
        // The path of an existing file is typed, so accepting saves over it.
        typeFileName(*dialog, path);
        static_cast<QDialog *>(dialog)->accept(); // the Save button's slot
    }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    const std::optional<QString> chosen =
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    // An overwrite question of the dialog's own would be a modal too many.
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    // One modal only: the save dialog itself, with no overwrite question after it.
    QCOMPARE(driver.handled, 1);
    QCOMPARE(chosen.value_or(QStringLiteral("<cancel>")), path);
    QCOMPARE(items, Descriptions);
    QCOMPARE(index, 1);
    // The dialog only hands back a path; the folder still holds nothing but the old file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

void TestQtSaveDialog::newPathIsReturned()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // No extension although Text Files is selected.
    const QString path = dir.filePath(QStringLiteral("fresh"));
    ModalDriver driver({[&](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog)
            return;
        typeFileName(*dialog, path);
        static_cast<QDialog *>(dialog)->accept(); // the Save button's slot
    }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    const std::optional<QString> chosen =
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    // No extension is added to the name typed.
    QCOMPARE(chosen.value_or(QStringLiteral("<cancel>")), path);
    // Choosing a path writes nothing; the file is not created.
    QVERIFY(!QFile::exists(path));
}

void TestQtSaveDialog::cancelReturnsNothing()
{
    ModalDriver driver({[](QWidget *widget) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget))
            dialog->reject();
    }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    const std::optional<QString> chosen =
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 1);
    QVERIFY(!chosen.has_value());
}

void TestQtSaveDialog::nextShowingReturnsToTheLastPath_data()
{
    QTest::addColumn<bool>("paletteFirst"); // Save Palette first, then Save To File
    QTest::addColumn<QString>("firstPath"); // under the temporary folder
    QTest::addColumn<bool>("written");      // whether a file was made there
    QTest::addColumn<QString>("removed");   // a folder removed in between
    QTest::addColumn<QString>("expectedFolder");
    QTest::addColumn<QString>("expectedName");

    // Expected folder and name are relative to the temporary folder.
    QTest::newRow("new file") << false << "out/page.txt" << false << ""
                              << "out"
                              << "page.txt";
    QTest::newRow("written file") << false << "out/page.txt" << true << ""
                                  << "out"
                                  << "page.txt";
    QTest::newRow("name without a type") << false << "out/page" << false << ""
                                         << "out"
                                         << "page";
    // The folder "out/deep" is removed between the showings, so the second showing is expected to
    // offer "out", the nearest folder still there, with the same name.
    QTest::newRow("folder gone since") << false << "out/deep/page.txt" << true << "out/deep"
                                       << "out"
                                       << "page.txt";
    // A palette path chosen first is offered by the text save too, keeping its .gpl ending though
    // Text Files is selected.
    QTest::newRow("palette, then text") << true << "out/sunset.gpl" << true << ""
                                        << "out"
                                        << "sunset.gpl";
}

void TestQtSaveDialog::nextShowingReturnsToTheLastPath()
{
    QFETCH(bool, paletteFirst);
    QFETCH(QString, firstPath);
    QFETCH(bool, written);
    QFETCH(QString, removed);
    QFETCH(QString, expectedFolder);
    QFETCH(QString, expectedName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(firstPath);
    // The first path's folder is made even when no file is written, so the dialog can go to it.
    QVERIFY(QDir().mkpath(QFileInfo(first).absolutePath()));
    if (written)
        QVERIFY(put(first, "old"));

    Offer firstOffer;
    Offer secondOffer;
    ModalDriver driver({[&](QWidget *widget) {
                            auto *dialog = qobject_cast<QFileDialog *>(widget);
                            if (!dialog)
                                return;
                            // Recorded before typing: the first showing should offer no name.
                            firstOffer = offerOf(*dialog);
                            typeFileName(*dialog, first);
                            static_cast<QDialog *>(dialog)->accept();
                        },
                        [&](QWidget *widget) {
                            auto *dialog = qobject_cast<QFileDialog *>(widget);
                            if (!dialog)
                                return;
                            secondOffer = offerOf(*dialog);
                            // Saved as offered, without typing anything.
                            static_cast<QDialog *>(dialog)->accept();
                        }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    const std::optional<QString> firstChosen = paletteFirst
        ? saveDialog.AskSavePath(PaletteFileCommands::FileTypes(), PaletteFileCommands::PreselectedFileType)
        : saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);
    QCOMPARE(firstChosen.value_or(QStringLiteral("<cancel>")), first);
    // The accepted path becomes LastPath before the second showing.
    QCOMPARE(saveDialog.LastPath(), first);
    if (!removed.isEmpty())
        QVERIFY(QDir(dir.filePath(removed)).removeRecursively());
    const std::optional<QString> secondChosen =
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 2);
    QCOMPARE(firstOffer.name, QString());
    const QString folder = dir.filePath(expectedFolder);
    QCOMPARE(secondOffer.folder, folder);
    QCOMPARE(secondOffer.name, expectedName);
    // Typing a new name replaces the old one.
    QCOMPARE(secondOffer.selectedName, expectedName);
    // The types are offered as ever, Text Files chosen; the name keeps its
    // ending whatever the type.
    QCOMPARE(secondOffer.typeIndex, SaveCommands::PreselectedFileType);
    // Accepting without typing returns the offered folder joined with the offered name.
    QCOMPARE(secondChosen.value_or(QStringLiteral("<cancel>")), QDir(folder).filePath(expectedName));
}

void TestQtSaveDialog::cancelKeepsTheLastPath()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kept.txt"));
    Offer third;
    ModalDriver driver({[&](QWidget *widget) {
                            auto *dialog = qobject_cast<QFileDialog *>(widget);
                            // The first showing saves kept.txt.
                            typeFileName(*dialog, path);
                            static_cast<QDialog *>(dialog)->accept();
                        },
                        [&](QWidget *widget) {
                            auto *dialog = qobject_cast<QFileDialog *>(widget);
                            // Another name typed, then Cancel.
                            typeFileName(*dialog, dir.filePath(QStringLiteral("dropped.txt")));
                            dialog->reject();
                        },
                        [&](QWidget *widget) {
                            auto *dialog = qobject_cast<QFileDialog *>(widget);
                            // The third showing is only recorded, to see what a showing after a
                            // cancel offers.
                            third = offerOf(*dialog);
                            dialog->reject();
                        }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    // The return values are not needed: only LastPath and the third offer are checked.
    for (int showing = 0; showing < 3; ++showing)
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 3);
    // The cancelled name dropped.txt was not kept; the last accepted path is.
    QCOMPARE(saveDialog.LastPath(), path);
    // The third showing goes back to the folder and name of the last accepted path.
    QCOMPARE(third.folder, dir.path());
    QCOMPARE(third.name, QStringLiteral("kept.txt"));
}

QTEST_MAIN(TestQtSaveDialog)
#include "tst_qtsavedialog.moc"
