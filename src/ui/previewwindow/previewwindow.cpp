// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "ui/previewwindow/previewwindow.h"

#include "preview/browsernesting.h"
#include "ui/mainwindow/windowdesign.h"
#include "ui/previewwindow/previewpage.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QLatin1String StatusName("PreviewStatus");

// The status line, told as a status bar (screen readers have a command that
// reads the window's status bar) whose name is what it says.
class StatusLineAccessible : public QAccessibleWidget
{
public:
    explicit StatusLineAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StatusBar)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Qt tells a plain QWidget to assistive technology as a client area, even
// one that is a window of its own: the preview is told as a window, named
// by its title.
QAccessibleInterface *previewAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("PreviewWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (className == QLatin1String("QLabel") && object && object->objectName() == StatusName
        && qobject_cast<PreviewWindow *>(object->parent()))
        return new StatusLineAccessible(static_cast<QLabel *>(object));
    return nullptr;
}

void installAccessibleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(previewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

PreviewWindow::PreviewWindow(Source source, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_source(std::move(source))
{
    WindowDesign::InstallFontStandIns();
    installAccessibleFactory();
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(tr("Huewhirler Preview"));
    // The application's icon when there is one: its pictures are decoded
    // already.
    const QIcon appIcon = QApplication::windowIcon();
    setWindowIcon(appIcon.isNull() ? QIcon(QStringLiteral(":/huewhirler.png")) : appIcon);
    resize(560, 360);

    m_page = new PreviewPage(this);

    m_status = new QLabel(this);
    m_status->setObjectName(StatusName);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_page, 1);
    layout->addWidget(m_status);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { render(false); });
    // Whether browsers show the page's colours shows with the page.
    connect(m_page, &PreviewPage::PageShown, this,
            [this] { m_status->setText(StatusText(m_figures, m_page->Shown().firstWrongCharacter)); });
}

PreviewWindow *PreviewWindow::ShowPreview(QPointer<PreviewWindow> &window, Source source, QWidget *owner)
{
    if (!window) {
        window = new PreviewWindow(std::move(source), owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->placeBeside(owner);
        window->UpdateNow();
        window->show();
    } else if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
    return window;
}

void PreviewWindow::ScheduleUpdate()
{
    // Not restarted by later calls: while changes keep coming, an update
    // still follows every interval. The first change after a quiet spell
    // is shown as soon as the event loop is free.
    if (m_timer.isActive())
        return;
    const qint64 since = m_sinceUpdate.isValid() ? m_sinceUpdate.elapsed() : UpdateInterval;
    m_timer.start(int(std::max<qint64>(0, UpdateInterval - since)));
}

void PreviewWindow::UpdateNow()
{
    // The page is laid out for the width it has: before the window first
    // shows, its layout has yet to give the page that width.
    if (!isVisible())
        layout()->setGeometry(rect());
    render(true);
}

QString PreviewWindow::StatusText(const PreviewFigures &figures, qint64 firstWrongCharacter)
{
    QString text = statusFigures(figures);
    if (firstWrongCharacter > 0) {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        text += tr(" Browsers show wrong colours from character %1 on: they nest at most %2 tags, and this "
                   "format never closes its own. HTML with CSS has no such limit.")
                    .arg(english.toString(firstWrongCharacter))
                    .arg(NestedLooks::MaxDepth);
    }
    return text;
}

QString PreviewWindow::statusFigures(const PreviewFigures &figures)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString length = english.toString(qlonglong(figures.fragmentLength));
    const QString shown = english.toString(qlonglong(figures.limit));
    const QString unit = figures.fragmentLength == 1 ? tr("character") : tr("characters");
    if (figures.cut && figures.lengthOfShownPart)
        return tr("Showing the first %1 characters of the text; their fragment: %2 %3.").arg(shown, length, unit);
    QString text = tr("Fragment: %1 %2.").arg(length, unit);
    if (figures.cut)
        text += tr(" Showing the first %1 characters of the text.").arg(shown);
    return text;
}

bool PreviewWindow::UpdatePending() const
{
    return m_timer.isActive() || m_page->Busy();
}

void PreviewWindow::render(bool pageAtOnce)
{
    m_timer.stop();
    m_sinceUpdate.start();
    PreviewPart part = MakePreviewPart(m_source());
    m_figures = part.figures;
    // The warning of the page on show stays until a page without it shows.
    m_status->setText(StatusText(m_figures, m_page->Shown().firstWrongCharacter));
    if (pageAtOnce) {
        m_lastRecipe = part.recipe;
        m_page->ShowRecipeNow(std::move(part.recipe));
    } else if (m_lastRecipe != part.recipe) {
        // Typing past the part shown, or a click that only selects a box,
        // asks for no new page.
        m_lastRecipe = part.recipe;
        m_page->ShowRecipe(std::move(part.recipe));
    }
    emit Updated();
}

void PreviewWindow::placeBeside(QWidget *owner)
{
    if (!owner || !owner->screen())
        return;
    const QRect frame = owner->frameGeometry();
    const QRect screen = owner->screen()->availableGeometry();
    QPoint at(frame.right() + 8, frame.top());
    if (at.x() + width() > screen.right())
        at = QPoint(frame.left(), frame.bottom() + 8);
    if (screen.contains(QRect(at, frameSize())))
        move(at);
}
