#include "results/ui/LogTextView.h"

#include "common/eucsjis.h"
#include "common/fileio.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <exception>

namespace {

constexpr int Margin = 4; // blank left of the text and right of the widest line

} // namespace

// One reading of a file. The worker thread fills the results; the window thread reads them
// only after the thread has finished.
struct LogTextView::LoadJob
{
    std::string path;
    std::atomic<bool> cancelled{false};

    std::shared_ptr<const std::string> bytes;
    std::vector<std::size_t> lineStarts;
    std::size_t widestLine = 0;
    std::exception_ptr error;

    void Run()
    {
        try {
            auto text = std::make_shared<std::string>(ReadWholeFile(path));
            const char* data = text->data();
            const std::size_t size = text->size();
            std::size_t widestLength = 0;
            // "\n" is never the second byte of a double-byte character, so a plain byte
            // search finds every line end.
            for (std::size_t start = 0; start < size;) {
                if (cancelled.load(std::memory_order_relaxed))
                    return;
                const void* found = std::memchr(data + start, '\n', size - start);
                const std::size_t end =
                    found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
                if (end - start > widestLength) {
                    widestLength = end - start;
                    widestLine = lineStarts.size();
                }
                lineStarts.push_back(start);
                start = end + 1;
            }
            bytes = std::move(text);
        } catch (...) {
            error = std::current_exception();
        }
    }
};

LogTextView::LogTextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    UpdateScrollBars();
}

LogTextView::~LogTextView()
{
    StopLoading();
}

void LogTextView::LoadFile(const std::string& path)
{
    Clear();
    auto job = std::make_shared<LoadJob>();
    job->path = path;
    job_ = job;
    thread_ = QThread::create([job] { job->Run(); });
    // Sent from the worker thread, so the call is queued to this window's thread.
    connect(thread_, &QThread::finished, this, [this, job] { TakeLoadedFile(job); });
    thread_->start();
}

void LogTextView::StopLoading()
{
    if (!thread_)
        return;
    job_->cancelled = true;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    job_.reset();
}

void LogTextView::Clear()
{
    StopLoading();
    bytes_.reset();
    lineStarts_.clear();
    lineStarts_.shrink_to_fit();
    widestLine_ = 0;
    textWidth_ = 0;
    anchor_ = current_ = -1;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void LogTextView::TakeLoadedFile(const std::shared_ptr<LoadJob>& job)
{
    // A reading that was stopped may still report; only the one under way counts.
    if (job != job_)
        return;
    thread_->deleteLater();
    thread_ = nullptr;
    job_.reset();
    if (!job->error) {
        bytes_ = std::move(job->bytes);
        lineStarts_ = std::move(job->lineStarts);
        widestLine_ = job->widestLine;
        MeasureWidestLine();
        UpdateScrollBars();
    }
    viewport()->update();
    emit LoadFinished();
    if (job->error)
        std::rethrow_exception(job->error);
}

std::string_view LogTextView::Line(std::size_t index) const
{
    if (index >= lineStarts_.size())
        return {};
    const std::size_t start = lineStarts_[index];
    std::size_t end = index + 1 < lineStarts_.size() ? lineStarts_[index + 1] : bytes_->size();
    std::string_view line(bytes_->data() + start, end - start);
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

QString LogTextView::LineText(std::size_t index) const
{
    return QString::fromStdString(ShiftJisToUtf8(Line(index)));
}

std::string LogTextView::TextWithLineEnds() const
{
    std::string text;
    if (!bytes_)
        return text;
    text.reserve(bytes_->size() + lineStarts_.size() + 2);
    for (std::size_t i = 0; i < lineStarts_.size(); ++i) {
        text += Line(i);
        text += "\r\n";
    }
    return text;
}

void LogTextView::SelectAll()
{
    if (lineStarts_.empty())
        return;
    anchor_ = 0;
    current_ = static_cast<long long>(lineStarts_.size()) - 1;
    viewport()->update();
}

bool LogTextView::IsSelected(std::size_t index) const
{
    if (!HasSelection())
        return false;
    const auto line = static_cast<long long>(index);
    return line >= std::min(anchor_, current_) && line <= std::max(anchor_, current_);
}

QString LogTextView::SelectedText() const
{
    if (!HasSelection())
        return {};
    const auto first = static_cast<std::size_t>(std::min(anchor_, current_));
    const auto last = static_cast<std::size_t>(std::max(anchor_, current_));
    std::string bytes;
    for (std::size_t i = first; i <= last && i < lineStarts_.size(); ++i) {
        if (i > first)
            bytes += '\n';
        bytes += Line(i);
    }
    return QString::fromStdString(ShiftJisToUtf8(bytes));
}

void LogTextView::CopySelection() const
{
    if (HasSelection())
        QApplication::clipboard()->setText(SelectedText());
}

int LogTextView::LineHeight() const
{
    return std::max(1, QFontMetrics(font()).lineSpacing());
}

void LogTextView::MeasureWidestLine()
{
    // The line with the most bytes is about the widest; wider lines met while drawing widen
    // the range later.
    textWidth_ =
        lineStarts_.empty() ? 0 : QFontMetrics(font()).horizontalAdvance(LineText(widestLine_));
}

void LogTextView::UpdateScrollBars()
{
    const int visibleLines = std::max(1, viewport()->height() / LineHeight());
    const long long lines = static_cast<long long>(lineStarts_.size());
    const long long last = std::max(0LL, lines - visibleLines);
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<long long>(last, INT_MAX)));
    verticalScrollBar()->setPageStep(visibleLines);
    verticalScrollBar()->setSingleStep(1);

    const int width = viewport()->width();
    horizontalScrollBar()->setRange(0, std::max(0, textWidth_ + 2 * Margin - width));
    horizontalScrollBar()->setPageStep(std::max(1, width));
    horizontalScrollBar()->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth() * 2));
}

std::size_t LogTextView::LineAt(int y) const
{
    if (lineStarts_.empty())
        return 0;
    const long long row = y >= 0 ? y / LineHeight() : -1 - (-y - 1) / LineHeight();
    const long long line = verticalScrollBar()->value() + row;
    const long long last = static_cast<long long>(lineStarts_.size()) - 1;
    return static_cast<std::size_t>(std::clamp(line, 0LL, last));
}

void LogTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QFontMetrics metrics(font());
    const int lineHeight = LineHeight();
    const int height = viewport()->height();
    const int width = viewport()->width();
    if (lineStarts_.empty()) {
        if (IsLoading()) {
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(Margin, metrics.ascent() + 2, QStringLiteral("読み込み中…"));
        }
        return;
    }
    const int x = Margin - horizontalScrollBar()->value();
    const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
    int widest = textWidth_;
    for (std::size_t i = first; i < lineStarts_.size(); ++i) {
        const int y = static_cast<int>(i - first) * lineHeight;
        if (y >= height)
            break;
        const QString text = LineText(i);
        if (IsSelected(i)) {
            painter.fillRect(0, y, width, lineHeight, palette().highlight());
            painter.setPen(palette().color(QPalette::HighlightedText));
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(x, y + metrics.ascent(), text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    if (widest > textWidth_) {
        textWidth_ = widest;
        // Not while painting: the range change may ask for another paint.
        QMetaObject::invokeMethod(this, &LogTextView::UpdateScrollBars, Qt::QueuedConnection);
    }
}

void LogTextView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void LogTextView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureWidestLine();
        UpdateScrollBars();
    }
}

void LogTextView::keyPressEvent(QKeyEvent* event)
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (event == QKeySequence::Copy) {
        CopySelection();
    } else if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        vertical->setValue(vertical->minimum());
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        vertical->setValue(vertical->maximum());
    } else {
        switch (event->key()) {
        case Qt::Key_Up:
            vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Left:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Home:
            horizontal->setValue(horizontal->minimum());
            break;
        case Qt::Key_End:
            horizontal->setValue(horizontal->maximum());
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
    }
    event->accept();
}

void LogTextView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || lineStarts_.empty()) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const auto line = static_cast<long long>(LineAt(event->position().toPoint().y()));
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0)
        anchor_ = line;
    current_ = line;
    viewport()->update();
}

void LogTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !HasSelection()) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const int y = event->position().toPoint().y();
    // Dragging past the top or the bottom scrolls on by a line.
    if (y < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (y >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    current_ = static_cast<long long>(LineAt(y));
    viewport()->update();
}

void LogTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("コピー(&C)"));
    copy->setEnabled(HasSelection());
    connect(copy, &QAction::triggered, this, &LogTextView::CopySelection);
    QAction* all = menu.addAction(QStringLiteral("すべて選択(&A)"));
    all->setEnabled(!lineStarts_.empty());
    connect(all, &QAction::triggered, this, &LogTextView::SelectAll);
    menu.exec(event->globalPos());
}
