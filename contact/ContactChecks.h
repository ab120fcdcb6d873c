#pragma once

// The rules of the contact form without its window: what the form checks before it sends,
// the size text of an attachment and the question it asks. Texts are code page 932.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The message may hold this many bytes, each line end counted as "\r\n".
inline constexpr std::size_t kContactTextMaxBytes = 2048;
// An attachment may hold this many bytes.
inline constexpr std::size_t kAttachmentMaxBytes = 512000;

// The fields as typed; the text with "\r\n" line ends.
struct ContactMessage
{
    std::string title;
    std::string name;
    std::string email;
    std::string emailAgain;
    std::string text;
    std::string attachment; // a path, or blank for none
};

// The message's "\n" line ends as "\r\n" (lone "\r" and existing "\r\n" stay as they are).
std::string WithCrLf(std::string_view text);

// The form's checks in order, each field trimmed; the first failure's message, or empty when
// the message may go. An "&" would add pairs to the command text, so it is refused in every
// field and in the attachment's path. A named attachment must be a regular file of at most
// kAttachmentMaxBytes; its bytes are read (never more than one byte past the limit) into
// attachmentBytes, so that what was checked is what is sent.
std::string CheckContactMessage(const ContactMessage& message, std::string& attachmentBytes);

// The size shown for a chosen attachment: "サイズ = %d B", above 1024 bytes in KB, above
// 1024 KB in MB, each step divided by 1024 with halves rounded to even.
std::string AttachmentSizeText(std::int64_t bytes);

// The question shown before sending: the fields, the message's first two lines and the
// attachment's path.
std::string ConfirmationText(const ContactMessage& message);
