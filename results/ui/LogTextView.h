#pragma once

#include <QAbstractScrollArea>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QThread;

// A read-only view of a code page 932 text file, made for the log of a run of a million rounds
// (a million lines, well over 100 MB). A worker thread reads the file and finds where its
// lines begin; the window thread only takes the finished result, so the window stays
// responsive while a large log loads. The bytes stay as they were read (one copy of the file in
// memory plus 8 bytes a line) and only the lines on screen are converted to UTF-8 and drawn,
// so neither loading nor scrolling grows with the size of the log.
//
// Lines end at "\n" with an optional "\r" before it; a last line without a line end counts
// too. Selection is by whole lines (click, drag, Shift+click, Ctrl+A); Ctrl+C and the context
// menu copy the selected lines.
class LogTextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit LogTextView(QWidget* parent = nullptr);
    ~LogTextView() override;
    LogTextView(const LogTextView&) = delete;
    LogTextView& operator=(const LogTextView&) = delete;

    // Empties the view and reads the file (code page 932 path) in the background; the lines
    // appear, and LoadFinished is sent, when it has been read. An error of the reading
    // (FileError) is raised on the window's thread once the worker is done, so it reaches the
    // application's standard error box.
    void LoadFile(const std::string& path);
    // Stops a reading under way and empties the view.
    void Clear();
    bool IsLoading() const { return thread_ != nullptr; }

    std::size_t LineCount() const { return lineStarts_.size(); }
    // A line's bytes without its line end.
    std::string_view Line(std::size_t index) const;
    QString LineText(std::size_t index) const;
    // Every line followed by "\r\n", as the lines are saved.
    std::string TextWithLineEnds() const;

    void SelectAll();
    // The selected lines joined with "\n"; empty when nothing is selected.
    QString SelectedText() const;

signals:
    void LoadFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct LoadJob;

    void TakeLoadedFile(const std::shared_ptr<LoadJob>& job);
    void StopLoading();
    void UpdateScrollBars();
    void MeasureWidestLine();
    int LineHeight() const;
    // The line under a point of the viewport, clamped to the lines there are.
    std::size_t LineAt(int y) const;
    bool HasSelection() const { return anchor_ >= 0 && current_ >= 0; }
    bool IsSelected(std::size_t index) const;
    void CopySelection() const;

    std::shared_ptr<LoadJob> job_;
    QThread* thread_ = nullptr;
    std::shared_ptr<const std::string> bytes_;
    std::vector<std::size_t> lineStarts_;
    std::size_t widestLine_ = 0; // the line with the most bytes
    int textWidth_ = 0;          // the widest line drawn or measured, in pixels
    long long anchor_ = -1;      // selection: the line it began on
    long long current_ = -1;     // and the line it reaches
};
