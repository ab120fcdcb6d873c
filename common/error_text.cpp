#include "common/error_text.h"

#include "common/eucsjis.h"

#include <cerrno>

std::string FileErrorReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return SJIS("ディスクの空き容量が足りません");
    case EACCES:
    case EPERM:
        return SJIS("アクセスが許可されていません");
    case EROFS:
        return SJIS("読み取り専用の場所です");
    case ENOENT:
        return SJIS("ファイルまたはフォルダが見つかりません");
    case EISDIR:
        return SJIS("同じ名前のフォルダがあります");
    case ENOTDIR:
        return SJIS("フォルダの場所に同じ名前のファイルがあります");
    case EIO:
        return SJIS("入出力エラーが発生しました");
    case ENAMETOOLONG:
        return SJIS("ファイル名が長すぎます");
    default:
        return SJIS("エラー番号：") + std::to_string(error);
    }
}

std::string FileErrorText(const FileError& error)
{
    return SJIS("ファイルを読み書きできませんでした：") + error.path + "\r\n" +
           FileErrorReason(error.error);
}
