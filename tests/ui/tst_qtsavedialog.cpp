// The real save dialog: its list of file types, what each type lists, and
// the path it hands back (or the cancel).

#include "filedialogprobe.h"
#include "modaldriver.h"
#include "output/savecommands.h"
#include "platform/qtsaveplatform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Types the path into the file name box, as a user does.
void typeFileName(QFileDialog &dialog, const QString &path)
{
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
}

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
};

void TestQtSaveDialog::typesReadAsGivenWithTextFilesPreselected()
{
    QFileDialog dialog;
    QtSaveDialog::Configure(dialog, SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    QCOMPARE(comboItems(dialog), Descriptions);
    QCOMPARE(comboIndex(dialog), 1);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(dialog.defaultSuffix().isEmpty());
    QCOMPARE(QtSaveDialog::NameFilter({Descriptions[0], QStringLiteral("*.*")}),
             QStringLiteral("All Files (*.*) (*)"));
}

void TestQtSaveDialog::eachTypeListsItsFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"README", "Makefile", "notes.txt", "run.bat", "page.html", ".hidden"})
        QVERIFY(put(dir.filePath(QString::fromLatin1(name)), "x"));

    QFileDialog dialog;
    QtSaveDialog::Configure(dialog, SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);
    dialog.setDirectory(dir.path());
    dialog.show();

    QTRY_COMPARE(listedFiles(dialog), QStringList{QStringLiteral("notes.txt")});

    dialog.selectNameFilter(dialog.nameFilters().at(0));
    QTRY_COMPARE(listedFiles(dialog), (QStringList{QStringLiteral("Makefile"), QStringLiteral("README"),
                                                   QStringLiteral("notes.txt"), QStringLiteral("page.html"),
                                                   QStringLiteral("run.bat")}));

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
        typeFileName(*dialog, path);
        static_cast<QDialog *>(dialog)->accept(); // the Save button's slot
    }});
    driver.start();
    QtSaveDialog saveDialog(nullptr);
    const std::optional<QString> chosen =
        saveDialog.AskSavePath(SaveCommands::FileTypes(), SaveCommands::PreselectedFileType);

    // An overwrite question of the dialog's own would be a modal too many.
    QVERIFY2(driver.unexpected.isEmpty(), qPrintable(driver.unexpected.join(", ")));
    QCOMPARE(driver.handled, 1);
    QCOMPARE(chosen.value_or(QStringLiteral("<cancel>")), path);
    QCOMPARE(items, Descriptions);
    QCOMPARE(index, 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

void TestQtSaveDialog::newPathIsReturned()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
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

QTEST_MAIN(TestQtSaveDialog)
#include "tst_qtsavedialog.moc"
