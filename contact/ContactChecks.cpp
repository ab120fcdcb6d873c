#include "contact/ContactChecks.h"

#include "common/eucsjis.h"
#include "common/fileio.h"
#include "common/strctrl.h"

#include <array>
#include <utility>

namespace {

bool HasAmpersand(std::string_view text)
{
    // "&" (0x26) is never a trail byte of a double-byte character, so a byte search is exact.
    return text.find('&') != std::string_view::npos;
}

// n / d rounded to the nearest integer, halves to even.
std::int64_t DivideRoundingHalfToEven(std::int64_t n, std::int64_t d)
{
    const std::int64_t quotient = n / d;
    const std::int64_t twiceRest = 2 * (n % d);
    if (twiceRest > d || (twiceRest == d && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// The line of the text at index (from 0), without its line end; empty past the last line.
std::string LineOf(std::string_view text, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
        end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string CheckContactMessage(const ContactMessage& message, std::string& attachmentBytes)
{
    attachmentBytes.clear();
    const std::string title = TrimBlanks(message.title);
    const std::string name = TrimBlanks(message.name);
    const std::string email = TrimBlanks(message.email);
    const std::string emailAgain = TrimBlanks(message.emailAgain);
    const std::string text = TrimBlanks(message.text);
    const std::string attachment = TrimBlanks(message.attachment);

    const std::array<std::pair<const std::string*, const std::string*>, 5> blanks = {{
        {&title, &SJIS("タイトルが空白です")},
        {&name, &SJIS("お名前が空白です")},
        {&email, &SJIS("メールアドレスが空白です")},
        {&emailAgain, &SJIS("メールアドレス（確認用）が空白です")},
        {&text, &SJIS("本文が空白です")},
    }};
    for (const auto& [field, refusal] : blanks) {
        if (field->empty())
            return *refusal;
    }
    if (email != emailAgain)
        return SJIS("メールアドレスが確認用と一致しません");
    if (email.find('@') == std::string::npos || email.find('.') == std::string::npos)
        return SJIS("E-mail(半角英数)の入力値が不正です");

    // Each field goes into the command text as it stands; "&" would start a pair of its own.
    const std::array<std::pair<const std::string*, const std::string*>, 4> ampersands = {{
        {&title, &SJIS("タイトル：半角の＆は禁止文字です")},
        {&name, &SJIS("お名前：半角の＆は禁止文字です")},
        {&email, &SJIS("メールアドレス：半角の＆は禁止文字です")},
        {&text, &SJIS("半角の＆は禁止文字です")},
    }};
    for (const auto& [field, refusal] : ampersands) {
        if (HasAmpersand(*field))
            return *refusal;
    }

    if (attachment.empty())
        return {};
    if (HasAmpersand(message.attachment))
        return SJIS("添付ファイル：半角の＆は禁止文字です");
    // A folder, a device or a pipe is no file to attach; a device such as /dev/zero would
    // never end. One byte past the limit is enough to know the file is too large.
    if (!ReadRegularFile(message.attachment, kAttachmentMaxBytes + 1, attachmentBytes))
        return SJIS("添付ファイルが存在しません");
    if (attachmentBytes.size() > kAttachmentMaxBytes) {
        attachmentBytes.clear();
        return SJIS("一度にアップロードできるファイルサイズは500KBまでです");
    }
    return {};
}

std::string AttachmentSizeText(std::int64_t bytes)
{
    if (bytes <= 1024)
        return SJIS("サイズ = ") + std::to_string(bytes) + " B";
    const std::int64_t kilobytes = DivideRoundingHalfToEven(bytes, 1024);
    if (kilobytes <= 1024)
        return SJIS("サイズ = ") + std::to_string(kilobytes) + " KB";
    return SJIS("サイズ = ") + std::to_string(DivideRoundingHalfToEven(kilobytes, 1024)) + " MB";
}

std::string ConfirmationText(const ContactMessage& message)
{
    const std::string text = WithCrLf(message.text);
    return SJIS("以下の情報でよろしいですか?\r\n\r\n") + SJIS("タイトル :") + message.title +
           "\r\n" + SJIS("お名前 :") + message.name + SJIS(" 様") + "\r\n" +
           SJIS("メールアドレス :") + message.email + "\r\n" + SJIS("本文 :") + LineOf(text, 0) +
           "\r\n" + "      " + LineOf(text, 1) + SJIS("  …以下省略") + "\r\n" +
           SJIS("添付ファイル :") + message.attachment;
}
