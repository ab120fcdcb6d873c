#include "presentation/mixer/EMixerError.h"

#include "presentation/mixer/MixerTypes.h"

#include "common/eucsjis.h"

EMixerError::EMixerError(int code, std::string controlName)
    : std::runtime_error(ShiftJisToUtf8(MessageFor(code, controlName))), code_(code),
      controlName_(std::move(controlName)), message_(MessageFor(code, controlName_))
{}

std::string EMixerError::MessageFor(int code, std::string_view controlName)
{
    std::string text;
    switch (code) {
    case MixerResult::BadDeviceId:
        text = SJIS("デバイスIDは不正です");
        break;
    case MixerResult::InvalidHandle:
        text = SJIS("無効なハンドルです");
        break;
    case MixerResult::NoDriver:
        text = SJIS("デバイスドライバがありません");
        break;
    case MixerResult::NoMemory:
        text = SJIS("メモリを割り当てられないかメモリをロックできません");
        break;
    case MixerResult::InvalidFlag:
        text = SJIS("無効なフラグです");
        break;
    case MixerResult::InvalidParameter:
        text = SJIS("無効なパラメータです");
        break;
    case MixerResult::InvalidLine:
        text = SJIS("無効なラインです");
        break;
    case MixerResult::InvalidControl:
        text = SJIS("無効なコントロールです");
        break;
    default:
        text = SJIS("不明なエラー:") + std::to_string(code);
        break;
    }
    if (!controlName.empty())
        text += "(" + std::string(controlName) + ")";
    return text;
}
