// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Huewhirler team

#include "previewwindow.h"

#include "html/fragmentpreview.h"
#include "windowdesign.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The page loads nothing from outside: an <img> or a style sheet the user
// typed must not read files (or anything else) every time the text
// changes. Only images written into the page itself (data: URLs) show.
class PreviewDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (name.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0)
            return QTextDocument::loadResource(type, name);
        return QVariant();
    }
};

// A browser's page: 8-pixel margins and a 16-pixel (12-point) serif face.
constexpr int PageMargin = 8;
constexpr qreal PagePointSize = 12;

// The page for the HTML, read by Qt; also made in a worker thread (Qt's
// rich-text classes are reentrant).
QTextDocument *MakePreviewDocument(const QString &html, const QFont &font)
{
    auto *document = new PreviewDocument;
    document->setDefaultFont(font);
    document->setDocumentMargin(PageMargin);
    document->setUndoRedoEnabled(false);
    document->setHtml(html);
    return document;
}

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

    createPage();

    m_status = new QLabel(this);
    m_status->setObjectName(StatusName);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_page, 1);
    layout->addWidget(m_status);

    m_timer.setSingleShot(true);
    m_timer.setInterval(UpdateInterval);
    connect(&m_timer, &QTimer::timeout, this, &PreviewWindow::render);
}

PreviewWindow::~PreviewWindow()
{
    if (m_builder) {
        m_builder->wait();
        delete m_builder;
        delete m_built->document;
    }
}

void PreviewWindow::createPage()
{
    m_page = new QTextEdit(this);
    m_page->setObjectName(QStringLiteral("PreviewPage"));
    m_page->setAccessibleName(tr("Preview page"));
    m_page->setAccessibleDescription(tr("The fragment as a web browser shows it"));
    auto *document = new PreviewDocument(m_page);
    document->setDefaultFont(WindowDesign::Serif(PagePointSize));
    document->setDocumentMargin(PageMargin);
    document->setUndoRedoEnabled(false);
    m_page->setDocument(document);
    m_page->setReadOnly(true);
    // Lines break between words only, as in a browser; a long word runs on
    // past the edge. (Breaking inside words would also cost time quadratic
    // in a word's length.)
    m_page->setWordWrapMode(QTextOption::WordWrap);
    // Selecting and copying, but no link is followed.
    m_page->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette pal = m_page->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_page->setPalette(pal);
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
    // still follows every interval.
    if (!m_timer.isActive())
        m_timer.start();
}

void PreviewWindow::UpdateNow()
{
    m_pageAtOnce = true;
    render();
    m_pageAtOnce = false;
}

QString PreviewWindow::StatusText(qsizetype fragmentLength, bool cut, bool shownPartOnly)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString unit = fragmentLength == 1 ? tr("character") : tr("characters");
    if (cut && shownPartOnly) {
        return tr("Showing the first %1 characters of the text; their fragment: %2 %3.")
            .arg(english.toString(qlonglong(PreviewTextLimit)), english.toString(qlonglong(fragmentLength)), unit);
    }
    QString text = tr("Fragment: %1 %2.").arg(english.toString(qlonglong(fragmentLength)), unit);
    if (cut) {
        text += tr(" Showing the first %1 characters of the text.").arg(english.toString(qlonglong(PreviewTextLimit)));
    }
    return text;
}

void PreviewWindow::render()
{
    m_timer.stop();
    QElapsedTimer clock;
    clock.start();
    const PreviewSource source = m_source();
    m_sourceCut = source.cut;
    m_sourceLength = source.format == OutputFormat::Font ? source.fragmentLength : -1;
    FragmentRecipe recipe{source.text, source.options, source.palette, source.format};
    if (m_pageAtOnce) {
        m_lastRecipe = recipe;
        m_shownPreview = MakeFragmentPreview(recipe.text, recipe.options, recipe.palette, recipe.format);
        m_shownGeneration = ++m_generation;
        if (m_shownPreview.html != m_shownHtml) {
            showPage(MakePreviewDocument(m_shownPreview.html, m_page->document()->defaultFont()), m_shownPreview.html);
        }
    } else if (m_lastRecipe != recipe) {
        // Typing past the part shown, or a click that only selects a box,
        // asks for no new page.
        m_lastRecipe = recipe;
        requestPage(std::move(recipe));
    }
    showStatus();
    // Waiting at least twice as long as the last update took keeps two
    // thirds of the time for typing.
    m_timer.setInterval(std::max<qint64>(UpdateInterval, 2 * clock.elapsed()));
    emit Updated();
}

void PreviewWindow::showStatus()
{
    FragmentPreview figures = m_shownPreview;
    if (m_sourceCut) {
        // The source gave the start of a longer text: the whole length it
        // knows for the classic format; other formats give the shown part's.
        figures.cut = true;
        if (m_sourceLength >= 0)
            figures.fragmentLength = m_sourceLength;
        else
            figures.lengthOfShownPart = true;
    } else if (m_sourceLength >= 0) {
        figures.fragmentLength = m_sourceLength;
    }
    m_status->setText(StatusText(figures.fragmentLength, figures.cut, figures.lengthOfShownPart));
}

void PreviewWindow::requestPage(FragmentRecipe recipe)
{
    // While a page is made, only the latest request waits.
    if (m_builder) {
        m_nextRecipe = std::move(recipe);
        return;
    }
    auto built = std::make_shared<BuiltPage>();
    built->generation = ++m_generation;
    m_built = built;
    const QFont font = m_page->document()->defaultFont();
    QThread *const home = thread();
    // From the recipe to the page read by Qt, off the window's thread:
    // converting the cut text, reading it as a browser does, Qt reading
    // that (Qt's rich-text classes are reentrant). The layout is left to
    // the window's thread: it holds font engines that belong to the thread
    // that made them.
    m_builder = QThread::create([recipe = std::move(recipe), font, home, built] {
        built->preview = MakeFragmentPreview(recipe.text, recipe.options, recipe.palette, recipe.format);
        QTextDocument *document = MakePreviewDocument(built->preview.html, font);
        document->moveToThread(home);
        built->document = document;
    });
    connect(m_builder, &QThread::finished, this, &PreviewWindow::pageBuilt);
    m_builder->start();
}

void PreviewWindow::pageBuilt()
{
    m_builder->wait();
    delete std::exchange(m_builder, nullptr);
    const std::shared_ptr<BuiltPage> page = std::exchange(m_built, nullptr);
    // A page made at once since this one was asked for is newer.
    if (page->generation > m_shownGeneration) {
        m_shownGeneration = page->generation;
        m_shownPreview = page->preview;
        if (page->preview.html != m_shownHtml) {
            // Qt lays the page out here, on the window's thread: the next
            // update waits at least twice as long as that took.
            QElapsedTimer clock;
            clock.start();
            showPage(std::exchange(page->document, nullptr), page->preview.html);
            m_timer.setInterval(std::max<qint64>(m_timer.interval(), 2 * clock.elapsed()));
        }
        showStatus();
    }
    delete page->document;
    if (m_nextRecipe)
        requestPage(*std::exchange(m_nextRecipe, std::nullopt));
}

void PreviewWindow::showPage(QTextDocument *document, const QString &html)
{
    // The page keeps its scroll position.
    m_shownHtml = html;
    QScrollBar *vertical = m_page->verticalScrollBar();
    QScrollBar *horizontal = m_page->horizontalScrollBar();
    const int top = vertical->value();
    const int left = horizontal->value();
    document->setParent(m_page); // the page deletes the one it replaces
    m_page->setDocument(document);
    vertical->setValue(top);
    horizontal->setValue(left);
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
