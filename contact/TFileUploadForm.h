#pragma once

#include <QDialog>

// The window "ファイルアップロード" that shows while the contact form sends its attachment:
// one panel with "ファイルのアップロードを行っています．．．".
class TFileUploadForm : public QDialog
{
    Q_OBJECT

public:
    explicit TFileUploadForm(QWidget* parent = nullptr);
    TFileUploadForm(const TFileUploadForm&) = delete;
    TFileUploadForm& operator=(const TFileUploadForm&) = delete;

    static constexpr int FormWidth = 350;
    static constexpr int FormHeight = 165;
};
