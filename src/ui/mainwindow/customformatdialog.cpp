// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/mainwindow/customformatdialog.h"

#include "html/colourtemplate.h"
#include "html/conversion.h"
#include "palette/palettemodel.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// Builds one column of prompt, template line, example, error and buttons, then runs templateEdited
// on every edit and once at the end, so the error text, the example and the OK button follow the
// template as ColourTemplate::Parse reads it. templateEdited touches the buttons, so it can run
// only after they exist. AskTemplate shows the dialog modally and hands back the line's text when
// it is accepted. ExampleOf builds "Hi" through a FragmentRecipe in the Template format, coloured
// by the default palette.
CustomFormatDialog::CustomFormatDialog(const QString &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Customformat"));
    setWindowTitle(tr("Custom Format"));

    auto *layout = new QVBoxLayout(this);
    auto *prompt = new QLabel(tr("Written before each colour:"), this);
    layout->addWidget(prompt);
    m_edit = new QLineEdit(current, this);
    m_edit->setObjectName(QStringLiteral("Templateedit"));
    m_edit->setPlaceholderText(QStringLiteral("&#{hex}"));
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    prompt->setBuddy(m_edit);
    layout->addWidget(m_edit);
    auto *placeholders = new QLabel(tr("{hex} rrggbb, {HEX} RRGGBB, {r} {g} {b} 0-255, {h1} to {h6} each hex digit; "
                                       "{{ and }} for a brace."),
                                    this);
    placeholders->setTextFormat(Qt::PlainText);
    placeholders->setWordWrap(true);
    layout->addWidget(placeholders);

    layout->addWidget(new QLabel(tr("Example:"), this));
    m_example = new QLabel(this);
    m_example->setObjectName(QStringLiteral("Templateexample"));
    m_example->setTextFormat(Qt::PlainText);
    m_example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_example->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // One line that scrolls sideways: a long template's example (a thousand
    // characters make several thousand) would otherwise widen the dialog
    // past the screen and push its buttons off it. The template's own line
    // scrolls as a line edit does.
    auto *exampleView = new QScrollArea(this);
    exampleView->setObjectName(QStringLiteral("Templateexampleview"));
    exampleView->setFrameShape(QFrame::NoFrame);
    exampleView->setWidgetResizable(true);
    exampleView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar appears only when the example is wider than the view.
    exampleView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    exampleView->setWidget(m_example);
    // Neither the viewport nor the label fills a background, so the example sits on the dialog's
    // own colour.
    exampleView->viewport()->setAutoFillBackground(false);
    m_example->setAutoFillBackground(false);
    // One line's height plus the bar's, so the bar, when shown, sits under the text instead of
    // covering it.
    exampleView->setFixedHeight(m_example->sizeHint().height()
                                + exampleView->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(exampleView);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("Templateerror"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette errorColours = m_error->palette();
    // Dark red for the error, set through WindowText, the role a label's text is drawn in.
    errorColours.setColor(QPalette::WindowText, QColor(192, 0, 0));
    m_error->setPalette(errorColours);
    layout->addWidget(m_error);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("Templatebuttons"));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    connect(m_edit, &QLineEdit::textChanged, this, &CustomFormatDialog::templateEdited);
    templateEdited();
    m_edit->setFocus();
}

std::optional<QString> CustomFormatDialog::AskTemplate(QWidget *parent, const QString &current)
{
    CustomFormatDialog dialog(current, parent);
    // Cancel, Escape or closing the window all give nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Template();
}

QString CustomFormatDialog::Template() const
{
    return m_edit->text();
}

QString CustomFormatDialog::Example() const
{
    return m_example->text();
}

QString CustomFormatDialog::Error() const
{
    return m_error->text();
}

void CustomFormatDialog::templateEdited()
{
    QString error;
    // Only whether the template parsed is kept; error holds what Parse reported.
    const bool good = ColourTemplate::Parse(m_edit->text(), error).has_value();
    // The reader's words read as a sentence here.
    if (!error.isEmpty())
        error[0] = error[0].toUpper();
    m_error->setText(error);
    // Cleared while the template is wrong, so no example of an earlier template stays beside an
    // error.
    m_example->setText(good ? ExampleOf(m_edit->text()) : QString());
    // With OK disabled, the dialog cannot be accepted with a template that fails to parse.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(good);
}

QString CustomFormatDialog::ExampleOf(const QString &templateText)
{
    ConvertOptions options;
    // Colorize on, with this template as the colour notation and a fresh PaletteModel, gives "Hi"
    // coloured by the default palette in the template's notation.
    options.colorize = true;
    options.colourTemplate = templateText;
    return FragmentRecipe{QStringLiteral("Hi"), options, PaletteModel(), OutputFormat::Template}.Build();
}
