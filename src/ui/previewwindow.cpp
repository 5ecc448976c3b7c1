#include "previewwindow.h"

#include "html/fragmentpreview.h"
#include "windowdesign.h"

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

} // namespace

PreviewWindow::PreviewWindow(Source source, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_source(std::move(source))
{
    WindowDesign::InstallFontStandIns();
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Huewhirler Preview"));
    setWindowIcon(QIcon(QStringLiteral(":/huewhirler.png")));
    resize(560, 360);

    createPage();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("PreviewStatus"));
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
        delete *m_built;
    }
}

void PreviewWindow::createPage()
{
    m_page = new QTextEdit(this);
    m_page->setObjectName(QStringLiteral("PreviewPage"));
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
    const QString unit = fragmentLength == 1 ? QStringLiteral("character") : QStringLiteral("characters");
    if (cut && shownPartOnly) {
        return QStringLiteral("Showing the first %1 characters of the text; their fragment: %2 %3.")
            .arg(english.toString(qlonglong(PreviewTextLimit)), english.toString(qlonglong(fragmentLength)), unit);
    }
    QString text = QStringLiteral("Fragment: %1 %2.").arg(english.toString(qlonglong(fragmentLength)), unit);
    if (cut) {
        text += QStringLiteral(" Showing the first %1 characters of the text.")
                    .arg(english.toString(qlonglong(PreviewTextLimit)));
    }
    return text;
}

namespace {

bool sameRecipe(const FragmentRecipe &a, const FragmentRecipe &b)
{
    if (a.text != b.text || a.format != b.format || a.options.Colorize != b.options.Colorize
        || a.options.CapsLockOn != b.options.CapsLockOn
        || a.options.FirstLetterLarger != b.options.FirstLetterLarger
        || a.palette.EndBox() != b.palette.EndBox())
        return false;
    for (int box = 0; box < PaletteModel::BoxCount; ++box) {
        if (a.palette.ColorOf(box) != b.palette.ColorOf(box))
            return false;
    }
    return true;
}

} // namespace

void PreviewWindow::render()
{
    m_timer.stop();
    QElapsedTimer clock;
    clock.start();
    const PreviewSource source = m_source();
    FragmentRecipe recipe{source.text, source.options, source.palette, source.format};
    if (!m_lastRecipe || !sameRecipe(*m_lastRecipe, recipe)) {
        m_lastPreview = MakeFragmentPreview(source.text, source.options, source.palette, source.format);
        m_lastRecipe = std::move(recipe);
    }
    FragmentPreview preview = m_lastPreview;
    if (source.cut) {
        // The source gave the start of a longer text: the whole length it
        // knows for the classic format; other formats give the shown part's.
        preview.cut = true;
        if (source.format == OutputFormat::Font && source.fragmentLength >= 0)
            preview.fragmentLength = source.fragmentLength;
        else
            preview.lengthOfShownPart = true;
    } else if (source.fragmentLength >= 0 && source.format == OutputFormat::Font) {
        preview.fragmentLength = source.fragmentLength;
    }
    setPage(preview.html);
    m_status->setText(StatusText(preview.fragmentLength, preview.cut, preview.lengthOfShownPart));
    // A long text with every option takes Qt a good part of the interval
    // to render; waiting at least twice as long as the last update took
    // keeps two thirds of the time for typing.
    m_timer.setInterval(std::max<qint64>(UpdateInterval, 2 * clock.elapsed()));
    emit Updated();
}

void PreviewWindow::setPage(const QString &html)
{
    // Changes that leave the fragment as it was (a click that only selects
    // a box) leave the page alone. While a page is read, only the latest
    // change waits; what comes of it is settled when the page is ready.
    if (m_builder)
        m_nextHtml = html;
    if (m_pageAtOnce) {
        if (html != m_shownHtml)
            showPage(MakePreviewDocument(html, m_page->document()->defaultFont()), html);
    } else if (!m_builder && html != m_shownHtml) {
        buildPage(html);
    }
}

void PreviewWindow::buildPage(const QString &html)
{
    m_buildingHtml = html;
    m_built = std::make_shared<QTextDocument *>(nullptr);
    const QFont font = m_page->document()->defaultFont();
    QThread *const home = thread();
    m_builder = QThread::create([html, font, home, built = m_built] {
        QTextDocument *document = MakePreviewDocument(html, font);
        document->moveToThread(home);
        *built = document;
    });
    connect(m_builder, &QThread::finished, this, &PreviewWindow::pageBuilt);
    m_builder->start();
}

void PreviewWindow::pageBuilt()
{
    m_builder->wait();
    delete m_builder;
    m_builder = nullptr;
    QTextDocument *document = std::exchange(*m_built, nullptr);
    const QString next = std::exchange(m_nextHtml, QString());
    // A page overtaken while it was read still beats the one on show,
    // unless the changes since went back to that.
    if (!next.isNull() && next == m_shownHtml)
        delete document;
    else
        showPage(document, m_buildingHtml);
    if (!next.isNull() && next != m_shownHtml)
        buildPage(next);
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
